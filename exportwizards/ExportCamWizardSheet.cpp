/*
 * Runs a modal wizard of four pages that takes a project's parts to finished cutting sheets. Page
 * 1 builds the list of parts and their copies, page 2 sets the material, page 3 the tools and
 * heights, and page 4 nests the checked parts, shows the sheets and passes them on at Finish. The
 * pages share the sheet's settings, parts and results, and the sheet owns all of these while tree
 * rows and viewers hold plain pointers into them. Whoever frees a part or refills the results must
 * therefore clear those pointers first. The project's CamWizardDirection tells a page being
 * entered whether the user came by Next or by Back, and pages 2 and 3 recompute their derived
 * values on a forward entry only.
 */
#include "exportwizards/ExportCamWizardSheet.h"

#include "cadeditor/DialInput.h"
#include "cadeditor/DialTextStyle.h"
#include "camview/DialNestingSettings.h"
#include "camview/DlgBridges.h"
#include "camview/DlgEditTool.h"
#include "camview/DlgToolDatabase.h"
#include "controls/CheckTreeCtrl.h"
#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "controls/DialogSizing.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "controls/Label.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "exportwizards/CutPartIcons.h"
#include "nesting/CutPartList.h"
#include "nesting/Nesting.h"
#include "partdialogs/DialSheetingParts.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "shapeeditors/DialCustomAlleggs.h"
#include "shapeeditors/DialSplitLines.h"
#include "stl/StlFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Kept as a function-local static, so it is built on first use and can be set from start-up code
// in other files without depending on initialisation order. It stays empty until
// SetCamDrawingHandover() is called.
CamDrawingHandover& Handover()
{
    static CamDrawingHandover handover;
    return handover;
}

// Page 4 tests this for emptiness as well as calling it: with no dialog registered, the button for
// adjusting labels stays disabled.
AdjustLabelsDialog& LabelsDialog()
{
    static AdjustLabelsDialog dialog;
    return dialog;
}

// Qt stacks override cursors, so each set needs exactly one restore. Tying the pair to a scope
// keeps them balanced on an early return or an exception.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Without a unit helper the wizard works in millimetres, the same fallback that UnitAbbrev() uses.
bool Inch()
{
    return g_pUnitHelper && g_pUnitHelper->IsInch();
}

CString UnitAbbrev()
{
    return g_pUnitHelper ? g_pUnitHelper->GetUnitAbbrev() : CString("mm");
}

// Stores 1 for Next and -1 for Back. The page being left must call this before its base class
// handler, because the page being entered reads the value through Back(). With no project nothing
// is stored, Back() answers false, and pages act as on a forward entry.
void SetDirection(CProgetto* p, int direction)
{
    if (p)
        p->CamWizardDirection = direction;
}

bool Back(const CProgetto* p)
{
    return p && p->CamWizardDirection == -1;
}

CColorButton* Button(QWidget* parent, int id, const char* text, UINT icon)
{
    auto* b = new CColorButton(parent);
    CDialog::SetDlgCtrlID(b, id);
    b->setText(QString::fromUtf8(text));
    b->SetIcon(icon, 0);
    return b;
}

// An id of 0 leaves the label without a control id. The empty default text is for labels filled
// later through SetDlgItemText().
QLabel* Text(QWidget* parent, int id, const char* text = "")
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    if (id)
        CDialog::SetDlgCtrlID(l, id);
    return l;
}

// A part row carries the address of its CCutPart as item data, while BuildTree() stores none for
// group rows. Callers take a null result to mean a group or no row. The pointer is borrowed and
// holds as long as the sheet's parts list keeps the part.
CCutPart* PartOf(const CCheckTreeCtrl* tree, QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<CCutPart*>(tree->GetItemData(item)) : nullptr;
}

// The pieces of a container that have something to cut.
std::vector<CCadObject*> Pieces(CGVKCurves* c)
{
    // The pointers are borrowed and hold until the container is emptied or changed. The
    // container's order is kept, which the splitting into multiple parts relies on when it pairs
    // two lists by index.
    std::vector<CCadObject*> out;
    for (CCadObject* o : *c)
        if (!o->IsErased() && o->type != CAD_OBJ_EMPTY && o->curve && o->GetVertexCount() > 0)
            out.push_back(o);
    return out;
}

// The target is emptied before the source is read, so the two must be different containers. The
// extents are recomputed once, after the last copy.
void CopyInto(CGVKCurves* target, CGVKCurves* source)
{
    target->DeleteContents();
    for (CCadObject* o : Pieces(source))
        target->AddCopy(o, nullptr, kKeepLayer);
    target->RecalcExtents(FALSE);
}

// The three stages build on one another: splits cut the original outline, holes go into the split
// result, and the turn comes last. After a change, the work must be redone from the changed stage
// onwards: new splits need this whole chain, new holes need ApplyHoles() and Orient(), and a new
// angle needs Orient() alone.
void ApplyChain(CCutPart* p)
{
    p->ApplySplits();
    p->ApplyHoles();
    p->Orient();
}

// Menu 210 as data: popup 0 for a part, 1 for a group; command 0 a separator.
struct CMenuEntry
{
    int popup;
    UINT command;
    const char* text;
};
#include "resources/menus/CutParts.inc"

// Inserts at the end of the parent first, then moves the row to just behind "after". With children
// A, B, C and after = A, the new N is taken off the end and put at index 0 + 1, giving A, N, B, C.
// Repeated calls with the same "after" therefore leave the newest row on top. Without a parent or
// an "after" the row stays at the end.
QTreeWidgetItem* InsertAfter(CCheckTreeCtrl* tree, QTreeWidgetItem* parent, QTreeWidgetItem* after,
                             const CString& text)
{
    QTreeWidgetItem* item = tree->InsertItem(text.GetString(), parent, false);
    if (after && parent)
    {
        parent->removeChild(item);
        parent->insertChild(parent->indexOfChild(after) + 1, item);
    }
    return item;
}
} // namespace

// Must be set before the wizard reaches Finish, otherwise HandOverResults() passes nothing on. A
// later call replaces the earlier handler.
void SetCamDrawingHandover(CamDrawingHandover handover)
{
    Handover() = std::move(handover);
}

void SetAdjustLabelsDialog(AdjustLabelsDialog dialog)
{
    LabelsDialog() = std::move(dialog);
}

// ---- the sheet ----

CExportCamWizardSheet::CExportCamWizardSheet(QWidget* parent) : CPropertySheet(107, parent)
{
    // One dialog object serves for the sheet's whole life. Page 1 gives it the project in
    // OnInitDialog() and reads its part list after each run.
    m_sidesDialog = std::make_unique<CDialSheetingParts>();
    m_page1 = std::make_unique<CExportCamWizardPage1>(this);
    m_page2 = std::make_unique<CExportCamWizardPage2>(this);
    m_page3 = std::make_unique<CExportCamWizardPage3>(this);
    m_page4 = std::make_unique<CExportCamWizardPage4>(this);
    // The order of these calls is the order in which Next walks through the pages, and each page
    // relies on settings stored by the ones before it.
    AddPage(m_page1.get());
    AddPage(m_page2.get());
    AddPage(m_page3.get());
    AddPage(m_page4.get());
    SetWizardMode();
}

// The pages are owned by this class and not by the property sheet, so they are taken out of it
// before they are destroyed and the base class is left with no pointer to a dead page.
CExportCamWizardSheet::~CExportCamWizardSheet()
{
    RemovePage(m_page4.get());
    RemovePage(m_page3.get());
    RemovePage(m_page2.get());
    RemovePage(m_page1.get());
    // The pages' views point into the parts and results: they go first.
    m_page4.reset();
    // Pages 2 and 3 hold no viewer and can go with the other members.
    m_page1.reset();
}

BOOL CExportCamWizardSheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    FitSheetToMainWindow(this);
    return TRUE;
}

CCheckTreeCtrl* CExportCamWizardSheet::Tree() const
{
    return m_page1->TreeCtrl();
}

// Returns borrowed pointers in list order; the unique_ptrs in parts remain the owners.
std::vector<CCutPart*> CExportCamWizardSheet::ListedParts() const
{
    std::vector<CCutPart*> out;
    for (const auto& p : parts)
        out.push_back(p.get());
    return out;
}

// The result follows the order of the parts list and not that of the rows: a clone stands beside
// its source in the tree but comes last here. A part without a row counts as unchecked. ItemOf()
// walks the tree for each part, so the cost grows with the square of the list.
std::vector<CCutPart*> CExportCamWizardSheet::CheckedParts() const
{
    std::vector<CCutPart*> out;
    for (const auto& p : parts)
        if (QTreeWidgetItem* item = m_page1->ItemOf(p.get()); item && Tree()->GetCheck(item))
            out.push_back(p.get());
    return out;
}

// Works from the copy counts in the settings, so page 1 must have stored them; its OnWizardNext()
// does so through ReadCopies() before page 2 asks for the extents.
void CExportCamWizardSheet::GetLargestPartExtents(double* width, double* height) const
{
    LargestCutPartExtents(CheckedParts(), settings.copies, settings.keepFormersTogether, width, height);
}

// Writes into nesting and results. A viewer that shows one of the results has to let go of it
// before this call, as CreatePreview() does.
int CExportCamWizardSheet::CreateNesting()
{
    return NestCamParts(settings, CheckedParts(), &nesting, &results);
}

// Passes the nested sheets one by one to the registered handler, with one set of job settings for
// them all. The handler gets a pointer into results, which ends with the wizard sheet, so it has
// to copy whatever it wants to keep.
void CExportCamWizardSheet::HandOverResults()
{
    const int n = results.GetSize();
    const CString name = project ? project->ProjectName : CString();
    const CCamJobSettings job = settings.JobSettings();
    for (int i = 0; i < n; ++i)
    {
        CGVKCurves* curves = results.GetAt(i)->GetCurves();
        if (!curves)
            continue;
        // The dialog for adjusting labels can edit a result after it was nested, so the extents
        // are measured anew before the curves leave.
        curves->RecalcExtents(FALSE);
        // A single sheet takes the project name as it is, while several are numbered from 1: for
        // "Wing" and three sheets, Wing_1, Wing_2 and Wing_3. A result without curves is passed
        // over but still uses up its number.
        const CString title = n == 1 ? name : FormatString("%s_%i", name.GetString(), i + 1);
        if (Handover())
            Handover()(title, curves, job);
    }
}

// Answers true only after Finish on page 4, which sets "finished"; the return value of DoModal()
// is not used. When the check on the project's formers fails, it returns false without opening the
// wizard.
bool RunCamCuttingWizard(CProgetto& project, QWidget* parent)
{
    (void)parent;
    if (!CheckProjectHasFormers(project))
        return false;
    CExportCamWizardSheet sheet(nullptr);
    // Has to be set before DoModal(), since the pages read the project while they are initialised.
    // The sheet lives on the stack, so its parts and results are gone when this function returns.
    sheet.project = &project;
    sheet.DoModal();
    return sheet.finished != 0;
}

// ---- page 1: parts ----

