// The ".tn1" drawing model and its entry points: DXF, selection sets, the clipboard file
// and lists of reference drawings.
#include "drawing/CadDrawing.h"

#include "core/DialUnitaMisura.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "drawing/SymbolObjects.h"
#include "platform/afx/BinaryIO.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "styles/StyleLibraries.h"

#include <new>
#include <sys/stat.h>

namespace
{
constexpr UINT kDxfLoadError = 62877;
} // namespace

// One instance for the whole process, created on first use. ImportDxf and ExportDxf test its
// functions before calling them, so either may be left unset.
CDxfSeam& DxfSeam()
{
    static CDxfSeam seam;
    return seam;
}

namespace
{
SymbolNameSeam& NameSeam()
{
    static SymbolNameSeam seam;
    return seam;
}
} // namespace

// Replaces the function that supplies the symbol name; with an empty one SaveSelectionAsSymbol
// returns FALSE before anything is copied.
void SetSymbolNameSeam(SymbolNameSeam seam)
{
    NameSeam() = std::move(seam);
}

BOOL CCadDrawing::SaveSelectionAsSymbol(double baseX, double baseY)
{
    CString name;
    if (!curves || !NameSeam() || !NameSeam()(&name) || !UndoEntityOps().move)
        return FALSE;
    CSymbol symbol;
    symbol.name = name;
    // The selection can be copied only into symbol objects that are backed by a container; another
    // kind ends the save here.
    auto* objects = dynamic_cast<CContainerSymbolObjects*>(symbol.GetObjects());
    if (!objects)
        return FALSE;
    for (CCadObject* o : *curves)
        if (o->IsSelected())
        {
            const int index = objects->GetContainer()->AddCopy(o, nullptr, kKeepLayer);
            // Moving the copy by the negated base point makes that point the symbol's origin: with
            // base (100, 40), a point at (120, 45) lands on (20, 5). The drawing's own object
            // stays where it is.
            if (CCadObject* copy = objects->GetContainer()->GetAt(index))
                UndoEntityOps().move(copy, -baseX, -baseY);
        }
    if (!symbol.SaveToFile(symbol.GetFilePath(g_strSymbolsFolder)))
        return FALSE;
    // Reloads the folder so that the library in memory includes the file just written.
    SymbolLibrary().LoadLibraryFolder(g_strSymbolsFolder);
    return TRUE;
}

CSortedStringArray& CCadDrawing::CadLoadingStack()
{
    static CSortedStringArray stack(1);
    return stack;
}

CSortedStringArray& CCadDrawing::CadWarnedList()
{
    static CSortedStringArray warned(1);
    return warned;
}

CCadDrawing::CCadDrawing() : layerSnapshot(std::make_unique<CCadLayers>()) {}

CCadDrawing::~CCadDrawing()
{
    // Runs before the members are destroyed, so a backup still in progress does not outlive the
    // drawing it belongs to.
    WaitForBackup();
}

int CCadDrawing::Save(CFile* file, int progress)
{
    WriteHeader(file);
    WriteExtents(file);
    history.Write(file);
    settings.Write(file);
    // Without a container an empty one is written, because LoadBlocks expects a container section
    // at this place.
    if (curves)
        curves->Save(file, FALSE, progress == 1);
    else
        CGVKCurves().Save(file, FALSE, FALSE);
    SaveTail(file);
    return 1;
}

BOOL CCadDrawing::LoadBlocks(CFile* file, const CString& version, int withFilePath)
{
    // The comparison is textual, which works while the version strings keep this form: "V0.02"
    // skips the history and "V0.10" reads it. Reading it from a file without one would misplace
    // everything after it.
    if (version.Compare("V0.03") >= 0)
        history.Read(file);
    if (!settings.Read(file))
        return FALSE;
    if (!curves)
        NewContainer();
    if (!curves->Load(file, TRUE, TRUE, FALSE, withFilePath))
        return FALSE;
    if (!background.Read(file))
        return FALSE;
    LoadTail(file);
    return TRUE;
}

void CCadDrawing::ResetUndo(int maxSteps)
{
    undo.SetMaxSteps(0);
    undo.SetMaxSteps(maxSteps);
    // A fresh initial step, linked to the present container, is committed as the state that later
    // steps build on.
    currentStep = std::make_unique<CUndoStep>();
    currentStep->initial = 1;
    currentStep->Link(curves.get());
    CommitUndo();
    // Cleared after CommitUndo, so that whatever the commit may count does not leave a fresh
    // drawing marked as modified.
    modifiedCount = 0;
    backupCount = 0;
}

