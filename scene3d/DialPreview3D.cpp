/*
 * Runs the modal 3D preview: a tree of the content, view buttons and options beside a 3D window.
 * The RunPreview3D functions and ShowStlPreview prepare a CDati3DView, whose bounds must be
 * computed first, and the dialog works on it through a pointer. The constructor only lays out
 * controls; the 3D window is made in OnInitDialog, once the scene is known. After that the
 * handlers follow one path: read the controls, change the scene or the 3D window, then have the
 * window draw where needed. Most of them do nothing while there is no 3D window.
 */
#include "scene3d/DialPreview3D.h"

#include "controls/CheckTreeCtrl.h"
#include "controls/DialogSizing.h"
#include "core/IniFile.h"
#include "elements/SceneData3D.h"
#include "project/Progetto.h"
#include "scene3d/ChildView3D.h"
#include "scene3d/Dati3DView.h"
#include "scene3d/DialPreviewGrid.h"
#include "stl/StlFile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace
{
QString Text(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

// Only builds and connects the controls, as the scene is set after construction. A placeholder
// keeps the room for the 3D window until OnInitDialog swaps it in.
CDialPreview3D::CDialPreview3D(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(Text("3D Preview"));
    setSizeGripEnabled(true);
    // Single shot, so each start puts off the one pending call and a run of resize events ends in
    // one OnTimer.
    m_sizeTimer.setSingleShot(true);
    m_sizeTimer.setInterval(kSizeDelay);
    connect(&m_sizeTimer, &QTimer::timeout, this, [this] { OnTimer(kSizeTimer); });

    auto* row = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_pTree = new CCheckTreeCtrl(this);
    SetDlgCtrlID(m_pTree, IDC_TREE);
    m_pTree->setMinimumWidth(180);
    left->addWidget(m_pTree, 1);

    auto* views = new QGridLayout;
    const struct
    {
        int id;
        const char* text;
        int r, c;
    } buttons[] = {{IDC_VIEW_TOP, "XY - Top", 0, 0},     {IDC_VIEW_BOTTOM, "XY - Bottom", 0, 1},
                   {IDC_VIEW_LEFT, "XZ - Left", 1, 0},   {IDC_VIEW_RIGHT, "XZ - Right", 1, 1},
                   {IDC_VIEW_FRONT, "YZ - Front", 2, 0}, {IDC_VIEW_REAR, "YZ - Rear", 2, 1}};
    for (const auto& b : buttons)
        views->addWidget(MakeButton(b.id, b.text), b.r, b.c);
    views->addWidget(MakeButton(IDC_FREE_VIEW, "Free View"), 3, 0, 1, 2);
    views->addWidget(MakeButton(IDC_FULLSIZE, "Fullsize preview (Esc to exit)"), 4, 0, 1, 2);
    left->addLayout(views);
    const struct
    {
        int id;
        const char* text;
    } checks[] = {{IDC_LOCK_ROTATION, "Lock rotation on plan view"},
                  {IDC_HORIZONTAL_VIEW, "Horizontal view"},
                  {IDC_ORTHOGONAL, "Orthogonal projection"},
                  {IDC_WIREFRAME, "Wireframe"},
                  {IDC_TRANSPARENT_PLANS, "Transparent plans"}};
    for (const auto& c : checks)
    {
        auto* box = new QCheckBox(Text(c.text), this);
        SetDlgCtrlID(box, c.id);
        left->addWidget(box);
    }
    auto* label = new QLabel(Text("Transparency :"), this);
    SetDlgCtrlID(label, IDC_TRANSPARENCY_LABEL);
    left->addWidget(label);
    m_pSlider = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(m_pSlider, IDC_TRANSPARENCY);
    left->addWidget(m_pSlider);
    left->addWidget(MakeButton(IDC_GRID_SETTINGS, "Grid settings and Background color"));
    auto* exitRow = new QHBoxLayout;
    exitRow->addWidget(MakeButton(IDCANCEL, "Exit"));
    exitRow->addWidget(MakeButton(IDHELP, "&Help"));
    left->addLayout(exitRow);
    row->addLayout(left, 0);

    // The placeholder: a black frame the 3D window takes over.
    m_pPlaceholder = new QWidget(this);
    // The control id serves as object name; OnInitDialog clears it once the placeholder is out of
    // use.
    m_pPlaceholder->setObjectName(QString::number(IDC_PLACEHOLDER));
    m_pPlaceholder->setAutoFillBackground(true);
    QPalette pal = m_pPlaceholder->palette();
    pal.setColor(QPalette::Window, Qt::black);
    m_pPlaceholder->setPalette(pal);
    m_pPlaceholder->setMinimumSize(320, 240);
    row->addWidget(m_pPlaceholder, 1);

    // Looks the buttons up by id, so these connections must come after the controls have been made
    // and given their ids.
    const auto on = [this](int id, void (CDialPreview3D::*handler)())
    { connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this, handler); };
    on(IDC_VIEW_TOP, &CDialPreview3D::OnViewTop);
    on(IDC_VIEW_LEFT, &CDialPreview3D::OnViewLeft);
    on(IDC_VIEW_FRONT, &CDialPreview3D::OnViewFront);
    on(IDC_VIEW_BOTTOM, &CDialPreview3D::OnViewBottom);
    on(IDC_VIEW_RIGHT, &CDialPreview3D::OnViewRight);
    on(IDC_VIEW_REAR, &CDialPreview3D::OnViewRear);
    on(IDC_FREE_VIEW, &CDialPreview3D::OnFreeView);
    on(IDC_FULLSIZE, &CDialPreview3D::OnFullsize);
    on(IDC_GRID_SETTINGS, &CDialPreview3D::OnGridSettings);
    const auto onCheck = [this](int id, void (CDialPreview3D::*handler)())
    { connect(GetDlgItemAs<QCheckBox>(id), &QCheckBox::clicked, this, handler); };
    onCheck(IDC_LOCK_ROTATION, &CDialPreview3D::OnLockRotation);
    onCheck(IDC_HORIZONTAL_VIEW, &CDialPreview3D::OnHorizontalView);
    onCheck(IDC_ORTHOGONAL, &CDialPreview3D::OnOrthogonal);
    onCheck(IDC_WIREFRAME, &CDialPreview3D::OnWireframe);
    onCheck(IDC_TRANSPARENT_PLANS, &CDialPreview3D::OnTransparentPlans);
    // The opacity is applied once, when the handle is let go, and not at every step of a drag.
    connect(m_pSlider, &QSlider::sliderReleased, this, &CDialPreview3D::OnTransparencyReleased);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelChanged(); });
    connect(m_pTree, &CCheckTreeCtrl::checkChanged, this, &CDialPreview3D::OnTreeCheck);
    // A default that can be replaced; OnGridSettings calls whatever is set here. The callback lets
    // the grid dialog have the view drawn again while it is open.
    runGridDialog = [](CDialPreview3D& d)
    {
        CChildView3D* view = d.GetView();
        // Gives the grid dialog a colour to write to when there is no view. It lives until DoModal
        // returns, and its value is then dropped.
        unsigned int scratch = 0x00EBFFFF;
        CDialPreviewGrid grid(d.GetScene(), view ? view->BackgroundColour() : &scratch,
                              [view]
                              {
                                  if (view)
                                      view->Render3DEnvironment();
                              });
        grid.DoModal();
    };
    resize(1000, 640);
}

