/*
 * Shows the project archive as a browsable list with a drawing preview, and runs the commands on
 * the selected row: edit, clone, copy, paste, import, export, 3D views and the parts wizards.
 * m_strFolder is the folder on show, and the commands build their paths from it and the selected
 * name. Commands that change the archive end in RefreshList, which refills the list and then
 * updates buttons and preview. While a project wizard runs, a flag blocks most commands. The
 * dialog also changes the global drawing tolerance for its lifetime and puts it back on closing.
 */
#include "wizard/DialProjectsManager.h"

#include "cadeditor/DialInput.h"
#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "controls/DialogSizing.h"
#include "controls/ProjectFolderList.h"
#include "controls/ResImages.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Opzioni.h"
#include "core/WriteTestFolder.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialExportMoldStl.h"
#include "partdialogs/DialMaterials.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "project/ProjectArchive.h"
#include "project/ProjectFolder.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The one ini section for the preview switch, the last folder and the name of the copied project.
// Another text here would lose the values already stored.
constexpr const char* kSection = "SettingArchivio";

// The string table text must hold a single %s, as value is the only argument passed to Format.
CString FormatString(UINT id, const CString& value)
{
    CString text;
    text.Format(LoadResString(id).GetString(), value.GetString());
    return text;
}

// Tests the entry itself and not what it points at, so a link with a missing target still counts
// as a taken name. The closing slashes go first because a path such as "link/" would make the
// system follow the link; a lone "/" is kept.
bool PathExists(const CString& path)
{
    std::error_code ec;
    CString p = path;
    while (p.GetLength() > 1 && p.Right(1) == "/")
        p = p.Left(p.GetLength() - 1);
    return fs::exists(fs::symlink_status(p.GetString(), ec));
}

using projectlist::WithoutSlash;
} // namespace

// One instance for the whole program, built at the first call. An empty runWizard falls back to
// RunProjectWizard, while an empty runDrawExport or runCutting leaves its button disabled.
CProjectsManagerSeams& ProjectsManagerSeams()
{
    static CProjectsManagerSeams seams;
    return seams;
}

// Accepts the remembered folder only if it still exists and lies in root or below it; otherwise
// the dialog opens at root. With root "/a/Projects/", a stored "/a/Projects/Gliders" comes back as
// "/a/Projects/Gliders/".
CString CDialProjectsManager::ResolveStoredFolder(const CString& stored, const CString& root)
{
    std::error_code ec;
    if (stored.IsEmpty())
        return root;
    // Resolves links and ".." on both sides before the comparison, so "/a/Projects/../Other" is
    // judged as "/a/Other" and refused.
    const fs::path storedPath = fs::weakly_canonical(fs::path(stored.GetString()), ec);
    if (ec || !fs::is_directory(storedPath, ec))
        return root;
    const fs::path rootPath = fs::weakly_canonical(fs::path(root.GetString()), ec);
    if (ec)
        return root;
    // Component by component, so a sibling "Projects2" is not taken for "Projects".
    auto s = storedPath.begin();
    for (auto r = rootPath.begin(); r != rootPath.end(); ++r, ++s)
    {
        if (r->empty())
            continue;
        if (s == storedPath.end() || *s != *r)
            return root;
    }
    // The spelling as stored is returned, not the resolved one, with a closing slash added where
    // it lacks one.
    CString result = stored;
    if (result.Right(1) != "/")
        result += "/";
    return result;
}

// Finds a free path by counting up a "~n" ending: "Wing" gives "Wing~1", or "Wing~2" if that
// exists too, and "Wing~9" gives "Wing~10". An ending that is not a number from 1 up is kept and
// extended, so "Wing~a" gives "Wing~a~1". The result has no closing slash, and nothing is created
// here.
CString CDialProjectsManager::MakeCloneCandidate(const CString& sourceFolder)
{
    std::string candidate = WithoutSlash(sourceFolder).GetString();
    const size_t nameStart = candidate.find_last_of('/') + 1;
    std::error_code ec;
    while (fs::exists(fs::symlink_status(candidate, ec)))
    {
        // The "~" is looked for in the project's own name only.
        const size_t tilde = candidate.find_last_of('~');
        // The length test counts the "~" itself, so at most six digits get through and neither
        // strtol nor n + 1 can overflow. After "Wing~1000000", with seven digits, a new "~1" is
        // appended instead.
        if (tilde == std::string::npos || tilde < nameStart || candidate.size() - tilde >= 8)
        {
            candidate += "~1";
            continue;
        }
        const std::string digits = candidate.substr(tilde + 1);
        const long n =
            std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) &&
                    !digits.empty()
                ? std::strtol(digits.c_str(), nullptr, 10)
                : 0;
        if (n < 1)
            candidate += "~1";
        else
            candidate = candidate.substr(0, tilde + 1) + std::to_string(n + 1);
    }
    return CString(candidate.c_str());
}