CExportCamWizardPage1::CExportCamWizardPage1(CExportCamWizardSheet* sheet)
    : CPropertyPage(IDD), m_sheet(sheet)
{
    // Creates the controls and connects them but fills in no project data: the sheet's project is
    // still unset while the pages are being constructed. OnInitDialog() does the filling.
    setWindowTitle(QStringLiteral("Cam cutting wizard: items selection"));
    auto* grid = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    m_tree = new CCheckTreeCtrl(this);
    SetDlgCtrlID(m_tree, IDC_TREE);
    m_tree->SetItemObjectKind(2);
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(300, 300);
    left->addWidget(m_tree, 1);
    left->addWidget(Text(this, IDC_COUNTER));
    auto* row = new QHBoxLayout;
    row->addWidget(Button(this, IDC_SELECT_THICKNESS, "Select all Parts with thickness =", 566));
    auto* list = new QComboBox(this);
    SetDlgCtrlID(list, IDC_THICKNESS_LIST);
    row->addWidget(list);
    row->addWidget(Text(this, IDC_THICKNESS_UNIT));
    left->addLayout(row);
    auto* buttons = new QGridLayout;
    buttons->addWidget(Button(this, IDC_CHECK_ALL, "Check all Parts", 557), 0, 0);
    buttons->addWidget(Button(this, IDC_UNCHECK_ALL, "Uncheck all Parts", 558), 0, 1);
    buttons->addWidget(Button(this, IDC_EXPAND_ALL, "Expand all", 555), 1, 0);
    buttons->addWidget(Button(this, IDC_COLLAPSE_ALL, "Collapse all", 556), 1, 1);
    buttons->addWidget(Button(this, IDC_EDIT_PARTS, "Edit selected Part(s)", 565), 2, 0);
    buttons->addWidget(Button(this, IDC_UPPER_LOWER, "Customize Upper-Lower sides", 541), 2, 1);
    buttons->addWidget(Button(this, IDC_EXPORT_STL, "Export selected part to STL", 529), 3, 0);
    buttons->addWidget(Button(this, IDC_PREVIEW_STL, "Preview Stl", 533), 3, 1);
    buttons->addWidget(Button(this, IDC_PREVIEW_3D, "3D Preview", 533), 4, 0);
    left->addLayout(buttons);
    grid->addLayout(left, 0, 0);
    auto* right = new QVBoxLayout;
    // This empty widget only reserves space in the layout. The viewer is a sibling laid over it by
    // PlaceOnControl(), which has to be repeated whenever the frame's rectangle may have changed.
    auto* frame = new QWidget(this);
    SetDlgCtrlID(frame, IDC_PREVIEW_FRAME);
    frame->setMinimumSize(440, 300);
    right->addWidget(frame, 1);
    auto* slideRow = new QHBoxLayout;
    slideRow->addWidget(Text(this, IDC_TRANSPARENCY_LABEL, "Transparency"));
    auto* slider = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(slider, IDC_TRANSPARENCY);
    slideRow->addWidget(slider, 1);
    right->addLayout(slideRow);
    grid->addLayout(right, 0, 1);
    auto* copies = new QGroupBox(QStringLiteral("Number of copies"), this);
    auto* cg = new QGridLayout(copies);
    // Listed in the order of CCutPart::Type. The same index picks the edit field in kCopyEditIds
    // and the count in settings.copies, so an entry can be moved or added only together with
    // those.
    const char* captions[kCutPartKinds] = {
        "Formers :",        "Angled formers :",  "Lateral sides :", "Upper sides :",     "Lower sides:",
        "U/L shaped spars", "R/L shaped spars:", "Vertical decks:", "Horizontal decks:", "Boxes:",
        "Wing fairings:",   "Rudder fairings:",  "Canopy slots:",   "Jig - vertical:",   "Jig - spars:"};
    for (int k = 0; k < kCutPartKinds; ++k)
    {
        // Five caption and field pairs to a row. For k = 7, "Vertical decks:", the row is 7 / 5 =
        // 1 and the caption goes into column (7 % 5) * 2 = 4, with its field in column 5.
        cg->addWidget(new QLabel(QString::fromUtf8(captions[k]), copies), k / 5, (k % 5) * 2);
        auto* e = new CEditIntPos(copies);
        SetDlgCtrlID(e, kCopyEditIds[k]);
        e->setMaximumWidth(50);
        cg->addWidget(e, k / 5, (k % 5) * 2 + 1);
    }
    grid->addWidget(copies, 1, 0, 1, 2);
    m_viewer = new CChildCadViewer(this);
    SetDlgCtrlID(m_viewer, IDC_PREVIEW);
    // Viewer and frame share a parent, so the viewer has to be put on top to be seen.
    m_viewer->raise();
    m_viewer->show();
    // Given an empty container at once, so that RefreshPreview() can copy into GetCurves() without
    // testing it.
    m_partView.SetCurves("", std::make_unique<CGVKCurves>());

    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this]
            {
                RefreshPreview(true);
                UpdateButtons();
            });
    // Covers the single boxes. The buttons that check many rows in one go call UpdateCounter()
    // themselves.
    connect(m_tree, &CCheckTreeCtrl::checkChanged, this, [this] { UpdateCounter(); });
    // On a group row SelectedPart() is null, so a double click there brings up no information box.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this]
            {
                if (SelectedPart())
                    RunCommand(ID_INFO);
            });
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The row under the pointer is made current first, because both the choice of menu and the
    // command that follows go by the current row. A click on empty space leaves the current row as
    // it was. When the menu is dismissed exec() returns null and nothing runs.
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at)
            {
                if (QTreeWidgetItem* hit = m_tree->itemAt(at))
                    m_tree->setCurrentItem(hit);
                if (std::unique_ptr<QMenu> menu = BuildContextMenu())
                    if (QAction* a = menu->exec(m_tree->viewport()->mapToGlobal(at)))
                        RunCommand(a->data().toUInt());
            });
    auto clicked = [this](int id, auto fn)
    { connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this, fn); };
    clicked(IDC_SELECT_THICKNESS, [this] { SelectThickness(); });
    clicked(IDC_CHECK_ALL,
            [this]
            {
                m_tree->CheckAll(TRUE);
                UpdateCounter();
            });
    clicked(IDC_UNCHECK_ALL,
            [this]
            {
                m_tree->CheckAll(FALSE);
                UpdateCounter();
            });
    clicked(IDC_EXPAND_ALL, [this] { m_tree->ExpandAll(TRUE); });
    clicked(IDC_COLLAPSE_ALL, [this] { m_tree->ExpandAll(FALSE); });
    clicked(IDC_UPPER_LOWER, [this] { OnUpperLowerSides(); });
    clicked(IDC_EXPORT_STL, [this] { ExportStl(); });
    clicked(IDC_PREVIEW_STL, [this] { PreviewStl(); });
    clicked(IDC_PREVIEW_3D,
            [this]
            {
                if (m_sheet->project)
                    m_sheet->project->Create3DPreviewWithDecks(nullptr, -1, -1, -1);
            });
    // Offers the same menu as a right click, for whichever row is current, a part or a group.
    clicked(IDC_EDIT_PARTS,
            [this]
            {
                if (std::unique_ptr<QMenu> menu = BuildContextMenu())
                    if (QAction* a = menu->exec(QCursor::pos()))
                        RunCommand(a->data().toUInt());
            });
    // Connected to the release of the handle, so the viewer is changed once at the end of a drag
    // and not at every step of it.
    connect(slider, &QSlider::sliderReleased, this,
            [this, slider] { m_viewer->SetTransparency(slider->value()); });
}

CExportCamWizardPage1::~CExportCamWizardPage1()
{
    // The tree reports its emptying while the page is going.
    m_tree->blockSignals(true);
    // The viewer is a child widget and is deleted by the QWidget base after this class's own
    // drawings are gone, so its pointer to them is cleared here.
    m_viewer->m_pDrawing = nullptr;
}

BOOL CExportCamWizardPage1::OnInitDialog()
{
    TraceCall("CExportCamWizardPage1::OnInitDialog()");
    CPropertyPage::OnInitDialog();
    auto* slider = GetDlgItemAs<QSlider>(IDC_TRANSPARENCY);
    // The starting value goes to the slider and to the viewer separately, because the viewer hears
    // from the slider only when its handle is released.
    slider->setRange(0, 255);
    slider->setValue(128);
    slider->setTickInterval(128);
    m_viewer->SetTransparency(128);
    // Forces the layout now, so that the frame has its real rectangle before the viewer is placed
    // over it.
    layout()->activate();
    m_viewer->PlaceOnControl(IDC_PREVIEW_FRAME);
    // The first moment at which the project can be handed on: the dialog was created in the
    // sheet's constructor, before the project was known.
    m_sheet->SidesDialog()->SetProject(m_sheet->project);
    BuildTree();
    WriteCopies();
    UpdateButtons();
    UpdateCounter();
    RefreshPreview(true);
    return TRUE;
}

BOOL CExportCamWizardPage1::OnSetActive()
{
    TraceCall("CExportCamWizardPage1::OnSetActive()");
    m_sheet->SetWizardButtons(PSWIZB_NEXT);
    m_viewer->PlaceOnControl(IDC_PREVIEW_FRAME);
    // A static flag shared by the viewers of pages 1 and 4, so each of these pages sets it on
    // entry.
    CChildCadViewer::s_bShowMousePosition = 1;
    // Shows the counts kept in the settings, which are the ones the later pages work with.
    WriteCopies();
    return CPropertyPage::OnSetActive();
}

BOOL CExportCamWizardPage1::OnKillActive()
{
    m_viewer->FreeBackBuffer();
    return CPropertyPage::OnKillActive();
}

namespace
{
// The project's calibrated side picture behind the side view at the project's image scale,
// its nose at the origin; the view keeps to the drawn outlines grown by 5 %.
void PlaceSidePicture(CCadDrawing& d, const CProgetto& p, CChildCadViewer* viewer)
{
    const CCadDrawing* outline = p.GetOutlineDrawing();
    const double scale = p.GetFullImageMMPerPixel();
    // Copied before the picture is placed, as MoveTo() below is given the drawing's extents to
    // change. The fixed view is meant to follow the outlines and not the edges of the picture.
    CRectD frame = d.extents;
    // Written as !(scale > 0) so that NaN is turned away together with zero and negative values;
    // isfinite() rules out infinity. In these cases an earlier picture is removed and the viewer
    // is free to fit the drawing.
    if (!outline || !outline->background.HasImage() || !(scale > 0) || !std::isfinite(scale))
    {
        d.ClearBackground();
        viewer->m_bFixedView = FALSE;
        return;
    }
    // Loads the picture only when the file is a different one, since this runs each time the side
    // view is refreshed. The name is put in place first because SetBackgroundImage() takes just
    // the scale.
    if (!d.background.HasImage() || d.background.imageFile != outline->background.imageFile)
    {
        d.ClearBackground();
        d.background.imageFile = outline->background.imageFile;
        d.SetBackgroundImage(scale);
    }
    // With the nose at x = 120 and y = 45 in the picture's millimetres, the picture moves to
    // (-120, -45), which brings the nose to (0, 0), where the curves begin.
    d.background.MoveTo(-p.x1ImmagineFullMM, -p.yImmagineFullSideMM, d.curves.get(), &d.extents);
    frame.InflatePercent(5.0);
    // Depends on whether a picture is really there after loading; if the load failed, the view is
    // not fixed.
    viewer->m_bFixedView = d.background.HasImage() ? TRUE : FALSE;
    viewer->m_rectFixedView = frame;
}
} // namespace

// A resize can arrive before the constructor has created the viewer, hence the test.
void CExportCamWizardPage1::resizeEvent(QResizeEvent* event)
{
    CPropertyPage::resizeEvent(event);
    if (m_viewer)
        m_viewer->PlaceOnControl(IDC_PREVIEW_FRAME);
}

// Passes wheel turns that reach the page on to the viewer. The position is the global one, since
// the event's own coordinates are relative to the page and not to the viewer.
void CExportCamWizardPage1::wheelEvent(QWheelEvent* event)
{
    m_viewer->OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint());
    CPropertyPage::wheelEvent(event);
}

BOOL CExportCamWizardPage1::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Esc ends the preview's measuring or dragging and does not close the wizard.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        // Returning TRUE marks the key as handled, so the base class never sees it.
        m_viewer->ResetInteraction();
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(target, event);
}

// The sheet's list becomes the owner and the row keeps only the bare address. That address stays
// good when the list grows, because moving a unique_ptr does not move the part it points to. It
// must be read before std::move() empties the pointer.
QTreeWidgetItem* CExportCamWizardPage1::AddPartItem(QTreeWidgetItem* parent, std::unique_ptr<CCutPart> part,
                                                    const CString& text, QTreeWidgetItem* after)
{
    QTreeWidgetItem* item = InsertAfter(m_tree, parent, after, text);
    m_tree->SetItemData(item, reinterpret_cast<UINT_PTR>(part.get()));
    m_tree->RegisterItem(item);
    m_sheet->parts.push_back(std::move(part));
    return item;
}

// The address is read while the row still exists, and the row goes before the part. Removing a row
// can change the current row and so trigger a refresh of the preview, which must not find a row
// whose part has been freed.
void CExportCamWizardPage1::DeletePartItem(QTreeWidgetItem* item)
{
    CCutPart* part = PartOf(m_tree, item);
    m_tree->DeleteItem(item);
    auto& parts = m_sheet->parts;
    parts.erase(std::remove_if(parts.begin(), parts.end(), [part](const auto& p) { return p.get() == part; }),
                parts.end());
}

