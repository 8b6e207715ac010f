/*
 * Manages two sets of linetypes side by side, a global library kept as files in a folder and the
 * table of the current drawing, and copies linetypes between them. Handlers look linetypes up by
 * the selected row's name, change the library or the table in memory, then refill the affected
 * list, which also refreshes its buttons. Editing runs on a clone, so a cancelled editor changes
 * nothing. OnInitDialog takes a snapshot of both sets that OnCancel reads back, while OnOK saves
 * the library folder and hands back the scales and the selected index. Removing or cloning a
 * library entry also touches its file at once, before OK.
 */
#include "cadeditor/DialLineTypes.h"

#include "cadeditor/DialLineTypeSetting.h"
#include "controls/EditDouble.h"
#include "controls/LineTypePickers.h"
#include "core/Globals.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"
#include "styles/LineType.h"
#include "styles/StyleIO.h"
#include "styles/StyleLibraries.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace
{
// "_1" appended, or the number after a trailing underscore counted up, until the name is free.
CString NextFreeName(const CString& name, const std::function<bool(const CString&)>& taken)
{
    // A name without a numeric suffix starts at 1, so "Dash" gives "Dash_1".
    QString base = name.ToQString();
    int n = 1;
    // The first group is greedy, so only the last number counts: "A_1_2" splits into "A_1" and 2,
    // and the search starts at "A_1_3". Leading zeros are lost, as "Dash_007" leads to "Dash_8".
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(.*)_(\\d+)$")).match(base);
    if (m.hasMatch())
    {
        base = m.captured(1);
        // toInt gives 0 when the digits don't fit an int, so the count then starts again at 1.
        n = m.captured(2).toInt() + 1;
    }
    CString candidate;
    // Ends only when the callback reports a free name, so the callback must test against a finite
    // set of names.
    for (;; ++n)
    {
        candidate = CString::FromQString(base + QStringLiteral("_%1").arg(n));
        if (!taken(candidate))
            return candidate;
    }
}
} // namespace