CDialProjectsManager::CDialProjectsManager(QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_pPreviewDrawing(std::make_unique<CCadDrawing>())
{
    setWindowTitle("Projects management");
    m_pPreviewDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    CChildCadViewer::s_bShowHelpLine = 0;
    CChildCadViewer::s_bShowMousePosition = 1;
    CIniFile ini;
    m_bShowPreview = ini.GetInt(kSection, "ShowPreview", 0) ? 1 : 0;
    m_strFolder = ResolveStoredFolder(ini.GetString(kSection, "PathProjectsActual", g_strProjectsFolder),
                                      g_strProjectsFolder);
    // The old tolerance must be saved before the next line overwrites the global one;
    // RestoreTolerance puts it back.
    m_dSavedTolerance = g_Opzioni.m_dTollUnits;
    g_Opzioni.m_dTollUnits = 0.02;
    // A fixed file name, so Paste can also find a copy made in an earlier run of the dialog. The
    // matching project name is kept in the ini file.
    m_strCopyPasteFile = g_strTempFolder + "~CopyPaste~" + GetProjectArchiveExt();
    RegisterWizardImages();

    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_pLabel = new QLabel(LoadResString(64626).ToQString(), this);
    SetDlgCtrlID(m_pLabel, IDC_LIST_LABEL);
    left->addWidget(m_pLabel);
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setIconSize(QSize(16, 16));
    m_pList->setMinimumWidth(360);
    left->addWidget(m_pList, 1);
    auto* commands = new QGridLayout;
    const struct
    {
        int id;
        const char* caption;
        UINT icon;
    } kListButtons[] = {
        {IDC_NEW_PROJECT, "&New Project", 198},
        {IDC_NEW_FOLDER, "New Folder", 540},
        {IDC_ENTER_FOLDER, "Enter in selected Folder", 562},
        {IDC_MODIFY, "Modify selected Project/Folder", 565},
        {IDC_DELETE, "Delete selected Project/Folder", 539},
        {IDC_CLONE, "Clone selected Project", 528},
        {IDC_COPY, "Copy sel. Project", 563},
        {IDC_PASTE, "Paste Project", 564},
        {IDC_EXPORT, "Export selected Project to file", 529},
        {IDC_IMPORT, "Import a new Project from file", 530},
    };
    int row = 0;
    for (const auto& b : kListButtons)
    {
        commands->addWidget(AddButton(b.id, b.caption, b.icon), row / 2, row % 2);
        ++row;
    }
    commands->addWidget(AddButton(IDC_MATERIALS, "Go to Material database...", 554), row / 2, 0, 1, 2);
    left->addLayout(commands);
    top->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    m_pShowPreview = new QCheckBox("Show preview", this);
    SetDlgCtrlID(m_pShowPreview, IDC_SHOW_PREVIEW);
    right->addWidget(m_pShowPreview);
    m_pPreview = new CChildCadViewer(this);
    m_pPreview->setObjectName(QString::number(IDC_PREVIEW));
    m_pPreview->setMinimumSize(360, 240);
    m_pPreview->m_bTakeFocus = FALSE;
    right->addWidget(m_pPreview, 1);
    // The template's placeholder: hidden, it names the area the preview fills.
    auto* area = new QLabel(this);
    SetDlgCtrlID(area, IDC_PREVIEW_AREA);
    area->hide();
    auto* views = new QGridLayout;
    const struct
    {
        int id;
        const char* caption;
        UINT icon;
    } kProjectButtons[] = {
        {IDC_VIEW_EXTERNAL, "View 3D - External Shape", 533},
        {IDC_VIEW_FORMERS, "View 3D - Formers and Spars", 533},
        {IDC_VIEW_JIG, "View 3D - Building Jig", 533},
        {IDC_VIEW_JIG_TOPDOWN, "View 3D - Building Jig Top-Down", 533},
        {IDC_DRAW_EXPORT, "Draw - Print - Export\nparts", 531},
        {IDC_CUT_PARTS, "Cut parts by 3 Axis CNC\nmilling machine", 532},
        {IDC_EXPORT_MOLD, "Export mold to\nSTL file", 529},
    };
    row = 0;
    for (const auto& b : kProjectButtons)
    {
        views->addWidget(AddButton(b.id, b.caption, b.icon), row / 2, row % 2);
        ++row;
    }
    right->addLayout(views);
    right->addLayout(MakeButtonRow({{IDCANCEL, "Close"}, {IDHELP, "&Help"}}));
    top->addLayout(right, 3);

    // clicked comes from the user only, so the setChecked in OnInitDialog does not start a preview
    // of its own.
    connect(m_pShowPreview, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
    // Clearing the list can report a change to no row at all; that case is skipped, and
    // RefreshList updates buttons and preview itself after filling.
    connect(m_pList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*)
            {
                if (current)
                {
                    UpdateButtons();
                    UpdatePreview();
                }
            });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem*, int) { OnDoubleClick(); });
    // Finds the buttons by control id, so it can be used only after the AddButton calls above.
    auto on = [this](int id, auto handler)
    { connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this, handler); };
    on(IDC_NEW_PROJECT, [this] { OnNewProject(); });
    on(IDC_MODIFY, [this] { OnModify(); });
    on(IDC_ENTER_FOLDER, [this] { OnEnterFolder(); });
    on(IDC_NEW_FOLDER, [this] { OnNewFolder(); });
    on(IDC_DELETE, [this] { OnDelete(); });
    on(IDC_CLONE, [this] { OnClone(); });
    on(IDC_COPY, [this] { OnCopyProject(); });
    on(IDC_PASTE, [this] { OnPasteProject(); });
    on(IDC_EXPORT, [this] { OnExportProject(); });
    on(IDC_IMPORT, [this] { OnImportProject(); });
    on(IDC_MATERIALS, [this] { OnMaterials(); });
    for (int id : {IDC_VIEW_EXTERNAL, IDC_VIEW_FORMERS, IDC_VIEW_JIG, IDC_VIEW_JIG_TOPDOWN})
        on(id, [this, id] { OnView3D(id); });
    on(IDC_DRAW_EXPORT, [this] { OnDrawExport(); });
    on(IDC_CUT_PARTS, [this] { OnCutParts(); });
    on(IDC_EXPORT_MOLD, [this] { OnExportMold(); });
}