// Walks the tree from the top and returns null when no row carries the part. The argument must not
// be null: group rows read as null too, so the first of them would match.
QTreeWidgetItem* CExportCamWizardPage1::ItemOf(const CCutPart* part) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (PartOf(m_tree, *it) == part)
            return *it;
    return nullptr;
}

CCutPart* CExportCamWizardPage1::SelectedPart() const
{
    return PartOf(m_tree, m_tree->currentItem());
}

// The text depends on name and thickness, so a row has to be given a new one when its part is
// renamed.
CString CExportCamWizardPage1::PartText(const CCutPart& part) const
{
    return FormatString(LoadResString(64720).GetString(), part.Name.GetString(),
                        CutThicknessText(part.ThicknessMM, Inch()).GetString());
}

// Starts over in a fixed order: the viewer lets go of its drawing, the rows are deleted, then the
// parts they point to are freed. The two group pointers referred to deleted rows and are cleared
// as well.
void CExportCamWizardPage1::BuildTree()
{
    m_viewer->m_pDrawing = nullptr;
    m_tree->DeleteAllItems();
    m_sheet->parts.clear();
    m_upperGroup = m_lowerGroup = nullptr;
    if (!m_sheet->project)
        return;
    CCutPartTree tree =
        BuildCutPartTree(*m_sheet->project, CollectCutFairingParts(*m_sheet->project), Inch());
    for (size_t g = 0; g < tree.groups.size(); ++g)
    {
        CCutPartGroup& group = tree.groups[g];
        QTreeWidgetItem* root = m_tree->InsertItem(group.caption.GetString(), nullptr, false);
        // The two sheeting groups are remembered so that OnUpperLowerSides() can refill them and
        // leave the rest alone. An index that fits no group leaves its pointer null.
        if (static_cast<int>(g) == tree.upperGroup)
            m_upperGroup = root;
        if (static_cast<int>(g) == tree.lowerGroup)
            m_lowerGroup = root;
        // Moving the part out leaves the item's text intact, so both can go into the same call.
        for (CCutPartItem& i : group.items)
            AddPartItem(root, std::move(i.part), i.text, nullptr);
    }
    FillThicknessList();
}

// Rebuilt whenever parts come, go or change, which puts the choice back on the first entry. With
// no parts the index is -1, and SelectThickness() then does nothing.
void CExportCamWizardPage1::FillThicknessList()
{
    auto* list = GetDlgItemAs<QComboBox>(IDC_THICKNESS_LIST);
    list->clear();
    for (const CString& t : CutThicknessList(m_sheet->ListedParts(), Inch()))
        list->addItem(t.ToQString());
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    SetDlgItemText(IDC_THICKNESS_UNIT, UnitAbbrev().GetString());
}

// Counts rows and not copies: a part to be cut four times counts once.
void CExportCamWizardPage1::UpdateCounter()
{
    const int listed = static_cast<int>(m_sheet->parts.size());
    const int checked = static_cast<int>(m_sheet->CheckedParts().size());
    SetDlgItemText(IDC_COUNTER, FormatString(LoadResString(64603).GetString(), checked, listed).GetString());
}

// Parts are matched by the displayed text, so the unit has to be the one the list was filled with.
// Matching parts are added to those already checked; none is unchecked.
void CExportCamWizardPage1::SelectThickness()
{
    auto* list = GetDlgItemAs<QComboBox>(IDC_THICKNESS_LIST);
    if (list->currentIndex() < 0)
        return;
    const CString text = CString::FromQString(list->currentText());
    for (CCutPart* p : CutPartsOfThickness(m_sheet->ListedParts(), text, Inch()))
        if (QTreeWidgetItem* item = ItemOf(p))
            m_tree->SetCheck(item, TRUE);
    UpdateCounter();
}

// Typed counts reach the settings only through this method, so it has to run before anything uses
// them. Negative values become 0.
void CExportCamWizardPage1::ReadCopies()
{
    for (int k = 0; k < kCutPartKinds; ++k)
        m_sheet->settings.copies[static_cast<size_t>(k)] =
            std::max(0, GetDlgItemAs<CEditIntPos>(kCopyEditIds[k])->GetValue());
}

void CExportCamWizardPage1::WriteCopies()
{
    for (int k = 0; k < kCutPartKinds; ++k)
        GetDlgItemAs<CEditIntPos>(kCopyEditIds[k])
            ->SetValue(m_sheet->settings.copies[static_cast<size_t>(k)]);
}

// The edit button works for a group as well, as its commands then run over the group's parts. The
// STL export needs a single part.
void CExportCamWizardPage1::UpdateButtons()
{
    GetDlgItem(IDC_EDIT_PARTS)->setEnabled(m_tree->currentItem() != nullptr);
    GetDlgItem(IDC_EXPORT_STL)->setEnabled(SelectedPart() != nullptr);
}

void CExportCamWizardPage1::OnUpperLowerSides()
{
    // Whatever the dialog returns, its chosen list is what counts.
    m_sheet->SidesDialog()->DoModal();
    // Both pointers are null when the tree was built without a project or without these groups,
    // and then there is nothing to refill.
    if (!m_upperGroup || !m_lowerGroup)
        return;
    // DeletePartItem() takes the row out of the group, so the first child is a new one each time
    // until none is left.
    for (QTreeWidgetItem* group : {m_upperGroup, m_lowerGroup})
        while (group->childCount() > 0)
            DeletePartItem(group->child(0));
    // The parts are made afresh from the dialog's list, so splits, holes, turns and names given to
    // the old sheeting parts go with them.
    CCutPartGroup upper, lower;
    BuildCutSheetingParts(m_sheet->SidesDialog()->GetParts(), &upper, &lower, Inch());
    for (CCutPartItem& i : upper.items)
        AddPartItem(m_upperGroup, std::move(i.part), i.text, nullptr);
    for (CCutPartItem& i : lower.items)
        AddPartItem(m_lowerGroup, std::move(i.part), i.text, nullptr);
    FillThicknessList();
    UpdateCounter();
    RefreshPreview(true);
}

// Picks the part menu or the group menu by the kind of the current row and returns null when there
// is none. Each action carries its command id as data, and the callers pass that to RunCommand().
std::unique_ptr<QMenu> CExportCamWizardPage1::BuildContextMenu()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return nullptr;
    const int popup = PartOf(m_tree, item) ? 0 : 1;
    auto menu = std::make_unique<QMenu>(this);
    for (const CMenuEntry& e : kCutPartsMenu)
    {
        if (e.popup != popup)
            continue;
        if (e.command == 0)
            menu->addSeparator();
        else
            menu->addAction(CutPartCommandIcon(e.command), QString::fromUtf8(e.text))->setData(e.command);
    }
    return menu;
}

