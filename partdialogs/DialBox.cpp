/*
 * Runs the dialog that edits one box of the project and previews it from the side, from above, by
 * face and on a former. Three copies of the box matter: m_Box takes the values of the edits, the
 * box in the project is what the previews draw, and m_SavedBox is what Cancel restores. OnApply
 * carries m_Box into the project, recomputes the box and the former slots and rebuilds the
 * previews, in that order. An edit with a matching handle can also be changed by dragging in the
 * preview, which writes the edit and then normally applies it.
 */
#include "partdialogs/DialBox.h"

#include "controls/ChildCadViewer.h"
#include "controls/DoubleBeep.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/VertexList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"
#include "styles/TextStyle.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kDeg = std::numbers::pi / 180.0;
// Engine angles are held within 45 degrees to either side.
constexpr double kMaxAngle = std::numbers::pi / 4.0;
constexpr int kDottedStyle = 2;
// Stands for no limit on a drag, for the viewer calls that want a range.
constexpr double kLimit = 1e20;
constexpr const char* kFaceMissing = "Box face not enabled or not available";

CCadObject* AddLine(CGVKCurves& c, double x1, double y1, double x2, double y2, short colour)
{
    CCadObject* o = c.AddNew();
    o->SetLine(MakeVertex(x1, y1), MakeVertex(x2, y2), CAD_OBJ_LINE);
    o->SetColor(colour);
    return o;
}

// A negative colour keeps the colours of the source. Only the objects appended here are
// recoloured, from the old size on, so what the target held before is untouched.
void AppendCopies(CGVKCurves& target, const CGVKCurves& source, short colour)
{
    const int first = target.GetSize();
    target.Append(&source, FALSE, nullptr, FALSE);
    if (colour >= 0)
        for (int i = first; i < target.GetSize(); ++i)
            target.GetAt(i)->SetColor(colour);
}

// A finite number, else the fallback.
double Finite(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// The handle edits; side: 0 side only, 1 top only, 2 both.
struct HandleRow
{
    int id;
    int view;
};
// Heights are dragged in the side view and widths in the top view, the views in which they can be
// seen; the extra lengths run along the box and show in both.
constexpr HandleRow kHandles[] = {
    {CDialBox::IDC_FRONT_W, 1},    {CDialBox::IDC_FRONT_H, 0},     {CDialBox::IDC_REAR_W, 1},
    {CDialBox::IDC_REAR_H, 0},     {CDialBox::IDC_FRONT_WIDTH, 1}, {CDialBox::IDC_FRONT_HEIGHT, 0},
    {CDialBox::IDC_REAR_WIDTH, 1}, {CDialBox::IDC_REAR_HEIGHT, 0}, {CDialBox::IDC_FRONT_EXTRA, 2},
    {CDialBox::IDC_REAR_EXTRA, 2},
};

// Same order as the Sides of the box; used where a side has no name of its own.
const char* const kFaceNames[6] = {"Upper", "Lower", "Left", "Right", "Front", "Rear"};
} // namespace

