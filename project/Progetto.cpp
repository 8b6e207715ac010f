/*
 * Builds a fuselage project from defaults or from its archive folder and saves it back there.
 * Construction sets the defaults, then either loads the named project or makes default outlines.
 * Settings pass through an INI file; keys the project does not write itself are held in m_kept and
 * added at the end of a write. A save writes the outline drawing into the work folder, copies that
 * folder to the archive and then replaces the settings file. A LoadedName that differs from
 * ProjectName marks a rename, and files that could not be read at the open are remembered so that
 * SaveChecked asks before replacing them.
 */
#include "project/Progetto.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/UndoManager.h"
#include "elements/MaterialsDB.h"
#include "platform/ui/MessageBox.h"
#include "project/IniLists.h"
#include "project/OutlineShared.h"
#include "project/ProjectFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The highest step number reported: the load's last call is step 11. A step added to ReadSettings
// or WriteSettings has to stay within this total.
constexpr int kProgressSteps = 11;
constexpr double kMinUniformSheetingMM = 0.5;
// Entry i is the Id in the materials database copied into MatDef[i], so MatDef[4] starts as the
// material with Id 23. The order is that of MatDef.
const int kDefaultMaterialIds[CProgetto::kDefaultMaterials] = {9, 9, 5, 3, 23, 9, 12, 9, 9, 9};

// One layer that the outline drawing must have, with its colour.
struct OutlineLayer
{
    const char* name;
    int color;
    // True for layers whose entities are not stored: LoadOutlineDrawing and SaveOutlineDrawing
    // both empty them. False for the drawn outlines, which must survive.
    bool generated;
};

// The four drawn outline layers must stay first: the check for a usable drawing looks at the
// entries 0 to 3 only.
const OutlineLayer kOutlineLayers[] = {
    {kLayerSideUpper, 5, false},     {kLayerSideLower, 5, false},  {kLayerTopRight, 5, false},
    {kLayerTopLeft, 5, false},       {kLayerFormers, 1, true},     {"CONTROL_LINES", 5, true},
    {"WING_SLOTS", 5, true},         {"WING_SLOTS_VERT", 5, true}, {"WING_FAIRINGS", 5, true},
    {"WING_FAIRINGS_VERT", 5, true},
};

// Sections written whole by the project: what a file holds beyond them is not kept.
bool IsOwnSection(const std::string& s)
{
    static const char* const kOwn[] = {"Gen",      "Immagini", "Coperture",
                                       "Scaletto", "Ordinate", "OrdinateAngled"};
    for (const char* o : kOwn)
        if (s == o)
            return true;
    // Numbered sections are matched by their beginning: "MAT_DEF_3" begins with "MAT_DEF_" and is
    // the project's own. This also covers a numbered section left in the file for an item the
    // project no longer has, which would otherwise be carried along as an unread one.
    static const char* const kOwnPrefixes[] = {"Ordinata_#",          "OrdinataAngled_#",  "MAT_DEF_",
                                               "MatSides_",           "MatSidesInternal_", "MatCoperture_",
                                               "MatCopertureSottili_"};
    // rfind with start 0 can match only at the beginning of the name, so this is a prefix test; it
    // distinguishes case.
    for (const char* p : kOwnPrefixes)
        if (s.rfind(p, 0) == 0)
            return true;
    return false;
}

// The reading half of the Visit functions: each call fills the field from the key, or from the
// default when the key gives no value. The overload follows the type of the field.
struct Reader
{
    CIniFile& ini;
    const char* section;
    void operator()(const char* key, int& v, int def) const { v = ini.GetInt(section, key, def); }
    void operator()(const char* key, double& v, double def) const
    {
        v = inilists::SaneDouble(ini, section, key, def);
    }
};

// The writing half, with the same call shape as Reader so that one key list serves both; the
// default is ignored. Here both overloads accept either number type by conversion, so a default
// must have the type of its field: a double field listed with 100 instead of 100.0 would make the
// call ambiguous.
struct Writer
{
    CIniFile& ini;
    const char* section;
    void operator()(const char* key, const int& v, int) const { ini.WriteInt(section, key, v); }
    void operator()(const char* key, const double& v, double) const { ini.WriteDouble(section, key, v); }
};

// Progress display that may be absent: with show false m_progress stays null and Step does
// nothing, so callers report steps without asking.
class StepProgress
{
public:
    StepProgress(bool show, const char* text)
    {
        if (!show)
            return;
        CModelProgressRequest request;
        request.text = text;
        m_progress = MakeModelProgress(request);
        Step(0);
    }
    void Step(int n)
    {
        if (m_progress)
            m_progress->Step(n, kProgressSteps);
    }

private:
    std::unique_ptr<CModelProgress> m_progress;
};

CString ReplaceAll(CString text, const char* from, const char* to)
{
    std::string s = static_cast<const char*>(text);
    const std::string f = from, t = to;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again and the loop ends. The searched text must not be empty.
    for (size_t at = s.find(f); at != std::string::npos; at = s.find(f, at + t.size()))
        s.replace(at, f.size(), t);
    return CString(s.c_str());
}
} // namespace

