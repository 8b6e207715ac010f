/*
 * Shows a tool database file as a tree of groups and tools, with the selected entry's details
 * beside it, and lets the user change it or pick a tool. The tree mirrors m_root: a node is
 * matched to its item by its child positions, so whatever adds or removes an item must do the same
 * in both, at the same place. Changes are made in m_root and reach the file through SaveFile.
 * After a change, ShowSelection and UpdateButtons bring the panel and buttons back in line. In
 * select mode OK also hands the chosen tool back in m_Result.
 */
#include "camview/DlgToolDatabase.h"

#include "camview/DlgEditTool.h"
#include "camview/DlgToolGroup.h"
#include "camview/ToolPictures.h"
#include "controls/Label.h"
#include "controls/TreeCtrlEx.h"
#include "core/Globals.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/win/RegistryProfile.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace
{
constexpr const char* kSection = "Cam";
constexpr const char* kKey = "ActualFileNameToolsDB";
constexpr QSize kPreviewSize(180, 180);

QPushButton* NewButton(QWidget* parent, int id, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    CDialog::SetDlgCtrlID(b, id);
    return b;
}

// Lengths arrive in mm and are converted for inch tools alone; 6.35 with mm units gives "6.35 mm".
CString LengthText(const CTool& t, double mm)
{
    CString s;
    if (t.Units == 1)
        s.Format("%.4lf inches", t.ToToolUnits(mm));
    else
        s.Format("%.2lf mm", mm);
    return s;
}

CString RateText(const CTool& t, double mmPerSecond)
{
    // Same decimals per rate unit as CDlgEditTool::SetDecimals, so a rate reads alike here and in
    // the editor.
    const int decimals = t.RateUnits == 1 || t.RateUnits == 2 ? 2 : t.RateUnits == 3 ? 4 : 3;
    CString s;
    s.Format("%.*lf %s", decimals, t.ToRateUnits(mmPerSecond), RateUnitName(t.RateUnits));
    return s;
}
} // namespace

// Path of the database last chosen in OnBrowse, or Default.too in the tools folder when none has
// been stored.
CString CDlgToolDatabase::CurrentFileSetting()
{
    return CRegistryProfile::GetProfileString(kSection, kKey,
                                              (g_strToolsDBFolder + "Default.too").GetString());
}