// Runs one command on the current row: on a part for that part, on a group for the parts below it.
// Commands that make sense for a single part only are refused on a group.
void CExportCamWizardPage1::RunCommand(UINT id)
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    const bool onPart = PartOf(m_tree, item) != nullptr;
    const bool partOnly = id == ID_SPLIT || id == ID_HOLES || id == ID_INFO || id == ID_CLONE ||
                          id == ID_CLONE_PERMANENT || id == ID_EXPORT_TN1 || id == ID_IMPORT_TN1;
    if (partOnly && !onPart)
        return;
    // Asked here and not in RunOnPart(), so that deleting a whole group needs one answer and not
    // one for every part.
    if (id == ID_DELETE && AfxMessageBox(61449, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The items first: the commands insert and delete items.
    std::vector<QTreeWidgetItem*> run;
    // The iterator starts at the current row but runs on past it, so the loop has to find the end
    // of the branch. For a group with parts A and B it collects the group, A and B and stops at
    // the next top-level row. For part A it collects A; at B the climb through the parents passes
    // the group and ends at null, and the loop stops.
    for (QTreeWidgetItemIterator it(item); *it; ++it)
    {
        if (*it != item && !(*it)->parent())
            break;
        QTreeWidgetItem* up = *it;
        while (up && up != item)
            up = up->parent();
        if (!up)
            break;
        run.push_back(*it);
        if (partOnly)
            break;
    }
    // Commands that need a value ask on the first part and reuse the answer for the others. The
    // flag is cleared before the run, so that no answer from an earlier command is used, and again
    // after it.
    m_asked = false;
    for (QTreeWidgetItem* it : run)
        if (!RunOnPart(id, it))
            break;
    m_asked = false;
    // Done after each command, even one that was cancelled, as a run over a group may have changed
    // rows, thicknesses, checks and the current row.
    FillThicknessList();
    UpdateCounter();
    RefreshPreview(true);
    UpdateButtons();
}

// Returns false only when a value dialog is cancelled, which stops the run before the first part
// is changed. A group row answers true, so that the run goes on to its parts.
bool CExportCamWizardPage1::RunOnPart(UINT id, QTreeWidgetItem* item)
{
    CCutPart* p = PartOf(m_tree, item);
    if (!p)
        return true;
    CProgetto* project = m_sheet->project;
    switch (id)
    {
    case ID_SPLIT:
    {
        if (p->CurvesOriginal.GetSize() == 0)
            return true;
        CDialSplitLines d(this);
        d.m_pProject = project;
        // The dialog gets the part's own split list and not a copy. After OK the whole chain runs,
        // since holes and turn rest on the split result.
        d.m_pSplitLines = &p->Splits;
        d.m_pOutline = &p->CurvesOriginal;
        if (d.DoModal() == IDOK)
            ApplyChain(p);
        return true;
    }
    case ID_REMOVE_SPLITS:
        if (p->Splits.GetSize() > 0)
        {
            p->Splits.RemoveAll();
            ApplyChain(p);
        }
        return true;
    case ID_MULTIPLE_PARTS:
    {
        // Makes a row of its own out of each piece of a split part, then removes the part they
        // came from. With fewer than two pieces there is nothing to separate.
        const std::vector<CCadObject*> split = Pieces(p->GetCurvesAfterSplits());
        const int n = static_cast<int>(split.size());
        if (n < 2)
            return true;
        // Holes that changed the piece count: each new part takes its split piece with the
        // holes and turn, so that no piece is lost or doubled.
        const std::vector<CCadObject*> final = Pieces(p->GetCurvesFinal());
        // With equal counts the pieces are paired by index, and the new part takes the finished
        // outline with holes and turn already in it. Its own hole list then stays empty, or the
        // holes would be cut a second time.
        const bool sameCount = static_cast<int>(final.size()) == n;
        QTreeWidgetItem* parent = item->parent();
        for (int i = 1; i <= n; ++i)
        {
            auto q = std::make_unique<CCutPart>();
            q->Type = p->Type;
            q->ThicknessMM = p->ThicknessMM;
            q->CustomQuantity = p->CustomQuantity;
            q->Quantity = p->Quantity;
            // The number runs backwards because each new row is inserted directly behind the same
            // source row. With n = 3 the parts are made as P3, P2, P1, and the tree then shows P1,
            // P2, P3 from top to bottom.
            q->Name = FormatString("%s P%i", p->Name.GetString(), n + 1 - i);
            q->Label = FormatString("%s P%i", p->Label.GetString(), n + 1 - i);
            q->CurvesOriginal.AddCopy(sameCount ? final[static_cast<size_t>(i - 1)]
                                                : split[static_cast<size_t>(i - 1)],
                                      nullptr, kKeepLayer);
            q->CurvesOriginal.RecalcExtents(FALSE);
            if (!sameCount)
            {
                q->Piece.Holes.CopyFrom(p->Piece.Holes);
                q->Piece.CheckHoleArea = p->Piece.CheckHoleArea;
                q->OrientMode = p->OrientMode;
                q->OrientAngle = p->OrientAngle;
                q->ApplyHoles();
                q->Orient();
            }
            // Made in a statement of its own, since q is moved away in the next call and the order
            // in which arguments are evaluated is not fixed.
            const CString text = PartText(*q);
            AddPartItem(parent, std::move(q), text, item);
        }
        // The selection moves to the group before the source row is deleted. The source can go
        // only now, because the piece pointers used in the loop point into its curves.
        m_tree->setCurrentItem(parent);
        DeletePartItem(item);
        return true;
    }
    case ID_HOLES:
    {
        if (p->GetCurvesAfterSplits()->GetSize() == 0)
            return true;
        CDialCustomAlleggs d(this);
        d.m_pProject = project;
        d.m_pHoles = &p->Piece.Holes;
        // Holes are placed on the outline as it is after the splits and before the turn, the same
        // stage at which ApplyHoles() cuts them.
        d.m_pOutlineCurves = p->GetCurvesAfterSplits();
        d.m_dOriginX = 0.0;
        d.m_dScale = 1.0;
        // The preview does not repaint while the dialog is open. The result is stored first, so
        // that updates are switched on again after Cancel as well as after OK.
        m_viewer->setUpdatesEnabled(false);
        const bool ok = d.DoModal() == IDOK;
        m_viewer->setUpdatesEnabled(true);
        if (ok)
        {
            p->Piece.CheckHoleArea = 0;
            p->ApplyHoles();
            p->Orient();
        }
        return true;
    }
    case ID_REMOVE_HOLES:
        if (p->Piece.Holes.GetSize() > 0)
        {
            p->Piece.Holes.RemoveAll();
            p->ApplyHoles();
            p->Orient();
        }
        return true;
    case ID_ROTATE_ANGLE:
        if (!m_asked)
        {
            CDialInputValue d(this);
            d.m_strPrompt = LoadResString(64797);
            d.m_strUnit = "°";
            // Shown in degrees and stored in radians: a stored pi / 2 appears as 90, and an
            // entered 45 is kept as about 0.785. The first part's angle is offered as the starting
            // value.
            d.m_dValue = p->OrientAngle * 180.0 / std::numbers::pi;
            if (d.DoModal() != IDOK)
                return false;
            m_asked = true;
            m_askedAngle = d.m_dValue;
        }
        // Mode 1 stands for a fixed angle. The same angle goes to every part of the run.
        p->OrientMode = 1;
        p->OrientAngle = m_askedAngle * std::numbers::pi / 180.0;
        p->Orient();
        return true;
    case ID_ROTATE_HORIZONTAL:
    case ID_ROTATE_VERTICAL:
    case ID_REMOVE_ROTATION:
        // Mode 2 is horizontal, 3 is vertical and 0 means no turn. Splits and holes are not
        // affected, so Orient() alone is enough.
        p->OrientMode = id == ID_ROTATE_HORIZONTAL ? 2 : id == ID_ROTATE_VERTICAL ? 3 : 0;
        p->Orient();
        return true;
    case ID_REMOVE_ALL:
        p->Splits.RemoveAll();
        p->Piece.Holes.RemoveAll();
        // Setting the mode back to 0 before the chain runs makes it end with the original outline,
        // without splits, holes or turn.
        p->OrientMode = 0;
        ApplyChain(p);
        return true;
    case ID_RENAME:
    case ID_RELABEL:
        if (!m_asked)
        {
            CDialInputName d(this);
            d.m_strPrompt = LoadResString(id == ID_RENAME ? 64799 : 64798);
            // Offers the first part's text, and the answer then goes to all parts of the run,
            // which share one name or label afterwards.
            d.m_strValue = id == ID_RENAME ? p->Name : p->Label;
            if (d.DoModal() != IDOK)
                return false;
            m_asked = true;
            m_askedText = d.m_strValue;
        }
        if (id == ID_RENAME)
        {
            p->Name = m_askedText;
            // The row text contains the name but not the label, so relabelling needs no change
            // here.
            item->setText(0, PartText(*p).ToQString());
        }
        else
            p->Label = m_askedText;
        return true;
    case ID_CUSTOM_COUNT:
        if (!m_asked)
        {
            CDialInputInt d(this);
            d.m_strPrompt = LoadResString(64800);
            d.m_nValue = p->Quantity;
            if (d.DoModal() != IDOK)
                return false;
            m_asked = true;
            // Zero is accepted and negative counts are raised to it.
            m_askedCount = std::max(0, d.m_nValue);
        }
        // This flag decides whether the part's own Quantity or the count of its kind applies, as
        // the information box shows.
        p->CustomQuantity = 1;
        p->Quantity = m_askedCount;
        return true;
    case ID_DEFAULT_COUNT:
        // Quantity keeps its value behind the cleared flag and is offered again the next time a
        // custom count is asked for.
        p->CustomQuantity = 0;
        return true;
    case ID_INFO:
    {
        // The box shows the count of the part's kind, and that may have been typed without having
        // reached the settings yet.
        ReadCopies();
        CString rotation;
        if (p->OrientMode == 1)
            rotation = FormatString("%.2f", p->OrientAngle * 180.0 / std::numbers::pi);
        else if (p->OrientMode == 2 || p->OrientMode == 3)
            rotation = FormatString(LoadResString(p->OrientMode == 2 ? 64803 : 64804).GetString(),
                                    p->OrientAngle * 180.0 / std::numbers::pi);
        else
            rotation = LoadResString(64802);
        // The range test protects the array access; a part of unknown kind is shown with a count
        // of 0.
        const int kindCount = p->Type >= 0 && p->Type < kCutPartKinds
                                  ? m_sheet->settings.copies[static_cast<size_t>(p->Type)]
                                  : 0;
        const CString count = p->CustomQuantity ? FormatString("%i", p->Quantity)
                                                : FormatString(LoadResString(64805).GetString(), kindCount);
        AfxMessageBox(FormatString(LoadResString(64801).GetString(), p->Name.GetString(),
                                   p->Label.GetString(), p->Splits.GetSize(), p->Piece.Holes.GetSize(),
                                   rotation.GetString(), count.GetString()),
                      MB_OK | MB_ICONINFORMATION);
        return true;
    }
    case ID_CLONE:
    case ID_CLONE_PERMANENT:
    {
        // A plain clone takes over the splits, holes and turn along with the curves of each stage,
        // so it can be edited further like its source. A permanent clone takes the finished
        // outline as its new original: its lists are empty, and the earlier edits can no longer be
        // removed from it.
        auto q = std::make_unique<CCutPart>();
        q->Type = p->Type;
        q->Label = p->Label;
        q->ThicknessMM = p->ThicknessMM;
        q->CustomQuantity = p->CustomQuantity;
        q->Quantity = p->Quantity;
        q->Name = FormatString("%s cloned", p->Name.GetString());
        if (id == ID_CLONE)
        {
            q->Splits.CopyFrom(p->Splits);
            q->Piece.CheckHoleArea = p->Piece.CheckHoleArea;
            q->Piece.Holes.CopyFrom(p->Piece.Holes);
            q->OrientMode = p->OrientMode;
            q->OrientAngle = p->OrientAngle;
            q->QuantityDivisor = p->QuantityDivisor;
            q->CurvesOriginal.Copy(p->CurvesOriginal);
            q->CurvesSplitParts.Copy(p->CurvesSplitParts);
            q->CurvesHoles.Copy(p->CurvesHoles);
            q->CurvesOriented.Copy(p->CurvesOriented);
        }
        else
            CopyInto(&q->CurvesOriginal, p->GetCurvesFinal());
        const CString text = PartText(*q);
        AddPartItem(item->parent(), std::move(q), text, item);
        return true;
    }
    case ID_DELETE:
        // Moves the selection to the group when the doomed row is the current one. In a run over a
        // group the current row is the group itself and stays.
        if (m_tree->currentItem() == item)
            m_tree->setCurrentItem(item->parent());
        DeletePartItem(item);
        return true;
    case ID_EXPORT_TN1:
        ExportTn1(p);
        return true;
    case ID_IMPORT_TN1:
        ImportTn1(p);
        return true;
    default:
        return true;
    }
}

// Writes the finished outline, with splits, holes and turn applied, by way of a temporary drawing.
// The part itself is not changed, and cancelling the file choice writes nothing.
void CExportCamWizardPage1::ExportTn1(CCutPart* part)
{
    if (!CutPartHasOutline(*part))
        return;
    CString path = "Exported.tn1";
    if (!AfxChooseSaveFile(&path, LoadResString(63902), ".tn1"))
        return;
    CCadDrawing d;
    d.SetCurves("", std::make_unique<CGVKCurves>());
    CopyInto(d.GetCurves(), part->GetCurvesFinal());
    d.GetCurves()->MeasureExtents(&d.extents, FALSE);
    d.SaveFile(path, TRUE);
}

// Replaces the part's outline with the regions found in a drawing file; objects of other types are
// ignored. The file is read completely before the part is touched, so a failed load or a file
// without regions leaves the part as it was. The region pointers refer into the local drawing,
// which has to live until they are copied.
void CExportCamWizardPage1::ImportTn1(CCutPart* part)
{
    if (!CutPartHasOutline(*part))
        return;
    CString path = "Exported.tn1";
    if (!AfxChooseOpenFile(&path, LoadResString(63902)))
        return;
    CCadDrawing d;
    std::vector<CCadObject*> regions;
    if (d.LoadFile(path, TRUE, 0) && d.GetCurves())
        for (CCadObject* o : Pieces(d.GetCurves()))
            if (o->type == CAD_OBJ_REGION)
                regions.push_back(o);
    if (regions.empty())
    {
        AfxMessageBox(64806, MB_OK | MB_ICONERROR);
        return;
    }
    // Splits, holes and turn were made for the old outline and are dropped with it.
    part->Splits.RemoveAll();
    part->Piece.Holes.RemoveAll();
    part->OrientMode = 0;
    part->CurvesOriginal.DeleteContents();
    for (CCadObject* o : regions)
        part->CurvesOriginal.AddCopy(o, nullptr, kKeepLayer);
    part->CurvesOriginal.RecalcExtents(FALSE);
    // Run although the lists are now empty, so that the curves of the later stages are rebuilt
    // from the new outline and do not keep the old one.
    ApplyChain(part);
}

// Extrudes each piece of the finished outline from z = 0 to the part's thickness, as one solid per
// piece.
bool CExportCamWizardPage1::BuildStl(CCutPart* part, CStlFile* file) const
{
    CGVKCurves* final = part->GetCurvesFinal();
    CRectD e;
    final->MeasureExtents(&e, FALSE);
    // Takes the smaller of the two, so the result does not depend on which way up the rectangle
    // stores its y values.
    const double minY = std::min(e.top, e.bottom);
    for (CCadObject* piece : Pieces(final))
    {
        CCadObject copy;
        // The extrusion is given a copy, so the part's own curve stays out of its reach.
        copy.Copy(*piece);
        CStlSolid* solid = file->solids.AddNew();
        if (!solid->ExtrudeOutline(&copy, 0.0, part->ThicknessMM, g_Opzioni.m_dTollUnits))
            continue;
        CTransform3D t;
        // Brings the part's lower left corner to (1, 1). With left = -20 and lowest y = 5 the
        // shift is 21 and -4, and indeed -20 + 21 = 1 and 5 - 4 = 1. The pieces all get the same
        // shift and so keep their places relative to one another.
        t.Translate(1.0 - e.left, 1.0 - minY, 0.0, false);
        solid->Transform(t);
        // Scaled after the shift, so in inches the margin of 1 mm becomes 1 / 25.4 as well.
        if (Inch())
            solid->Scale(1.0 / 25.4);
    }
    return file->solids.GetSize() > 0;
}

// Exports the selected part only, whatever is checked in the tree. The file is chosen before the
// solids are built, so cancelling costs no work.
void CExportCamWizardPage1::ExportStl()
{
    CCutPart* part = SelectedPart();
    if (!part || !CutPartHasOutline(*part))
        return;
    CString path = CutPartStlName(m_sheet->project ? m_sheet->project->ProjectName : CString(), part->Label);
    if (!AfxChooseSaveFile(&path, LoadResString(64469), ".stl"))
        return;
    CStlFile file;
    if (!BuildStl(part, &file))
        return;
    const int n = file.solids.GetSize();
    if (n > 1)
        AfxMessageBox(FormatString(LoadResString(64775).GetString(), n, n), MB_OK | MB_ICONINFORMATION);
    file.SaveSplit(path, 0);
}

void CExportCamWizardPage1::PreviewStl()
{
    CCutPart* part = SelectedPart();
    if (!part || !CutPartHasOutline(*part))
        return;
    CStlFile file;
    if (!BuildStl(part, &file))
        return;
    // Numbered from 1, so that the pieces of a split part can be told apart in the preview.
    for (int i = 0; i < file.solids.GetSize(); ++i)
        file.solids.GetAt(i)->name = FormatString("#%i", i + 1);
    const CString name = (m_sheet->project ? m_sheet->project->ProjectName : CString()) + "-" + part->Label;
    file.ShowPreview(name);
}

// Shows the selected part's finished outline or, when a group or nothing is selected, the side
// view of the whole project. In both cases the viewer gets copies, so a part can be edited or
// deleted without leaving it a dead pointer, but this method must run again for a change to be
// seen.
void CExportCamWizardPage1::RefreshPreview(bool zoomFit)
{
    CCutPart* part = SelectedPart();
    const bool withPart = part && CutPartHasOutline(*part);
    // The transparency controls belong to the side view, the one of the two that has a picture
    // behind it.
    GetDlgItem(IDC_TRANSPARENCY)->setVisible(!withPart);
    GetDlgItem(IDC_TRANSPARENCY_LABEL)->setVisible(!withPart);
    // Reset first in either case; PlaceSidePicture() switches it on again when the side view has a
    // picture.
    m_viewer->m_bFixedView = FALSE;
    if (withPart)
    {
        CopyInto(m_partView.GetCurves(), part->GetCurvesFinal());
        m_partView.GetCurves()->MeasureExtents(&m_partView.extents, FALSE);
        m_viewer->m_pDrawing = &m_partView;
    }
    else
    {
        // Created on first need and then kept. Its curves are rebuilt each time, but the picture
        // stays in place, so PlaceSidePicture() need not load it again.
        if (!m_sideView)
        {
            m_sideView = std::make_unique<CCadDrawing>();
            m_sideView->SetCurves("", std::make_unique<CGVKCurves>());
        }
        CGVKCurves* c = m_sideView->GetCurves();
        c->DeleteContents();
        if (CProgetto* p = m_sheet->project)
        {
            for (CGVKCurves* side : {&p->SideUpperCurves, &p->SideLowerCurves})
                for (CCadObject* o : *side)
                {
                    // The colour is set on the copy and not on the project's own object, which
                    // must stay as it is.
                    const int i = c->AddCopy(o, nullptr, kKeepLayer);
                    if (CCadObject* copy = c->GetAt(i))
                        copy->color = 5;
                }
            // The horizontal decks as their side lines, then the slots and the boxes.
            for (auto* deck : p->Decks)
            {
                CCadObject line;
                // A deck that yields no side line leaves the object without a curve and is passed
                // over.
                deck->MakeSideLine(*p, line);
                if (line.curve)
                {
                    line.color = 5;
                    c->AddCopy(&line, nullptr, kKeepLayer);
                }
            }
            p->WingSlots.AddSideViewEntities(*p, c, -1, false, false);
            p->WingSlotsVert.AddSideViewEntities(*p, c, -1, false, false);
            p->WingFairings.AddSideViewEntities(*p, c, -1, false, false);
            p->WingFairingsVert.AddSideViewEntities(*p, c, -1, false, false);
            p->CanopySlots.AddSideViewEntities(*c, -1, FALSE, FALSE);
            p->Boxes.AddSideViewEntities(*c, -1, FALSE);
            // Measured before the former marks are added, since the call that adds them takes
            // these extents. They are measured once more below, with the marks included, because
            // PlaceSidePicture() starts from the drawing's extents.
            CRectD e;
            c->MeasureExtents(&e, FALSE);
            // The former marks and the angled formers' lines.
            p->AddFormersSideViewEntities(c, e);
        }
        c->MeasureExtents(&m_sideView->extents, FALSE);
        if (m_sheet->project)
            PlaceSidePicture(*m_sideView, *m_sheet->project, m_viewer);
        m_viewer->m_pDrawing = m_sideView.get();
    }
    // Comes after the drawing and the fixed rectangle are in place, so that the zoom fits the new
    // contents.
    if (zoomFit)
        m_viewer->ZoomFit();
    m_viewer->update();
}

// Lets the user go on only with at least one checked part whose kind has a count above 0.
// Returning -1 keeps the wizard on this page.
LRESULT CExportCamWizardPage1::OnWizardNext()
{
    TraceCall("CExportCamWizardPage1::OnWizardNext()");
    const std::vector<CCutPart*> checked = m_sheet->CheckedParts();
    if (checked.empty())
    {
        AfxMessageBox(64604, MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    // Stored before the test below and before page 2 is entered, which measures the parts and
    // checks their thickness with these counts.
    ReadCopies();
    const auto& copies = m_sheet->settings.copies;
    const bool any = std::any_of(checked.begin(), checked.end(),
                                 [&](const CCutPart* p) {
                                     return p->Type >= 0 && p->Type < kCutPartKinds &&
                                            copies[static_cast<size_t>(p->Type)] > 0;
                                 });
    if (!any)
    {
        AfxMessageBox(64605, MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    SetDirection(m_sheet->project, 1);
    return CPropertyPage::OnWizardNext();
}

LRESULT CExportCamWizardPage1::OnWizardBack()
{
    TraceCall("CExportCamWizardPage1::OnWizardBack()");
    SetDirection(m_sheet->project, -1);
    return CPropertyPage::OnWizardBack();
}

// ---- the origin picture ----

namespace
{
// The spots are page pixels of the original layout: the picture's corner stands at this point.
constexpr QPoint kPictureShift(430, 40);
constexpr QPoint kAxisPoints[3] = {{211, 60}, {211, 88}, {211, 116}};
} // namespace

COriginPicture::COriginPicture(QWidget* parent) : QWidget(parent)
{
    // The size is fixed because the spots are fixed pixel positions and do not scale.
    setFixedSize(360, 190);
}

// The index is level * 9 + row * 3 + column, with level 0 for the bottom face, 1 for the top face,
// and rows counted from front to back. For index 14 the column is 2, the row (14 % 9) / 3 = 1 and
// the level 1, so the point is (704, 103), less the shift of (430, 40), which gives (274, 63). An
// index outside 0 to 17 is treated as 0.
QPoint COriginPicture::Spot(int index)
{
    if (index < 0 || index > 17)
        index = 0;
    const int column = index % 3, row = (index % 9) / 3, level = index / 9;
    static const int xs[3][3] = {{464, 563, 662}, {505, 604, 704}, {547, 646, 745}};
    static const int ys[2][3] = {{184, 142, 100}, {145, 103, 62}};
    return QPoint(xs[row][column], ys[level][row]) - kPictureShift;
}

// Finds the spot nearest to the point and accepts it within 6 pixels, otherwise returns -1. The
// spots lie at least 38 pixels apart, so no more than one can be in reach.
int COriginPicture::SpotAt(QPoint p)
{
    double best = 9999.0;
    int found = -1;
    for (int i = 0; i < 18; ++i)
    {
        const QPoint d = Spot(i) - p;
        const double dist = std::hypot(d.x(), d.y());
        if (dist < best)
        {
            best = dist;
            found = i;
        }
    }
    return best < 6.0 ? found : -1;
}

namespace
{
void Arrow(QPainter& g, QPointF from, QPointF to, QPointF c1, QPointF c2)
{
    g.drawLine(from, to);
    const QPointF head[3] = {to, c1, c2};
    g.drawPolygon(head, 3);
}

// The three arrows of an axis marker at (x, y); which picks them (bits 1 width, 2 depth,
// 4 height).
void Marker(QPainter& g, QPointF o, int which = 7)
{
    const double x = o.x(), y = o.y();
    if (which & 1)
        Arrow(g, o, {x + 15, y}, {x + 12, y + 2}, {x + 12, y - 2});
    if (which & 2)
        Arrow(g, o, {x + 10, y - 10}, {x + 7, y - 9}, {x + 9, y - 7});
    if (which & 4)
        Arrow(g, o, {x, y - 15}, {x + 2, y - 12}, {x - 2, y - 12});
}
} // namespace

void COriginPicture::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillRect(rect(), QColor(236, 236, 236));
    const QPoint s = kPictureShift;
    // The corner spots are the corners of the sheet.
    const QPointF fl = Spot(0), fr = Spot(2), bl = Spot(6), br = Spot(8), up = QPointF(Spot(9) - Spot(0));
    // The material: top face, front face and right face in oblique view.
    const QPointF top[4] = {fl + up, fr + up, br + up, bl + up};
    const QPointF front[4] = {fl, fr, fr + up, fl + up};
    const QPointF side[4] = {fr, br, br + up, fr + up};
    g.setPen(QPen(QColor(90, 60, 20), 1));
    g.setBrush(QColor(222, 184, 135));
    g.drawPolygon(top, 4);
    g.setBrush(QColor(190, 150, 100));
    g.drawPolygon(front, 4);
    g.setBrush(QColor(160, 120, 80));
    g.drawPolygon(side, 4);
    // The hidden edges of the bottom face, dashed.
    g.setPen(QPen(QColor(90, 60, 20), 1, Qt::DashLine));
    g.drawLine(fl, bl);
    g.drawLine(bl, br);
    g.drawLine(bl, bl + up);
    // The spots.
    // The spots: those of the hidden bottom face hollow.
    g.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 18; ++i)
    {
        g.setBrush(i < 9 ? QBrush(Qt::NoBrush) : QBrush(Qt::yellow));
        g.drawEllipse(QPointF(Spot(i)), 3, 3);
    }
    // Axis labels beside the three markers (the page's rows of width, height, thickness).
    const QPointF spot = Spot(origin);
    QPointF axes[3];
    // Converts the page positions to this widget and moves them 250 to the right, into its free
    // upper left corner: (211, 60) becomes (211 - 430 + 250, 60 - 40) = (31, 20), and the other
    // two follow 28 pixels apart.
    for (int k = 0; k < 3; ++k)
        axes[k] = QPointF(kAxisPoints[k]) - QPointF(s) + QPointF(250, 0);
    // Painted in layers, so the order matters: a wide white pass as a rim against the background,
    // then the three legend markers in grey, then red on top. The chosen spot gets all its arrows
    // in red, while each legend marker gets just the arrow of the axis it explains.
    g.setBrush(Qt::white);
    g.setPen(QPen(Qt::white, 3));
    Marker(g, spot);
    for (const QPointF& a : axes)
        Marker(g, a);
    g.setPen(QPen(QColor(192, 192, 192), 1));
    g.setBrush(QColor(192, 192, 192));
    for (const QPointF& a : axes)
        Marker(g, a);
    g.setPen(QPen(Qt::red, 1));
    g.setBrush(Qt::red);
    Marker(g, spot);
    Marker(g, axes[0], 1);
    Marker(g, axes[1], 2);
    Marker(g, axes[2], 4);
    g.setPen(Qt::black);
    const char* names[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k)
        g.drawText(axes[k] + QPointF(20, 4), QString::fromLatin1(names[k]));
}

// A left click on a spot makes it the origin, tells the owner through "chosen" and repaints.
// Clicks elsewhere change nothing. The callback may be empty, so it is tested first.
void COriginPicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        const int i = SpotAt(event->position().toPoint());
        if (i >= 0)
        {
            origin = i;
            if (chosen)
                chosen(i);
            update();
        }
    }
    QWidget::mousePressEvent(event);
}

// ---- page 2: material ----

CExportCamWizardPage2::CExportCamWizardPage2(CExportCamWizardSheet* sheet)
    : CPropertyPage(IDD), m_sheet(sheet)
{
    setWindowTitle(QStringLiteral("Cam cutting wizard: material size and properties"));
    auto* box = new QGridLayout(this);
    int r = 0;
    // Adds one row and moves r on, so the calls below must stay in the order in which the rows
    // should appear. A unit id of 0 is for pure numbers such as columns and rows.
    auto addEdit = [&](const char* caption, int id, QWidget* edit, int unitId)
    {
        box->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        SetDlgCtrlID(edit, id);
        edit->setMaximumWidth(110);
        box->addWidget(edit, r, 1);
        if (unitId)
            box->addWidget(Text(this, unitId), r, 2);
        ++r;
    };
    addEdit("Sheet Width (X) :", IDC_WIDTH, new CEditDoubleUMPos(this), 1299);
    addEdit("Sheet Height (Y) :", IDC_HEIGHT, new CEditDoubleUMPos(this), 1300);
    addEdit("Thickness (Z) :", IDC_THICKNESS, new CEditDoubleUMPos(this), 1301);
    addEdit("Number of columns: ", IDC_COLUMNS, new CEditInt(this), 0);
    addEdit("Number of rows: ", IDC_ROWS, new CEditInt(this), 0);
    box->addWidget(Text(this, IDC_TOTAL_WIDTH), r++, 0, 1, 3);
    box->addWidget(Text(this, IDC_TOTAL_HEIGHT), r++, 0, 1, 3);
    addEdit("Min. space between the elements : ", IDC_SPACING, new CEditDoubleUMPos(this), 1302);
    box->addWidget(new QLabel(QStringLiteral("Rotate all the elements of :"), this), r, 0);
    auto* rotation = new QComboBox(this);
    SetDlgCtrlID(rotation, IDC_ROTATION);
    rotation->addItems(
        {QStringLiteral("0°"), QStringLiteral("90°"), QStringLiteral("180°"), QStringLiteral("270°")});
    box->addWidget(rotation, r++, 1);
    box->addWidget(Text(this, IDC_MIN_WIDTH), r++, 0, 1, 3);
    box->addWidget(Text(this, IDC_MIN_HEIGHT), r++, 0, 1, 3);
    auto* labels = new QCheckBox(QStringLiteral("Apply a text Label at every element"), this);
    SetDlgCtrlID(labels, IDC_LABELS);
    box->addWidget(labels, r++, 0, 1, 3);
    auto* keep = new QCheckBox(
        QStringLiteral(
            "Keep together the sliced parts of a former (sliced by other elements or by the project)"),
        this);
    SetDlgCtrlID(keep, IDC_KEEP_FORMERS);
    box->addWidget(keep, r++, 0, 1, 4);
    auto* style = Button(this, IDC_TEXT_STYLE, "Set Text style", 541);
    box->addWidget(style, r++, 0);
    m_picture = new COriginPicture(this);
    SetDlgCtrlID(m_picture, IDC_PICTURE);
    box->addWidget(m_picture, 0, 3, 8, 1, Qt::AlignTop);
    box->setRowStretch(r, 1);
    box->setColumnStretch(3, 1);
    // The origin goes straight into the settings, which is why Evaluate() does not read it from
    // the controls.
    m_picture->chosen = [this](int index) { m_sheet->settings.SetOrigin(index); };
    // These four change the total size of the grid but not the smallest usable sheet, so
    // Evaluate() is enough. Thickness and the check boxes have no handler here; their values are
    // picked up whenever Evaluate() runs, at the latest on Next.
    for (int id : {IDC_WIDTH, IDC_HEIGHT, IDC_COLUMNS, IDC_ROWS})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textChanged, this,
                [this]
                {
                    if (m_initialised)
                        Evaluate();
                });
    // Spacing and rotation enter into the smallest usable sheet as well, so that is shown anew
    // too, after Evaluate() has stored the new value.
    connect(GetDlgItemAs<QLineEdit>(IDC_SPACING), &QLineEdit::textChanged, this,
            [this]
            {
                if (!m_initialised)
                    return;
                Evaluate();
                ShowMinimal();
            });
    connect(rotation, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this]
            {
                if (!m_initialised)
                    return;
                Evaluate();
                ShowMinimal();
            });
    // The dialog's result is not examined: the style keeps what the dialog left in it.
    connect(style, &QPushButton::clicked, this,
            [this]
            {
                CDialTextStyle d(&m_sheet->settings.labelStyle, this);
                d.DoModal();
            });
}