// The single list of the calibration keys, for reading and for writing. Self is deduced as const
// from WriteSettings and as non-const from ReadSettings. The defaults repeat those of
// SetImageDefaults, so a change belongs in both.
template <class Self, class F> static void VisitImages(Self& p, const F& f)
{
    f("Punto1ImmagineSidePixel.x", p.Punto1ImmagineSidePixel.x, 100);
    f("Punto1ImmagineSidePixel.y", p.Punto1ImmagineSidePixel.y, 100);
    f("Punto2ImmagineSidePixel.x", p.Punto2ImmagineSidePixel.x, 900);
    f("Punto2ImmagineSidePixel.y", p.Punto2ImmagineSidePixel.y, 100);
    f("Punto1ImmagineTopPixel.x", p.Punto1ImmagineTopPixel.x, 100);
    f("Punto1ImmagineTopPixel.y", p.Punto1ImmagineTopPixel.y, 100);
    f("Punto2ImmagineTopPixel.x", p.Punto2ImmagineTopPixel.x, 900);
    f("Punto2ImmagineTopPixel.y", p.Punto2ImmagineTopPixel.y, 100);
    f("x1ImmagineFullPixel", p.x1ImmagineFullPixel, 100);
    f("x2ImmagineFullPixel", p.x2ImmagineFullPixel, 900);
    f("yImmagineFullSidePixel", p.yImmagineFullSidePixel, 100);
    f("yImmagineFullTopPixel", p.yImmagineFullTopPixel, 500);
    f("ImmagineFullSizePixel.cx", p.ImmagineFullSizePixelCx, 1000);
    f("ImmagineFullSizePixel.cy", p.ImmagineFullSizePixelCy, 800);
    f("x1ImmagineFullMM", p.x1ImmagineFullMM, 100.0);
    f("x2ImmagineFullMM", p.x2ImmagineFullMM, 1100.0);
    f("yImmagineFullSideMM", p.yImmagineFullSideMM, 800.0);
    f("yImmagineFullTopMM", p.yImmagineFullTopMM, 300.0);
}

// Visits both elements of a two-element array under numbered keys: "Scaletto_FWMM" gives
// "Scaletto_FWMM_0" and "Scaletto_FWMM_1". The array is taken by reference, which keeps its
// constness for the writer.
template <class A, class D, class F> static void Pair(const F& f, const char* key, A& v, D def)
{
    for (int j = 0; j < 2; ++j)
        f(FormatString("%s_%i", key, j), v[j], def);
}

// The key list of the jig settings, used like VisitImages; index 0 is the jig and 1 the jig
// top/down. The defaults repeat those of SetJigDefaults.
template <class Self, class F> static void VisitJigs(Self& p, const F& f)
{
    Pair(f, "m_ScalettoRefSparIdA", p.m_ScalettoRefSparIdA, 0);
    Pair(f, "m_ScalettoRefSparIdB", p.m_ScalettoRefSparIdB, 0);
    Pair(f, "ScalettoThicknessVertMM", p.ScalettoThicknessVertMM, 5.0);
    Pair(f, "Scaletto_FWMM", p.Scaletto_FWMM, 200.0);
    Pair(f, "Scaletto_FHMM", p.Scaletto_FHMM, 30.0);
    Pair(f, "Scaletto_LWMM", p.Scaletto_LWMM, 50.0);
    Pair(f, "Scaletto_LHMM", p.Scaletto_LHMM, 100.0);
    Pair(f, "SCALETTO_ADD_MARKERS", p.SCALETTO_ADD_MARKERS, 0);
    Pair(f, "ScalettoThicknessSparsMM", p.ScalettoThicknessSparsMM, 5.0);
    Pair(f, "Scaletto_SWMM", p.Scaletto_SWMM, 20.0);
    Pair(f, "Scaletto_SMaxLengthMM", p.Scaletto_SMaxLengthMM, 500.0);
}

CProgetto::CProgetto()
    : m_formersUndo(std::make_unique<CUndoManager>(10)), m_formerStep(std::make_unique<CUndoStep>())
{
    // The two former lists get their back pointer here, while the other lists that need one
    // receive it in their member initializers. The pointer is to this very object, which fits the
    // deleted copy operations.
    Formers.Owner = this;
    FormersAngled.Owner = this;
}

// Delegates to the bare constructor first, so the lists have their owner before InitDefaults loads
// anything into them.
CProgetto::CProgetto(const CString& archiveFolder, const CString& projectName, int fullLoad) : CProgetto()
{
    ArchiveFolder = archiveFolder;
    ProjectName = projectName;
    FullLoad = fullLoad;
    UseWorkFolder = 1;
    InitDefaults();
    CIniFile program;
    FAST_SPAR_PREVIEW = program.GetInt("Progetto", "FAST_SPAR_PREVIEW", 0);
    // Set after InitDefaults, so a freshly opened project does not ask to be saved on exit.
    SaveOnExit = 0;
    // Set last: the destructor writes FAST_SPAR_PREVIEW back only after it has been read from the
    // program INI. If the loading above throws, the flag is still false and the program INI stays
    // as it is.
    m_bProgramSettings = true;
}

CProgetto::~CProgetto()
{
    // Bare projects made for computations end here and leave the program INI alone.
    if (!m_bProgramSettings)
        return;
    // The program INI is rewritten only for a change.
    CIniFile program;
    if (program.GetInt("Progetto", "FAST_SPAR_PREVIEW", 0) != FAST_SPAR_PREVIEW)
        program.WriteInt("Progetto", "FAST_SPAR_PREVIEW", FAST_SPAR_PREVIEW);
}