// Builds the widgets and connects them, without reading the project, which OnInitDialog needs to
// find in m_pProgetto. The handlers that rebuild a preview on a selection change wait for
// m_bReady.
CDialBox::CDialBox(CPreviewCustomization* options, QWidget* pParentWnd)
    : CContextDialog(566, pParentWnd), m_pOptions(options), m_pSideDrawing(std::make_unique<CCadDrawing>()),
      m_pTopDrawing(std::make_unique<CCadDrawing>()), m_pFaceDrawing(std::make_unique<CCadDrawing>())
{
    // The preview builders dereference the curves without a test, so the drawings get theirs at
    // once.
    for (CCadDrawing* d : {m_pSideDrawing.get(), m_pTopDrawing.get(), m_pFaceDrawing.get()})
        d->SetCurves("", std::make_unique<CGVKCurves>());
    // These are static settings of the viewer class, so they are not limited to the preview of
    // this dialog.
    CChildCadViewer::s_bShowHelpLine = 0;
    CChildCadViewer::s_bShowMousePosition = 1;
    setWindowTitle("Box settings");
    const CString unit = g_pUnitHelper && g_pUnitHelper->IsInch() ? "in" : "mm";
    const int unitIds[7] = {1300, 1301, 1303, 1304, 1305, 1306, 1644};
    int unitLabel = 0;
    auto addUnit = [&](const CString& text)
    {
        auto* l = new QLabel(text.ToQString(), this);
        // The ids go out in the order of the calls, so moving a row with a unit label changes
        // which label gets which id. The index stops at the last id.
        SetDlgCtrlID(l, unitIds[std::min(unitLabel++, 6)]);
        return l;
    };

    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* grid = new QGridLayout;
    left->addLayout(grid);
    int row = 0;
    grid->addWidget(new QLabel("Box name : ", this), row, 0);
    m_pName = new QLineEdit(this);
    SetDlgCtrlID(m_pName, IDC_NAME);
    grid->addWidget(m_pName, row++, 1, 1, 3);
    grid->addWidget(new QLabel("Apply from former #", this), row, 0);
    m_pFrom = new CEditIntPos(this);
    SetDlgCtrlID(m_pFrom, IDC_FROM);
    grid->addWidget(m_pFrom, row, 1);
    grid->addWidget(new QLabel("to former #", this), row, 2);
    m_pTo = new CEditIntPos(this);
    SetDlgCtrlID(m_pTo, IDC_TO);
    grid->addWidget(m_pTo, row++, 3);
    const std::pair<const char*, std::pair<int, int>> pairs[4] = {
        {"Front Position (w,h) :", {IDC_FRONT_W, IDC_FRONT_H}},
        {"Rear Position (w,h) :", {IDC_REAR_W, IDC_REAR_H}},
        {"Front Size (w,h) :", {IDC_FRONT_WIDTH, IDC_FRONT_HEIGHT}},
        {"Rear Size (w,h) :", {IDC_REAR_WIDTH, IDC_REAR_HEIGHT}},
    };
    for (int k = 0; k < 4; ++k)
    {
        grid->addWidget(new QLabel(pairs[k].first, this), row, 0);
        for (int c = 0; c < 2; ++c)
        {
            const int id = c == 0 ? pairs[k].second.first : pairs[k].second.second;
            // The first two rows are positions, the last two sizes; both edit types share the base
            // that UMEdit casts to.
            CEditDoubleUM* e = k < 2 ? new CEditDoubleUM(this) : new CEditDoubleUMPos(this);
            e->SetColorType(k < 2 ? 1 : 3);
            SetDlgCtrlID(e, id);
            // Lets eventFilter see the focus changes, which show and hide the drag handle. The
            // thickness edit has no handle and needs no filter.
            e->installEventFilter(this);
            grid->addWidget(e, row, 1 + c);
        }
        grid->addWidget(addUnit(unit), row++, 3);
    }
    grid->addWidget(new QLabel("Engine Down angle (see Help):", this), row, 0);
    m_pDown = new CEditDouble(this);
    SetDlgCtrlID(m_pDown, IDC_DOWN_ANGLE);
    grid->addWidget(m_pDown, row++, 1);
    grid->addWidget(new QLabel("Engine Right angle (see Help):", this), row, 0);
    m_pRight = new CEditDouble(this);
    SetDlgCtrlID(m_pRight, IDC_RIGHT_ANGLE);
    grid->addWidget(m_pRight, row++, 1);
    for (int k = 0; k < 2; ++k)
    {
        QCheckBox* check = new QCheckBox("Add ", this);
        SetDlgCtrlID(check, k == 0 ? IDC_ADD_FRONT : IDC_ADD_REAR);
        (k == 0 ? m_pAddFront : m_pAddRear) = check;
        grid->addWidget(check, row, 0);
        auto* e = new CEditDoubleUMPos(this);
        e->SetColorType(3);
        SetDlgCtrlID(e, k == 0 ? IDC_FRONT_EXTRA : IDC_REAR_EXTRA);
        e->installEventFilter(this);
        grid->addWidget(e, row, 1);
        grid->addWidget(addUnit(FormatString("%s to the %s side of the Box", unit.GetString(),
                                             k == 0 ? "Front" : "Rear")),
                        row++, 2, 1, 2);
    }
    const std::pair<int, const char*> applies[3] = {{IDC_APPLY_FORMERS, "Apply the Box slot to the Formers"},
                                                    {IDC_APPLY_SPARS, "Apply the Box slot to Shaped Spars"},
                                                    {IDC_APPLY_DECKS, "Apply the Box slot to Decks"}};
    QCheckBox** applyChecks[3] = {&m_pApplyFormers, &m_pApplySpars, &m_pApplyDecks};
    for (int k = 0; k < 3; ++k)
    {
        *applyChecks[k] = new QCheckBox(applies[k].second, this);
        SetDlgCtrlID(*applyChecks[k], applies[k].first);
        grid->addWidget(*applyChecks[k], row++, 0, 1, 4);
    }
    m_pFaces = new QTreeWidget(this);
    SetDlgCtrlID(m_pFaces, IDC_FACES);
    m_pFaces->setRootIsDecorated(false);
    m_pFaces->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pFaces->setHeaderLabels({"Face name:", "Num. Holes:", "Num.Splits:"});
    m_pFaces->setColumnWidth(0, 90);
    m_pFaces->setColumnWidth(1, 70);
    m_pFaces->setColumnWidth(2, 70);
    left->addWidget(m_pFaces);
    auto* thick = new QHBoxLayout;
    thick->addWidget(new QLabel("Faces thickness :", this));
    m_pThickness = new CEditDoubleUMPos(this);
    SetDlgCtrlID(m_pThickness, IDC_THICKNESS);
    thick->addWidget(m_pThickness);
    thick->addWidget(addUnit(unit));
    left->addLayout(thick);
    left->addWidget(MakeButton(IDC_ADD_HOLES, "Add lightening holes to the sel. Face"));
    left->addWidget(MakeButton(IDC_SPLIT_FACE, "Split the selected Face in more parts"));
    left->addLayout(
        MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDC_APPLY, "Apply"}, {IDHELP, "&Help"}}));

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    auto* modes = new QHBoxLayout;
    m_pMode = new QButtonGroup(this);
    const std::pair<int, const char*> radios[4] = {{IDC_SIDE_PREVIEW, "Side preview"},
                                                   {IDC_TOP_PREVIEW, "Top preview"},
                                                   {IDC_FACE_PREVIEW, "Selected Face preview "},
                                                   {IDC_FORMER_PREVIEW, "Preview of Former # "}};
    for (int k = 0; k < 4; ++k)
    {
        auto* radio = new QRadioButton(radios[k].second, this);
        SetDlgCtrlID(radio, radios[k].first);
        // The button id is the preview mode: 0 side, 1 top, 2 face, 3 former. SetPreviewMode and
        // the tests of m_nPreviewMode depend on these numbers.
        m_pMode->addButton(radio, k);
        modes->addWidget(radio);
    }
    m_pCombo = new QComboBox(this);
    SetDlgCtrlID(m_pCombo, IDC_FORMER);
    modes->addWidget(m_pCombo);
    m_pListAll = new QCheckBox("List all Formers", this);
    SetDlgCtrlID(m_pListAll, IDC_LIST_ALL);
    modes->addWidget(m_pListAll);
    modes->addStretch(1);
    right->addLayout(modes);
    m_pPreview = new CChildCadViewer(this);
    SetDlgCtrlID(m_pPreview, IDC_PREVIEW);
    m_pPreview->setMinimumSize(480, 360);
    right->addWidget(m_pPreview, 1);
    auto* bottom = new QHBoxLayout;
    auto* transparency = new QLabel("Transparency :", this);
    SetDlgCtrlID(transparency, IDC_TRANSPARENCY_LABEL);
    bottom->addWidget(transparency);
    m_pSlider = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(m_pSlider, IDC_TRANSPARENCY_SLIDER);
    m_pSlider->setRange(0, 255);
    m_pSlider->setValue(128);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setTickInterval(128);
    bottom->addWidget(m_pSlider, 1);
    bottom->addWidget(MakeButton(IDC_3D_PREVIEW, "3D Preview"));
    bottom->addWidget(MakeButton(IDC_CUSTOMIZE, "Preview picture custom."));
    right->addLayout(bottom);

    connect(GetDlgItemAs<QPushButton>(IDC_APPLY), &QPushButton::clicked, this, [this] { OnApply(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_HOLES), &QPushButton::clicked, this, [this] { OnAddHoles(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SPLIT_FACE), &QPushButton::clicked, this,
            [this] { OnSplitFace(); });
    connect(GetDlgItemAs<QPushButton>(IDC_3D_PREVIEW), &QPushButton::clicked, this,
            [this] { On3DPreview(); });
    connect(GetDlgItemAs<QPushButton>(IDC_CUSTOMIZE), &QPushButton::clicked, this,
            [this]
            {
                if (!m_pOptions)
                    return;
                CDialPreviewCustomization d(*m_pOptions, this);
                if (d.DoModal() == IDOK)
                {
                    // These two previews read the options, the face preview does not, so it need
                    // not be rebuilt.
                    MakeSidePreview();
                    MakeTopPreview();
                }
            });
    connect(m_pMode, &QButtonGroup::idClicked, this, [this](int mode) { SetPreviewMode(mode); });
    connect(m_pListAll, &QCheckBox::toggled, this, [this] { FillFormerCombo(); });
    connect(m_pCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this]
            {
                // An empty combo reports index -1, for which there is no former to draw.
                if (m_bReady && m_nPreviewMode == 3 && m_pCombo->currentIndex() >= 0)
                    MakeFacePreview();
            });
    connect(m_pFaces, &QTreeWidget::currentItemChanged, this,
            [this]
            {
                // Only the face and former modes show the drawing that is rebuilt here.
                if (!m_bReady || (m_nPreviewMode != 2 && m_nPreviewMode != 3))
                    return;
                MakeFacePreview();
                ApplyPreviewView();
                m_pPreview->ZoomFit();
            });
    // Applied once when the slider is let go, not at each step of the drag.
    connect(m_pSlider, &QSlider::sliderReleased, this,
            [this] { m_pPreview->SetTransparency(m_pSlider->value()); });
    m_pPreview->m_notify = [this](UINT message) { OnPreviewNotify(message); };
}