int CCadDrawing::EraseObjectFound(CCadObject* obj)
{
    if (!curves || !obj)
        return 0;
    // Successive erasures share one step of kind 3. The step is used again below for its mark, so
    // it must be settled first.
    if (currentStep->kind != 3)
        BeginUndo(3);
    const int index = curves->IndexOfId(obj->id);
    // The id alone is not enough: an object from another container can carry the same id, and the
    // pointer comparison rejects it.
    if (index < 0 || curves->GetAt(index) != obj)
        return 0;
    // The object stays in the container under the step's mark, which is what lets undo bring it
    // back.
    curves->MarkErased(index, currentStep->eraseMark, &currentStep->reErased);
    return 1;
}

void CCadDrawing::SnapshotLayers()
{
    if (!layerSnapshot)
        layerSnapshot = std::make_unique<CCadLayers>();
    // Without a layer table the previous snapshot is left as it was.
    if (curves && curves->GetLayers())
        layerSnapshot->CopyFrom(*curves->GetLayers());
}

CCadLayer* CCadDrawing::GetLayerAt(int index) const
{
    if (!curves || !curves->GetLayers())
        return nullptr;
    return curves->GetLayerRecord(index);
}

// ---- DXF ----

BOOL CCadDrawing::ImportDxf(const char* path, int options)
{
    ResetLoadingStack();
    CString unitName, unitAbbreviation;
    double unitFactor = 0.0;
    // With options nonzero the present unit survives the import. It is saved here because
    // NewContainer replaces the container that holds it.
    if (curves && options)
    {
        unitName = curves->unitName;
        unitAbbreviation = curves->unitAbbreviation;
        unitFactor = curves->unitFactor;
    }
    NewContainer();
    if (unitFactor <= 0)
    {
        // The program's current unit, named as the units list names it.
        unitFactor = g_pUnitHelper && g_pUnitHelper->IsInch() ? CDialUnitaMisura::kMMPerInch : 1.0;
        CUnitList units;
        units.FindUnitByFactor(unitFactor, unitName, unitAbbreviation);
    }
    if (!unitName.IsEmpty())
        curves->SetUnit(unitName, unitAbbreviation, unitFactor);
    // The print area the import keeps: the current one, or a new one.
    const int areaId = curves->GetCurrentPrintAreaId(nullptr, [this] { ResetUndoStep(); });
    // Set after the print area call, whose callback can reset the undo step and with it this flag.
    currentStep->initial = 1;
    BOOL ok = FALSE;
    if (!DxfSeam().import)
        AfxMessageBox(LoadResString(kDxfLoadError), MB_ICONERROR);
    else
    {
        try
        {
            ok = DxfSeam().import(path, curves.get(), options);
        }
        catch (const std::bad_alloc&)
        {
            AfxMessageBox(FormatString("The file %s needs more memory than there is.", path), MB_ICONERROR);
            ok = FALSE;
        }
    }
    if (ok)
    {
        curves->RecalcExtents(FALSE);
        curves->GetExtents(&extents, FALSE);
        limits = extents;
    }
    // Looked up again by id because the import has worked on the container since the area was
    // obtained; this also runs after a failed import.
    if (CCadObject* area = curves->FindById(areaId))
        area->UpdatePrintArea(curves.get(), nullptr);
    if (ok)
    {
        CString p = path;
        CString stem;
        // The drawing takes its own path beside the DXF, so a later save does not write over the
        // source: with the stem "plans/house" it becomes "plans/house.tn1". Without a stem the
        // extension is added to the full path.
        pathName = BackupStem(p, &stem) ? stem + ".tn1" : p + ".tn1";
        currentStep->Link(curves.get());
        // Committed only when the undo list is still empty, so the imported state becomes the
        // first step and not an additional one.
        if (undo.GetUndoCount() == 0)
            CommitUndo();
    }
    modifiedCount = 0;
    backupCount = 0;
    RescaleToleranceFromContainer();
    return ok;
}

CString CCadDrawing::GetDxfExportName() const
{
    if (pathName.IsEmpty())
        return "file.dxf";
    CString stem;
    return BackupStem(pathName, &stem) ? stem + ".dxf" : pathName + ".dxf";
}

BOOL CCadDrawing::ExportDxf(int options)
{
    // Unlike ImportDxf, a missing exporter is reported through the return value alone, without a
    // message.
    if (!curves || !DxfSeam().exportFile)
        return FALSE;
    return DxfSeam().exportFile(GetDxfExportName(), curves.get(), options);
}

// ---- selection sets ----

CString CCadDrawing::GetSelectionSetPath(const CString& name, BOOL convert)
{
    // The document number separates drawings that use the same set name: with "/tmp/" and number 3
    // the folder is "/tmp/Doc#3/". If it already exists, mkdir fails and leaves it as it is.
    const CString folder =
        FormatString("%sDoc#%li/", g_strTempFolder.GetString(), static_cast<long>(documentNumber));
    ::mkdir(folder.GetString(), 0700);
    CString title = name;
    // Both branches can give different titles for one name. SaveSelectionSet passes TRUE, so its
    // files must be looked up with TRUE as well.
    if (convert)
        MakeSafeFileName(title);
    else
    {
        // The name stays inside the folder whatever it holds.
        title.Replace('/', '-');
        title.Replace('\\', '-');
        if (title.IsEmpty() || title == "." || title == "..")
            title = "Unnamed";
    }
    return folder + title + ".sel";
}