void CExportCamWizardPage2::WriteControls()
{
    const CExportCamSettings& s = m_sheet->settings;
    const bool was = m_initialised;
    // Writing a field sends the same signal as typing. Without this switch Evaluate() would run
    // after the first field and read the remaining ones, still old, back into the settings being
    // written out. The former state is restored rather than set to true, because OnInitDialog()
    // calls this while the page is not yet ready.
    m_initialised = false;
    GetDlgItemAs<CEditDoubleUMPos>(IDC_WIDTH)->SetValue(s.sheetWidth, 3);
    GetDlgItemAs<CEditDoubleUMPos>(IDC_HEIGHT)->SetValue(s.sheetHeight, 3);
    GetDlgItemAs<CEditDoubleUMPos>(IDC_THICKNESS)->SetValue(s.thickness, 3);
    GetDlgItemAs<CEditDoubleUMPos>(IDC_SPACING)->SetValue(s.spacing);
    GetDlgItemAs<CEditInt>(IDC_COLUMNS)->SetValue(s.columns);
    GetDlgItemAs<CEditInt>(IDC_ROWS)->SetValue(s.rows);
    GetDlgItemAs<QComboBox>(IDC_ROTATION)->setCurrentIndex(s.rotation);
    CheckDlgButton(IDC_LABELS, s.drawLabels ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_KEEP_FORMERS, s.keepFormersTogether ? BST_CHECKED : BST_UNCHECKED);
    m_picture->origin = s.originIndex;
    m_picture->update();
    m_initialised = was;
}