// The viewer is a child widget, which Qt deletes in the base destructor, after the drawings and
// other members of this class are gone. Its callback and drawing pointer are therefore cut first.
CDialBox::~CDialBox()
{
    m_pPreview->m_notify = {};
    m_pPreview->m_pDrawing = nullptr;
}

// Looks the box up by index on each call instead of keeping a pointer. Callers test for null,
// which also covers a dialog without a project.
CBox* CDialBox::ProjectBox() const
{
    return m_pProgetto ? m_pProgetto->Boxes.GetAt(m_nBoxIndex) : nullptr;
}

CEditDoubleUM* CDialBox::UMEdit(int id) const
{
    return qobject_cast<CEditDoubleUM*>(GetDlgItem(id));
}

QWidget* CDialBox::GetHandleEdit(int id) const
{
    return GetDlgItem(id);
}

// Has to run after the boxes of the project have been added, changed or removed, so that the slots
// in both lists of formers match them. It needs a project.
void CDialBox::ApplySlots()
{
    m_pProgetto->Formers.ApplyBoxSlots(TRUE);
    m_pProgetto->FormersAngled.ApplyBoxSlots(TRUE);
}

void CDialBox::SetNewBoxDefaults()
{
    const COrdinate& formers = m_pProgetto->Formers;
    const int n = formers.GetSize();
    m_Box.Nome = "New Box";
    // With 10 formers the box runs from index 0 to 4, with 2 from 0 to 1. With one former or none
    // both ends are 0, as the upper limit of the clamp is kept from going negative.
    m_Box.IndOrdinataFrom = 0;
    // At least one former between front and rear, so the box has a length.
    m_Box.IndOrdinataTo = std::clamp(std::max(n / 2 - 1, 1), 0, std::max(n - 1, 0));
    // The id is stored beside the index; without a former at that index it stays as it was.
    if (const COrdinata* f = formers.GetAt(m_Box.IndOrdinataFrom))
        m_Box.IdOrdinataFrom = f->GetId();
    if (const COrdinata* f = formers.GetAt(m_Box.IndOrdinataTo))
        m_Box.IdOrdinataTo = f->GetId();
    // Starts at half the approximate width and height of the project, with equal front and rear.
    m_Box.FrontWidthMM = m_Box.RearWidthMM = m_pProgetto->LarghezzaApproxMM * 0.5;
    m_Box.FrontHeightMM = m_Box.RearHeightMM = m_pProgetto->AltezzaApproxMM * 0.5;
}