// The viewer is a child widget and is deleted by the QWidget base after the members, and with them
// m_pPreviewDrawing, are gone. Its pointer is cleared first so it does not refer to a deleted
// drawing. The tolerance call covers a dialog destroyed without passing through OnCancel.
CDialProjectsManager::~CDialProjectsManager()
{
    m_pPreview->m_pDrawing = nullptr;
    RestoreTolerance();
}

// The dialog is the button's parent and so deletes it; the caller only places it in a layout. The
// id set here is what UpdateButtons and the click connections look it up by.
CColorButton* CDialProjectsManager::AddButton(int id, const char* caption, UINT icon)
{
    auto* b = new CColorButton(this);
    b->setText(caption);
    SetDlgCtrlID(b, id);
    b->SetIcon(icon, 0);
    b->SetFlat(FALSE);
    // Room for the captions that wrap onto a second line.
    b->setMinimumHeight(2 * b->fontMetrics().height() + 8);
    return b;
}

BOOL CDialProjectsManager::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // A work folder that can't be written only brings a message; the dialog opens all the same.
    if (!WriteTestFolder(g_strProjectWorkFolder))
        AfxMessageBox(64885, MB_OK | MB_ICONERROR);
    if (parentWidget() || QApplication::activeWindow())
        FitSheetToMainWindow(this);
    // The drawing and the check box must be set before RefreshList, because that ends in
    // UpdatePreview, which uses the viewer and reads m_bShowPreview back from the box.
    m_pPreview->m_pDrawing = m_pPreviewDrawing.get();
    m_pList->setHeaderLabels({LoadResString(64071).ToQString(), LoadResString(64231).ToQString()});
    m_pList->header()->resizeSection(0, 150);
    m_pList->header()->resizeSection(1, 200);
    m_pShowPreview->setChecked(m_bShowPreview != 0);
    RefreshList("");
    return TRUE;
}