BOOL CExportCamWizardPage2::OnInitDialog()
{
    TraceCall("CExportCamWizardPage2::OnInitDialog()");
    CPropertyPage::OnInitDialog();
    CExportCamSettings& s = m_sheet->settings;
    s.labelStyle.name = "Engr#Arial";
    CIniFile ini;
    s.ReadSheet(ini);
    for (int id : {1299, 1300, 1301, 1302})
        SetDlgItemText(id, UnitAbbrev().GetString());
    WriteControls();
    // Reads the values back from the controls, which applies the lower limits to what came from
    // the ini file and fills in the totals. Only then are the change handlers switched on.
    Evaluate();
    m_initialised = true;
    return TRUE;
}

BOOL CExportCamWizardPage2::OnSetActive()
{
    TraceCall("CExportCamWizardPage2::OnSetActive()");
    m_sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // Parts and counts can have changed only when the user comes from page 1. After a Back from
    // page 3 the values stand as they were, and the message about mixed thicknesses does not
    // appear a second time.
    if (!Back(m_sheet->project))
    {
        m_sheet->GetLargestPartExtents(&m_largestW, &m_largestH);
        Evaluate();
        ShowMinimal();
        CheckThickness();
    }
    return CPropertyPage::OnSetActive();
}

// Takes the controls over into the settings and brings them into range: at least one column and
// one row, and a rotation of 0 when nothing is chosen. The corrected values are not written back
// to the fields.
void CExportCamWizardPage2::Evaluate()
{
    CExportCamSettings& s = m_sheet->settings;
    s.sheetWidth = GetDlgItemAs<CEditDoubleUMPos>(IDC_WIDTH)->GetValue();
    s.sheetHeight = GetDlgItemAs<CEditDoubleUMPos>(IDC_HEIGHT)->GetValue();
    s.thickness = GetDlgItemAs<CEditDoubleUMPos>(IDC_THICKNESS)->GetValue();
    s.columns = std::max(1, GetDlgItemAs<CEditInt>(IDC_COLUMNS)->GetValue());
    s.rows = std::max(1, GetDlgItemAs<CEditInt>(IDC_ROWS)->GetValue());
    const double spacing = GetDlgItemAs<CEditDoubleUMPos>(IDC_SPACING)->GetValue();
    // Spacing is at least 1 mm: an entry of 0.4 is stored as 1. The finite test sends NaN and
    // infinity to the same lower limit.
    s.spacing = std::isfinite(spacing) && spacing >= 1.0 ? spacing : 1.0;
    s.rotation = std::max(0, GetDlgItemAs<QComboBox>(IDC_ROTATION)->currentIndex());
    s.drawLabels = IsDlgButtonChecked(IDC_LABELS) == BST_CHECKED;
    s.keepFormersTogether = IsDlgButtonChecked(IDC_KEEP_FORMERS) == BST_CHECKED;
    s.UpdateGrid();
    const bool inch = Inch();
    // The settings are in millimetres, so a grid width of 609.6 is shown as 609.6 / 25.4 = 24
    // inches, with its own text for each unit.
    const double f = inch ? 25.4 : 1.0;
    SetDlgItemText(
        IDC_TOTAL_WIDTH,
        FormatString(LoadResString(inch ? 64771 : 64773).GetString(), s.gridWidth / f).GetString());
    SetDlgItemText(
        IDC_TOTAL_HEIGHT,
        FormatString(LoadResString(inch ? 64772 : 64774).GetString(), s.gridHeight / f).GetString());
}

// Uses the spacing and rotation in the settings, so Evaluate() has to come first. The largest part
// comes from the last forward entry to the page, and the result is kept for the test in
// OnWizardNext().
void CExportCamWizardPage2::ShowMinimal()
{
    m_sheet->settings.MinimalSheet(m_largestW, m_largestH, &m_minWidth, &m_minHeight);
    const bool inch = Inch();
    const double f = inch ? 25.4 : 1.0;
    SetDlgItemText(IDC_MIN_WIDTH,
                   FormatString(LoadResString(inch ? 64378 : 64380).GetString(), m_minWidth / f).GetString());
    SetDlgItemText(
        IDC_MIN_HEIGHT,
        FormatString(LoadResString(inch ? 64379 : 64381).GetString(), m_minHeight / f).GetString());
}

// Takes the material thickness from the first checked part whose kind is to be cut; -1 marks that
// none has been found yet. For parts of 3, 3 and 4 mm the sheet is set to 3 and the user is told
// that the thicknesses differ. Differences within the tolerance count as equal.
void CExportCamWizardPage2::CheckThickness()
{
    const double tol = g_Opzioni.m_dTollUnits;
    double reference = -1.0;
    bool mixed = false;
    for (CCutPart* p : m_sheet->CheckedParts())
    {
        if (p->Type < 0 || p->Type >= kCutPartKinds ||
            m_sheet->settings.copies[static_cast<size_t>(p->Type)] <= 0)
            continue;
        if (reference < 0)
            reference = p->ThicknessMM;
        else if (std::fabs(p->ThicknessMM - reference) > tol)
            mixed = true;
    }
    CExportCamSettings& s = m_sheet->settings;
    if (reference >= 0 && std::fabs(reference - s.thickness) > tol)
    {
        s.thickness = reference;
        // The field has to show the new thickness, not just the settings, since the next
        // Evaluate() reads the field and would bring the old value back.
        WriteControls();
    }
    if (mixed)
        AfxMessageBox(64484, MB_OK | MB_ICONINFORMATION);
}