// Fills the dialog from the project. The order counts: the values must be in the edits before the
// former combo is filled, because it reads its range from them, and the box must be processed
// before the previews draw it. Without a project it returns FALSE before touching any value.
BOOL CDialBox::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Keeps the selection handlers from building previews out of a half filled dialog.
    m_bReady = false;
    if (!m_pProgetto)
        return FALSE;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CenterWindow();
    // Checking a button in code does not emit idClicked, so SetPreviewMode does not run here.
    m_pMode->button(0)->setChecked(true);
    m_pPreview->m_pDrawing = m_pSideDrawing.get();
    m_pPreview->SetTransparency(128);
    const bool picture = m_pProgetto->SideImageLoaded || m_pProgetto->TopImageLoaded;
    // Transparency matters only where a side or top picture has been loaded.
    GetDlgItem(IDC_TRANSPARENCY_LABEL)->setVisible(picture);
    m_pSlider->setVisible(picture);
    if (m_nNewBox)
    {
        SetNewBoxDefaults();
        // A new box enters the project at once, so that the previews and the formers can show it;
        // Cancel takes it out again.
        if (CBox* added = m_pProgetto->Boxes.AddCopy(m_Box))
        {
            // The copy is the last one in the list, and OnCancel counts on that when it removes
            // it.
            m_nBoxIndex = m_pProgetto->Boxes.GetSize() - 1;
            added->Process(m_pProgetto, TRUE);
        }
        ApplySlots();
        m_Box.Process(m_pProgetto, TRUE);
    }
    else if (CBox* b = ProjectBox())
    {
        m_Box.CopyFrom(*b);
        // Taken before anything is edited or processed here, so it holds the box as the project
        // had it.
        m_SavedBox.CopyFrom(*b);
        m_Box.Process(m_pProgetto, FALSE);
    }
    ShowValues();
    FillFaceList();
    m_bReady = true;
    // Follows m_bReady but builds no face preview yet unless the former mode is already set.
    FillFormerCombo();
    MakeSidePreview();
    MakeTopPreview();
    ApplyPreviewView();
    m_pPreview->ZoomFit();
    UpdateHandleEdits();
    QApplication::restoreOverrideCursor();
    return TRUE;
}

// The edits count formers from 1, the list from 0: 3 and 7 become 2 and 6. ClampRange then fits
// both into the list. Needs a project.
void CDialBox::GetFormerRange(int* front, int* rear) const
{
    *front = m_pFrom->GetValue() - 1;
    *rear = m_pTo->GetValue() - 1;
    m_pProgetto->Formers.ClampRange(front, rear);
}

// Writes m_Box to the edits, the opposite of ReadValues; a value added to one of them belongs in
// the other too. Face ticks are not shown here but by FillFaceList.
void CDialBox::ShowValues()
{
    m_pName->setText(m_Box.Nome.ToQString());
    m_pFrom->SetValue(m_Box.IndOrdinataFrom + 1);
    m_pTo->SetValue(m_Box.IndOrdinataTo + 1);
    const std::pair<int, double> lengths[] = {
        {IDC_FRONT_W, m_Box.PFrontPosMM.x},
        {IDC_FRONT_H, m_Box.PFrontPosMM.y},
        {IDC_REAR_W, m_Box.PRearPosMM.x},
        {IDC_REAR_H, m_Box.PRearPosMM.y},
        {IDC_FRONT_WIDTH, m_Box.FrontWidthMM},
        {IDC_FRONT_HEIGHT, m_Box.FrontHeightMM},
        {IDC_REAR_WIDTH, m_Box.RearWidthMM},
        {IDC_REAR_HEIGHT, m_Box.RearHeightMM},
        {IDC_FRONT_EXTRA, m_Box.LenMaterialFrontMM},
        {IDC_REAR_EXTRA, m_Box.LenMaterialRearMM},
        {IDC_THICKNESS, m_Box.SpessoreMM},
    };
    for (const auto& [id, value] : lengths)
        UMEdit(id)->SetValue(value);
    // The box keeps its angles in radians, the dialog shows degrees.
    m_pDown->SetValue(m_Box.DownAngle / kDeg, 2);
    m_pRight->SetValue(m_Box.RightAngle / kDeg, 2);
    m_pAddFront->setChecked(m_Box.ADD_MATERIAL_FRONT != 0);
    m_pAddRear->setChecked(m_Box.ADD_MATERIAL_REAR != 0);
    m_pApplyFormers->setChecked(m_Box.APPLY_TO_FORMERS != 0);
    m_pApplySpars->setChecked(m_Box.APPLY_TO_SHAPED_SPARS != 0);
    m_pApplyDecks->setChecked(m_Box.APPLY_TO_DECKS != 0);
}

// Takes the edits into m_Box and leaves the box in the project alone; OnApply copies it there.
// With writeBack the edits then show what was really accepted. The former numbers are corrected in
// the edits in either case.
void CDialBox::ReadValues(BOOL writeBack)
{
    m_Box.Nome = CString(m_pName->text().toUtf8().constData());
    m_Box.ADD_MATERIAL_FRONT = m_pAddFront->isChecked();
    m_Box.ADD_MATERIAL_REAR = m_pAddRear->isChecked();
    m_Box.APPLY_TO_FORMERS = m_pApplyFormers->isChecked();
    m_Box.APPLY_TO_SHAPED_SPARS = m_pApplySpars->isChecked();
    m_Box.APPLY_TO_DECKS = m_pApplyDecks->isChecked();
    int front = 0, rear = 0;
    GetFormerRange(&front, &rear);
    m_Box.IndOrdinataFrom = front;
    m_Box.IndOrdinataTo = rear;
    // Index and id must name the same former. If there is none at the index, the former id is
    // kept.
    if (const COrdinata* f = m_pProgetto->Formers.GetAt(front))
        m_Box.IdOrdinataFrom = f->GetId();
    if (const COrdinata* f = m_pProgetto->Formers.GetAt(rear))
        m_Box.IdOrdinataTo = f->GetId();
    m_pFrom->SetValue(front + 1);
    m_pTo->SetValue(rear + 1);
    // NaN or overflow typed into an edit keeps the value the box had.
    auto read = [this](int id, double& target) { target = Finite(UMEdit(id)->GetValue(), target); };
    read(IDC_FRONT_W, m_Box.PFrontPosMM.x);
    read(IDC_FRONT_H, m_Box.PFrontPosMM.y);
    read(IDC_REAR_W, m_Box.PRearPosMM.x);
    read(IDC_REAR_H, m_Box.PRearPosMM.y);
    read(IDC_FRONT_WIDTH, m_Box.FrontWidthMM);
    read(IDC_FRONT_HEIGHT, m_Box.FrontHeightMM);
    read(IDC_REAR_WIDTH, m_Box.RearWidthMM);
    read(IDC_REAR_HEIGHT, m_Box.RearHeightMM);
    read(IDC_FRONT_EXTRA, m_Box.LenMaterialFrontMM);
    read(IDC_REAR_EXTRA, m_Box.LenMaterialRearMM);
    read(IDC_THICKNESS, m_Box.SpessoreMM);
    // Differs from the lengths: an angle that is not finite becomes 0 instead of keeping its old
    // value. An entry of 60 is held at 45, and -60 at -45.
    m_Box.DownAngle = std::clamp(Finite(m_pDown->GetValue(), 0.0) * kDeg, -kMaxAngle, kMaxAngle);
    m_Box.RightAngle = std::clamp(Finite(m_pRight->GetValue(), 0.0) * kDeg, -kMaxAngle, kMaxAngle);
    if (writeBack)
        ShowValues();
    for (int i = 0; i < m_pFaces->topLevelItemCount() && i < 6; ++i)
    {
        const QTreeWidgetItem* item = m_pFaces->topLevelItem(i);
        // The face number comes from the item's data, so it does not depend on the row the item
        // stands in.
        m_Box.Sides[item->data(0, Qt::UserRole).toInt()].ENABLED = item->checkState(0) == Qt::Checked;
    }
}

