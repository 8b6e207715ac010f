/*
 * Edits one canopy slot on a working copy, m_slot, beside a viewer that shows the side view, the
 * covers or the cutting jig parts. OnInitDialog fills the copy, and OnApply is the central cycle:
 * the controls are read into it, Process builds its parts, the preview is redrawn and the controls
 * are rewritten. Corner handles dropped in the viewer go into the edits first and then take the
 * same path. The project's own list is changed only for the length of a 3D preview and then put
 * back, so after OK the result is in m_slot.
 */
#include "partdialogs/DialCanopySlot.h"

#include "controls/ChildCadViewer.h"
#include "controls/DoubleBeep.h"
#include "controls/EditDouble.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/CanopySlots.h"
#include "partdialogs/PreviewPane.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "partdialogs/WingItems.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace
{
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
// 80 degrees in radians, the largest lean of a corner to either side. ShowHandle gives the viewer
// the same range as 10 to 170 degrees around 90, so the two must change together.
constexpr double kMaxAngle = 1.3962634015954636;
// Bound for moving a corner, so large that in practice the handle can go anywhere.
constexpr double kLimit = 1e20;
using D = CDialCanopySlot;
// The edits that have a handle in the side view. Those of one corner's X and Y share a single
// point handle, while each angle edit has its own.
constexpr int kCornerEdits[] = {D::IDC_FRONT_X, D::IDC_FRONT_Y, D::IDC_FRONT_ANGLE,
                                D::IDC_REAR_X,  D::IDC_REAR_Y,  D::IDC_REAR_ANGLE};
// In this and the next three tables index 0 is the front cover, 1 the bottom and 2 the rear. The
// same index goes into the slot's cover arrays, so the order must stay the same everywhere.
constexpr int kCoverT[3] = {D::IDC_FRONT_T, D::IDC_BOTTOM_T, D::IDC_REAR_T};
constexpr int kCoverE[3] = {D::IDC_FRONT_E, D::IDC_BOTTOM_E, D::IDC_REAR_E};
constexpr int kCoverAuto[3] = {D::IDC_FRONT_AUTO, D::IDC_BOTTOM_AUTO, D::IDC_REAR_AUTO};
constexpr int kCoverHoles[3] = {D::IDC_FRONT_HOLES, D::IDC_BOTTOM_HOLES, D::IDC_REAR_HOLES};
// The position in this table is the type number handed to the hole pattern. WriteControls limits
// the index to 0..8, so a longer table needs that limit changed as well.
const char* const kHoleTypes[9] = {"Simple",         "45°",     "135°",         "0°",     "90°",
                                   "Crossed Angled", "Crossed", "Crossed Full", "Diamond"};

// Ties a check box to an int flag of the slot's element through a pointer to member.
// BuildControls, ReadControls and WriteControls all loop over the rows, so a new switch needs just
// an id and a row.
struct SwitchRow
{
    int id;
    const char* text;
    int CElementoQuellix::*flag;
};
constexpr SwitchRow kSwitches[] = {
    {D::IDC_TO_FORMERS, "Apply the Canopy slot to the Formers", &CElementoQuellix::APPLY_TO_FORMERS},
    {D::IDC_TO_ANGLED, "Apply the Canopy slot to the Angled Formers",
     &CElementoQuellix::APPLY_TO_ANGLED_FORMERS},
    {D::IDC_TO_SIDES, "Apply the Canopy slot to the lateral sides of the fuselage",
     &CElementoQuellix::APPLY_TO_LATERAL_SIDES},
    {D::IDC_TO_SHAPED_SPARS, "Apply the Canopy slot to Shaped Spars",
     &CElementoQuellix::APPLY_TO_SHAPED_SPARS},
    {D::IDC_TO_DECKS, "Apply the Canopy slot to Decks", &CElementoQuellix::APPLY_TO_DECKS},
    {D::IDC_TO_BOXES, "Apply the Canopy slot to Boxes", &CElementoQuellix::APPLY_TO_BOXES},
};

// The cover's bounding rectangle filled with one pattern of the project's hole kind 3.
bool AddCoverPattern(CAlleggs& holes, int type, double thickness, const CRectD& area)
{
    // The extents may have top and bottom either way round, so the larger is passed first and the
    // smaller second.
    return holes.AddAutomaticHoles(area.left, area.right, std::max(area.top, area.bottom),
                                   std::min(area.top, area.bottom), thickness, type, 3, 0) != FALSE;
}

// One hook shared by all dialogs, created on first use with AddCoverPattern in it. It is returned
// by reference so that SetAutomaticHoles can replace it.
D::AutomaticHoles& AutoHook()
{
    static D::AutomaticHoles fill = AddCoverPattern;
    return fill;
}

// Starts empty, and On3DPreview then takes Default3DPreview instead.
D::Preview3DBuilder& BuilderHook()
{
    static D::Preview3DBuilder builder;
    return builder;
}

// Works on the project's own lists, so the slot to show must already stand at the given index when
// this is called.
void Default3DPreview(CProgetto& project, const CPreviewCustomization* options, int kind, int index)
{
    project.ApplySlotsAndFairings(true);
    project.PreprocessLateralSides3D(0, true);
    project.PreprocessLateralSides3D(1, true);
    project.PreprocessUpperSides3D(true);
    project.Create3DPreviewWingItem(options, kind, index);
}

// Replaces NaN and infinity, so that an unusable edit value leaves the old one in place.
double Finite(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

bool IsRegionObject(const CCadObject& o)
{
    return o.GetType() != CAD_OBJ_EMPTY;
}
} // namespace

// An empty function brings back the default pattern instead of leaving the hook without one.
void CDialCanopySlot::SetAutomaticHoles(AutomaticHoles fill)
{
    AutoHook() = fill ? std::move(fill) : AutomaticHoles(AddCoverPattern);
}

void CDialCanopySlot::SetPreview3DBuilder(Preview3DBuilder builder)
{
    BuilderHook() = std::move(builder);
}

// Both drawings get their curves here because MakePreview uses them without a check. The two
// viewer settings are static, so they are changed for every viewer and not just for this dialog's.
CDialCanopySlot::CDialCanopySlot(CPreviewCustomization* options, QWidget* parent)
    : CContextDialog(IDD, parent), m_pPreviewOptions(options),
      m_pSideDrawing(std::make_unique<CCadDrawing>()), m_pPartsDrawing(std::make_unique<CCadDrawing>())
{
    m_pSideDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    m_pPartsDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    CChildCadViewer::s_bShowHelpLine = 0;
    CChildCadViewer::s_bShowMousePosition = 1;
    setWindowTitle("Canopy Slot settings");
    RegisterWingItemKinds();
    BuildControls();
}

// The viewer holds a plain pointer to a drawing owned here and a callback that captures this
// dialog. Both are cut first, because the drawings go with the members while the viewer, a child
// widget, is destroyed later by the base class.
CDialCanopySlot::~CDialCanopySlot()
{
    m_pPreview->m_notify = {};
    m_pPreview->m_pDrawing = nullptr;
}

// Gives null for an id of another kind of control. Callers use the result unchecked, so they must
// pass ids of length edits, CEditDoubleUMPos ones included. The angle edits are plain CEditDouble
// and are cast separately.
CEditDoubleUM* CDialCanopySlot::UM(int id) const
{
    return qobject_cast<CEditDoubleUM*>(GetDlgItem(id));
}

// Creates the edits on the left and the preview on the right, and makes the connections last,
// since those find their controls by id.
void CDialCanopySlot::BuildControls()
{
    const QString unit = g_pUnitHelper && g_pUnitHelper->IsInch() ? "in" : "mm";
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* grid = new QGridLayout;
    left->addLayout(grid);
    // Registers an edit under its id and returns it, so the call can stand inside addWidget. The
    // event filter is what lets eventFilter know which edit has the focus and therefore which
    // handle to show.
    auto edit = [&](CEditReal* e, int id, int colour)
    {
        SetDlgCtrlID(e, id);
        e->SetColorType(colour);
        e->installEventFilter(this);
        return e;
    };
    int row = 0;
    grid->addWidget(new QLabel("Canopy Slot name : ", this), row, 0);
    m_pName = new QLineEdit(this);
    SetDlgCtrlID(m_pName, IDC_NAME);
    grid->addWidget(m_pName, row++, 1, 1, 4);
    for (int corner = 0; corner < 2; ++corner)
    {
        grid->addWidget(new QLabel(corner == 0 ? " Front lower corner: " : " Rear lower corner: ", this),
                        row++, 0);
        grid->addWidget(new QLabel("Position X:", this), row, 0);
        grid->addWidget(edit(new CEditDoubleUMPos(this), corner == 0 ? IDC_FRONT_X : IDC_REAR_X, 1), row, 1);
        grid->addWidget(new QLabel("Position Y:", this), row, 2);
        grid->addWidget(edit(new CEditDoubleUM(this), corner == 0 ? IDC_FRONT_Y : IDC_REAR_Y, 1), row, 3);
        grid->addWidget(new QLabel(unit, this), row++, 4);
        grid->addWidget(new QLabel("Vert. angle:", this), row, 0);
        grid->addWidget(edit(new CEditDouble(this), corner == 0 ? IDC_FRONT_ANGLE : IDC_REAR_ANGLE, 2), row,
                        1);
        grid->addWidget(new QLabel("°", this), row++, 2);
    }
    grid->addWidget(new QLabel(" Slot Covers: ", this), row, 0);
    grid->addWidget(new QLabel("Thickness:", this), row, 1);
    grid->addWidget(new QLabel("Enlarge size:", this), row++, 2);
    const char* covers[3] = {"Front:", "Bottom", "Rear:"};
    for (int c = 0; c < 3; ++c)
    {
        grid->addWidget(new QLabel(covers[c], this), row, 0);
        grid->addWidget(edit(new CEditDoubleUMPos(this), kCoverT[c], 0), row, 1);
        grid->addWidget(edit(new CEditDoubleUM(this), kCoverE[c], 0), row, 2);
        grid->addWidget(MakeButton(kCoverAuto[c], "Apply Autom. Holes"), row, 3);
        grid->addWidget(MakeButton(kCoverHoles[c], "Customize Holes"), row++, 4);
    }
    grid->addWidget(new QLabel("Automatic Holes type:", this), row, 0);
    m_pHolesType = new QComboBox(this);
    SetDlgCtrlID(m_pHolesType, IDC_HOLES_TYPE);
    for (const char* t : kHoleTypes)
        m_pHolesType->addItem(t);
    grid->addWidget(m_pHolesType, row, 1);
    grid->addWidget(new QLabel("Holes thickness:", this), row, 2);
    grid->addWidget(edit(new CEditDoubleUM(this), IDC_HOLES_THICKNESS, 0), row++, 3);
    for (const SwitchRow& s : kSwitches)
    {
        auto* check = new QCheckBox(s.text, this);
        SetDlgCtrlID(check, s.id);
        grid->addWidget(check, row++, 0, 1, 5);
    }
    auto* stl = new QCheckBox("Create the Stl file of the Canopy", this);
    SetDlgCtrlID(stl, IDC_CREATE_STL);
    grid->addWidget(stl, row, 0, 1, 2);
    auto* bulk = new QCheckBox("<- Bulk Canopy", this);
    SetDlgCtrlID(bulk, IDC_BULK);
    grid->addWidget(bulk, row++, 2, 1, 3);
    grid->addWidget(new QLabel(" Cutting Jig elements: ", this), row++, 0);
    grid->addWidget(new QLabel("Thickness:", this), row, 0);
    grid->addWidget(edit(new CEditDoubleUMPos(this), IDC_JIG_T, 0), row, 1);
    grid->addWidget(new QLabel("Height:", this), row, 2);
    grid->addWidget(edit(new CEditDoubleUMPos(this), IDC_JIG_H, 0), row++, 3);
    left->addStretch(1);
    left->addLayout(
        MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDC_APPLY, "Apply"}, {IDHELP, "&Help"}}));

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    auto* modes = new QHBoxLayout;
    modes->addWidget(new QLabel("Preview of:", this));
    m_pPreviewOfCombo = new QComboBox(this);
    SetDlgCtrlID(m_pPreviewOfCombo, IDC_PREVIEW_OF);
    modes->addWidget(m_pPreviewOfCombo);
    modes->addStretch(1);
    modes->addWidget(MakeButton(IDC_EXPORT, "Export the Canopy to a STL file"));
    modes->addWidget(MakeButton(IDC_3D, "3D Preview"));
    right->addLayout(modes);
    const CPreviewPane pane =
        AddPreviewPane(this, right, {IDC_PREVIEW, IDC_PLACEHOLDER, IDC_TRANSPARENCY, IDC_SLIDER});
    m_pPreview = pane.viewer;
    m_pSlider = pane.slider;

    // Looks the button up by id, so it works only once that button has been made.
    auto on = [this](int id, auto handler)
    { connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this, handler); };
    on(IDC_APPLY, [this] { OnApply(); });
    on(IDC_EXPORT, [this] { OnExportStl(); });
    on(IDC_3D,
       [this]
       {
           // An exception must not leave a Qt signal handler, so it ends in a message here. By
           // then On3DPreview has already put the project's list back.
           try
           {
               On3DPreview();
           }
           catch (const std::exception& e)
           {
               AfxMessageBox(e.what(), MB_OK | MB_ICONERROR);
           }
       });
    for (int c = 0; c < 3; ++c)
    {
        on(kCoverAuto[c], [this, c] { OnAutomaticHoles(c); });
        on(kCoverHoles[c], [this, c] { OnCustomizeHoles(c); });
    }
    connect(stl, &QCheckBox::clicked, this, [this] { OnCreateStl(); });
    // The activated signal comes only from a choice by the user. SetPreviewOf can therefore set
    // the combo's index without being called again.
    connect(m_pPreviewOfCombo, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { SetPreviewOf(i); });
    connect(m_pSlider, &QSlider::sliderReleased, this,
            [this] { m_pPreview->SetTransparency(m_pSlider->value()); });
    for (int id : kCornerEdits)
        connect(qobject_cast<CNotifyEdit*>(GetDlgItem(id)), &CNotifyEdit::Notify1031, this,
                [this](QWidget* sender)
                {
                    // Values set by WriteControls may notify too. Reading the controls at that
                    // moment would take edits that are not yet rewritten and overwrite the slot
                    // with their old contents.
                    if (!m_bReady || !sender || m_bWriting)
                        return;
                    m_pPreview->ClearControlPoint();
                    // Typing only moves the handle. The slot's parts are not rebuilt until
                    // OnApply.
                    ReadControls();
                    ShowHandle(GetDlgCtrlID(sender), true);
                    m_pPreview->Redraw();
                });
    m_pPreview->m_notify = [this](UINT message) { OnViewerNotify(message); };
}