CDialPreview3D::~CDialPreview3D()
{
    m_sizeTimer.stop();
    // The tree's own clean-up changes its selection; nothing of the dialog answers then.
    disconnect(m_pTree, nullptr, this, nullptr);
    // Deleted here and not left to Qt, which deletes child widgets only after the dialog's own
    // members are gone; the view's messageSink still points to this dialog.
    delete m_pView;
    m_pView = nullptr;
}

void CDialPreview3D::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_WIREFRAME, m_bWireframe);
    DDX_Check(pDX, IDC_TRANSPARENT_PLANS, m_bTransparentPlans);
    DDX_Check(pDX, IDC_HORIZONTAL_VIEW, m_bHorizontalView);
    DDX_Check(pDX, IDC_ORTHOGONAL, m_bOrthogonal);
    DDX_Check(pDX, IDC_LOCK_ROTATION, m_bLockRotation);
}

// The order matters: the 3D window is made and put in the layout, then its device, then the
// extents, the device objects made from them, and last the tree and the checks. Without a scene it
// stops before any view exists, and the handlers then do nothing.
BOOL CDialPreview3D::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (!m_pScene)
        return FALSE;
    delete m_pView;
    m_pView = new CChildView3D(m_pScene, this);
    m_pView->SetRightHanded(m_bRightHanded != 0);
    // Messages of the 3D window come back to this dialog, where WindowProc hands them to the
    // view's own handler and draws.
    m_pView->messageSink = [this](unsigned int msg, std::uint64_t w, std::int64_t l)
    { return WindowProc(msg, w, l); };
    FitSheetToMainWindow(this);
    m_pSlider->setRange(0, 255);
    // Zero transparency, which matches the opacity of 255 set at the end of this method.
    m_pSlider->setValue(0);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setTickInterval(128);
    // The 3D window takes the placeholder's place in the layout.
    if (auto* row = qobject_cast<QHBoxLayout*>(layout()))
    {
        row->replaceWidget(m_pPlaceholder, m_pView);
        m_pPlaceholder->hide();
        m_pPlaceholder->setObjectName(QString());
    }
    layout()->activate();
    // The layout may have given less room; each side is raised on its own before the device is
    // made, so 200 by 500 becomes 320 by 500.
    m_pView->resize(m_pView->size().expandedTo(QSize(320, 240)));
    // A negative result is a failure. The view object stays, hidden, so m_pView is not null
    // afterwards.
    if (m_pView->Create3D() < 0)
    {
        // The framework has told why; the dialog goes on without its 3D view.
        m_pView->hide();
        return FALSE;
    }
    CIniFile ini;
    // The view's present colour is the default, so it stays when the INI has no entry.
    m_pView->SetBackgroundColour(static_cast<unsigned int>(
        ini.GetInt("3DStl", "BGColor", static_cast<int>(m_pView->GetBackgroundColour()))));
    m_pScene->PrepareGrids();
    // Must come before the device objects: RestoreDeviceObjects of the scene takes the axis length
    // and the grid lines from these extents.
    m_pScene->UpdateViewExtents(true);
    if (m_pView->MakeCurrent())
    {
        m_pView->InitDeviceObjects();
        m_pView->RestoreDeviceObjects();
    }
    m_pView->ResetFreeView();
    m_pTree->setStyleSheet(Text("QTreeWidget { background: white; }"));
    m_pScene->FillSceneTree(*m_pTree);
    // The members are filled from the state of scene and view first, because UpdateData(FALSE)
    // then writes them to the check boxes. Wireframe starts clear.
    m_bTransparentPlans = m_pScene->transparentPlanes;
    m_bHorizontalView = m_pView->IsTurntable() ? 1 : 0;
    m_bOrthogonal = m_pView->IsOrthographic() ? 1 : 0;
    m_bLockRotation = m_pView->IsRotationLocked() ? 1 : 0;
    m_bWireframe = 0;
    UpdateData(FALSE);
    m_pScene->SetTransparency(255);
    return TRUE;
}