// Returns 0 to 5, or -1 with no row selected, which callers have to test before using it as an
// index.
int CDialBox::GetSelectedFace() const
{
    const QTreeWidgetItem* item = m_pFaces->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Rebuilds the rows from m_Box, so new holes and splits must have been copied into it first. The
// selected row is kept.
void CDialBox::FillFaceList()
{
    const int previous = m_pFaces->currentItem() ? m_pFaces->indexOfTopLevelItem(m_pFaces->currentItem()) : 0;
    // Clearing the tree and setting the row would otherwise fire currentItemChanged and rebuild
    // the preview midway.
    const QSignalBlocker block(m_pFaces);
    m_pFaces->clear();
    for (int f = 0; f < 6; ++f)
    {
        const CBoxSide& side = m_Box.Sides[f];
        auto* item = new QTreeWidgetItem(m_pFaces);
        item->setText(0, side.Nome.IsEmpty() ? kFaceNames[f] : side.Nome.ToQString());
        item->setText(1, QString::number(side.Alleggs.GetSize()));
        item->setText(2, QString::number(side.SplitLines.GetSize()));
        item->setData(0, Qt::UserRole, f);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, side.ENABLED ? Qt::Checked : Qt::Unchecked);
    }
    // The clamp turns a previous row of -1 into the first one.
    QTreeWidgetItem* current = m_pFaces->topLevelItem(std::clamp(previous, 0, 5));
    m_pFaces->setCurrentItem(current);
    m_pFaces->scrollToItem(current);
}

// Refills the list with the formers of the box or, if ticked, of the whole project, and keeps the
// choice where it can. Showing former 5 in a range of 3 to 6, a change to 5 to 8 keeps former 5; a
// change to 6 to 9 no longer has it and keeps the third place, now former 8.
void CDialBox::FillFormerCombo()
{
    if (!m_pProgetto)
        return;
    const int remembered = m_pCombo->currentIndex() >= 0 ? m_pCombo->currentData().toInt() : -1;
    const int position = m_pCombo->currentIndex();
    int front = 0, rear = 0;
    GetFormerRange(&front, &rear);
    const int n = m_pProgetto->Formers.GetSize();
    const bool all = m_pListAll->isChecked();
    {
        // Blocked while refilling, so that the preview is rebuilt once at the end and not for each
        // change of index.
        const QSignalBlocker block(m_pCombo);
        m_pCombo->clear();
        // The item text counts from 1 for the user, the item data holds the index from 0.
        for (int i = all ? 0 : front; i <= (all ? n - 1 : rear) && i < n; ++i)
            m_pCombo->addItem(QString::number(i + 1), i);
        if (m_pCombo->count() > 0)
        {
            const int found = m_pCombo->findData(remembered);
            m_pCombo->setCurrentIndex(found >= 0 ? found : std::clamp(position, 0, m_pCombo->count() - 1));
        }
    }
    if (m_bReady && m_nPreviewMode == 3 && m_pCombo->currentIndex() >= 0)
        MakeFacePreview();
}