LRESULT CExportCamWizardPage2::OnWizardNext()
{
    TraceCall("CExportCamWizardPage2::OnWizardNext()");
    // Needed once more because changes to thickness and check boxes do not trigger an evaluation
    // by themselves.
    Evaluate();
    ShowMinimal();
    const CExportCamSettings& s = m_sheet->settings;
    // The small allowance lets a sheet of exactly the smallest size pass in spite of rounding: 600
    // against 600 is accepted, 599.9 is not. The single sheet is compared and not the whole grid,
    // as a part has to fit on one sheet.
    if (m_minWidth - 1e-7 > s.sheetWidth || m_minHeight - 1e-7 > s.sheetHeight)
    {
        AfxMessageBox(64382, MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    SetDirection(m_sheet->project, 1);
    // Saved only once the page has been accepted. Leaving by Back does not write the file.
    CIniFile ini;
    s.WriteSheet(ini);
    return CPropertyPage::OnWizardNext();
}

LRESULT CExportCamWizardPage2::OnWizardBack()
{
    TraceCall("CExportCamWizardPage2::OnWizardBack()");
    SetDirection(m_sheet->project, -1);
    return CPropertyPage::OnWizardBack();
}

// ---- page 3: cutting properties ----

CExportCamWizardPage3::CExportCamWizardPage3(CExportCamWizardSheet* sheet)
    : CPropertyPage(IDD), m_sheet(sheet)
{
    setWindowTitle(QStringLiteral("Cam cutting wizard: cutting properties"));
    auto* box = new QGridLayout(this);
    int r = 0;
    // Uses up two grid rows, a title and the tool's line, and leaves r at the next free one.
    auto toolRow = [&](const char* title, int labelId, int selectId, int editId)
    {
        box->addWidget(new QLabel(QString::fromUtf8(title), this), r++, 0, 1, 4);
        box->addWidget(new QLabel(QStringLiteral("Tool Name :"), this), r, 0);
        auto* name = new CLabel(this);
        SetDlgCtrlID(name, labelId);
        name->setMinimumWidth(260);
        box->addWidget(name, r, 1);
        box->addWidget(Button(this, selectId, "Select Tool", 566), r, 2);
        box->addWidget(Button(this, editId, "Edit Tool", 565), r, 3);
        ++r;
    };
    toolRow("Cutting tool", IDC_CUT_TOOL, IDC_CUT_SELECT, IDC_CUT_EDIT);
    auto* engrave = new QCheckBox(
        QStringLiteral("Engrave the Labels associated to every part you are going to cut"), this);
    SetDlgCtrlID(engrave, IDC_ENGRAVE);
    box->addWidget(engrave, r++, 0, 1, 4);
    toolRow("Engraving tool", IDC_ENGR_TOOL, IDC_ENGR_SELECT, IDC_ENGR_EDIT);
    auto edit = [&](const char* caption, int id, QWidget* e, int unitId)
    {
        box->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        SetDlgCtrlID(e, id);
        e->setMaximumWidth(110);
        box->addWidget(e, r, 1, Qt::AlignLeft);
        box->addWidget(Text(this, unitId), r, 2);
        ++r;
    };
    // Depth has a plain number field, so WriteControls() and ReadControls() convert its unit
    // themselves. The lengths below are passed to their fields without conversion.
    edit("Engraving Depth :", IDC_DEPTH, new CEditDoublePos(this), 1300);
    edit("Machine Safe Z  :", IDC_SAFE_Z, new CEditDoubleUMPos(this), 1303);
    auto* status = new CLabel(this);
    SetDlgCtrlID(status, IDC_SAFE_Z_STATUS);
    box->addWidget(status, r++, 0, 1, 4);
    edit("Home Position X  :", IDC_HOME_X, new CEditDoubleUM(this), 1304);
    edit("Home Position Y  :", IDC_HOME_Y, new CEditDoubleUM(this), 1305);
    edit("Home Position Z  :", IDC_HOME_Z, new CEditDoubleUM(this), 1306);
    auto* bridges = new QCheckBox(QStringLiteral("Apply bridges to cutting Paths"), this);
    SetDlgCtrlID(bridges, IDC_BRIDGES);
    box->addWidget(bridges, r++, 0, 1, 2);
    box->addWidget(Text(this, IDC_BRIDGE_TEXT), r, 0, 1, 3);
    box->addWidget(Button(this, IDC_BRIDGE_EDIT, "Edit Bridges setting", 565), r++, 3);
    auto* overcut = new QCheckBox(QStringLiteral("Apply concave corner overcut"), this);
    SetDlgCtrlID(overcut, IDC_OVERCUT);
    box->addWidget(overcut, r++, 0, 1, 2);
    box->setRowStretch(r, 1);
    // clicked() comes from the user and not from setting a box in code, which is why
    // WriteControls() and OnSetActive() call UpdateEnabling() themselves.
    connect(engrave, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });
    connect(bridges, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });
    auto clicked = [this](int id, auto fn)
    { connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this, fn); };
    clicked(IDC_CUT_SELECT, [this] { SelectTool(false); });
    clicked(IDC_ENGR_SELECT, [this] { SelectTool(true); });
    clicked(IDC_CUT_EDIT, [this] { EditTool(false); });
    clicked(IDC_ENGR_EDIT, [this] { EditTool(true); });
    clicked(IDC_BRIDGE_EDIT, [this] { EditBridges(); });
    // Held as replaceable members, with the dialogs as defaults. Both follow one contract: return
    // false on Cancel and leave the caller's tool untouched.
    chooseTool = [this](CTool* tool)
    {
        CDlgToolDatabase d(this);
        d.m_bSelectMode = TRUE;
        if (d.DoModal() != IDOK)
            return false;
        tool->Copy(d.m_Result);
        return true;
    };
    editTool = [this](CTool* tool)
    {
        CDlgEditTool d(this);
        d.m_Tool.Copy(*tool);
        if (d.DoModal() != IDOK)
            return false;
        tool->Copy(d.m_Tool);
        return true;
    };
}

BOOL CExportCamWizardPage3::OnInitDialog()
{
    TraceCall("CExportCamWizardPage3::OnInitDialog()");
    CPropertyPage::OnInitDialog();
    CExportCamSettings& s = m_sheet->settings;
    CIniFile ini;
    // The file keeps the clearance and not the safe Z itself. The height is worked out from it
    // with the present settings, so it follows the material of the current job.
    s.ReadCutting(ini, &m_clearance);
    s.safeZ = s.SafeZFromClearance(m_clearance);
    for (int id : {1300, 1303, 1304, 1305, 1306})
        SetDlgItemText(id, UnitAbbrev().GetString());
    UpdateToolLabels();
    WriteControls();
    return TRUE;
}

void CExportCamWizardPage3::WriteControls()
{
    const CExportCamSettings& s = m_sheet->settings;
    // The depth is shown in the display unit and kept in millimetres, as the CAM project
    // reads it.
    const double f = Inch() ? 25.4 : 1.0;
    // A depth of 1.27 mm is shown as 0.050 in inches, with three decimals there and two in
    // millimetres.
    GetDlgItemAs<CEditDoublePos>(IDC_DEPTH)->SetValue(s.engravingDepth / f, Inch() ? 3 : 2);
    GetDlgItemAs<CEditDoubleUMPos>(IDC_SAFE_Z)->SetValue(s.safeZ);
    GetDlgItemAs<CEditDoubleUM>(IDC_HOME_X)->SetValue(s.homeX);
    GetDlgItemAs<CEditDoubleUM>(IDC_HOME_Y)->SetValue(s.homeY);
    GetDlgItemAs<CEditDoubleUM>(IDC_HOME_Z)->SetValue(s.homeZ);
    CheckDlgButton(IDC_ENGRAVE, s.applyEngraving ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_BRIDGES, s.applyBridges ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_OVERCUT, s.cornerOvercut ? BST_CHECKED : BST_UNCHECKED);
    UpdateEnabling();
}

// The reverse of WriteControls(); a depth of 0.05 inches is stored as 1.27 mm. The tools are not
// read here, because choosing or editing one writes it to the settings at once.
void CExportCamWizardPage3::ReadControls()
{
    CExportCamSettings& s = m_sheet->settings;
    const double f = Inch() ? 25.4 : 1.0;
    s.engravingDepth = GetDlgItemAs<CEditDoublePos>(IDC_DEPTH)->GetValue() * f;
    s.safeZ = GetDlgItemAs<CEditDoubleUMPos>(IDC_SAFE_Z)->GetValue();
    s.homeX = GetDlgItemAs<CEditDoubleUM>(IDC_HOME_X)->GetValue();
    s.homeY = GetDlgItemAs<CEditDoubleUM>(IDC_HOME_Y)->GetValue();
    s.homeZ = GetDlgItemAs<CEditDoubleUM>(IDC_HOME_Z)->GetValue();
    s.applyEngraving = IsDlgButtonChecked(IDC_ENGRAVE) == BST_CHECKED;
    s.applyBridges = IsDlgButtonChecked(IDC_BRIDGES) == BST_CHECKED;
    s.cornerOvercut = IsDlgButtonChecked(IDC_OVERCUT) == BST_CHECKED;
}

void CExportCamWizardPage3::UpdateToolLabels()
{
    const CExportCamSettings& s = m_sheet->settings;
    const QFont font = this->font();
    const CString face = font.family().isEmpty() ? CString("Arial") : CString::FromQString(font.family());
    // Qt reports a pixel size of -1 for a font whose size was given in points, and 14 is used
    // then.
    const int height = font.pixelSize() > 0 ? font.pixelSize() : 14;
    const std::pair<int, const CTool*> labels[2] = {{IDC_CUT_TOOL, &s.cuttingTool},
                                                    {IDC_ENGR_TOOL, &s.engravingTool}};
    for (const auto& [id, tool] : labels)
    {
        auto* label = GetDlgItemAs<CLabel>(id);
        // A copy, so that trimming does not alter the tool's own name.
        CString name = tool->Nome;
        name.Trim();
        // The cutting tool is needed in every job, the engraving tool only when page 2 asks for
        // labels and engraving is ticked. A tool not in use is grey, one in use is blue, and one
        // in use but without a name is red to show that a choice is missing.
        const bool inUse =
            id == IDC_CUT_TOOL || (s.drawLabels && IsDlgButtonChecked(IDC_ENGRAVE) == BST_CHECKED);
        const COLORREF colour = !inUse           ? RGB(128, 128, 128)
                                : name.IsEmpty() ? RGB(255, 0, 0)
                                                 : RGB(0, 0, 255);
        label->SetFont(face, height, colour, 0);
        label->setText(CamToolLabelText(*tool).ToQString());
        label->repaint();
    }
}

void CExportCamWizardPage3::UpdateEnabling()
{
    const CExportCamSettings& s = m_sheet->settings;
    // Engraving cuts the labels, so without labels from page 2 its box and everything that depends
    // on it are disabled.
    const bool labels = s.drawLabels != 0;
    const bool engrave = labels && IsDlgButtonChecked(IDC_ENGRAVE) == BST_CHECKED;
    GetDlgItem(IDC_ENGRAVE)->setEnabled(labels);
    for (int id : {IDC_ENGR_SELECT, IDC_ENGR_EDIT, IDC_DEPTH})
        GetDlgItem(id)->setEnabled(engrave);
    const bool bridges = IsDlgButtonChecked(IDC_BRIDGES) == BST_CHECKED;
    GetDlgItem(IDC_BRIDGE_EDIT)->setEnabled(bridges);
    // The description is made from a copy of the settings that carries the current state of the
    // box. It is right at once after a click, while the settings themselves wait for
    // ReadControls().
    CExportCamSettings shown = s;
    shown.applyBridges = bridges;
    SetDlgItemText(IDC_BRIDGE_TEXT, shown.BridgeText(Inch()).GetString());
    UpdateToolLabels();
}

BOOL CExportCamWizardPage3::OnSetActive()
{
    TraceCall("CExportCamWizardPage3::OnSetActive()");
    m_sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    CExportCamSettings& s = m_sheet->settings;
    if (!Back(m_sheet->project))
    {
        // Worked out anew on a forward entry, since page 2 may have changed the material. If the
        // height differs from the one held, it is replaced and a red notice says so; otherwise an
        // earlier notice is removed.
        const double z = s.SafeZFromClearance(m_clearance);
        auto* status = GetDlgItemAs<CLabel>(IDC_SAFE_Z_STATUS);
        status->SetFont(CString::FromQString(font().family()), 14, RGB(255, 0, 0), 0);
        if (std::fabs(z - s.safeZ) > 1e-7)
        {
            s.safeZ = z;
            GetDlgItemAs<CEditDoubleUMPos>(IDC_SAFE_Z)->SetValue(s.safeZ);
            status->setText(LoadResString(64383).ToQString());
        }
        else
            status->setText(QString());
        status->repaint();
    }
    // Applies in both directions. Setting and box are cleared together, as ReadControls() would
    // otherwise take the old tick back into the settings.
    if (!s.drawLabels)
    {
        s.applyEngraving = 0;
        CheckDlgButton(IDC_ENGRAVE, BST_UNCHECKED);
    }
    UpdateEnabling();
    return CPropertyPage::OnSetActive();
}

// The choice is made into a fresh tool and copied over only when confirmed, so Cancel keeps the
// present one. UpdateEnabling() then renews the name and its colour.
void CExportCamWizardPage3::SelectTool(bool engraving)
{
    CExportCamSettings& s = m_sheet->settings;
    CTool chosen;
    if (chooseTool && chooseTool(&chosen))
        (engraving ? s.engravingTool : s.cuttingTool).Copy(chosen);
    UpdateEnabling();
}