// Places the corners at 8% and 22% of the fuselage length, a little above the middle between the
// outlines. With a length of 1000 and outlines at 60 and -60, the front corner is at x 80, y 0 +
// 120 * 0.0667 = 8, and the rear one at x 220, y 0 + 120 * 0.1 = 12.
void CDialCanopySlot::SetNewSlotCorners()
{
    const double length = m_pProgetto->LunghezzaMM;
    double lowest = 0.0, highest = 0.0;
    m_pProgetto->GetFormersVerticalExtent(&lowest, &highest);
    auto corner = [&](double x, double share, VERTEX* out)
    {
        VERTEX a{}, b{};
        // The formers' extent stands in unless both outlines have a point at x. Taking one height
        // from an outline and the other from the formers would give a false middle.
        double y1 = highest, y2 = lowest;
        if (m_pProgetto->SideUpperCurves.GetPointAtX(x, &a) &&
            m_pProgetto->SideLowerCurves.GetPointAtX(x, &b))
        {
            y1 = a.y;
            y2 = b.y;
        }
        // Formers missing too: the corner on the axis.
        if (!std::isfinite(y1) || !std::isfinite(y2) || std::fabs(y1) > 1e19 || std::fabs(y2) > 1e19)
            y1 = y2 = 0.0;
        out->x = x;
        out->y = (y1 + y2) / 2.0 + (y1 - y2) * share;
    };
    corner(0.08 * length, 0.06666666666666667, &m_slot.PFrontMM);
    corner(0.22 * length, 0.1, &m_slot.PRearMM);
}