CDlgToolDatabase::CDlgToolDatabase(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(QStringLiteral("Tool database"));
    auto* box = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Tools and Groups :"), this));
    m_pTree = new CTreeCtrlEx(this);
    SetDlgCtrlID(m_pTree, IDC_TREE);
    m_pTree->setHeaderHidden(true);
    m_pTree->setIconSize(QSize(20, 20));
    m_pTree->setMinimumSize(240, 320);
    left->addWidget(m_pTree);
    auto* edits = new QGridLayout;
    edits->addWidget(NewButton(this, IDC_ADD_GROUP, "Add Group"), 0, 0);
    edits->addWidget(NewButton(this, IDC_ADD_TOOL, "Add Tool"), 0, 1);
    edits->addWidget(NewButton(this, IDC_EDIT, "Edit..."), 0, 2);
    edits->addWidget(NewButton(this, IDC_COPY, "Copy"), 1, 0);
    edits->addWidget(NewButton(this, IDC_DELETE, "Delete"), 1, 1);
    left->addLayout(edits);
    columns->addLayout(left);

    auto* right = new QVBoxLayout;
    m_pName = new CLabel(this);
    SetDlgCtrlID(m_pName, IDC_NAME);
    right->addWidget(m_pName);
    m_pKind = new CLabel(this);
    SetDlgCtrlID(m_pKind, IDC_KIND);
    right->addWidget(m_pKind);
    m_pPicture = new QLabel(this);
    SetDlgCtrlID(m_pPicture, IDC_PICTURE);
    m_pPicture->setFixedSize(kPreviewSize);
    m_pPicture->setFrameShape(QFrame::Box);
    right->addWidget(m_pPicture, 0, Qt::AlignHCenter);
    m_pDefaultsTitle = new CLabel(this);
    m_pDefaultsTitle->setText(QStringLiteral("Machining Defaults"));
    SetDlgCtrlID(m_pDefaultsTitle, IDC_DEFAULTS_TITLE);
    right->addWidget(m_pDefaultsTitle);
    auto* values = new QGridLayout;
    const char* captions[7] = {"Tool Number :", "Diameter :",  "StepDown :",   "StepOver :",
                               "Spindle Speed", "Feed Rate :", "Plunge Rate :"};
    // The caption order is also the order of the texts built in ShowSelection and of the two id
    // tables; a new value has to be added to all of them.
    for (int i = 0; i < 7; ++i)
    {
        m_pCaptions[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        SetDlgCtrlID(m_pCaptions[i], kCaptionIds[i]);
        m_pValues[i] = new QLabel(this);
        SetDlgCtrlID(m_pValues[i], kValueIds[i]);
        values->addWidget(m_pCaptions[i], i, 0);
        values->addWidget(m_pValues[i], i, 1);
    }
    right->addLayout(values);
    m_pNotesTitle = new CLabel(this);
    m_pNotesTitle->setText(QStringLiteral("Notes"));
    SetDlgCtrlID(m_pNotesTitle, IDC_NOTES_TITLE);
    right->addWidget(m_pNotesTitle);
    m_pToolNotes = new QLabel(this);
    SetDlgCtrlID(m_pToolNotes, IDC_TOOL_NOTES);
    m_pToolNotes->setWordWrap(true);
    right->addWidget(m_pToolNotes);
    m_pGroupNotes = new QLabel(this);
    SetDlgCtrlID(m_pGroupNotes, IDC_GROUP_NOTES);
    m_pGroupNotes->setWordWrap(true);
    m_pGroupNotes->setMinimumHeight(120);
    m_pGroupNotes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    right->addWidget(m_pGroupNotes);
    right->addStretch(1);
    columns->addLayout(right, 1);
    box->addLayout(columns);

    auto* files = new QHBoxLayout;
    files->addWidget(NewButton(this, IDC_IMPORT, "Import...."));
    files->addWidget(NewButton(this, IDC_SAVE_AS, "Save as...."));
    files->addWidget(NewButton(this, IDC_BROWSE, "Browse...."));
    m_pFile = new QLabel(this);
    SetDlgCtrlID(m_pFile, IDC_FILE);
    files->addWidget(m_pFile, 1);
    box->addLayout(files);
    box->addLayout(MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDHELP, "&Help"}}));

    connect(GetDlgItemAs<QPushButton>(IDC_ADD_GROUP), &QPushButton::clicked, this, [this] { OnAddGroup(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_TOOL), &QPushButton::clicked, this, [this] { OnAddTool(); });
    connect(GetDlgItemAs<QPushButton>(IDC_EDIT), &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(GetDlgItemAs<QPushButton>(IDC_COPY), &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE), &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(GetDlgItemAs<QPushButton>(IDC_BROWSE), &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(GetDlgItemAs<QPushButton>(IDC_IMPORT), &QPushButton::clicked, this, [this] { OnImport(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE_AS), &QPushButton::clicked, this, [this] { OnSaveAs(); });
    // BuildTree clears m_bInitialised while it works, so selection changes from a half-built tree,
    // whose positions do not yet match m_root, are ignored here.
    connect(m_pTree, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                if (!m_bInitialised)
                    return;
                ShowSelection();
                UpdateButtons();
            });
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node, int) { OnDoubleClick(node); });
    // Remembers open and closed nodes in the items themselves, which is how AddNodes can restore
    // them. The root has no item and is skipped. This does not set m_bModified, so opening a group
    // does not lead to a question in OnBrowse.
    auto recordExpansion = [this](QTreeWidgetItem* node, BYTE expanded)
    {
        if (!m_bInitialised)
            return;
        if (CTool* t = ItemOf(node))
            t->Expanded = expanded;
    };
    connect(m_pTree, &QTreeWidget::itemExpanded, this,
            [recordExpansion](QTreeWidgetItem* n) { recordExpansion(n, 1); });
    connect(m_pTree, &QTreeWidget::itemCollapsed, this,
            [recordExpansion](QTreeWidgetItem* n) { recordExpansion(n, 0); });

    // Loaded before the dialog is shown; OnInitDialog then builds the tree from it. If the file
    // does not exist, m_root is left empty and OnOK writes a new one under that path.
    m_strFile = CurrentFileSetting();
    if (QFileInfo::exists(m_strFile.ToQString()))
        m_root.LoadFile(m_strFile);
}