CDialLineTypes::CDialLineTypes(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(QStringLiteral("Linetypes manager"));
    auto* box = new QVBoxLayout(this);
    auto list = [this](int id)
    {
        auto* l = new QTreeWidget(this);
        SetDlgCtrlID(l, id);
        l->setMinimumSize(480, 160);
        return l;
    };
    auto buttons = [this](std::initializer_list<std::pair<int, const char*>> items)
    {
        auto* row = new QHBoxLayout;
        for (const auto& [id, text] : items)
        {
            QPushButton* b = MakeButton(id, text);
            // Push buttons in a Qt dialog are auto-default, so Enter could fire whichever of these
            // has the focus. Turning it off leaves Enter to the OK button made default below.
            b->setAutoDefault(false);
            row->addWidget(b);
        }
        row->addStretch();
        return row;
    };
    box->addWidget(new QLabel(QStringLiteral("Global Linetypes :"), this));
    m_pLibrary = list(IDC_LIBRARY);
    box->addWidget(m_pLibrary);
    box->addLayout(buttons({{IDC_NEW, "New Linetype"},
                            {IDC_MODIFY_LIBRARY, "Modify Linetype"},
                            {IDC_REMOVE_LIBRARY, "Remove Linetype"},
                            {IDC_CLONE_LIBRARY, "Clone Linetype"},
                            {IDC_ADD_TO_DRAWING, "Add to current drawing"}}));
    box->addWidget(new QLabel(QStringLiteral("Current drawing Linetypes :"), this));
    m_pDrawing = list(IDC_DRAWING);
    box->addWidget(m_pDrawing);
    box->addLayout(buttons({{IDC_MODIFY_DRAWING, "Modify Linetype"},
                            {IDC_REMOVE_DRAWING, "Remove from drawing"},
                            {IDC_CLONE_DRAWING, "Clone Linetype"},
                            {IDC_ADD_TO_LIBRARY, "Add to Global Linetypes"}}));
    auto* scales = new QGridLayout;
    m_pGlobalScale = new CEditDouble(this);
    SetDlgCtrlID(m_pGlobalScale, IDC_GLOBAL_SCALE);
    m_pObjectScale = new CEditDouble(this);
    SetDlgCtrlID(m_pObjectScale, IDC_OBJECT_SCALE);
    scales->addWidget(new QLabel(QStringLiteral("Global scale factor for line pattern"), this), 0, 0);
    scales->addWidget(m_pGlobalScale, 0, 1);
    scales->addWidget(new QLabel(QStringLiteral("Current object scale factor for line pattern"), this), 1, 0);
    scales->addWidget(m_pObjectScale, 1, 1);
    box->addLayout(scales);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);

    // Each id here must belong to a button made above, because the connect loop looks the button
    // up by id and uses the result directly.
    const std::pair<int, void (CDialLineTypes::*)()> handlers[] = {
        {IDC_NEW, &CDialLineTypes::OnNewLibrary},
        {IDC_MODIFY_LIBRARY, &CDialLineTypes::OnModifyLibrary},
        {IDC_REMOVE_LIBRARY, &CDialLineTypes::OnRemoveLibrary},
        {IDC_CLONE_LIBRARY, &CDialLineTypes::OnCloneLibrary},
        {IDC_ADD_TO_DRAWING, &CDialLineTypes::OnAddToDrawing},
        {IDC_MODIFY_DRAWING, &CDialLineTypes::OnModifyDrawing},
        {IDC_REMOVE_DRAWING, &CDialLineTypes::OnRemoveDrawing},
        {IDC_CLONE_DRAWING, &CDialLineTypes::OnCloneDrawing},
        {IDC_ADD_TO_LIBRARY, &CDialLineTypes::OnAddToLibrary},
    };
    // The init-capture copies the member pointer into the lambda. The array is gone once the
    // constructor returns, and a structured binding can't be captured by plain name before C++20.
    for (const auto& [id, handler] : handlers)
        connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this,
                [this, h = handler] { (this->*h)(); });
    connect(m_pLibrary, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateLibraryButtons(); });
    connect(m_pDrawing, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateDrawingButtons(); });
    // A double click in the library copies the linetype into the drawing and keeps the dialog
    // open, whereas one in the drawing list picks that linetype and closes with OK.
    connect(m_pLibrary, &QTreeWidget::itemDoubleClicked, this, [this] { OnAddToDrawing(); });
    connect(m_pDrawing, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

// Defaulted here, where MemFile.h is included, because deleting the snapshots held by unique_ptr
// needs the complete CMemFile type.
CDialLineTypes::~CDialLineTypes() = default;

// A folder set on the dialog wins over the global one. The result can still be empty, and callers
// test for that before they touch any file.
CString CDialLineTypes::Folder() const
{
    return m_strFolder.IsEmpty() ? g_strLinePatternsFolder : m_strFolder;
}

// The exists check, the clone and the removal all build their path here, so they agree on which
// file belongs to a name.
CString CDialLineTypes::LibraryFile(const CString& name) const
{
    return JoinStylePath(Folder(), StyleFileTitle(name) + kLineTypeFileExt);
}

// Gives the text of column 0, which the callers use as the lookup key, or an empty string when no
// row is selected.
CString CDialLineTypes::SelectedName(const QTreeWidget* list) const
{
    const QList<QTreeWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? CString() : CString::FromQString(items.front()->text(0));
}

// The table index travels in the user data of column 0, not in the row number. -1 means that no
// row is selected.
int CDialLineTypes::SelectedDrawingIndex() const
{
    const QList<QTreeWidgetItem*> items = m_pDrawing->selectedItems();
    return items.isEmpty() ? -1 : items.front()->data(0, Qt::UserRole).toInt();
}

// The editor preview follows the value now in the edit field, not the stored m_dGlobalScale. The
// sign is dropped and the result never falls below 0.0001: -2.5 gives 2.5 and 0 gives 0.0001.
double CDialLineTypes::EditorScale() const
{
    const double v = std::fabs(m_pGlobalScale->GetValue());
    return v > 0.0001 ? v : 0.0001;
}

BOOL CDialLineTypes::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    // Leaving here means that no snapshot exists, which OnCancel checks before it restores
    // anything.
    if (!m_pCurves || !m_pCurves->GetLinetypes())
        return FALSE;
    m_pLibrary->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pDrawing->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pGlobalScale->SetValue(m_dGlobalScale, 2);
    m_pObjectScale->SetValue(m_dObjectScale, 2);
    FillLineTypePreviewList(m_pLibrary, LineTypeLibrary(), true, false, false);
    m_pLibrary->clearSelection();
    UpdateLibraryButtons();
    FillLineTypePreviewList(m_pDrawing, *m_pCurves->GetLinetypes(), true, false, m_bWithSolidLine != FALSE);
    m_pDrawing->clearSelection();
    UpdateDrawingButtons();
    // The snapshots must be taken before the user can change either set, as they are the state
    // Cancel goes back to.
    m_pSavedDrawing = std::make_unique<CMemFile>(1024);
    m_pCurves->GetLinetypes()->Write(m_pSavedDrawing.get());
    m_pSavedLibrary = std::make_unique<CMemFile>(1024);
    LineTypeLibrary().Write(m_pSavedLibrary.get());
    return TRUE;
}

void CDialLineTypes::FillLibrary()
{
    FillLineTypePreviewList(m_pLibrary, LineTypeLibrary(), false, true, false);
    UpdateLibraryButtons();
}

void CDialLineTypes::FillDrawing()
{
    FillLineTypePreviewList(m_pDrawing, *m_pCurves->GetLinetypes(), false, true, m_bWithSolidLine != FALSE);
    UpdateDrawingButtons();
}