BOOL CDialCanopySlot::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    m_pPreviewOfCombo->clear();
    for (UINT id : {65070u, 65071u, 65072u})
        m_pPreviewOfCombo->addItem(LoadResString(id).ToQString());
    // Keeps focus and edit notifications from reading the still empty controls into m_slot. It
    // becomes true only after WriteControls has filled them.
    m_bReady = false;
    if (!m_pProgetto)
        return FALSE;
    // Qt stacks override cursors, so the pair inside OnApply does not end this one. Every set
    // needs its own restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pPreview->m_pDrawing = m_pSideDrawing.get();
    m_pPreview->SetTransparency(128);
    const CCadDrawing* outline = m_pProgetto->GetOutlineDrawing();
    // The transparency slider acts on the background picture, so it is hidden when the project has
    // none.
    const bool picture = outline && outline->background.HasImage();
    GetDlgItem(IDC_TRANSPARENCY)->setVisible(picture);
    m_pSlider->setVisible(picture);
    CenterWindow();
    // A new slot gets a default name and corners. An existing one is copied, so that Cancel leaves
    // the project's slot untouched.
    if (m_bNewSlot)
    {
        m_slot.Nome = LoadResString(64631);
        SetNewSlotCorners();
    }
    else if (const CCanopySlot* edited = m_pProgetto->CanopySlots.GetAt(m_nIndex))
        m_slot.CopyFrom(*edited);
    for (int c = 0; c < 3; ++c)
        GetDlgItem(kCoverAuto[c])->setEnabled(static_cast<bool>(AutoHook()));
    // Must come before OnApply, which starts by reading the controls and would otherwise replace
    // the slot's values with whatever the edits held.
    WriteControls();
    m_bReady = true;
    OnApply();
    OnCreateStl();
    QApplication::restoreOverrideCursor();
    return TRUE;
}