// Needed beside the defaults in VisitImages, because a new project and a load that is not full do
// not visit the images. The values agree with each other: 100 to 900 pixels stand for 100 to 1100
// mm, which is 1.25 mm per pixel, and the 400 pixels between the side and top lines stand for 500
// mm at the same scale.
void CProgetto::SetImageDefaults()
{
    Punto1ImmagineSidePixel = {100, 100};
    Punto2ImmagineSidePixel = {900, 100};
    Punto1ImmagineTopPixel = {100, 100};
    Punto2ImmagineTopPixel = {900, 100};
    x1ImmagineFullPixel = 100;
    x2ImmagineFullPixel = 900;
    yImmagineFullSidePixel = 100;
    yImmagineFullTopPixel = 500;
    ImmagineFullSizePixelCx = 1000;
    ImmagineFullSizePixelCy = 800;
    x1ImmagineFullMM = 100.0;
    x2ImmagineFullMM = 1100.0;
    yImmagineFullSideMM = 800.0;
    yImmagineFullTopMM = 300.0;
}

void CProgetto::SetJigDefaults()
{
    for (int j = 0; j < 2; ++j)
    {
        m_ScalettoRefSparIdA[j] = 0;
        m_ScalettoRefSparIdB[j] = 0;
        ScalettoThicknessVertMM[j] = 5.0;
        Scaletto_FWMM[j] = 200.0;
        Scaletto_FHMM[j] = 30.0;
        Scaletto_LWMM[j] = 50.0;
        Scaletto_LHMM[j] = 100.0;
        ScalettoThicknessSparsMM[j] = 5.0;
        Scaletto_SWMM[j] = 20.0;
        Scaletto_SMaxLengthMM[j] = 500.0;
        SCALETTO_ADD_MARKERS[j] = 0;
    }
}

void CProgetto::InitDefaults()
{
    // Comes before the load, which fills the work folder from the archive; the other way round the
    // copied files would be lost.
    ClearWorkFolder();
    // An empty name is what makes the project new, and it decides below between loading and
    // creating.
    NewProject = ProjectName.IsEmpty() ? 1 : 0;
    CamWizardDirection = 0;
    OutlineDrawing.reset();
    Descrizione = "";
    ExpertMode = 0;
    LunghezzaMM = 1000.0;
    AltezzaApproxMM = 150.0;
    LarghezzaApproxMM = 100.0;
    TipoCopertura = 0;
    SpessoreCoperturaUniformeMM = 3.0;
    USA_STL_PER_PREVIEW_FIANCATE = 1;
    APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE = 0;
    APPLICA_SIDESLOTS_A_STL_PER_PREVIEW_FIANCATE = 0;
    APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE = 0;
    SetDefaultMaterials();
    SetImageDefaults();
    SetJigDefaults();
    // The defaults above are set for a named project too, since a load that is not full reads only
    // the general data. LoadProject makes the default outlines itself when the drawing cannot be
    // loaded.
    if (!NewProject)
    {
        LoadProject();
        return;
    }
    CreateDefaultOutlines();
}

void CProgetto::SetDefaultMaterials()
{
    // The database is loaded anew on each call, and the project gets its own copies in MatDef.
    CMaterialsDB db;
    db.Load();
    for (int i = 0; i < kDefaultMaterials; ++i)
        db.CopyById(MatDef[i], kDefaultMaterialIds[i]);
}

// Closes at once when nothing is modified. Yes only sets SaveOnExit and lets the wizard close; no
// saving happens here. No closes without it, and any other answer keeps the wizard open. The
// second button, No, is the preselected one.
BOOL CProgetto::QueryExit()
{
    if (!Modified)
        return TRUE;
    const int answer = AfxMessageBox("You asked to exit the Wizard, do you want to save actual data?",
                                     MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer == IDYES)
    {
        SaveOnExit = 1;
        return TRUE;
    }
    return answer == IDNO ? TRUE : FALSE;
}

void CProgetto::SetStatusColour(int index)
{
    StatusColour = std::clamp(index, 0, 2);
}

int CProgetto::GetStatusColour() const
{
    // Limited again on reading because StatusColour is a public field that can be set without
    // SetStatusColour.
    return std::clamp(StatusColour, 0, 2);
}

// ---- settings file ----