CDlgToolDatabase::~CDlgToolDatabase() = default;

BOOL CDlgToolDatabase::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // In select mode the button picks a tool, so it carries a different text.
    if (m_bSelectMode)
        GetDlgItemAs<QPushButton>(IDOK)->setText(LoadResString(64315).ToQString());
    m_pName->SetFont("Arial", 20, 0, CLabel::kBold);
    for (CLabel* l : {m_pNotesTitle, m_pKind, m_pDefaultsTitle})
        l->SetFont("Arial", 16, 0, 0);
    // Follows the SetFont calls because the height is measured from the font that MakeFont
    // returns; the 4 extra pixels are a margin.
    for (CLabel* l : {m_pName, m_pNotesTitle, m_pKind, m_pDefaultsTitle})
        l->setMinimumHeight(QFontMetrics(l->MakeFont()).height() + 4);
    BuildTree();
    m_pFile->setText(QStringLiteral("Actual Tool database : ") + m_strFile.ToQString());
    // Handlers were silent during BuildTree, so the first selection has to be shown by the
    // explicit calls below.
    m_bInitialised = TRUE;
    ShowSelection();
    UpdateButtons();
    CenterWindow();
    return TRUE;
}

// Adds one node without its children, as the last child of the parent. The item must stand last in
// its list as well, or ItemOf would find another one. A picture index outside the list gives an
// empty icon.
QTreeWidgetItem* CDlgToolDatabase::AddNode(QTreeWidgetItem* parent, const CTool& item)
{
    auto* node = new QTreeWidgetItem(parent, QStringList(item.Nome.ToQString()));
    const QList<QPixmap> pictures = ToolListPictures();
    node->setIcon(0, QIcon(pictures.value(ToolPictureIndex(item.Tipo))));
    m_pTree->SetItemBold(node, item.IsGroup());
    return node;
}

// Adds the items of a list with everything below them, in list order, which ItemOf relies on.
void CDlgToolDatabase::AddNodes(QTreeWidgetItem* parent, const CToolList& list)
{
    for (const auto& item : list)
    {
        QTreeWidgetItem* node = AddNode(parent, *item);
        AddNodes(node, item->Children);
        if (item->Expanded)
            node->setExpanded(true);
        // The first marked item met becomes current and further marks are ignored. Children are
        // visited before their parent's own mark is tested, so a marked child wins over a marked
        // parent.
        if (item->Selected && m_pTree->selectedItems().isEmpty())
            m_pTree->setCurrentItem(node);
    }
}

// Recreates the whole tree from m_root. The handlers are held off meanwhile, so callers have to
// refresh the panel and buttons themselves.
void CDlgToolDatabase::BuildTree()
{
    const BOOL initialised = m_bInitialised;
    m_bInitialised = FALSE;
    m_pTree->DeleteAllItems();
    // The single node without a parent. It stands for m_root itself and has no CTool, which is why
    // ItemOf answers nullptr for it.
    auto* root = new QTreeWidgetItem(m_pTree, QStringList(LoadResString(64279).ToQString()));
    root->setData(0, Qt::UserRole, static_cast<int>(kRootValue));
    m_pTree->SetItemBold(root, TRUE);
    AddNodes(root, m_root);
    root->setExpanded(true);
    // Without a marked item the root is selected, so adding is possible straight away, even in an
    // empty database.
    if (m_pTree->selectedItems().isEmpty())
        m_pTree->setCurrentItem(root);
    // Puts back the earlier state rather than TRUE, since the first call comes from OnInitDialog
    // before the dialog is ready.
    m_bInitialised = initialised;
}