// Takes every control into m_slot and forces the values into their ranges: a cover thickness of 0
// becomes 0.1, a jig height of 5 becomes 10 and an angle of 95 degrees becomes 80. The edits
// themselves keep the typed text until WriteControls runs.
void CDialCanopySlot::ReadControls()
{
    CCanopySlot& s = m_slot;
    s.Nome = CString::FromQString(m_pName->text());
    auto length = [this](int id, double fallback) { return Finite(UM(id)->GetValue(), fallback); };
    auto angle = [this](int id, double fallback)
    {
        // The slot keeps radians and the edit shows degrees. The fallback is turned into degrees
        // first because the next line converts the result back.
        const double a = Finite(qobject_cast<CEditDouble*>(GetDlgItem(id))->GetValue(), fallback * kRadToDeg);
        return std::clamp(a * kDegToRad, -kMaxAngle, kMaxAngle);
    };
    s.PFrontMM.x = length(IDC_FRONT_X, s.PFrontMM.x);
    s.PFrontMM.y = length(IDC_FRONT_Y, s.PFrontMM.y);
    s.AngleFront = angle(IDC_FRONT_ANGLE, s.AngleFront);
    s.PRearMM.x = length(IDC_REAR_X, s.PRearMM.x);
    s.PRearMM.y = length(IDC_REAR_Y, s.PRearMM.y);
    s.AngleRear = angle(IDC_REAR_ANGLE, s.AngleRear);
    for (int c = 0; c < 3; ++c)
    {
        s.CoversThicknessMM[c] = std::max(length(kCoverT[c], s.CoversThicknessMM[c]), 0.1);
        s.CoversEnlargeMM[c] = length(kCoverE[c], s.CoversEnlargeMM[c]);
    }
    // The thickness and type of the automatic holes belong to the dialog, not to the slot. They
    // matter only when OnAutomaticHoles runs.
    m_dHolesThicknessMM = std::max(length(IDC_HOLES_THICKNESS, m_dHolesThicknessMM), 1.0);
    // A combo without a selection reports -1, which is taken as the first type.
    m_nHolesType = std::max(m_pHolesType->currentIndex(), 0);
    s.CuttingJigThicknessMM = std::max(length(IDC_JIG_T, s.CuttingJigThicknessMM), 1.0);
    const double height = length(IDC_JIG_H, s.CuttingJigHeightMM);
    s.CuttingJigHeightMM = height > 10.0 ? height : 10.0;
    for (const SwitchRow& r : kSwitches)
        s.Element.*r.flag = GetDlgItemAs<QCheckBox>(r.id)->isChecked() ? 1 : 0;
    s.CREATE_STL = GetDlgItemAs<QCheckBox>(IDC_CREATE_STL)->isChecked() ? 1 : 0;
    s.BULK_STL = GetDlgItemAs<QCheckBox>(IDC_BULK)->isChecked() ? 1 : 0;
}