void CProgetto::ReadSettings(CIniFile& ini, bool full, const SettingsStep& step)
{
    // The callback is optional, and calling an empty std::function would throw.
    const auto at = [&step](int n)
    {
        if (step)
            step(n);
    };
    ExpertMode = ini.GetInt("Gen", "ExpertMode", 0);
    Descrizione = ReplaceAll(ini.GetString("Gen", "Descrizione", ""), "<BR>", "\r\n");
    // These fallbacks differ from the values of InitDefaults: a named project whose file lacks the
    // key gets 150 mm here, not 1000. A length of zero or less is replaced in the same way.
    LunghezzaMM = inilists::SaneDouble(ini, "Gen", "LunghezzaMM", 150.0);
    if (LunghezzaMM <= 0.0)
        LunghezzaMM = 150.0;
    AltezzaApproxMM = inilists::SaneDouble(ini, "Gen", "AltezzaApproxMM", 100.0);
    LarghezzaApproxMM = inilists::SaneDouble(ini, "Gen", "LarghezzaApproxMM", 10.0);
    if (!full)
        return;
    at(3);
    VisitImages(*this, Reader{ini, "Immagini"});
    at(4);
    Formers.LoadIni(ini);
    USA_STL_PER_PREVIEW_FIANCATE = ini.GetInt("Project", "USA_STL_PER_PREVIEW_FIANCATE", 1);
    at(5);
    TipoCopertura = ini.GetInt("Coperture", "TipoCopertura", 0);
    // A stored thickness below the minimum is raised: 0.2 becomes 0.5, while 3.0 stays.
    SpessoreCoperturaUniformeMM = std::max(
        kMinUniformSheetingMM, inilists::SaneDouble(ini, "Coperture", "SpessoreCoperturaUniformeMM", 3.0));
    FormersAngled.LoadIni(ini);
    at(6);
    Boxes.LoadIni(ini);
    WingSlots.LoadIni(ini);
    WingSlotsVert.LoadIni(ini);
    WingFairings.LoadIni(ini);
    WingFairingsVert.LoadIni(ini);
    CanopySlots.LoadIni(ini);
    APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE =
        ini.GetInt("Project", "APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE", 0);
    at(7);
    APPLICA_SIDESLOTS_A_STL_PER_PREVIEW_FIANCATE =
        ini.GetInt("Project", "APPLICA_SIDESLOTS_A_STL_PER_PREVIEW_FIANCATE", 0);
    SidesBreaks.LoadIni(ini, "Project", "SidesBreaks");
    SidesBreaksInt.LoadIni(ini, "Project", "SidesBreaksInt");
    SidesAlleggs.LoadIni(ini, "Project", "SidesAlleggs");
    SidesAlleggsInt.LoadIni(ini, "Project", "SidesAlleggsInt");
    APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE =
        ini.GetInt("Project", "APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE", 0);
    at(8);
    Spars.LoadIni(ini);
    DecksVert.LoadIni(ini);
    at(9);
    Decks.LoadIni(ini);
    at(10);
    VisitJigs(*this, Reader{ini, "Scaletto"});
    for (int i = 0; i < kDefaultMaterials; ++i)
        MatDef[i].LoadIni(ini, i, "MAT_DEF");
    MatSides.LoadIni(ini, 0, "MatSides");
    MatSidesInternal.LoadIni(ini, 0, "MatSidesInternal");
    MatCoperture.LoadIni(ini, 0, "MatCoperture");
    MatCopertureSottili.LoadIni(ini, 0, "MatCopertureSottili");
    // Must follow all the loading above: KeepUnread finds the project's own keys by writing out
    // what is loaded, so a list not yet loaded would have its keys taken for unread ones.
    KeepUnread(ini);
    at(11);
}

// Writes everything into the given store. It serves the save and also KeepUnread, which runs it on
// a throwaway store to learn the project's keys. A new setting therefore needs its line both here
// and in ReadSettings.
void CProgetto::WriteSettings(CIniFile& ini, const SettingsStep& step) const
{
    const auto at = [&step](int n)
    {
        if (step)
            step(n);
    };
    ini.WriteInt("Gen", "ExpertMode", ExpertMode);
    // The description has to fit on one INI line. "\r\n" is replaced before the lone "\n",
    // otherwise a "\r" would stay in front of each "<BR>". The text "a\nb" is stored as "a<BR>b"
    // and comes back as "a\r\nb".
    CString text = ReplaceAll(Descrizione, "\r\n", "<BR>");
    text = ReplaceAll(text, "\n", "<BR>");
    ini.WriteString("Gen", "Descrizione", text);
    ini.WriteDouble("Gen", "LunghezzaMM", LunghezzaMM);
    ini.WriteDouble("Gen", "AltezzaApproxMM", AltezzaApproxMM);
    ini.WriteDouble("Gen", "LarghezzaApproxMM", LarghezzaApproxMM);
    VisitImages(*this, Writer{ini, "Immagini"});
    at(2);
    Formers.SaveIni(ini);
    ini.WriteInt("Project", "USA_STL_PER_PREVIEW_FIANCATE", USA_STL_PER_PREVIEW_FIANCATE);
    at(3);
    ini.WriteInt("Coperture", "TipoCopertura", TipoCopertura);
    ini.WriteDouble("Coperture", "SpessoreCoperturaUniformeMM", SpessoreCoperturaUniformeMM);
    FormersAngled.SaveIni(ini);
    at(4);
    WingSlots.SaveIni(ini);
    WingSlotsVert.SaveIni(ini);
    WingFairings.SaveIni(ini);
    WingFairingsVert.SaveIni(ini);
    CanopySlots.SaveIni(ini);
    ini.WriteInt("Project", "APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE",
                 APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE);
    Boxes.SaveIni(ini);
    at(5);
    ini.WriteInt("Project", "APPLICA_SIDESLOTS_A_STL_PER_PREVIEW_FIANCATE",
                 APPLICA_SIDESLOTS_A_STL_PER_PREVIEW_FIANCATE);
    SidesBreaks.SaveIni(ini, "Project", "SidesBreaks");
    SidesBreaksInt.SaveIni(ini, "Project", "SidesBreaksInt");
    // The holes' writer is not const; it only reads the lists.
    const_cast<CAlleggs&>(SidesAlleggs).SaveIni(ini, "Project", "SidesAlleggs");
    const_cast<CAlleggs&>(SidesAlleggsInt).SaveIni(ini, "Project", "SidesAlleggsInt");
    ini.WriteInt("Project", "APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE",
                 APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE);
    at(6);
    Spars.SaveIni(ini);
    DecksVert.SaveIni(ini);
    at(7);
    Decks.SaveIni(ini);
    at(8);
    VisitJigs(*this, Writer{ini, "Scaletto"});
    for (int i = 0; i < kDefaultMaterials; ++i)
        MatDef[i].SaveIni(ini, i, "MAT_DEF");
    MatSides.SaveIni(ini, 0, "MatSides");
    MatSidesInternal.SaveIni(ini, 0, "MatSidesInternal");
    MatCoperture.SaveIni(ini, 0, "MatCoperture");
    MatCopertureSottili.SaveIni(ini, 0, "MatCopertureSottili");
    // Last, so that a kept key is added only where the project has not written one itself.
    WriteKept(ini);
    at(9);
}