BOOL CCadDrawing::SaveSelectionSet(const CString& name)
{
    const CString path = GetSelectionSetPath(name, TRUE);
    // The set is built in memory and handed over in one piece: the count, then the ids. Selected
    // objects 7 and 12 give the values 2, 7, 12.
    CMioMemFile f(1024);
    std::int32_t count = curves ? curves->CountSelected() : 0;
    WriteInt32(f, count);
    if (curves)
        for (CCadObject* o : *curves)
            if (o->IsSelected())
                WriteInt32(f, o->id);
    std::vector<BYTE> bytes(static_cast<size_t>(f.GetLength()));
    f.SeekToBegin();
    ReadExact(f, bytes.data(), static_cast<UINT>(bytes.size()));
    if (!SaveFileBytes(path, bytes.data(), bytes.size()))
    {
        CFileException e(CFileException::genericException, errno, path);
        ReportFileException(path, &e);
        return FALSE;
    }
    return TRUE;
}

// ---- clipboard ----

CString CCadDrawing::GetClipboardFilePath()
{
    return g_strSharedDataFolder + "CTNV3";
}

BOOL CCadDrawing::FindClipboardFile(CString* out)
{
    *out = GetClipboardFilePath();
    if (IsClipboardFile(*out))
        return TRUE;
    out->Empty();
    return FALSE;
}

BOOL CCadDrawing::IsClipboardFile(const char* path)
{
    CFile f;
    if (!f.Open(path, CFile::modeRead))
        return FALSE;
    // A clipboard file starts with the length of its own path: at "/srv/share/CTNV3" the first
    // four bytes must hold 16. A shorter file or another number is rejected.
    std::int32_t first = 0;
    if (f.Read(&first, 4) != 4)
        return FALSE;
    return first == static_cast<std::int32_t>(std::strlen(path));
}

BOOL CCadDrawing::IsAvailable()
{
    if (curves)
        return TRUE;
    // Only a success is remembered. After a failed peek the flag stays 0, so the next call tries
    // the file again.
    if (!peeked && !pathName.IsEmpty() && CFile::Exists(pathName))
        peeked = PeekFileExtents(pathName, &peekedExtents) ? 1 : 0;
    return peeked;
}

// ---- lists ----

CCadDrawing* CCadDrawingList::AddNew()
{
    m_drawings.push_back(std::make_unique<CCadDrawing>());
    // The list owns the drawing; the pointer survives growth of the vector and ends with RemoveAt
    // or the list itself.
    return m_drawings.back().get();
}

void CCadDrawingList::RemoveAt(int index)
{
    if (index >= 0 && index < GetSize())
        m_drawings.erase(m_drawings.begin() + index);
}

BOOL CCadDrawingList::Validate()
{
    BOOL all = TRUE;
    // Runs backwards because RemoveAt shifts the later elements down; going forwards would skip
    // the one after each removal.
    for (int i = GetSize() - 1; i >= 0; --i)
        if (!m_drawings[static_cast<size_t>(i)]->IsAvailable())
        {
            RemoveAt(i);
            all = FALSE;
        }
    return all;
}

void CCadDrawingList::GetExtents(CRectD* out)
{
    // Asking for the extents can shorten the list: unavailable drawings are removed here, so
    // indices held by the caller may no longer fit.
    Validate();
    *out = CRectD();
    for (int i = 0; i < GetSize(); ++i)
    {
        CRectD e;
        m_drawings[static_cast<size_t>(i)]->GetExtents(&e);
        // The first rectangle is assigned, not united, so that the default rectangle has no part
        // in the result.
        if (i == 0)
            *out = e;
        else
            out->UnionRect(*out, e);
    }
}

void CCadDrawingList::Draw(CCadDC* dc)
{
    if (m_drawings.empty())
        return;
    // Restores the forced colour and the print area setting on leaving, so the changes below do
    // not reach what is drawn next on this dc.
    CDrawStateSaver saver(dc, CDrawStateSaver::kForcedColor | CDrawStateSaver::kPrintArea);
    dc->showPrintArea = 0;
    for (int i = 0; i < GetSize(); ++i)
    {
        // The colour depends on the position in the list, so removing a drawing changes the
        // colours of those after it.
        CCadDrawing* d = m_drawings[static_cast<size_t>(i)].get();
        if (cycleColors)
            dc->forcedColor = d->colorTable.GetRGB(CycleColorIndex(i));
        d->Draw(dc);
    }
}

void CCadDrawingList::SnapshotLayers()
{
    for (auto& d : m_drawings)
        d->SnapshotLayers();
}