void CDialCanopySlot::WriteControls()
{
    // The earlier state is put back at the end instead of false, so a nested call does not lift
    // the guard while an outer one is still writing.
    const bool writing = m_bWriting;
    m_bWriting = true;
    const CCanopySlot& s = m_slot;
    m_pName->setText(s.Nome.ToQString());
    UM(IDC_FRONT_X)->SetValue(s.PFrontMM.x);
    UM(IDC_FRONT_Y)->SetValue(s.PFrontMM.y);
    qobject_cast<CEditDouble*>(GetDlgItem(IDC_FRONT_ANGLE))->SetValue(s.AngleFront * kRadToDeg, 2);
    UM(IDC_REAR_X)->SetValue(s.PRearMM.x);
    UM(IDC_REAR_Y)->SetValue(s.PRearMM.y);
    qobject_cast<CEditDouble*>(GetDlgItem(IDC_REAR_ANGLE))->SetValue(s.AngleRear * kRadToDeg, 2);
    for (int c = 0; c < 3; ++c)
    {
        UM(kCoverT[c])->SetValue(s.CoversThicknessMM[c]);
        UM(kCoverE[c])->SetValue(s.CoversEnlargeMM[c]);
    }
    UM(IDC_HOLES_THICKNESS)->SetValue(m_dHolesThicknessMM);
    m_pHolesType->setCurrentIndex(std::clamp(m_nHolesType, 0, 8));
    UM(IDC_JIG_T)->SetValue(s.CuttingJigThicknessMM);
    UM(IDC_JIG_H)->SetValue(s.CuttingJigHeightMM);
    for (const SwitchRow& r : kSwitches)
        GetDlgItemAs<QCheckBox>(r.id)->setChecked(s.Element.*r.flag != 0);
    GetDlgItemAs<QCheckBox>(IDC_CREATE_STL)->setChecked(s.CREATE_STL != 0);
    GetDlgItemAs<QCheckBox>(IDC_BULK)->setChecked(s.BULK_STL != 0);
    m_bWriting = writing;
}