void CProgetto::KeepUnread(CIniFile& ini)
{
    // Has to be empty before WriteSettings runs below: that ends in WriteKept, and keys kept from
    // an earlier load would then count as the project's own and be dropped.
    m_kept.clear();
    // What the project itself writes back is not kept: a fresh store tells which keys.
    CIniFile own(nullptr, 1);
    WriteSettings(own);
    for (const auto& [sectionKey, section] : ini.Sections())
    {
        const std::string name = static_cast<const char*>(section->GetName());
        // Skipped whole. In the other sections the decision is made key by key, so a section may
        // hold both the project's keys and kept ones.
        if (IsOwnSection(name))
            continue;
        const CIniSection* mine = own.FindSection(section->GetName());
        for (const auto& [k, key] : section->Keys())
        {
            if (mine && mine->FindKey(key->GetName()))
                continue;
            // A list of the project writes its items under its own prefix in "Project".
            const std::string keyName = static_cast<const char*>(key->GetName());
            // The throwaway store holds only the items the lists have now. Without this test an
            // item key left over in the file would be kept and written back beside the list.
            if (name == "Project" &&
                (keyName.rfind("SidesAlleggs", 0) == 0 || keyName.rfind("SidesBreaks", 0) == 0))
                continue;
            m_kept[name][keyName] = static_cast<const char*>(key->GetValue());
        }
    }
}

void CProgetto::WriteKept(CIniFile& ini) const
{
    for (const auto& [section, keys] : m_kept)
        for (const auto& [key, value] : keys)
            if (!ini.FindSection(section.c_str()) || !ini.FindSection(section.c_str())->FindKey(key.c_str()))
                ini.WriteString(section.c_str(), key.c_str(), value.c_str());
}

// ---- load and save ----

namespace
{
bool Exists(const CString& path)
{
    std::error_code ec;
    // Looks at the entry itself without following a link, so a link whose target is gone still
    // counts as there and gets reported instead of passing as a missing file.
    return fs::exists(fs::symlink_status(static_cast<const char*>(path), ec));
}

// Why a file that is there could not be read.
CString UnreadCause(const CString& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(static_cast<const char*>(path), ec);
    if (fs::is_directory(status))
        return "it is a folder";
    if (ec || !fs::is_regular_file(status))
        return ec ? CString(ec.message().c_str()) : CString("it is not a regular file");
    if (::access(path, R_OK) != 0)
        return std::strerror(errno);
    return "its contents are damaged";
}
} // namespace

void CProgetto::ReportUnread(const CString& path, const char* consequence, const CString& givenCause)
{
    // A caller that knows more than the file system shows, such as a file that is too large, gives
    // its own cause.
    const CString cause = givenCause.IsEmpty() ? UnreadCause(path) : givenCause;
    m_unreadOnOpen.push_back(path + " (" + cause + ")");
    AfxMessageBox(path + " cannot be read: " + cause + ".\n" + consequence +
                      "; a save asks before it replaces the file.",
                  MB_OK | MB_ICONWARNING);
}

// True at once when nothing failed at the open. A yes empties the list, so the question is not
// repeated at the next save; any other answer leaves it for then.
bool CProgetto::ConfirmReplacingUnread()
{
    if (m_unreadOnOpen.empty())
        return true;
    CString text = "These files of the project could not be read when it was opened:";
    for (const CString& file : m_unreadOnOpen)
        text += "\n" + file;
    text += "\nSaving the project replaces them. Save anyway?";
    if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    m_unreadOnOpen.clear();
    return true;
}