bool CDialPreview3D::WindowProc(unsigned int msg, std::uint64_t wParam, std::int64_t lParam)
{
    // The view is asked only while it is active, and a frame is drawn only for messages it has
    // used; false leaves the message to the caller.
    if (m_pView && m_pView->IsActive() && m_pView->HandleMessage(msg, wParam, lParam))
    {
        m_pView->Render3DEnvironment();
        return true;
    }
    return false;
}

void CDialPreview3D::ReadChecks()
{
    UpdateData(TRUE);
}

void CDialPreview3D::OnViewTop()
{
    if (!m_pView)
        return;
    // Plan views look at the middle of the extents, so the shift of the target used by the free
    // view is taken back first.
    m_pScene->UpdateViewExtents(false);
    // The lock is read straight from the check box, so the member need not be up to date here.
    m_pView->ShowTopView(IsDlgButtonChecked(IDC_LOCK_ROTATION) != 0);
}

void CDialPreview3D::OnViewLeft()
{
    if (!m_pView)
        return;
    m_pScene->UpdateViewExtents(false);
    m_pView->ShowLeftView(IsDlgButtonChecked(IDC_LOCK_ROTATION) != 0);
}

void CDialPreview3D::OnViewFront()
{
    if (!m_pView)
        return;
    m_pScene->UpdateViewExtents(false);
    m_pView->ShowFrontView(IsDlgButtonChecked(IDC_LOCK_ROTATION) != 0);
}