// Reads the folder from disk again, so call it after any change to m_strFolder or its contents.
// Buttons and preview are updated explicitly because an empty list has no current row to announce.
void CDialProjectsManager::RefreshList(const CString& nameToSelect)
{
    const QIcon folderIcon(QPixmap::fromImage(LoadResImage(138)));
    const QIcon projectIcon(QPixmap::fromImage(LoadResImage(561)));
    projectlist::FillList(
        m_pList, m_strFolder, g_strProjectsFolder, folderIcon, [&](const CString&) { return projectIcon; },
        nameToSelect);
    UpdateButtons();
    UpdatePreview();
    m_pLabel->setText(projectlist::ListLabel(m_strFolder, g_strProjectsFolder).ToQString());
}

int CDialProjectsManager::GetSelectedKind() const
{
    return projectlist::GetSelectedKind(m_pList);
}

CString CDialProjectsManager::GetSelectedText() const
{
    return projectlist::GetSelectedText(m_pList);
}

// Empty for folders, the root and parent rows and no selection, so callers can use IsEmpty as
// their test for a selected project.
CString CDialProjectsManager::GetSelectedProject() const
{
    return GetSelectedKind() == kProject ? GetSelectedText() : CString();
}

BOOL CDialProjectsManager::IsProjectSelected() const
{
    return GetSelectedKind() == kProject;
}

// Must run whenever the selection or the copied file changes. Delete is withheld from the root and
// parent rows, which are there for moving about only.
void CDialProjectsManager::UpdateButtons()
{
    const int kind = GetSelectedKind();
    const bool project = kind == kProject;
    auto enable = [this](int id, bool on)
    {
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(on);
    };
    enable(IDC_ENTER_FOLDER, kind == kFolder || kind == kRoot || kind == kParent);
    enable(IDC_MODIFY, kind != kNone);
    enable(IDC_DELETE, kind == kFolder || project);
    for (int id : {IDC_CLONE, IDC_COPY, IDC_EXPORT, IDC_EXPORT_MOLD})
        enable(id, project);
    // Paste depends on the copied file, not on the selection, so it works in an empty folder too.
    enable(IDC_PASTE, fs::is_regular_file(m_strCopyPasteFile.GetString()));
    // The 3D views need the preview window, the wizards their programs.
    const bool preview = CProgetto::HasPreviewDialog();
    for (int id : {IDC_VIEW_EXTERNAL, IDC_VIEW_FORMERS, IDC_VIEW_JIG, IDC_VIEW_JIG_TOPDOWN})
        enable(id, project && preview);
    enable(IDC_DRAW_EXPORT, project && ProjectsManagerSeams().runDrawExport);
    enable(IDC_CUT_PARTS, project && ProjectsManagerSeams().runCutting);
}

// Does nothing while a wizard runs, so a refresh in that time leaves the old preview standing.
// With no project selected an empty path is passed on.
void CDialProjectsManager::UpdatePreview()
{
    if (IsWizardRunning(FALSE))
        return;
    CWaitCursor wait;
    m_bShowPreview = m_pShowPreview->isChecked() ? 1 : 0;
    const CString project = GetSelectedProject();
    projectlist::ShowProjectPreview(
        m_pPreview, m_pPreviewDrawing, m_bShowPreview != 0,
        project.IsEmpty() ? CString() : MakeProjectFolderPath(m_strFolder, project) + kProjectMainDrawFile);
}

// The guard at the head of most commands. User commands pass TRUE to beep; UpdatePreview passes
// FALSE, as it also runs without a click. The window recorded as running is brought to the front
// in both cases.
BOOL CDialProjectsManager::IsWizardRunning(BOOL beep)
{
    if (!m_bWizardRunning)
        return FALSE;
    if (m_pRunningWizard)
        m_pRunningWizard->activateWindow();
    if (beep)
        QApplication::beep();
    return TRUE;
}

void CDialProjectsManager::SetTakeFocus(bool on)
{
    m_pPreview->m_bTakeFocus = on ? TRUE : FALSE;
}