// Finds the item of a node by walking up to the root and noting child positions, then following
// them down from m_root. The second tool in the first group has the path 0, 1: m_root's item 0,
// then item 1 of its Children. Gives nullptr for no node and for the root.
CTool* CDlgToolDatabase::ItemOf(QTreeWidgetItem* node) const
{
    if (!node || !node->parent())
        return nullptr;
    std::vector<int> path;
    for (QTreeWidgetItem* n = node; n->parent(); n = n->parent())
        path.insert(path.begin(), n->parent()->indexOfChild(n));
    const CToolList* list = &m_root;
    CTool* item = nullptr;
    for (int index : path)
    {
        item = list->GetAt(index);
        // The tree holds more than the list at this place, so there is no item to return.
        if (!item)
            return nullptr;
        list = &item->Children;
    }
    return item;
}

QTreeWidgetItem* CDlgToolDatabase::Selected() const
{
    const QList<QTreeWidgetItem*> s = m_pTree->selectedItems();
    return s.isEmpty() ? nullptr : s.first();
}

// The list that receives a new entry: the Children of the selected item, be it a group or a tool,
// or the top level for the root. No selection also gives m_root, so the callers test for a node
// first.
CToolList* CDlgToolDatabase::ListOfSelected()
{
    CTool* item = ItemOf(Selected());
    return item ? &item->Children : &m_root;
}

// The list that holds the selected item, with its position in *index. Returns nullptr for the root
// or no selection, and then *index is not set.
CToolList* CDlgToolDatabase::ParentListOfSelected(int* index)
{
    QTreeWidgetItem* node = Selected();
    if (!node || !node->parent())
        return nullptr;
    *index = node->parent()->indexOfChild(node);
    CTool* parent = ItemOf(node->parent());
    return parent ? &parent->Children : &m_root;
}

// Adding works on any node including the root; deleting, editing and copying need a real item
// below it. In select mode OK is available just for a tool, that is a Tipo of 0 or more, the same
// condition that OnOK tests.
void CDlgToolDatabase::UpdateButtons()
{
    QTreeWidgetItem* node = Selected();
    const bool item = node && node->parent();
    GetDlgItem(IDC_ADD_GROUP)->setEnabled(node != nullptr);
    GetDlgItem(IDC_ADD_TOOL)->setEnabled(node != nullptr);
    for (int id : {IDC_DELETE, IDC_EDIT, IDC_COPY})
        GetDlgItem(id)->setEnabled(item);
    if (m_bSelectMode)
    {
        const CTool* t = ItemOf(node);
        GetDlgItem(IDOK)->setEnabled(t && t->Tipo >= 0);
    }
}

void CDlgToolDatabase::ShowSelection()
{
    QTreeWidgetItem* node = Selected();
    const CTool* t = ItemOf(node);
    auto showValues = [this](bool show)
    {
        m_pKind->setVisible(show);
        m_pDefaultsTitle->setVisible(show);
        for (int i = 0; i < 7; ++i)
        {
            m_pCaptions[i]->setVisible(show);
            m_pValues[i]->setVisible(show);
        }
    };
    // Cleared before the branches, so a group, the root or an empty selection paints a picture
    // without the previous tool's profile.
    m_preview.DeleteContents();
    if (!node)
    {
        m_pName->clear();
        m_pToolNotes->clear();
        m_pGroupNotes->clear();
        m_pToolNotes->hide();
        m_pGroupNotes->hide();
        m_pNotesTitle->hide();
        showValues(false);
        PaintPreview();
        return;
    }
    m_pNotesTitle->show();
    m_pName->setText(t ? t->Nome.ToQString() : node->text(0));
    // The root is shown like a group with empty notes, under the text of its node.
    if (!t || t->IsGroup())
    {
        m_pGroupNotes->setText(t ? t->Descrizione.ToQString() : QString());
        m_pGroupNotes->show();
        m_pToolNotes->hide();
        showValues(false);
        PaintPreview();
        return;
    }
    m_pToolNotes->setText(t->Descrizione.ToQString());
    m_pToolNotes->show();
    m_pGroupNotes->hide();
    t->BuildProfile(&m_preview);
    m_pKind->setText(LoadResString(ToolKindNameId(t->Tipo)).ToQString());
    CString number, speed;
    number.Format("%i", t->Number);
    speed.Format("%.0lf rpm", t->SpindleSpeed);
    // Must match the caption order set in the constructor.
    const CString texts[7] = {
        number, LengthText(*t, t->DD_par_mm), LengthText(*t, t->StepDown_mm), LengthText(*t, t->StepOver_mm),
        speed,  RateText(*t, t->FeedRate),    RateText(*t, t->PlungRate)};
    for (int i = 0; i < 7; ++i)
        m_pValues[i]->setText(texts[i].ToQString());
    showValues(true);
    PaintPreview();
}