void CDialPreview3D::OnViewBottom()
{
    if (!m_pView)
        return;
    m_pScene->UpdateViewExtents(false);
    m_pView->ShowBottomView(IsDlgButtonChecked(IDC_LOCK_ROTATION) != 0);
}

void CDialPreview3D::OnViewRight()
{
    if (!m_pView)
        return;
    m_pScene->UpdateViewExtents(false);
    m_pView->ShowRightView(IsDlgButtonChecked(IDC_LOCK_ROTATION) != 0);
}

void CDialPreview3D::OnViewRear()
{
    if (!m_pView)
        return;
    m_pScene->UpdateViewExtents(false);
    m_pView->ShowRearView(IsDlgButtonChecked(IDC_LOCK_ROTATION) != 0);
}

void CDialPreview3D::OnFreeView()
{
    if (!m_pView)
        return;
    // The free view uses the shifted target: with a width of 1000 it is moved by 200.
    m_pScene->UpdateViewExtents(true);
    m_pView->ResetFreeView();
}

void CDialPreview3D::OnLockRotation()
{
    if (!m_pView)
        return;
    ReadChecks();
    m_pView->SetRotationLocked(m_bLockRotation != 0);
    // Locking also goes to the top view; unlocking leaves the view as it is.
    if (m_bLockRotation)
        m_pView->ShowTopView(true);
}

void CDialPreview3D::OnHorizontalView()
{
    if (!m_pView)
        return;
    ReadChecks();
    m_pView->SetTurntable(m_bHorizontalView != 0);
    m_pView->ResetFreeView();
}

void CDialPreview3D::SetTransparencyFromSlider()
{
    // The slider shows transparency and the scene wants opacity: 0 on the slider gives 255, 55
    // gives 200.
    m_pScene->SetTransparency(255 - m_pSlider->value());
}

void CDialPreview3D::OnOrthogonal()
{
    if (!m_pView)
        return;
    ReadChecks();
    m_pView->SetOrthographic(m_bOrthogonal != 0);
    // The device objects are made again for the new projection, which needs the context current.
    if (m_pView->MakeCurrent())
        m_pView->RestoreDeviceObjects();
    // After the restore, so that the slider's opacity also reaches the objects just made.
    SetTransparencyFromSlider();
    m_pView->Render3DEnvironment();
}

void CDialPreview3D::OnWireframe()
{
    if (!m_pView)
        return;
    ReadChecks();
    m_pView->SetWireframe(m_bWireframe != 0);
    m_pView->Render3DEnvironment();
}

void CDialPreview3D::OnTransparentPlans()
{
    if (!m_pView)
        return;
    ReadChecks();
    m_pScene->SetTransparentPlans(m_bTransparentPlans);
    m_pView->Render3DEnvironment();
}

void CDialPreview3D::OnTransparencyReleased()
{
    if (!m_pView)
        return;
    SetTransparencyFromSlider();
    m_pView->Render3DEnvironment();
}

void CDialPreview3D::OnGridSettings()
{
    // Does nothing when the function has been cleared.
    if (m_pView && runGridDialog)
        runGridDialog(*this);
}

void CDialPreview3D::OnFullsize()
{
    if (m_pView && m_pView->HasDevice())
        m_pView->EnterFullsize(true, true);
}

// Moves the highlight to the chosen object. The old one is cleared first, through the scene, group
// and name kept from the last call; the item itself is not kept, since filling the tree deletes
// the items.
void CDialPreview3D::OnTreeSelChanged()
{
    if (!m_pView || !m_pScene)
        return;
    m_pScene->SetHighlightByName(m_highlightScene, m_highlightGroup, m_highlightName, 0);
    QTreeWidgetItem* item = m_pTree->currentItem();
    // Only an object item qualifies: no children and a parent. Choosing a branch just clears the
    // highlight.
    if (item && item->childCount() == 0 && item->parent())
    {
        m_highlightGroup = static_cast<int>(m_pTree->GetItemData(item->parent()));
        m_highlightScene = -1;
        // Only groups of a loaded scene have a parent item. For own groups the scene stays -1,
        // which SetHighlightByName takes as the own groups; data 0x8000001 gives scene 1. The base
        // must equal kSceneBase of the tree code.
        if (QTreeWidgetItem* grand = item->parent()->parent())
            m_highlightScene = static_cast<int>(m_pTree->GetItemData(grand)) - 0x8000000;
        m_highlightName = CString(item->text(0).toUtf8().constData());
        m_pScene->SetHighlightByName(m_highlightScene, m_highlightGroup, m_highlightName, 1);
    }
    SetTransparencyFromSlider();
    m_pView->Render3DEnvironment();
}