// The controls are written back last so that they show what was really used. A cover thickness
// typed as 0.05, for example, comes back as 0.1.
void CDialCanopySlot::OnApply()
{
    if (!m_pProgetto)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReadControls();
    // A corner setting the outlines cannot use shows its message; the slot stays unbuilt.
    m_slot.Process(m_pProgetto);
    MakePreview();
    WriteControls();
    QApplication::restoreOverrideCursor();
}

// Mode 0 draws the side view with the working slot in it, mode 1 the covers and mode 2 the jig
// parts. The last two lay out copies, so the slot's own parts stay where they are.
void CDialCanopySlot::MakePreview()
{
    if (!m_pProgetto)
        return;
    if (m_nPreviewOf == 0)
    {
        CWingItemsPreviewRequest request;
        request.skipKind = kCanopySlotItem;
        // The stored version of the edited slot is left out because the callback below draws the
        // working copy in its place. A new slot has no stored version, hence -1.
        request.skipIndex = m_bNewSlot ? -1 : m_nIndex;
        request.working = [this](CGVKCurves* c) { m_slot.AddSideViewEntities(*c, TRUE, TRUE); };
        BuildWingItemsPreview(*m_pSideDrawing->curves, *m_pProgetto, m_pPreviewOptions, request, &m_rectSide,
                              &m_bSideTaken);
        PlaceWingItemsPicture(*m_pSideDrawing, *m_pProgetto, true, &m_bSidePicture);
        ShowWingItemsDrawing(m_pPreview, m_pSideDrawing.get(), m_rectSide);
    }
    else
    {
        // Each part in a row: its left edge 10 mm right of what is drawn, its bottom on theirs.
        CGVKCurves& c = *m_pPartsDrawing->curves;
        c.DeleteContents();
        double right = 0.0, bottom = 0.0;
        // The first part is not moved, and its bottom and right edge start the row. If it ends at
        // x 50 with its bottom at 0, a second part spanning 20 to 60 with its bottom at 5 moves by
        // 50 + 10 - 20 = 40 and by -5. It then spans 60 to 100, and the next part starts at 110.
        bool first = true;
        for (int i = 0; i < 3; ++i)
        {
            // A cover is shown with its holes when a cut version exists, and otherwise as the
            // plain cover.
            const CCadObject& part =
                m_nPreviewOf == 1
                    ? (IsRegionObject(m_slot.CoversCut[i]) ? m_slot.CoversCut[i] : m_slot.Covers[i])
                    : m_slot.JigParts[i];
            // A part that was not built takes no room in the row.
            if (!IsRegionObject(part))
                continue;
            CCadObject* o = c.AddNew();
            o->Copy(part);
            CRectD r;
            o->GetExtents(&r);
            const double low = std::min(r.top, r.bottom);
            if (first)
            {
                bottom = low;
                right = std::max(r.left, r.right);
                first = false;
                continue;
            }
            o->Move(right + 10.0 - std::min(r.left, r.right), bottom - low);
            // Read again because the next part is placed from the right edge after the move.
            o->GetExtents(&r);
            right = std::max(r.left, r.right);
        }
        c.RecalcExtents(FALSE);
        m_pPreview->m_pDrawing = m_pPartsDrawing.get();
        m_pPreview->m_bFixedView = FALSE;
        m_pPreview->m_ptOrigin = VERTEX{};
        m_pPreview->ZoomFit();
        m_pPreview->Redraw();
    }
    // Needed in every mode: the side view gets the focused edit's handle back, and the parts views
    // lose theirs.
    RefreshHandles();
}

// Also called from code after holes change, so it sets the combo itself to keep it in step with
// the view.
void CDialCanopySlot::SetPreviewOf(int index)
{
    m_nPreviewOf = std::clamp(index, 0, 2);
    m_pPreviewOfCombo->setCurrentIndex(m_nPreviewOf);
    MakePreview();
}