// An empty name starts a new project, any other opens that project of the current folder. The
// project object lives on the stack, so what the wizard does not save is gone on return.
void CDialProjectsManager::RunWizard(const CString& name)
{
    SetTakeFocus(false);
    CProgetto project(m_strFolder, name, 1);
    m_bWizardRunning = 1;
    m_pRunningWizard = this;
    const auto& runner = ProjectsManagerSeams().runWizard;
    const INT_PTR result = runner ? runner(project, this) : RunProjectWizard(project, this);
    // The list needs a refresh if the wizard was finished or if the project was saved at some
    // point, even when the wizard was then cancelled.
    bool stored = result == ID_WIZFINISH || project.Saved;
    if (project.SaveOnExit)
    {
        CWaitCursor wait;
        // SaveChecked stands on the left of the || so that it is called in every case; the other
        // way round, an earlier save would skip this one.
        stored = project.SaveChecked(false) || stored;
    }
    SetTakeFocus(true);
    // The flag must be cleared before RefreshList, or UpdatePreview would return at once. The
    // refresh uses project.ProjectName because the wizard may have given the project a name other
    // than the one passed in.
    m_bWizardRunning = 0;
    m_pRunningWizard = nullptr;
    if (stored)
        RefreshList(project.ProjectName);
}

void CDialProjectsManager::OnNewProject()
{
    if (IsWizardRunning(TRUE))
        return;
    RunWizard("");
}

// A project opens in the wizard and a folder gets the rename dialog; the root and parent rows do
// nothing.
void CDialProjectsManager::OnModify()
{
    if (IsWizardRunning(TRUE))
        return;
    const int kind = GetSelectedKind();
    if (kind == kProject)
    {
        const CString name = GetSelectedText();
        if (!name.IsEmpty())
            RunWizard(name);
    }
    else if (kind == kFolder)
        RenameFolder();
}

void CDialProjectsManager::OnDoubleClick()
{
    if (GetSelectedKind() == kProject)
        OnModify();
    else
        OnEnterFolder();
}

// The kind is tested here as well as in UpdateButtons, because a double click arrives whatever the
// state of the button.
void CDialProjectsManager::OnEnterFolder()
{
    const int kind = GetSelectedKind();
    if (kind != kRoot && kind != kParent && kind != kFolder)
        return;
    m_strFolder = projectlist::EnterFolder(kind, GetSelectedText(), m_strFolder, g_strProjectsFolder);
    RefreshList("");
}

// Builds a new object for each call, owned by the caller, or null if the selected row is no
// project.
std::unique_ptr<CProgetto> CDialProjectsManager::BuildSelectedProject()
{
    const CString name = GetSelectedProject();
    if (name.IsEmpty())
        return nullptr;
    return std::make_unique<CProgetto>(m_strFolder, name, 1);
}

// Works on a temporary project that is dropped on return, so nothing the previews set in it
// carries over to the next command.
void CDialProjectsManager::OnView3D(int id)
{
    if (IsWizardRunning(TRUE))
        return;
    std::unique_ptr<CProgetto> project = BuildSelectedProject();
    if (!project)
        return;
    // The builders keep their prepared files in the work folder: only a save changes the
    // archive.
    switch (id)
    {
    case IDC_VIEW_EXTERNAL:
        project->Create3DPreviewExternalShape(nullptr, nullptr, -1);
        break;
    case IDC_VIEW_FORMERS:
        project->ApplyAllPages();
        project->Create3DPreviewWithDecks(nullptr, -1, -1, -1);
        break;
    case IDC_VIEW_JIG:
    case IDC_VIEW_JIG_TOPDOWN:
        project->ApplyAllPages();
        // The two jig views differ only in the last argument: 0 for the normal one, 1 for
        // top-down.
        project->Create3DPreviewJig(nullptr, id == IDC_VIEW_JIG ? 0 : 1);
        break;
    default:
        break;
    }
}

void CDialProjectsManager::OnDrawExport()
{
    RunPartsWizard(ProjectsManagerSeams().runDrawExport);
}

void CDialProjectsManager::OnCutParts()
{
    RunPartsWizard(ProjectsManagerSeams().runCutting);
}