void CDlgToolDatabase::PaintPreview()
{
    m_pPicture->setPixmap(QPixmap::fromImage(ToolProfileImage(m_preview, m_pPicture->size() - QSize(4, 4))));
}

// Name and notes go in and come out through the pointers; on cancel they are left as they were.
bool CDlgToolDatabase::RunGroupDialog(CString* name, CString* notes)
{
    CDlgToolGroup dlg(this);
    dlg.m_strName = *name;
    dlg.m_strNotes = *notes;
    if (dlg.DoModal() != IDOK)
        return false;
    *name = dlg.m_strName;
    *notes = dlg.m_strNotes;
    return true;
}

// The editor works on its own copy, so cancelling leaves *tool as it was. After OK the whole
// edited tool is copied back.
bool CDlgToolDatabase::RunToolDialog(CTool* tool)
{
    CDlgEditTool dlg(this);
    dlg.m_Tool.Copy(*tool);
    if (dlg.DoModal() != IDOK)
        return false;
    tool->Copy(dlg.m_Tool);
    return true;
}

void CDlgToolDatabase::OnAddGroup()
{
    QTreeWidgetItem* node = Selected();
    if (!node)
        return;
    CString name, notes;
    // Asked before anything is added, so a cancelled dialog leaves list, tree and m_bModified
    // alone.
    if (!RunGroupDialog(&name, &notes))
        return;
    CTool group;
    group.Tipo = TOOL_GROUP;
    group.Nome = name;
    group.Descrizione = notes;
    // The list comes first and the node second: once the node exists, ItemOf must be able to find
    // its item.
    ListOfSelected()->AddCopy(group);
    AddNode(node, group);
    // Makes the new entry visible. If the node was closed, the itemExpanded handler also records
    // the change in its item.
    node->setExpanded(true);
    m_bModified = TRUE;
    ShowSelection();
    UpdateButtons();
}

void CDlgToolDatabase::OnAddTool()
{
    QTreeWidgetItem* node = Selected();
    if (!node)
        return;
    CTool tool;
    // A starting kind for the editor, where the user can choose another one.
    tool.Tipo = TOOL_BALL_NOSE;
    if (!RunToolDialog(&tool))
        return;
    ListOfSelected()->AddCopy(tool);
    AddNode(node, tool);
    node->setExpanded(true);
    m_bModified = TRUE;
    ShowSelection();
    UpdateButtons();
}

void CDlgToolDatabase::OnEdit()
{
    QTreeWidgetItem* node = Selected();
    CTool* item = ItemOf(node);
    if (!item)
        return;
    if (item->IsGroup())
    {
        CString name = item->Nome, notes = item->Descrizione;
        if (!RunGroupDialog(&name, &notes))
            return;
        item->Nome = name;
        item->Descrizione = notes;
    }
    else
    {
        // Edited on a copy, so the item in m_root changes after OK and not before.
        CTool copy(*item);
        if (!RunToolDialog(&copy))
            return;
        item->Copy(copy);
        // The kind may have changed in the editor, and the icon depends on it. A group keeps its
        // icon.
        node->setIcon(0, QIcon(ToolListPictures().value(ToolPictureIndex(item->Tipo))));
    }
    node->setText(0, item->Nome.ToQString());
    m_bModified = TRUE;
    ShowSelection();
    UpdateButtons();
}

// Places a copy beside the original, in the same list and under the same parent node, with its
// child nodes added by AddNodes. The original remains selected, so its details need no refresh.
void CDlgToolDatabase::OnCopy()
{
    int index = -1;
    CToolList* list = ParentListOfSelected(&index);
    QTreeWidgetItem* node = Selected();
    if (!list || !list->GetAt(index))
        return;
    // AddCopy gives the position of the new item, through which the stored copy is fetched; the
    // nodes are built from that one.
    const CTool* copy = list->GetAt(list->AddCopy(*list->GetAt(index)));
    QTreeWidgetItem* added = AddNode(node->parent(), *copy);
    AddNodes(added, copy->Children);
    m_bModified = TRUE;
    UpdateButtons();
}