// Redraws the side or top view of the project into drawing. The first call records the extents of
// the fuselage view in extents and sets taken; later calls reuse them, so the reference lines and
// the picture do not shift while the box is edited. Without options every kind of element is
// shown. The drawing must already have its curves.
CViewBackground BuildBoxesViewPreview(CCadDrawing& drawing, CProgetto& project,
                                      const CPreviewCustomization* options, int selected, bool side,
                                      CRectD* extents, bool* taken)
{
    CGVKCurves& c = *drawing.curves;
    c.DeleteContents();
    c.RecalcExtents(FALSE);
    AppendCopies(c, side ? project.SideUpperCurves : project.TopRightCurves, 5);
    AppendCopies(c, side ? project.SideLowerCurves : project.TopLeftCurves, 5);
    const bool wings = !options || options->Shows(CPreviewCustomization::kWingSlotsFairingsCanopy);
    // The side view takes its extents with the wing elements, the top view with the axis.
    if (side && wings)
        AddWingElementsViewEntities(c, project, true);
    if (!side)
        AddLine(c, 0.0, 0.0, project.LunghezzaMM, 0.0, 1)->penStyle = kDottedStyle;
    // Must be read here, because taken is set before the picture is placed and that step has to
    // know whether this was the first call.
    const bool justTaken = !*taken;
    if (justTaken)
    {
        drawing.ClearBackground();
        // Measured before the boxes are added, so their size has no part in the recorded extents.
        c.RecalcExtents(FALSE);
        *extents = c.extents;
    }
    if (wings)
    {
        if (side)
            AddWingSlotDeckRegions(c, project);
        else
            AddWingElementsViewEntities(c, project, false);
    }
    // The boxes come from the project, which is why edits show up here only after they have been
    // applied.
    if (!options || options->Shows(CPreviewCustomization::kBoxes))
    {
        if (side)
            project.Boxes.AddSideViewEntities(c, selected, FALSE);
        else
            project.Boxes.AddTopViewEntities(c, selected, FALSE);
    }
    if (side)
        AddLine(c, 0.0, 0.0, project.LunghezzaMM, 0.0, 1)->penStyle = kDottedStyle;
    if (!options || options->Shows(CPreviewCustomization::kReferenceLines))
    {
        if (side)
            project.AddFormersSideViewEntities(&c, *extents);
        else
            project.AddFormersTopViewEntities(&c, *extents);
    }
    // Now over the whole content; the recorded extents stay as they were.
    c.RecalcExtents(FALSE);
    *taken = true;
    return PlaceViewBackground(drawing, project, side, justTaken);
}

// Each view has its own drawing, extents, taken flag and picture placement, so building one leaves
// the other alone. Needs a project.
void CDialBox::MakeViewPreview(bool side)
{
    CCadDrawing& drawing = side ? *m_pSideDrawing : *m_pTopDrawing;
    (side ? m_sideBackground : m_topBackground) =
        BuildBoxesViewPreview(drawing, *m_pProgetto, m_pOptions, m_nBoxIndex, side,
                              side ? &m_rectSide : &m_rectTop, side ? &m_bSideTaken : &m_bTopTaken);
}

void CDialBox::MakeSidePreview()
{
    MakeViewPreview(true);
    // The view that is not on screen is rebuilt without moving the zoom of the one that is.
    if (m_nPreviewMode == 0)
        m_pPreview->ZoomFit();
}

void CDialBox::MakeTopPreview()
{
    MakeViewPreview(false);
    if (m_nPreviewMode == 1)
        m_pPreview->ZoomFit();
}

// Fills the drawing shared by the face and former modes. In the side and top modes it only empties
// it, so OnApply can call it in any mode.
void CDialBox::MakeFacePreview()
{
    CGVKCurves& c = *m_pFaceDrawing->curves;
    c.DeleteContents();
    c.RecalcExtents(FALSE);
    if (m_nPreviewMode == 2)
    {
        const CBox* b = ProjectBox();
        const int f = GetSelectedFace();
        // A face that is switched off or has no pieces gets the message instead of an empty
        // picture. The test uses the project's box, so a new tick counts after Apply.
        if (b && f >= 0 && f < 6 && b->Sides[f].ENABLED && b->Sides[f].Pieces.GetSize() > 0)
            AppendCopies(c, b->Sides[f].Pieces, -1);
        else
        {
            CCadObject* o = c.AddNew();
            o->SetText(kFaceMissing, MakeVertex(0, 0), 0.0, 0.0, 0, 10.0, CTextStyle());
        }
    }
    else if (m_nPreviewMode == 3 && m_pCombo->currentIndex() >= 0)
    {
        const int index = m_pCombo->currentData().toInt();
        if (COrdinata* f = m_pProgetto->Formers.GetAt(index))
        {
            f->AddShapeCopyToCurves(&c, index, FALSE, TRUE, FALSE);
            f->AddPreviewEntities(*m_pProgetto, &c, nullptr, FALSE, FALSE, FALSE, FALSE);
            CRectD r;
            f->Shape.GetExtents(&r);
            // The axes reach a tenth beyond the shape on both ends: a width of 200 adds 20 on the
            // left and 20 on the right. The absolute value keeps this outward whichever way the
            // rectangle is oriented.
            const double dx = 0.1 * std::fabs(r.Width()), dy = 0.1 * std::fabs(r.Height());
            AddLine(c, r.left - dx, 0.0, r.right + dx, 0.0, 1)->penStyle = kDottedStyle;
            AddLine(c, 0.0, std::min(r.bottom, r.top) - dy, 0.0, std::max(r.bottom, r.top) + dy, 1)
                ->penStyle = kDottedStyle;
        }
    }
    c.RecalcExtents(FALSE);
    if (m_nPreviewMode >= 2)
        m_pPreview->ZoomFit();
}

// Points the viewer at the drawing of the current mode. It does not build that drawing, so the
// matching preview must have been made before.
void CDialBox::ApplyPreviewView()
{
    if (m_nPreviewMode <= 1)
    {
        const bool side = m_nPreviewMode == 0;
        ApplyViewBackground(*m_pPreview, side ? m_pSideDrawing.get() : m_pTopDrawing.get(),
                            side ? m_rectSide : m_rectTop, side ? m_sideBackground : m_topBackground);
    }
    else
    {
        m_pPreview->m_pDrawing = m_pFaceDrawing.get();
        // Face and former drawings have no picture behind them, so the fixed view and the origin
        // of the side and top modes are dropped.
        m_pPreview->m_bFixedView = FALSE;
        m_pPreview->m_ptOrigin = VERTEX{};
    }
    m_pPreview->Redraw();
}

// The order matters: the edits are read and the face drawing is built first, then the viewer
// switches to it and zooms. The handle edits come last, since the new mode decides which of them
// have a handle.
void CDialBox::SetPreviewMode(int mode)
{
    m_nPreviewMode = std::clamp(mode, 0, 3);
    if (QAbstractButton* b = m_pMode->button(m_nPreviewMode))
        b->setChecked(true);
    ReadValues(FALSE);
    if (m_nPreviewMode >= 2)
        MakeFacePreview();
    ApplyPreviewView();
    m_pPreview->ZoomFit();
    UpdateHandleEdits();
}