void CDialLineTypes::UpdateLibraryButtons()
{
    const bool one = m_pLibrary->selectedItems().size() == 1;
    for (int id : {IDC_MODIFY_LIBRARY, IDC_REMOVE_LIBRARY, IDC_CLONE_LIBRARY, IDC_ADD_TO_DRAWING})
        GetDlgItem(id)->setEnabled(one);
    // Cloning also needs the linetype's file on disk, so an entry that so far exists only in
    // memory can't be cloned.
    if (one && (Folder().IsEmpty() || !QFile::exists(LibraryFile(SelectedName(m_pLibrary)).ToQString())))
        GetDlgItem(IDC_CLONE_LIBRARY)->setEnabled(false);
}

// A selected row isn't enough: it must also carry an index of 0 or more, since the handlers work
// on a real table entry.
void CDialLineTypes::UpdateDrawingButtons()
{
    const bool one = m_pDrawing->selectedItems().size() == 1 && SelectedDrawingIndex() >= 0;
    for (int id : {IDC_MODIFY_DRAWING, IDC_REMOVE_DRAWING, IDC_ADD_TO_LIBRARY, IDC_CLONE_DRAWING})
        GetDlgItem(id)->setEnabled(one);
}

void CDialLineTypes::OnNewLibrary()
{
    auto linetype = std::make_unique<CLineType>(CString("Noname"));
    linetype->solid = 0;
    // The editor works directly on this object. When it is cancelled, the unique_ptr destroys the
    // linetype and the library never sees it.
    CDialLineTypeSetting editor(linetype.get(), TRUE, this);
    editor.m_dPreviewScale = EditorScale();
    if (editor.DoModal() != IDOK)
        return;
    LineTypeLibrary().AddOwned(linetype);
    FillLibrary();
}

void CDialLineTypes::OnModifyLibrary()
{
    const CString name = SelectedName(m_pLibrary);
    const CLineType* original = LineTypeLibrary().Find(name);
    if (!original)
        return;
    std::unique_ptr<CLineType> copy = original->Clone();
    CDialLineTypeSetting editor(copy.get(), FALSE, this);
    editor.m_dPreviewScale = EditorScale();
    if (editor.DoModal() != IDOK)
        return;
    // The old entry is removed under the name read before editing, because the editor may have
    // renamed the copy. Renaming "A" to "B" thus drops "A" and adds "B" instead of leaving both.
    // After this call the original pointer must not be used.
    LineTypeLibrary().RemoveByName(name);
    LineTypeLibrary().AddOwned(copy);
    FillLibrary();
}