void CProgetto::LoadProject()
{
    const bool full = FullLoad != 0;
    StepProgress progress(full, "Loading project...");
    // Remembers the name on disk; SaveProject compares it with ProjectName to find a rename.
    LoadedName = ProjectName;
    const CString folder = MakeProjectFolderPath(ArchiveFolder, ProjectName);
    if (full)
    {
        CopyArchiveToWorkFolder(folder);
        progress.Step(1);
    }
    m_unreadOnOpen.clear();
    const CString drawingPath = GetOutlineDrawingPath(false);
    // A drawing that is simply absent gives the default outlines without a message; only one that
    // is there and cannot be loaded is reported.
    if (!LoadOutlineDrawing(false))
    {
        if (Exists(drawingPath))
            ReportUnread(drawingPath, "the project opens with the default outlines");
        CreateDefaultOutlines();
    }
    progress.Step(2);
    const CString settingsPath = folder + kProjectSettingsFile;
    CIniFile ini(settingsPath, 1);
    std::error_code ec;
    const std::uintmax_t settingsBytes = fs::file_size(static_cast<const char*>(settingsPath), ec);
    // A size that cannot be determined, as for a missing file, sets ec and goes on to the load. A
    // file of exactly 32 MB (33554432 bytes) is still read; one byte more leaves the store empty,
    // and ReadSettings then gives the defaults.
    if (!ec && settingsBytes > kMaxSettingsFileBytes)
    {
        CString cause;
        cause.Format("it holds %llu bytes, more than the %llu MB a project's settings may have",
                     static_cast<unsigned long long>(settingsBytes),
                     static_cast<unsigned long long>(kMaxSettingsFileBytes >> 20));
        ReportUnread(settingsPath, "the project opens with the default settings", cause);
    }
    else if (!ini.Load() && Exists(settingsPath))
        ReportUnread(settingsPath, "the project opens with the default settings");
    ReadSettings(ini, full, [&progress](int n) { progress.Step(n); });
    // The lists keep the formers that were read, but a save would drop the rest from the file.
    // Reporting the file as unread makes that save ask first.
    if (Formers.NotAllRead() || FormersAngled.NotAllRead())
    {
        CString cause;
        cause.Format("it lists more formers than the %i of each kind a project may hold",
                     inilists::kMaxFormers);
        ReportUnread(settingsPath, "the project opens with the first ones", cause);
    }
}

// Carries on after a failed part, so one failure does not keep the others from being written, but
// returns true only when all succeeded. Only then do LoadedName, Saved and Modified change and may
// the previous folder go. Only a folder that cannot be created ends it early.
bool CProgetto::SaveProject(bool keepPreviousFolder, CString* reason)
{
    CString dummy;
    CString& why = reason ? *reason : dummy;
    const CString newFolder = MakeProjectFolderPath(ArchiveFolder, ProjectName);
    const CString oldFolder = MakeProjectFolderPath(ArchiveFolder, LoadedName);
    std::error_code ec;
    // Folder names compare exactly: "Foo" and "foo" are two projects.
    const bool renamed = !LoadedName.IsEmpty() && newFolder.Compare(oldFolder) != 0;
    bool deletePrevious =
        renamed && fs::is_directory(static_cast<const char*>(oldFolder), ec) && !keepPreviousFolder;
    // The existence test comes first because create_directories also returns false for a folder
    // that is already there.
    if (!fs::is_directory(static_cast<const char*>(newFolder), ec) &&
        !fs::create_directories(static_cast<const char*>(newFolder), ec))
    {
        why = newFolder + ": " + ec.message().c_str();
        return false;
    }
    // On a file system that ignores case the two names are one folder.
    if (deletePrevious &&
        fs::equivalent(static_cast<const char*>(oldFolder), static_cast<const char*>(newFolder), ec))
        deletePrevious = false;
    StepProgress progress(true, "Saving project...");
    // The drawing goes into the work folder, and the copy below takes it to the archive together
    // with the other files. The order matters: copying first would archive the previous drawing.
    bool result = SaveOutlineDrawing(true);
    if (!result)
        why = GetOutlineDrawingPath(true) + ": the drawing could not be written";
    if (!CopyWorkFolderToArchive(newFolder, &why))
        result = false;
    progress.Step(1);
    const CString settingsPath = newFolder + kProjectSettingsFile;
    {
        // Written whole into a temporary file that replaces the old one only when complete.
        const CString temp = settingsPath + ".tmp";
        // Clears away what an interrupted save may have left under the temporary name.
        fs::remove(static_cast<const char*>(temp), ec);
        CIniFile ini(temp, 1);
        WriteSettings(ini, [&progress](int n) { progress.Step(n); });
        // Reset so that the reason below does not quote an error left by an earlier call; if it is
        // still 0 after a failure, the general text is used.
        errno = 0;
        if (ini.Save() != 1)
        {
            result = false;
            why = settingsPath + ": " + (errno ? std::strerror(errno) : "the settings could not be written");
        }
        else
        {
            // The temporary file lies in the same folder, so this is a rename within it. Until it
            // succeeds the old settings file is still in place.
            fs::rename(static_cast<const char*>(temp), static_cast<const char*>(settingsPath), ec);
            if (ec)
            {
                result = false;
                why = settingsPath + ": " + ec.message().c_str();
            }
        }
        // After a successful rename there is nothing left to remove; after a failure this deletes
        // the partial file.
        fs::remove(static_cast<const char*>(temp), ec);
    }
    if (result)
    {
        // Reached only when everything is in the new folder, so a failed rename of the project
        // leaves the previous folder complete.
        if (deletePrevious)
            fs::remove_all(static_cast<const char*>(oldFolder), ec);
        LoadedName = ProjectName;
        Saved = 1;
        Modified = 0;
    }
    progress.Step(10);
    return result;
}