// With place false it only tells whether the edit has a handle in the current view; with true it
// also puts the handle into the preview. Positions come from m_Box, so ReadValues should run first
// if the edits may have changed.
bool CDialBox::ShowHandle(int editId, bool place)
{
    const HandleRow* row = nullptr;
    for (const HandleRow& h : kHandles)
        if (h.id == editId)
            row = &h;
    if (!row || m_nPreviewMode > 1 || (row->view != 2 && row->view != m_nPreviewMode))
        return false;
    if (!place)
        return true;
    const bool side = m_nPreviewMode == 0;
    const CBox& b = m_Box;
    // In both views x runs along the fuselage; upwards is the height in the side view and the
    // sideways position in the top view.
    const double fy = side ? b.PFrontPosMM.y : b.PFrontPosMM.x;
    const double ry = side ? b.PRearPosMM.y : b.PRearPosMM.x;
    const COrdinata* ff = m_pProgetto->Formers.GetAt(b.IndOrdinataFrom);
    const COrdinata* rf = m_pProgetto->Formers.GetAt(b.IndOrdinataTo);
    // The extra material is measured from the former itself; if the former is missing, the end of
    // the box has to do.
    const double fx = ff ? ff->PosMM : b.FrontX, rx = rf ? rf->PosMM : b.RearX;
    switch (editId)
    {
    case IDC_FRONT_W:
    case IDC_FRONT_H:
        m_pPreview->SetMovePoint(b.FrontX, fy, FALSE, TRUE, -kLimit, kLimit, -kLimit, kLimit);
        break;
    case IDC_REAR_W:
    case IDC_REAR_H:
        m_pPreview->SetMovePoint(b.RearX, ry, FALSE, TRUE, -kLimit, kLimit, -kLimit, kLimit);
        break;
    case IDC_FRONT_WIDTH:
    case IDC_FRONT_HEIGHT:
    {
        // The box is centred on its position, so the handle spans half the size: a height of 60
        // draws a segment of 30. DropHandle doubles the result again.
        const double size = side ? b.FrontHeightMM : b.FrontWidthMM;
        m_pPreview->SetSegmentFixedDirection(b.FrontX, fy, b.FrontX, fy + size / 2.0, TRUE, FALSE, -kLimit,
                                             kLimit, -kLimit, kLimit);
        break;
    }
    case IDC_REAR_WIDTH:
    case IDC_REAR_HEIGHT:
    {
        const double size = side ? b.RearHeightMM : b.RearWidthMM;
        m_pPreview->SetSegmentFixedDirection(b.RearX, ry, b.RearX, ry + size / 2.0, TRUE, FALSE, -kLimit,
                                             kLimit, -kLimit, kLimit);
        break;
    }
    case IDC_FRONT_EXTRA:
        // Front material extends towards smaller x, rear material towards larger x.
        m_pPreview->SetSegmentFixedDirection(fx, fy, fx - b.LenMaterialFrontMM, fy, TRUE, FALSE, -kLimit,
                                             kLimit, -kLimit, kLimit);
        break;
    case IDC_REAR_EXTRA:
        m_pPreview->SetSegmentFixedDirection(rx, ry, rx + b.LenMaterialRearMM, ry, TRUE, FALSE, -kLimit,
                                             kLimit, -kLimit, kLimit);
        break;
    default:
        break;
    }
    m_pPreview->Redraw();
    return true;
}

// Takes the result of a drag into the edit. Without Ctrl it is applied at once; with Ctrl only
// m_Box is updated, so the project and the previews wait for the next Apply. It returns false,
// leaving the edit alone, if the edit has no handle in this view or the value is not finite.
bool CDialBox::DropHandle(int editId, double reported, bool ctrl)
{
    ReadValues(FALSE);
    if (!ShowHandle(editId, false) || !std::isfinite(reported))
        return false;
    DoubleBeep();
    double value = reported;
    switch (editId)
    {
    case IDC_FRONT_WIDTH:
    case IDC_FRONT_HEIGHT:
    case IDC_REAR_WIDTH:
    case IDC_REAR_HEIGHT:
        // The handle spans half the size, so a reported 25 means 50. Negative results become 0, as
        // a size cannot be below that.
        value = std::max(2.0 * reported, 0.0);
        break;
    case IDC_FRONT_EXTRA:
    case IDC_REAR_EXTRA:
        value = std::max(reported, 0.0);
        break;
    default:
        break;
    }
    UMEdit(editId)->SetValue(value);
    if (!ctrl)
        OnApply();
    else
        ReadValues(FALSE);
    return true;
}

// A position handle reports a point, of which just y counts because x is given by the former; a
// size or extra handle reports its length. Ctrl is read at the moment of the drop.
void CDialBox::OnPreviewNotify(UINT message)
{
    if (!m_nFocusedEdit)
        return;
    const bool ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    if (message == kViewerNotifyPoint)
        DropHandle(m_nFocusedEdit, m_pPreview->m_ptResult.y, ctrl);
    else if (message == kViewerNotifyControl)
        DropHandle(m_nFocusedEdit, m_pPreview->m_dResultLength, ctrl);
}

// Shows in red which edits can be dragged in the current view. The old handle is removed first,
// since it may belong to a view that is no longer shown.
void CDialBox::UpdateHandleEdits()
{
    m_pPreview->ClearControlPoint();
    for (const HandleRow& h : kHandles)
    {
        QWidget* e = GetDlgItem(h.id);
        const bool red = ShowHandle(h.id, false);
        e->setProperty("handle", red);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, red ? QColor(255, 0, 0) : QColor(0, 0, 0));
        e->setPalette(p);
    }
}