void CDlgToolDatabase::OnDelete()
{
    int index = -1;
    CToolList* list = ParentListOfSelected(&index);
    QTreeWidgetItem* node = Selected();
    if (!list || !list->GetAt(index))
        return;
    // A question is asked just when the node has children, since they are removed along with it.
    // An entry without children goes at once.
    if (node->childCount() > 0 && AfxMessageBox(64280, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    list->RemoveAt(index);
    m_pTree->DeleteItem(node);
    m_bModified = TRUE;
    // Shown anew once item and node are both gone, because ItemOf gives the right answer only
    // while list and tree agree.
    ShowSelection();
    UpdateButtons();
}

void CDlgToolDatabase::OnBrowse()
{
    if (m_bModified)
    {
        if (AfxMessageBox(64307, MB_YESNO | MB_ICONQUESTION) == IDYES)
            m_root.SaveFile(m_strFile);
        m_bModified = FALSE;
    }
    CString path = m_strFile;
    if (!AfxChooseOpenFile(&path, LoadResString(64308).GetString()))
        return;
    // A file that cannot be read leaves the current file and its tree as they were.
    CToolList read;
    if (!read.LoadFile(path))
        return;
    // The old contents move into the local list and are released when it goes out of scope.
    m_root.Swap(read);
    m_strFile = path;
    // Stored so that CurrentFileSetting returns this file the next time the dialog is opened.
    CRegistryProfile::WriteProfileString(kSection, kKey, m_strFile.GetString());
    BuildTree();
    m_preview.DeleteContents();
    // BuildTree kept the handlers silent, so the new selection has to be shown from here.
    ShowSelection();
    UpdateButtons();
    m_pFile->setText(QStringLiteral("Actual Tool database : ") + m_strFile.ToQString());
}

void CDlgToolDatabase::OnImport()
{
    CString path = m_strFile;
    if (!AfxChooseOpenFile(&path, LoadResString(64308).GetString()))
        return;
    CToolList read;
    if (!read.LoadFile(path))
        return;
    // Changes m_root but not m_strFile, so OK writes the result to the current database and the
    // imported file stays as it is. A failed load has already returned with m_root untouched.
    m_root.CopyFrom(read, true);
    BuildTree();
    m_preview.DeleteContents();
    ShowSelection();
    UpdateButtons();
    m_bModified = TRUE;
}

// Writes the present state to another file and goes on with the current one: m_strFile and
// m_bModified do not change, and OK still saves to the earlier path.
void CDlgToolDatabase::OnSaveAs()
{
    CString path = m_strFile;
    if (AfxChooseSaveFile(&path, LoadResString(64308).GetString(), ".too"))
        m_root.SaveFile(path);
}

// Opens the editor in normal mode and accepts the tool in select mode. A group does nothing in
// select mode, and neither does the root in both modes.
void CDlgToolDatabase::OnDoubleClick(QTreeWidgetItem* node)
{
    const CTool* t = ItemOf(node);
    if (!t)
        return;
    if (!m_bSelectMode)
        OnEdit();
    else if (t->Tipo >= 0)
        OnOK();
}

void CDlgToolDatabase::OnOK()
{
    CTool* item = ItemOf(Selected());
    // Repeats the button's condition, because OnDoubleClick calls this method directly.
    if (m_bSelectMode && (!item || item->Tipo < 0))
        return;
    // At most one item may carry the mark, from which BuildTree restores the selection next time.
    // With the root selected none is marked, and the root is chosen again.
    m_root.ClearSelected();
    if (item)
        item->Selected = 1;
    // A database that cannot be written keeps the dialog open, so no change is lost.
    if (!m_root.SaveFile(m_strFile))
        return;
    // Filled after the save has succeeded, so a caller gets a tool that is also in the file.
    if (m_bSelectMode && item)
        m_Result.Copy(*item);
    EndDialog(IDOK);
}