// Tells whether the edit has a handle in the current mode, which is so only for corner edits in
// the side view. With place false nothing in the viewer changes, and DropHandle uses it that way
// as a test.
bool CDialCanopySlot::ShowHandle(int editId, bool place)
{
    if (m_nPreviewOf != 0 ||
        std::find(std::begin(kCornerEdits), std::end(kCornerEdits), editId) == std::end(kCornerEdits))
        return false;
    if (!place)
        return true;
    const bool front = editId == IDC_FRONT_X || editId == IDC_FRONT_Y || editId == IDC_FRONT_ANGLE;
    const VERTEX& p = front ? m_slot.PFrontMM : m_slot.PRearMM;
    if (editId == IDC_FRONT_ANGLE || editId == IDC_REAR_ANGLE)
    {
        // Degrees for the viewer: from the vertical, turned by the corner's angle.
        const double a = (front ? m_slot.AngleFront : m_slot.AngleRear) * kRadToDeg;
        // The viewer's 90 degrees stand for an upright edge. A corner angle of 10 degrees is
        // passed as 100, and the limits 10 and 170 allow 80 degrees to either side.
        m_pPreview->SetRotatePoint(p.x, p.y, 90.0, 90.0 + a, FALSE, TRUE, 10.0, 170.0);
    }
    else
        m_pPreview->SetMovePoint(p.x, p.y, FALSE, FALSE, -kLimit, kLimit, -kLimit, kLimit);
    return true;
}

// Moves the viewer's result into the edits and from there into the slot. The controls are read
// first so that values typed in other edits are kept. A result that is not finite changes no edit
// and returns false.
bool CDialCanopySlot::DropHandle(int editId, bool ctrl)
{
    ReadControls();
    if (!ShowHandle(editId, false))
        return false;
    const bool front = editId == IDC_FRONT_X || editId == IDC_FRONT_Y || editId == IDC_FRONT_ANGLE;
    const CViewerPoint& p = m_pPreview->m_ptResult;
    if (editId == IDC_FRONT_ANGLE || editId == IDC_REAR_ANGLE)
    {
        // The viewer reports radians on the scale ShowHandle set up, so 90 is taken off again:
        // 1.7453 becomes 100 degrees and the edit gets 10.
        const double a = m_pPreview->m_dResultAngle * kRadToDeg;
        if (!std::isfinite(a))
            return false;
        qobject_cast<CEditDouble*>(GetDlgItem(editId))->SetValue(a - 90.0, 2);
    }
    else
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        // The point handle moves both ways, so X and Y are both written, whichever of the two
        // edits has the focus.
        UM(front ? IDC_FRONT_X : IDC_REAR_X)->SetValue(p.x);
        UM(front ? IDC_FRONT_Y : IDC_REAR_Y)->SetValue(p.y);
    }
    DoubleBeep();
    // With Ctrl the slot takes the new values without being rebuilt, so several handles can be
    // moved before one Apply.
    if (ctrl)
        ReadControls();
    else
        OnApply();
    return true;
}