// Shared path of the drawing and cutting commands; an empty run returns without a message. A true
// result from run closes this dialog, a false one returns to it.
void CDialProjectsManager::RunPartsWizard(const std::function<bool(CProgetto&, QWidget*)>& run)
{
    if (IsWizardRunning(TRUE) || !run)
        return;
    // The inner block ends the wait cursor before a message box or the wizard appears.
    std::unique_ptr<CProgetto> project;
    {
        CWaitCursor wait;
        project = BuildSelectedProject();
        if (!project)
            return;
        project->ApplyAllPages();
    }
    if (project->Formers.GetSize() < 2)
    {
        AfxMessageBox(64467, MB_OK | MB_ICONINFORMATION);
        return;
    }
    SetTakeFocus(false);
    const bool done = run(*project, this);
    SetTakeFocus(true);
    if (done)
    {
        // The tolerance of that moment stays.
        m_dSavedTolerance = g_Opzioni.m_dTollUnits;
        OnCancel();
    }
}

void CDialProjectsManager::OnExportMold()
{
    if (IsWizardRunning(TRUE))
        return;
    // Checked before the message, and it is also why BuildSelectedProject below can be used
    // without a null test.
    if (GetSelectedProject().IsEmpty())
        return;
    AfxMessageBox(64625, MB_OK | MB_ICONINFORMATION);
    std::unique_ptr<CProgetto> project;
    {
        CWaitCursor wait;
        project = BuildSelectedProject();
        // The outlines, the recomputed formers and their shapes are prepared here, before the
        // export dialog gets the project.
        project->CreaCurveRenderedOutlines(true);
        project->Formers.Recompute(-1, TRUE);
        project->Formers.CreateShapes(FALSE);
    }
    if (project->Formers.GetSize() < 2)
    {
        AfxMessageBox(64467, MB_OK | MB_ICONINFORMATION);
        return;
    }
    SetTakeFocus(false);
    // The dialog keeps a plain pointer to the project. Being declared later, it is destroyed
    // first, so the pointer holds for its whole life.
    CDialExportMoldStl dialog(this);
    dialog.m_pProgetto = project.get();
    dialog.DoModal();
    SetTakeFocus(true);
}

void CDialProjectsManager::OnMaterials()
{
    RunMaterialsDialog(nullptr);
}

// The way out for the Close button and for a finished parts wizard. It refuses to close during a
// project wizard, whose RunWizard call still uses this object, and it is the place where the
// preview switch and folder are stored for the next opening.
void CDialProjectsManager::OnCancel()
{
    if (IsWizardRunning(TRUE))
        return;
    CIniFile ini;
    ini.WriteInt(kSection, "ShowPreview", m_pShowPreview->isChecked() ? 1 : 0);
    ini.WriteString(kSection, "PathProjectsActual", m_strFolder);
    RestoreTolerance();
    CContextDialog::OnCancel();
}

// Works once. OnCancel and the destructor both call it, and without the flag the second call would
// overwrite a tolerance set by other code in between.
void CDialProjectsManager::RestoreTolerance()
{
    if (m_bToleranceRestored)
        return;
    g_Opzioni.m_dTollUnits = m_dSavedTolerance;
    m_bToleranceRestored = true;
}

void CDialProjectsManager::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    if (m_pPreview)
        m_pPreview->ZoomFit();
}

// The wheel is sent to the preview by pointer position, so zooming works there even if the preview
// has no focus. The position is mapped from screen to preview coordinates, as the event's own are
// relative to the dialog.
void CDialProjectsManager::wheelEvent(QWheelEvent* event)
{
    const QPoint at = m_pPreview->mapFromGlobal(event->globalPosition().toPoint());
    if (m_pPreview->rect().contains(at))
        m_pPreview->OnMouseWheel(event->modifiers(), event->angleDelta().y(), at);
    CContextDialog::wheelEvent(event);
}

// ---- folder and project commands ----

namespace
{
// The name dialog with the folder texts; false on Cancel.
bool AskFolderName(QWidget* parent, CString* name)
{
    CDialInputName dialog(parent);
    dialog.m_strPrompt = LoadResString(64858);
    dialog.m_strUnit = "";
    dialog.m_strNote = LoadResString(64857);
    dialog.m_strValue = *name;
    if (dialog.DoModal() != IDOK)
        return false;
    *name = dialog.m_strValue;
    // Control characters make names no one can type again.
    std::string text = name->GetString();
    // The cast matters: the bytes of accented UTF-8 letters are negative where char is signed and
    // would pass as below 0x20. A tab in "Wing", tab, "A" gives "Wing-A".
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '-';
    *name = text.c_str();
    return true;
}
} // namespace