void CDialLineTypes::OnRemoveLibrary()
{
    if (AfxMessageBox("Are you sure ?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const CString name = SelectedName(m_pLibrary);
    if (name.IsEmpty())
        return;
    // The file goes at once, not on OK. Cancel writes the restored library back to the folder.
    if (!Folder().IsEmpty())
        QFile::remove(LibraryFile(name).ToQString());
    LineTypeLibrary().RemoveByName(name);
    FillLibrary();
}

void CDialLineTypes::OnCloneLibrary()
{
    const CString name = SelectedName(m_pLibrary);
    const CLineType* original = LineTypeLibrary().Find(name);
    if (!original || Folder().IsEmpty())
        return;
    // The copy joins the library in memory and its file is written at once, so that the
    // linetypes not yet saved stay as they are.
    std::unique_ptr<CLineType> copy = original->Clone();
    // A name counts as taken if it is in the library or has a file in the folder, so the save
    // below can't overwrite the file of a linetype that isn't loaded.
    copy->name = NextFreeName(
        name, [this](const CString& n)
        { return LineTypeLibrary().FindIndex(n) >= 0 || QFile::exists(LibraryFile(n).ToQString()); });
    // The copy joins the library only after its file is written; if that fails, it is dropped and
    // the library stays unchanged.
    if (!copy->SaveToFile(LibraryFile(copy->name)))
        return;
    LineTypeLibrary().AddOwned(copy);
    FillLibrary();
}

void CDialLineTypes::OnAddToDrawing()
{
    const CLineType* source = LineTypeLibrary().Find(SelectedName(m_pLibrary));
    if (!source)
        return;
    // Names are the lookup key in the table, so a second linetype with the same name is refused
    // instead of replacing the first.
    if (m_pCurves->GetLinetypes()->FindIndex(source->name) >= 0)
    {
        AfxMessageBox("A Linetype with this name already exists!", MB_ICONINFORMATION);
        return;
    }
    m_pCurves->GetLinetypes()->Add(*source);
    FillDrawing();
}

void CDialLineTypes::OnModifyDrawing()
{
    CLineType* original = m_pCurves->GetLinetypes()->Find(SelectedName(m_pDrawing));
    if (!original)
        return;
    std::unique_ptr<CLineType> copy = original->Clone();
    CDialLineTypeSetting editor(copy.get(), FALSE, this);
    editor.m_bNameEditable = FALSE;
    editor.m_dPreviewScale = EditorScale();
    if (editor.DoModal() != IDOK)
        return;
    // The result is copied into the existing entry, so its table index, which objects and layers
    // refer to, stays valid. The name is put back afterwards, whatever Copy brought along.
    const CString name = original->name;
    original->Copy(*copy);
    original->name = name;
    FillDrawing();
}

void CDialLineTypes::OnRemoveDrawing()
{
    const int index = SelectedDrawingIndex();
    // Needed beyond the missing selection: objects on the default linetype hold -1, so a negative
    // index would match them in the loops below.
    if (index < 0)
        return;
    CLineTypeTable* table = m_pCurves->GetLinetypes();
    // Counts the users before anything changes, so that answering No leaves the drawing as it was.
    // A layer adds its useCount, not 1: three objects with this linetype and one layer used by
    // four give 7.
    int count = 0;
    for (CCadObject* o : *m_pCurves)
        if (o->linetype == index)
            ++count;
    CCadLayers* layers = m_pCurves->GetLayers();
    for (int i = 0; layers && i < layers->GetSize(); ++i)
        if (layers->GetAt(i)->linetype == index)
            count += layers->GetAt(i)->useCount;
    if (count > 0 &&
        AfxMessageBox(
            FormatString("This Linetype is referenced by %i objects.\nIf you remove it will be used the "
                         "default Linetype.\n\nDo you confirm this action?",
                         count),
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // References are cleared before the entry is. Objects fall back to -1 but layers to -3, so the
    // two values must not be swapped.
    for (CCadObject* o : *m_pCurves)
        if (o->linetype == index)
            o->linetype = -1;
    for (int i = 0; layers && i < layers->GetSize(); ++i)
        if (layers->GetAt(i)->linetype == index)
            layers->GetAt(i)->linetype = -3;
    // Only the name of the slot is cleared, as other objects and layers address their linetypes by
    // index.
    table->ClearName(index);
    FillDrawing();
}

void CDialLineTypes::OnCloneDrawing()
{
    CLineTypeTable* table = m_pCurves->GetLinetypes();
    const CLineType* original = table->Find(SelectedName(m_pDrawing));
    if (!original)
        return;
    std::unique_ptr<CLineType> copy = original->Clone();
    // Only the table is checked for a free name here, since a linetype of the drawing has no file
    // in the library folder.
    copy->name = NextFreeName(original->name, [table](const CString& n) { return table->FindIndex(n) >= 0; });
    table->AddOwned(copy);
    FillDrawing();
}

void CDialLineTypes::OnAddToLibrary()
{
    const CLineType* source = m_pCurves->GetLinetypes()->Find(SelectedName(m_pDrawing));
    if (!source)
        return;
    if (LineTypeLibrary().FindIndex(source->name) >= 0)
    {
        AfxMessageBox("A Linetype with this name already exists!", MB_ICONINFORMATION);
        return;
    }
    LineTypeLibrary().Add(*source);
    FillLibrary();
}

void CDialLineTypes::OnOK()
{
    // Written through temporary files; the files of removed linetypes go only after.
    if (!Folder().IsEmpty())
        LineTypeLibrary().SaveLibraryFolder(Folder());
    // Both scales lose their sign and get a lower limit, but not the same one: 0.005 becomes 0.01
    // as the global scale and stays 0.005 as the object scale.
    const double global = std::fabs(m_pGlobalScale->GetValue());
    m_dGlobalScale = global > 0.01 ? global : 0.01;
    const double object = std::fabs(m_pObjectScale->GetValue());
    m_dObjectScale = object > 0.0001 ? object : 0.0001;
    const int index = SelectedDrawingIndex();
    // Without a valid selection the earlier m_nSelectedLinetype is kept.
    if (index >= 0)
        m_nSelectedLinetype = index;
    EndDialog(IDOK);
}

void CDialLineTypes::OnCancel()
{
    if (m_pSavedDrawing && m_pSavedLibrary)
    {
        // Writing left the position at the end of the memory file, so it has to be rewound before
        // reading.
        m_pSavedDrawing->SeekToBegin();
        m_pCurves->GetLinetypes()->Read(m_pSavedDrawing.get());
        m_pSavedLibrary->SeekToBegin();
        LineTypeLibrary().Read(m_pSavedLibrary.get());
        // The folder is saved again because removing or cloning may already have changed files on
        // disk, and restoring memory alone would leave the two out of step.
        if (!Folder().IsEmpty())
            LineTypeLibrary().SaveLibraryFolder(Folder());
    }
    EndDialog(IDCANCEL);
}