void CDialCanopySlot::OnViewerNotify(UINT message)
{
    if (!m_nFocusedEdit || (message != kViewerNotifyPoint && message != kViewerNotifyControl))
        return;
    // Asks for the keys held at this moment, since the viewer's message does not carry them.
    DropHandle(m_nFocusedEdit, QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
}

void CDialCanopySlot::RefreshHandles()
{
    m_pPreview->ClearControlPoint();
    for (int id : kCornerEdits)
        if (auto* e = qobject_cast<CEditReal*>(GetDlgItem(id)))
            e->SetRedText(m_nPreviewOf == 0 ? TRUE : FALSE);
    // m_nFocusedEdit keeps the last edit even after the focus has gone to a button, so the real
    // focus is checked before its handle is shown.
    if (m_nFocusedEdit && GetDlgItem(m_nFocusedEdit) && GetDlgItem(m_nFocusedEdit)->hasFocus())
        ShowHandle(m_nFocusedEdit, true);
    m_pPreview->Redraw();
}

// Export and the bulk option are available only while the STL file is wanted. OnInitDialog calls
// this as well, so the buttons match the loaded slot from the start.
void CDialCanopySlot::OnCreateStl()
{
    const bool on = GetDlgItemAs<QCheckBox>(IDC_CREATE_STL)->isChecked();
    m_slot.CREATE_STL = on ? 1 : 0;
    GetDlgItem(IDC_EXPORT)->setEnabled(on);
    GetDlgItem(IDC_BULK)->setEnabled(on);
    RefreshHandles();
}

// Replaces all holes of one cover by a pattern over the bounding rectangle of its uncut shape,
// then cuts them and shows the covers.
void CDialCanopySlot::OnAutomaticHoles(int cover)
{
    if (cover < 0 || cover > 2 || !AutoHook())
        return;
    ReadControls();
    CAlleggs& holes = m_slot.CoversAlleggs[cover];
    // Cleared first, as the fill would otherwise add its pattern to the holes of the previous run.
    holes.RemoveAll();
    CRectD area;
    m_slot.Covers[cover].GetExtents(&area);
    AutoHook()(holes, m_nHolesType, m_dHolesThicknessMM, area);
    m_slot.ApplyCoverCutOuts(cover);
    SetPreviewOf(1);
}

void CDialCanopySlot::OnCustomizeHoles(int cover)
{
    const ElementEditDialog& editor = ShapeEditorDialogs().customHoles;
    if (cover < 0 || cover > 2 || !editor)
        return;
    // The editor gets pointers into m_slot, so it works on the dialog's copy and not on the
    // project.
    CElementEditRequest request;
    request.project = m_pProgetto;
    request.holes = &m_slot.CoversAlleggs[cover];
    request.outline = &m_slot.Covers[cover];
    request.elementKind = 4;
    // Keeps the viewer from taking the focus while the editor is open. It is turned on again after
    // either outcome.
    m_pPreview->m_bTakeFocus = FALSE;
    if (editor(request) == IDOK)
    {
        m_slot.ApplyCoverCutOuts(cover);
        SetPreviewOf(1);
    }
    m_pPreview->m_bTakeFocus = TRUE;
}

// The builder shows an item of the project's list, so the working slot is put there for the
// duration of the call: appended when new, or copied over the stored one.
void CDialCanopySlot::On3DPreview()
{
    if (!m_pProgetto)
        return;
    OnApply();
    CCanopySlots& list = m_pProgetto->CanopySlots;
    const Preview3DBuilder build = BuilderHook() ? BuilderHook() : Preview3DBuilder(Default3DPreview);
    if (m_bNewSlot)
    {
        // The size before the append tells Restore how much to remove, so the list shrinks back to
        // it even if the build throws.
        const int before = list.GetSize();
        list.AddCopy(m_slot);
        // The project's list as it was, however the build ends.
        struct Restore
        {
            CCanopySlots& list;
            int size;
            ~Restore()
            {
                while (list.GetSize() > size)
                    list.RemoveAt(list.GetSize() - 1);
            }
        } restore{list, before};
        build(*m_pProgetto, m_pPreviewOptions, kCanopySlotItem, list.GetSize() - 1);
    }
    else if (CCanopySlot* item = list.GetAt(m_nIndex))
    {
        // Declared before the guard on purpose. Locals are destroyed in reverse order, so the kept
        // copy still exists when the guard copies it back.
        auto kept = std::make_unique<CCanopySlot>();
        kept->CopyFrom(*item);
        item->CopyFrom(m_slot);
        struct Restore
        {
            CCanopySlot* item;
            CCanopySlot* kept;
            ~Restore() { item->CopyFrom(*kept); }
        } restore{item, kept.get()};
        build(*m_pProgetto, m_pPreviewOptions, kCanopySlotItem, m_nIndex);
    }
}

// Returns true only when the file was saved. No solids or a cancelled file choice gives false,
// while more than one solid only brings a message and the export goes on.
bool CDialCanopySlot::OnExportStl()
{
    OnApply();
    const int solids = m_slot.MoldParts.solids.GetSize();
    if (solids == 0)
    {
        AfxMessageBox(64963, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (solids > 1)
    {
        CString text;
        text.Format(LoadResString(64964).GetString(), solids);
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    }
    CString path = "Mold.stl";
    if (!AfxChooseSaveFile(&path, LoadResString(64469), ".stl"))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int ok = m_slot.MoldParts.SaveSplit(path, 0);
    QApplication::restoreOverrideCursor();
    return ok != 0;
}

// Applies once more, so that values typed since the last Apply are in m_slot, within their ranges,
// when the dialog closes.
void CDialCanopySlot::OnOK()
{
    OnApply();
    EndDialog(IDOK);
}

bool CDialCanopySlot::eventFilter(QObject* watched, QEvent* event)
{
    // When an edit gets the focus its handle appears. The controls are read first so that the
    // handle stands where the typed values put it. The event is still passed on, and the edit
    // handles it as usual.
    if (auto* w = qobject_cast<QWidget*>(watched); w && m_bReady && event->type() == QEvent::FocusIn)
    {
        m_nFocusedEdit = GetDlgCtrlID(w);
        ReadControls();
        m_pPreview->ClearControlPoint();
        ShowHandle(m_nFocusedEdit, true);
        m_pPreview->Redraw();
    }
    return CContextDialog::eventFilter(watched, event);
}

BOOL CDialCanopySlot::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Escape ends the action in the viewer and goes no further. Passed on, it would reach the
    // dialog, where Qt takes it as a request to close.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CContextDialog::PreTranslateMessage(target, event);
}