void CExportCamWizardPage3::EditTool(bool engraving)
{
    CExportCamSettings& s = m_sheet->settings;
    CTool& tool = engraving ? s.engravingTool : s.cuttingTool;
    // Edited as a copy, so the tool in the settings changes only after OK.
    CTool copy;
    copy.Copy(tool);
    if (editTool && editTool(&copy))
        tool.Copy(copy);
    UpdateEnabling();
}

void CExportCamWizardPage3::EditBridges()
{
    // Comes first because OK ends in WriteControls(), which would overwrite heights and ticks that
    // were typed but not yet stored.
    ReadControls();
    CExportCamSettings& s = m_sheet->settings;
    CDlgAddBridgesPaths d(this);
    d.Mode = s.bridgeMode;
    d.Count = s.bridgeCount;
    d.MinCount = s.bridgeMinCount;
    d.MaxCount = s.bridgeMaxCount;
    d.Spacing = s.bridgeDistance;
    d.BridgeLength = s.bridgeLength;
    d.BridgeHeight = s.bridgeHeight;
    d.IslandBridges = s.bridgesOnIslands;
    d.IslandMinLength = s.minIslandLength;
    if (d.DoModal() == IDOK)
    {
        s.bridgeMode = d.Mode;
        s.bridgeCount = d.Count;
        s.bridgeMinCount = d.MinCount;
        s.bridgeMaxCount = d.MaxCount;
        s.bridgeDistance = d.Spacing;
        s.bridgeLength = d.BridgeLength;
        s.bridgeHeight = d.BridgeHeight;
        s.bridgesOnIslands = d.IslandBridges ? 1 : 0;
        s.minIslandLength = d.IslandMinLength;
        WriteControls();
    }
    UpdateEnabling();
}

LRESULT CExportCamWizardPage3::OnWizardNext()
{
    TraceCall("CExportCamWizardPage3::OnWizardNext()");
    ReadControls();
    CExportCamSettings& s = m_sheet->settings;
    if (!s.drawLabels)
        s.applyEngraving = 0;
    // A tool needs a name and the values Edit Tool insists on: a tool stored by an older
    // run may lack them.
    const std::pair<bool, bool> tools[2] = {{false, true}, {true, s.applyEngraving != 0}};
    for (const auto& [engraving, used] : tools)
    {
        if (!used)
            continue;
        CTool& tool = engraving ? s.engravingTool : s.cuttingTool;
        // A missing name leads to the tool choice and unusable values lead to the editor. In both
        // cases the page stays open, even after a successful choice, and the user presses Next
        // again to have the checks repeated.
        if (tool.Nome.IsEmpty())
        {
            AfxMessageBox(engraving ? 64385 : 64384, MB_OK | MB_ICONERROR);
            SelectTool(engraving);
            return -1;
        }
        // The function returns the id of the message to show, and 0 when the tool is in order.
        if (const UINT message = CamToolCheckMessage(tool))
        {
            AfxMessageBox(message, MB_OK | MB_ICONERROR);
            EditTool(engraving);
            return -1;
        }
    }
    // A clearance of zero or less would leave the tool no room above the work when it travels, so
    // the height is refused and its field gets the focus.
    const double clearance = s.ClearanceFromSafeZ();
    if (clearance < 1e-7)
    {
        AfxMessageBox(64325, MB_OK | MB_ICONERROR);
        GetDlgItem(IDC_SAFE_Z)->setFocus();
        return -1;
    }
    SetDirection(m_sheet->project, 1);
    CIniFile ini;
    // Written after all the checks have passed. The clearance is stored, so that a later run can
    // work out a suitable safe Z for other material.
    s.WriteCutting(ini, clearance);
    return CPropertyPage::OnWizardNext();
}

LRESULT CExportCamWizardPage3::OnWizardBack()
{
    TraceCall("CExportCamWizardPage3::OnWizardBack()");
    SetDirection(m_sheet->project, -1);
    return CPropertyPage::OnWizardBack();
}

// ---- page 4: preview and nesting ----

CExportCamWizardPage4::CExportCamWizardPage4(CExportCamWizardSheet* sheet)
    : CPropertyPage(IDD), m_sheet(sheet)
{
    setWindowTitle(QStringLiteral("Cam cutting wizard: preview"));
    auto* box = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(Button(this, IDC_CREATE, "Create/update cutting sheets preview", 540));
    row->addWidget(Button(this, IDC_SETTINGS, "Nesting settings", 541));
    row->addWidget(Button(this, IDC_ADJUST_LABELS, "Adjust graphically Labels position", 565));
    row->addStretch();
    box->addLayout(row);
    auto* sheetRow = new QHBoxLayout;
    sheetRow->addWidget(new QLabel(QStringLiteral("Preview of cutting sheet #"), this));
    auto* combo = new QComboBox(this);
    SetDlgCtrlID(combo, IDC_SHEET);
    sheetRow->addWidget(combo);
    sheetRow->addStretch();
    box->addLayout(sheetRow);
    auto* frame = new QWidget(this);
    SetDlgCtrlID(frame, IDC_PREVIEW_FRAME);
    frame->setMinimumSize(640, 400);
    box->addWidget(frame, 1);
    m_viewer = new CChildCadViewer(this);
    SetDlgCtrlID(m_viewer, IDC_PREVIEW);
    m_viewer->raise();
    m_viewer->show();
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) { ShowResult(i); });
    auto clicked = [this](int id, auto fn)
    { connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this, fn); };
    clicked(IDC_CREATE, [this] { CreatePreview(); });
    clicked(IDC_SETTINGS, [this] { NestingSettings(); });
    clicked(IDC_ADJUST_LABELS, [this] { AdjustLabels(); });
    // The four values go in and come back through the pointers and are left alone on Cancel. The
    // two switches are reduced to 0 or 1, so that NestingSettings() does not take a different
    // non-zero value for a change.
    nestingDialog = [this](int* precision, int* placement, int* rotate180, int* partInPart)
    {
        CDialNestingSettings d(this);
        d.m_iPrecision = *precision;
        d.m_iPlacement = *placement;
        d.m_bRotate180 = *rotate180;
        d.m_bPartInPart = *partInPart;
        if (d.DoModal() != IDOK)
            return false;
        *precision = d.m_iPrecision;
        *placement = d.m_iPlacement;
        *rotate180 = d.m_bRotate180 ? 1 : 0;
        *partInPart = d.m_bPartInPart ? 1 : 0;
        return true;
    };
}

CExportCamWizardPage4::~CExportCamWizardPage4()
{
    // The drawing belongs to the sheet's results and was only borrowed by the viewer.
    m_viewer->m_pDrawing = nullptr;
}

BOOL CExportCamWizardPage4::OnInitDialog()
{
    TraceCall("CExportCamWizardPage4::OnInitDialog()");
    CPropertyPage::OnInitDialog();
    layout()->activate();
    m_viewer->m_pDrawing = nullptr;
    m_viewer->PlaceOnControl(IDC_PREVIEW_FRAME);
    CIniFile ini;
    m_sheet->settings.ReadNesting(ini);
    UpdateEnabling();
    return TRUE;
}

void CExportCamWizardPage4::resizeEvent(QResizeEvent* event)
{
    CPropertyPage::resizeEvent(event);
    if (m_viewer)
        m_viewer->PlaceOnControl(IDC_PREVIEW_FRAME);
}

void CExportCamWizardPage4::wheelEvent(QWheelEvent* event)
{
    m_viewer->OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint());
    CPropertyPage::wheelEvent(event);
}

BOOL CExportCamWizardPage4::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_viewer->ResetInteraction();
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(target, event);
}

// Labels can be adjusted when the nesting is up to date, labels are wanted, a dialog is registered
// and a sheet is chosen. The create button works the other way round and is disabled while the
// preview is current.
void CExportCamWizardPage4::UpdateEnabling()
{
    GetDlgItem(IDC_ADJUST_LABELS)
        ->setEnabled(m_valid && m_sheet->settings.drawLabels && LabelsDialog() &&
                     GetDlgItemAs<QComboBox>(IDC_SHEET)->currentIndex() >= 0);
    GetDlgItem(IDC_CREATE)->setEnabled(!m_valid);
}

BOOL CExportCamWizardPage4::OnSetActive()
{
    TraceCall("CExportCamWizardPage4::OnSetActive()");
    m_sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    CChildCadViewer::s_bShowMousePosition = 1;
    // Any of the earlier pages may have changed the job, so each entry marks the nesting as out of
    // date. The user can renew it with the button, and Finish does so otherwise.
    m_valid = 0;
    UpdateEnabling();
    return CPropertyPage::OnSetActive();
}

// An index of -1, which an empty list gives, clears the view.
void CExportCamWizardPage4::ShowResult(int index)
{
    const bool valid = index >= 0 && index < m_sheet->results.GetSize();
    m_viewer->m_pDrawing = valid ? m_sheet->results.GetAt(index) : nullptr;
    if (valid)
        m_viewer->ZoomFit();
    m_viewer->update();
}

void CExportCamWizardPage4::CreatePreview()
{
    WaitCursor wait;
    // The nesting refills the results the viewer points into, so the pointer is dropped before it
    // starts.
    m_viewer->m_pDrawing = nullptr;
    m_sheet->CreateNesting();
    auto* combo = GetDlgItemAs<QComboBox>(IDC_SHEET);
    {
        // Clearing and filling the list would otherwise send index changes and call ShowResult()
        // along the way. It is called once below, when the list is complete.
        const QSignalBlocker block(combo);
        combo->clear();
        for (int i = 0; i < m_sheet->results.GetSize(); ++i)
            combo->addItem(QString::number(i + 1));
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
    ShowResult(combo->currentIndex());
    // Means that the present settings have been nested, even if no sheet came out.
    // UpdateEnabling() therefore looks at the chosen sheet as well.
    m_valid = 1;
    UpdateEnabling();
}

void CExportCamWizardPage4::NestingSettings()
{
    CExportCamSettings& s = m_sheet->settings;
    int v[4] = {s.nestPrecision, s.nestPlacement, s.nestRotate180, s.nestPartInPart};
    if (!nestingDialog || !nestingDialog(&v[0], &v[1], &v[2], &v[3]))
        return;
    // Only a real change makes the nesting out of date; OK with the same values keeps the preview
    // and any adjusted labels. The file is written after OK in both cases.
    if (v[0] != s.nestPrecision || v[1] != s.nestPlacement || v[2] != s.nestRotate180 ||
        v[3] != s.nestPartInPart)
    {
        m_valid = 0;
        UpdateEnabling();
    }
    s.nestPrecision = v[0];
    s.nestPlacement = v[1];
    s.nestRotate180 = v[2];
    s.nestPartInPart = v[3];
    CIniFile ini;
    s.WriteNesting(ini);
}

// The registered dialog works directly on the shown result and answers whether to redraw. The
// nesting stays valid, so Finish passes on the adjusted sheet and does not nest again over the
// changes.
void CExportCamWizardPage4::AdjustLabels()
{
    const int i = GetDlgItemAs<QComboBox>(IDC_SHEET)->currentIndex();
    if (i < 0 || i >= m_sheet->results.GetSize() || !LabelsDialog())
        return;
    if (LabelsDialog()(m_sheet->results.GetAt(i), this))
        m_viewer->update();
}

// Nests first if the preview is out of date, then passes the results on while the sheet and its
// results still exist. Setting "finished" is what makes RunCamCuttingWizard() return true.
BOOL CExportCamWizardPage4::OnWizardFinish()
{
    TraceCall("CExportCamWizardPage4::OnWizardFinish()");
    m_sheet->finished = 1;
    if (!m_valid)
        CreatePreview();
    m_sheet->HandOverResults();
    return CPropertyPage::OnWizardFinish();
}

LRESULT CExportCamWizardPage4::OnWizardNext()
{
    TraceCall("CExportCamWizardPage4::OnWizardNext()");
    SetDirection(m_sheet->project, 1);
    return CPropertyPage::OnWizardNext();
}

LRESULT CExportCamWizardPage4::OnWizardBack()
{
    TraceCall("CExportCamWizardPage4::OnWizardBack()");
    SetDirection(m_sheet->project, -1);
    // The view is cleared on leaving, as the results no longer count once earlier pages can be
    // changed; the next entry asks for a new nesting.
    m_viewer->m_pDrawing = nullptr;
    return CPropertyPage::OnWizardBack();
}