void CDialProjectsManager::OnNewFolder()
{
    CString name;
    if (!AskFolderName(this, &name))
        return;
    // The name is cleaned before the path is built, so the existence test and the messages use the
    // name that will be on disk. A name cleaned down to nothing ends the command without a
    // message.
    MakeValidFileName(name);
    if (name.IsEmpty())
        return;
    const CString path = MakeProjectFolderPath(m_strFolder, name);
    if (PathExists(path))
    {
        AfxMessageBox(FormatString(64859, name), MB_OK | MB_ICONERROR);
        return;
    }
    std::error_code ec;
    if (fs::create_directory(WithoutSlash(path).GetString(), ec))
        RefreshList("");
    else
        AfxMessageBox(FormatString(64860, name), MB_OK | MB_ICONERROR);
}

void CDialProjectsManager::RenameFolder()
{
    const CString oldName = GetSelectedText();
    CString name = oldName;
    if (!AskFolderName(this, &name))
        return;
    MakeValidFileName(name);
    // An exact comparison, so "wing" to "Wing" counts as a rename. The test further down lets such
    // a change of case through, because on a file system that ignores case PathExists would find
    // the folder itself.
    if (name.Compare(oldName) == 0)
        return;
    std::error_code ec;
    const CString from = WithoutSlash(MakeProjectFolderPath(m_strFolder, oldName));
    const CString to = WithoutSlash(MakeProjectFolderPath(m_strFolder, name));
    // A move onto an existing entry would merge or replace it.
    if (name.IsEmpty() || (PathExists(to) && from.CompareNoCase(to) != 0))
    {
        AfxMessageBox(64862, MB_OK | MB_ICONERROR);
        return;
    }
    fs::rename(from.GetString(), to.GetString(), ec);
    if (ec)
        AfxMessageBox(64862, MB_OK | MB_ICONERROR);
    else
        RefreshList("");
}