// The project's box is processed before the slots and the previews, because both are derived from
// it. m_Box is processed as well, so that the handles, which read its computed ends, agree with
// the picture.
void CDialBox::OnApply()
{
    if (!m_pProgetto)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Written back, so the user sees angles and former numbers as they were limited.
    ReadValues(TRUE);
    if (CBox* b = ProjectBox())
    {
        // Overwrites the project's box with m_Box, so whatever was changed directly in the project
        // must have been copied to m_Box before.
        b->CopyFrom(m_Box);
        b->Process(m_pProgetto, TRUE);
        m_Box.Process(m_pProgetto, TRUE);
    }
    ApplySlots();
    MakeSidePreview();
    MakeTopPreview();
    MakeFacePreview();
    ApplyPreviewView();
    // The range of formers may have changed with the edits; in former mode this also redraws the
    // chosen former.
    FillFormerCombo();
    QApplication::restoreOverrideCursor();
}

void CDialBox::OnOK()
{
    OnApply();
    EndDialog(IDOK);
}

// Undoes the applied steps as well: a new box is removed and an existing one returns to the copy
// saved on opening, including holes and splits edited meanwhile. The slots are then made anew, or
// the formers would keep those of the discarded box.
void CDialBox::OnCancel()
{
    if (m_pProgetto)
    {
        if (m_nNewBox)
        {
            if (ProjectBox())
                m_pProgetto->Boxes.RemoveAt(m_pProgetto->Boxes.GetSize() - 1);
        }
        else if (CBox* b = ProjectBox())
        {
            b->CopyFrom(m_SavedBox);
            b->Process(m_pProgetto, TRUE);
        }
        ApplySlots();
    }
    EndDialog(IDCANCEL);
}

// Opens the hole editor on the selected face. It is handed the hole list of the project's box
// itself, not a copy. Nothing happens without a box, a selected face or an installed editor.
void CDialBox::OnAddHoles()
{
    CBox* b = ProjectBox();
    const int f = GetSelectedFace();
    const ElementEditDialog& editor = ShapeEditorDialogs().customHoles;
    if (!b || f < 0 || f > 5 || !editor)
        return;
    CBoxSide& side = b->Sides[f];
    // The preview must not take the focus while another dialog is open; it is given back at the
    // end on either result.
    m_pPreview->m_bTakeFocus = FALSE;
    CElementEditRequest request;
    request.project = m_pProgetto;
    request.holes = &side.Alleggs;
    // Null if the face has no panel yet.
    request.outline = side.Panel.GetSize() > 0 ? side.Panel.GetAt(0) : nullptr;
    request.elementKind = f < CBoxSide::kFront ? 1 : 4;
    request.xReference = side.RefPoint.x;
    request.slant = side.GetSlantFactor();
    if (editor(request) == IDOK)
    {
        side.ApplyHoles();
        // Follows ApplyHoles, so that the split works from the panel with its new holes.
        side.ApplySplits();
        // Without this copy the next Apply would write the old holes from m_Box over the new ones,
        // and the face list would show the old count.
        m_Box.Sides[f].Alleggs.CopyFrom(side.Alleggs);
        FillFaceList();
        if (m_nPreviewMode == 2)
            MakeFacePreview();
    }
    m_pPreview->m_bTakeFocus = TRUE;
}

// Works as OnAddHoles does, but on the split lines of the face; the holes stay as they are, so
// only the splits are applied again.
void CDialBox::OnSplitFace()
{
    CBox* b = ProjectBox();
    const int f = GetSelectedFace();
    const ElementEditDialog& editor = ShapeEditorDialogs().splitLines;
    if (!b || f < 0 || f > 5 || !editor)
        return;
    CBoxSide& side = b->Sides[f];
    m_pPreview->m_bTakeFocus = FALSE;
    CElementEditRequest request;
    request.project = m_pProgetto;
    request.splits = &side.SplitLines;
    // The user should see the holes while placing the lines, so the cut panel is preferred and the
    // plain one serves if there is none.
    const CGVKCurves& holed = side.PanelCut.GetSize() > 0 ? side.PanelCut : side.Panel;
    request.outline = holed.GetSize() > 0 ? holed.GetAt(0) : nullptr;
    request.elementKind = f < CBoxSide::kFront ? 1 : 4;
    request.xReference = side.RefPoint.x;
    request.slant = side.GetSlantFactor();
    if (editor(request) == IDOK)
    {
        side.ApplySplits();
        m_Box.Sides[f].SplitLines.CopyFrom(side.SplitLines);
        FillFaceList();
        if (m_nPreviewMode == 2)
            MakeFacePreview();
    }
    m_pPreview->m_bTakeFocus = TRUE;
}

// Applies the edits first, because the 3D item is built from the project. Without a selected face
// it passes -1.
void CDialBox::On3DPreview()
{
    OnApply();
    if (m_pProgetto)
        m_pProgetto->Create3DPreviewBoxItem(m_pOptions, m_nBoxIndex, GetSelectedFace());
}

// Shows the handle of the edit that gets the focus and hides it when the focus goes. The event is
// passed on to the base class, so the edit still handles it itself.
bool CDialBox::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* w = qobject_cast<QWidget*>(watched))
    {
        if (event->type() == QEvent::FocusIn)
        {
            // Not reset on focus out, so a drop in the preview still finds the edit it belongs to.
            m_nFocusedEdit = GetDlgCtrlID(w);
            // Brings m_Box up to date with the edits, from which the handle is placed next.
            ReadValues(FALSE);
            ShowHandle(m_nFocusedEdit, true);
        }
        else if (event->type() == QEvent::FocusOut)
        {
            m_pPreview->ClearControlPoint();
            m_pPreview->Redraw();
        }
    }
    return CContextDialog::eventFilter(watched, event);
}

// Escape ends the current action in the preview and is then reported as handled, so it does not go
// on to close the dialog and discard the edits.
BOOL CDialBox::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CContextDialog::PreTranslateMessage(target, event);
}