// Any check change applies the whole tree, so the content agrees with all object items and not
// only with the one clicked.
void CDialPreview3D::OnTreeCheck()
{
    if (!m_pScene)
        return;
    m_pScene->ApplySceneTree(*m_pTree);
    if (m_pView)
        m_pView->Render3DEnvironment();
}

void CDialPreview3D::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    if (m_pView)
    {
        // Starting a running timer begins its delay anew, so the 3D window is resized only once
        // the dialog's size has settled. The size kept is that of the dialog.
        m_sizeTimer.start();
        m_lastWidth = width();
        m_lastHeight = height();
    }
}

void CDialPreview3D::OnTimer(int id)
{
    // Can be called with other ids, which are ignored.
    if (id != kSizeTimer || !m_pView)
        return;
    m_sizeTimer.stop();
    m_pView->ApplySize(m_lastWidth, m_lastHeight);
    m_pView->Render3DEnvironment();
}

void CDialPreview3D::paintEvent(QPaintEvent* event)
{
    CContextDialog::paintEvent(event);
}

// Sees the key before the control that has the focus, so full size can be left while the tree or a
// button holds it. The event type is tested first, as the cast is valid for key events only.
BOOL CDialPreview3D::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (m_pView && event->type() == QEvent::KeyPress &&
        m_pView->ExitFullsize(static_cast<QKeyEvent*>(event)->key()))
        return TRUE;
    return CContextDialog::PreTranslateMessage(target, event);
}

void CDialPreview3D::keyPressEvent(QKeyEvent* event)
{
    // Handled before the base class, because Escape closes a QDialog and would end the preview
    // when it should only leave full size.
    if (m_pView && m_pView->ExitFullsize(event->key()))
        return;
    CContextDialog::keyPressEvent(event);
}

// Returns only when the dialog is closed, so the scene needs to live no longer than this call.
void RunPreview3D(CDati3DView& scene)
{
    CDialPreview3D dialog;
    dialog.SetScene(&scene);
    dialog.DoModal();
}

// The view lasts for this one preview: it reads the display settings when made and writes them
// back when it goes, while the content stays with the caller.
void RunPreview3D(CSceneData3D& data)
{
    CDati3DView scene(data);
    scene.ComputeBounds();
    RunPreview3D(scene);
}

// The scene here owns its content, so the solids made from the file go away with the preview.
void ShowStlPreview(CStlFile& file, const CString& name)
{
    CDati3DView scene;
    for (int i = 0; i < file.solids.GetSize(); ++i)
    {
        // Finds the same group again from the second solid on, so all solids of the file end up in
        // one.
        CGroup3D* group = scene.Data().groups.FindOrAdd("Stl", true);
        CSolid3D* solid = group->solids.AddNew();
        // All solids get the same name and so share one tree item: with three solids in the file,
        // one check shows or hides all three.
        solid->name = name;
        solid->color = RGB(0, 255, 255);
        solid->edgeLines = 1;
        solid->smooth = 1;
        solid->SetFacets(file.solids.GetAt(i), TRUE);
    }
    // Has to follow the last solid, as the dialog derives its extents from these bounds and does
    // not compute them itself.
    scene.ComputeBounds();
    RunPreview3D(scene);
}

// Hands the project and STL classes a function to call, so they can open this dialog without
// including it. The functions capture nothing and can be called at any later time.
void InstallPreview3DDialog()
{
    CProgetto::SetPreviewDialog([](CSceneData3D& data) { RunPreview3D(data); });
    CStlFile::SetPreviewDialog([](CStlFile& file, const CString& name) { ShowStlPreview(file, name); });
}