void CDialProjectsManager::OnDelete()
{
    if (IsWizardRunning(TRUE))
        return;
    const int kind = GetSelectedKind();
    const CString name = GetSelectedText();
    if (name.IsEmpty() || (kind != kFolder && kind != kProject))
        return;
    // Folder and project each have their own pair of questions, and both must be answered Yes.
    const UINT first = kind == kFolder ? 64863 : 64232;
    const UINT second = kind == kFolder ? 64864 : 64233;
    if (AfxMessageBox(first, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (AfxMessageBox(second, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::error_code ec;
    // The closing slash must be off for the link test: with it, the system would follow the link
    // and report the folder behind it.
    const fs::path path(WithoutSlash(MakeProjectFolderPath(m_strFolder, name)).GetString());
    // A linked folder loses its link, never the files it points at.
    if (fs::is_symlink(path, ec))
        fs::remove(path, ec);
    else
        fs::remove_all(path, ec);
    if (ec)
    {
        CString text;
        text.Format("\"%s\" could not be removed whole: %s", name.GetString(), ec.message().c_str());
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
    }
    // Runs after a failure too, since remove_all may have deleted part of the contents before it
    // stopped.
    RefreshList("");
}

void CDialProjectsManager::OnClone()
{
    if (IsWizardRunning(TRUE))
        return;
    const CString name = GetSelectedProject();
    if (name.IsEmpty())
        return;
    const CString source = MakeProjectFolderPath(m_strFolder, name);
    const CString candidate = MakeCloneCandidate(source);
    // The part after the last slash: "/a/Wing~1" gives "Wing~1", the row to select afterwards.
    const CString newName = candidate.Mid(candidate.ReverseFind('/') + 1);
    std::error_code ec;
    CString why;
    if (!fs::create_directory(candidate.GetString(), ec))
        why = ec.message().c_str();
    else
        for (const CString& file : ListProjectArchiveEntries(source))
        {
            fs::copy_file((source + file).GetString(), (candidate + "/" + file).GetString(),
                          fs::copy_options::overwrite_existing, ec);
            if (ec)
            {
                why = file + ": " + ec.message().c_str();
                break;
            }
        }
    if (!why.IsEmpty())
    {
        fs::remove_all(candidate.GetString(), ec);
        CString text;
        text.Format("The project \"%s\" could not be cloned: %s", name.GetString(), why.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return;
    }
    RefreshList(newName);
}

void CDialProjectsManager::OnCopyProject()
{
    const CString name = GetSelectedProject();
    if (name.IsEmpty())
        return;
    // The name is stored only after the archive was written, as OnPasteProject reads the two as a
    // pair.
    if (ExportProjectArchive(m_strCopyPasteFile, name))
    {
        CIniFile ini;
        ini.WriteString(kSection, "NomeProgettoCopied", name);
    }
    UpdateButtons();
}

void CDialProjectsManager::OnPasteProject()
{
    if (!fs::is_regular_file(m_strCopyPasteFile.GetString()))
        return;
    CIniFile ini;
    // ImportProjectArchive changes name to the one it stored the project under, so the message and
    // the selected row show the real name. "New" serves when no name was recorded.
    CString name = ini.GetString(kSection, "NomeProgettoCopied", "New");
    if (ImportProjectArchive(m_strCopyPasteFile, name))
    {
        AfxMessageBox(FormatString(64398, name), MB_OK | MB_ICONINFORMATION);
        RefreshList(name);
    }
}

void CDialProjectsManager::OnExportProject()
{
    if (IsWizardRunning(TRUE))
        return;
    const CString name = GetSelectedProject();
    if (name.IsEmpty())
        return;
    SetTakeFocus(false);
    // Proposes the project's name with the archive extension; the dialog replaces it with the
    // user's choice.
    CString path = name + GetProjectArchiveExt();
    const bool chosen = AfxChooseSaveFile(&path, LoadResString(64397), GetProjectArchiveExt());
    SetTakeFocus(true);
    if (!chosen)
        return;
    CWaitCursor wait;
    ExportProjectArchive(path, name);
}

void CDialProjectsManager::OnImportProject()
{
    if (IsWizardRunning(TRUE))
        return;
    SetTakeFocus(false);
    CString path = "*.hop";
    const bool chosen = AfxChooseOpenFile(&path, LoadResString(64397));
    SetTakeFocus(true);
    if (!chosen)
        return;
    CWaitCursor wait;
    // Takes the file name without folder and last extension: "/tmp/Wing.v2.hop" gives "Wing.v2".
    CString name(fs::path(path.GetString()).stem().string().c_str());
    if (ImportProjectArchive(path, name))
    {
        AfxMessageBox(FormatString(64398, name), MB_OK | MB_ICONINFORMATION);
        RefreshList(name);
    }
}

// Serves both the copy and the export command. It reports a failure itself, so callers need no
// message of their own.
BOOL CDialProjectsManager::ExportProjectArchive(const CString& archivePath, const CString& projectName)
{
    CString why;
    if (WriteProjectArchive(MakeProjectFolderPath(m_strFolder, projectName), archivePath, ArchiveLimits(),
                            &why))
        return TRUE;
    CString text;
    text.Format("The project \"%s\" was not exported: %s.", projectName.GetString(), why.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
    return FALSE;
}

// Unpacks the archive into the current folder. projectName is the wanted name on entry and the
// stored name after success; on failure it stays as it was and the message has already been shown.
BOOL CDialProjectsManager::ImportProjectArchive(const CString& archivePath, CString& projectName)
{
    CString requested = projectName;
    requested.Trim();
    if (requested.IsEmpty())
        requested = "NoName";
    CString name = requested;
    // Counts up from the wanted name each time, so with "Wing" and "Wing_1" taken the result is
    // "Wing_2", not "Wing_1_1".
    for (int n = 1; PathExists(MakeProjectFolderPath(m_strFolder, name)); ++n)
        name.Format("%s_%i", requested.GetString(), n);
    // The question comes up only if the wanted name was taken. Yes goes back to that name and so
    // to the existing project's folder; No continues the import under the numbered one.
    if (name.Compare(requested) != 0 && AfxMessageBox(64871, MB_YESNO | MB_ICONQUESTION) == IDYES)
        name = requested;
    CString clean = name;
    MakeValidFileName(clean);
    if (clean.IsEmpty())
        clean = "NoName";
    CString why;
    if (!ImportProjectArchiveInto(archivePath, MakeProjectFolderPath(m_strFolder, clean), ArchiveLimits(),
                                  &why))
    {
        CString text;
        text.Format("The project \"%s\" was not imported: %s. Nothing was changed.", name.GetString(),
                    why.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    projectName = clean;
    return TRUE;
}

// Blocks until the dialog closes; its destructor then runs before the return, so the caller finds
// the tolerance settled.
void RunProjectsManager(QWidget* parent)
{
    CDialProjectsManager dialog(parent);
    dialog.DoModal();
}