bool CProgetto::ConfirmOverwrite()
{
    return ConfirmProjectOverwrite(ArchiveFolder, ProjectName, LoadedName);
}

bool CProgetto::SaveChecked(bool keepPreviousFolder)
{
    // The name is corrected before the checks, since the overwrite question and the folder path
    // use it. It may change ProjectName, and a name left empty is refused.
    MakeValidFileName(ProjectName);
    if (ProjectName.IsEmpty())
    {
        AfxMessageBox("You must insert a name for this Project", MB_OK);
        return false;
    }
    // Both questions come before anything is written, so a refusal leaves the disk as it was.
    if (!ConfirmOverwrite() || !ConfirmReplacingUnread())
        return false;
    CString reason;
    if (!SaveProject(keepPreviousFolder, &reason))
    {
        CString text = "I cannot save this project, severe error on Folder creation";
        if (!reason.IsEmpty())
            text += "\n" + reason;
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// ---- save commands ----

static CProgetto::NewNameDialog& NewNameDialogSlot()
{
    static CProgetto::NewNameDialog dialog;
    return dialog;
}

void CProgetto::SetNewNameDialog(NewNameDialog dialog)
{
    NewNameDialogSlot() = std::move(dialog);
}

bool CProgetto::OnSave()
{
    return SaveChecked(false);
}

bool CProgetto::OnRenameAndSave()
{
    return SaveUnderNewName(false, false);
}

bool CProgetto::OnSaveAs()
{
    return SaveUnderNewName(true, false);
}

bool CProgetto::OnSaveCopyAs()
{
    return SaveUnderNewName(true, true);
}

// Common to the three commands. Rename passes false, false and lets the previous folder be
// deleted; Save As keeps that folder and goes on under the new name; Save Copy As keeps the folder
// and returns to the old name. Without a dialog, or when it is cancelled, nothing changes.
bool CProgetto::SaveUnderNewName(bool keepPreviousFolder, bool keepOwnName)
{
    const NewNameDialog& dialog = NewNameDialogSlot();
    CString name = ProjectName;
    if (!dialog || !dialog(ArchiveFolder, &name))
        return false;
    // Taken before SaveChecked, because a successful save sets LoadedName, Saved and Modified for
    // the new name.
    const CString oldName = ProjectName, oldLoaded = LoadedName;
    const int oldSaved = Saved, oldModified = Modified;
    ProjectName = name;
    const bool ok = SaveChecked(keepPreviousFolder);
    if (keepOwnName)
    {
        // The copy is written; the open project stays what it was.
        ProjectName = oldName;
        LoadedName = oldLoaded;
        Modified = oldModified;
        Saved = ok ? 1 : oldSaved;
    }
    else if (!ok)
        ProjectName = oldName;
    return ok;
}

// ---- former messages ----

void CProgetto::ClearFormerMessages()
{
    FormerMessages.RemoveAll();
    for (int i = 0; i < Formers.GetSize(); ++i)
        Formers.GetAt(i)->Messages = "";
}

void CProgetto::PostFormerMessageText(const CString& text, int formerIndex, COrdinata* former)
{
    CString line = text;
    if (!former)
        former = Formers.GetAt(formerIndex);
    // The prefix and the former's own copy both need collecting switched on, a valid index and a
    // record; otherwise the plain text goes into the list. Index 2 with the text "too thin" gives
    // "Former #3: too thin", as users count from 1.
    if (CollectFormerMessages && formerIndex >= 0 && former)
    {
        former->Messages += text + " ";
        line = FormatString("Former #%i: ", formerIndex + 1) + text;
    }
    FormerMessages.Add(line);
}

// ---- outline drawing ----

static void AddOutlineLayers(CGVKCurves* c)
{
    for (const OutlineLayer& l : kOutlineLayers)
    {
        CCadLayer layer(l.name);
        layer.color = l.color;
        c->GetLayers()->Add(layer, FALSE);
    }
}

// Checks the four drawn layers only; the generated ones may be missing, since they can be added
// afterwards.
static bool HasOutlineLayers(const CGVKCurves* c)
{
    if (!c)
        return false;
    for (int i = 0; i < 4; ++i)
        if (outline::FindLayer(*c, kOutlineLayers[i].name) < 0)
            return false;
    return true;
}

// The layer's entities replaced by copies of the live entities of the source's layer of
// that name.
static void CopyLayerFrom(CGVKCurves* to, const CGVKCurves& from, const char* layer)
{
    // The old entities go first, so the layer ends up with the source's content and not a mixture
    // of both.
    to->DeleteLayerEntities(layer);
    const short src = outline::FindLayer(from, layer), dst = outline::FindLayer(*to, layer);
    if (src < 0 || dst < 0)
        return;
    for (CCadObject* o : from)
        if (o->layer == src && !o->IsErased())
            to->GetAt(to->AddCopy(o, nullptr, kCurrentLayer))->SetLayer(dst);
}

bool CProgetto::HasOutlineLayers(const CCadDrawing* drawing)
{
    // The leading :: picks the file's function for curves; inside the class the plain name would
    // find this member instead.
    return drawing && ::HasOutlineLayers(drawing->curves.get());
}

void CProgetto::EnsureOutlineLayers(CGVKCurves* target)
{
    if (target)
        AddOutlineLayers(target);
}

void CProgetto::EnsureOutlineContainer(CCadDrawing& drawing)
{
    if (!drawing.curves)
        drawing.SetCurves("", std::make_unique<CGVKCurves>());
    AddOutlineLayers(drawing.curves.get());
}

bool CProgetto::CreateDefaultOutlines()
{
    OutlineDrawing = std::make_unique<CCadDrawing>();
    OutlineDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    EnsureOutlineContainer(*OutlineDrawing);
    const CString path = g_strOutlineTemplatesFolder + "Default" + GetOutlineTemplateExtension();
    CGVKCurves* c = OutlineDrawing->curves.get();
    // The two views are imported independently, and each one that fails gets its built-in outline.
    if (!ImportSideOutlines(path))
        c->CreateDefaultSideOutlines();
    if (!ImportTopOutlines(path))
        c->CreateDefaultTopOutlines();
    return true;
}

bool CProgetto::ImportSideOutlines(const CString& path)
{
    return ImportOutlineLayers(path, kLayerSideUpper, kLayerSideLower);
}

bool CProgetto::ImportTopOutlines(const CString& path)
{
    return ImportOutlineLayers(path, kLayerTopRight, kLayerTopLeft);
}

// Loads the template into a temporary drawing and checks it there, so the project's outlines are
// still untouched when it returns false. A wrong template brings a message; a missing or
// unreadable file only returns false.
bool CProgetto::ImportOutlineLayers(const CString& path, const char* first, const char* second)
{
    std::error_code ec;
    if (!OutlineDrawing || !OutlineDrawing->curves || path.IsEmpty() ||
        !fs::is_regular_file(static_cast<const char*>(path), ec))
        return false;
    CCadDrawing temp;
    if (!temp.LoadFile(path, TRUE, 0) || !temp.curves)
        return false;
    if (!HasOutlineLayers(&temp))
    {
        AfxMessageBox(
            FormatString("The file '%s' is not a right outline template", static_cast<const char*>(path)),
            MB_OK | MB_ICONERROR);
        return false;
    }
    CGVKCurves* c = OutlineDrawing->curves.get();
    CopyLayerFrom(c, *temp.curves, first);
    CopyLayerFrom(c, *temp.curves, second);
    // The replaced outlines may have another size, so the extents are worked out anew and copied
    // to the drawing, which holds its own.
    c->RecalcExtents(FALSE);
    c->GetExtents(&OutlineDrawing->extents, TRUE);
    return true;
}

bool CProgetto::ExportOutlineTemplate(const CString& path) const
{
    if (!OutlineDrawing || !OutlineDrawing->curves)
        return false;
    CCadDrawing temp;
    temp.SetCurves(path, std::make_unique<CGVKCurves>());
    temp.curves->Append(OutlineDrawing->curves.get(), FALSE, nullptr, FALSE);
    temp.curves->RecalcExtents(FALSE);
    temp.curves->GetExtents(&temp.extents, TRUE);
    return temp.SaveFile(path, FALSE) != FALSE;
}

void CProgetto::SetFormersLayerState(int on, int labelState)
{
    if (OutlineDrawing && OutlineDrawing->curves)
        OutlineDrawing->curves->SetFormersLayerState(on, labelState);
}

// The archive path follows ProjectName, not LoadedName, so after a rename it already points to the
// new folder.
CString CProgetto::GetOutlineDrawingPath(bool inWorkFolder) const
{
    const CString folder =
        inWorkFolder ? g_strProjectWorkFolder : MakeProjectFolderPath(ArchiveFolder, ProjectName);
    return folder + kProjectMainDrawFile;
}

bool CProgetto::LoadOutlineDrawing(bool inWorkFolder)
{
    const CString path = GetOutlineDrawingPath(inWorkFolder);
    std::error_code ec;
    if (!fs::is_regular_file(static_cast<const char*>(path), ec))
        return false;
    // Loaded aside and moved into OutlineDrawing only at the end, so a failure leaves the current
    // drawing in place.
    auto drawing = std::make_unique<CCadDrawing>();
    if (!drawing->LoadFile(path, TRUE, 0) || !::HasOutlineLayers(drawing->curves.get()))
        return false;
    CGVKCurves* c = drawing->curves.get();
    // An accepted file may have just the four drawn layers; the others are added before the
    // generated ones are emptied.
    AddOutlineLayers(c);
    for (const OutlineLayer& l : kOutlineLayers)
        if (l.generated)
            c->DeleteLayerEntities(l.name);
    OutlineDrawing = std::move(drawing);
    return true;
}

bool CProgetto::SaveOutlineDrawing(bool inWorkFolder)
{
    if (!OutlineDrawing || !OutlineDrawing->curves)
        return false;
    // Emptied in the live drawing, not in a copy: after a save the former marks, control lines and
    // wing layers hold nothing until they are made again.
    for (const OutlineLayer& l : kOutlineLayers)
        if (l.generated)
            OutlineDrawing->curves->DeleteLayerEntities(l.name);
    return OutlineDrawing->SaveFile(GetOutlineDrawingPath(inWorkFolder), FALSE) != FALSE;
}
