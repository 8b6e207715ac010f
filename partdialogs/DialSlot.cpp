/*
 * Edits one wing or rudder slot through a working copy, Slot(), so the project's list stays
 * untouched except while a 3D preview is built. Values go from the controls to the slot in
 * ReadControls and back in WriteControls; OnApply joins the two, computing the section and
 * redrawing the side and top drawings in between. Code that changes the slot directly must
 * therefore call WriteControls before OnApply, or the stale controls overwrite the change.
 * Dragging a handle in the viewer writes the matching edit and then takes the same path. The
 * slot's work files on disk are covered by m_backup, which OnOK discards and OnCancel restores.
 */
#include "partdialogs/DialSlot.h"

#include "controls/ChildCadViewer.h"
#include "controls/DoubleBeep.h"
#include "controls/EditDouble.h"
#include "core/DialUnitaMisura.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/ScopeRestore.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "partdialogs/DialSelectQuellixProject.h"
#include "partdialogs/DialSlotAdvanced.h"
#include "partdialogs/PreviewPane.h"
#include "partdialogs/WingItems.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <numbers>
#include <system_error>

namespace
{
// The slot keeps its incidence in radians while the edit shows degrees; these two factors convert
// at that border.
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
// Stands for "no limit" where a handle call demands a range.
constexpr double kLimit = 1e20;
// The rotation handle stops at 45 degrees either way; ReadControls puts no such bound on a typed
// angle.
constexpr double kMaxHandleAngle = std::numbers::pi / 4.0;

// Each row ties an edit to a preview mode (0 side, 1 top) and a kind of handle. An edit may have
// one handle per mode: x moves together with z in the side view but alone in the top view. A pair
// of edit and mode must not occur twice, because the searches keep the last match.
const std::vector<CDialSlot::HandleRow> kWingHandles = {
    {CDialSlot::IDC_X, 0, CDialSlot::kMoveXZ},         {CDialSlot::IDC_Z, 0, CDialSlot::kMoveXZ},
    {CDialSlot::IDC_INCIDENCE, 0, CDialSlot::kRotate}, {CDialSlot::IDC_CHORD, 0, CDialSlot::kLength},
    {CDialSlot::IDC_X, 1, CDialSlot::kMoveX},
};
// For the rudder slot the rotation and chord handles belong to the top view, and y can be dragged
// there too.
const std::vector<CDialSlot::HandleRow> kRudderHandles = {
    {CDialSlot::IDC_X, 0, CDialSlot::kMoveXZ},         {CDialSlot::IDC_Z, 0, CDialSlot::kMoveXZ},
    {CDialSlot::IDC_X, 1, CDialSlot::kMoveX},          {CDialSlot::IDC_Y, 1, CDialSlot::kMoveY},
    {CDialSlot::IDC_INCIDENCE, 1, CDialSlot::kRotate}, {CDialSlot::IDC_CHORD, 1, CDialSlot::kLength},
};
// The edits that may have a handle: they report changes through Notify1031 and are turned red by
// RefreshHandles. An edit added to a handle table must be added here as well.
constexpr int kLinkedEdits[] = {CDialSlot::IDC_CHORD, CDialSlot::IDC_X, CDialSlot::IDC_Y, CDialSlot::IDC_Z,
                                CDialSlot::IDC_INCIDENCE};

// A function-local static, built on first use and shared by all slot dialogs. It stays empty until
// a builder is set, and empty means Default3DPreview.
CDialSlot::Preview3DBuilder& BuilderHook()
{
    static CDialSlot::Preview3DBuilder builder;
    return builder;
}

CDialSlot::ProjectChooser& ChooserHook()
{
    static CDialSlot::ProjectChooser chooser;
    return chooser;
}

// The item is built last, after the slots and fairings have been applied to the project. A wing
// slot also needs the lateral and upper sides preprocessed; a rudder slot skips that step.
void Default3DPreview(CProgetto& project, const CPreviewCustomization* options, int kind, int index)
{
    project.ApplySlotsAndFairings(true);
    if (kind == kWingSlotItem)
    {
        project.PreprocessLateralSides3D(0, true);
        project.PreprocessLateralSides3D(1, true);
        project.PreprocessUpperSides3D(true);
    }
    project.Create3DPreviewWingItem(options, kind, index);
}

// Keeps NaN and infinity from an edit out of the slot by returning the value held before.
double Finite(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}
} // namespace

void CDialSlot::SetPreview3DBuilder(Preview3DBuilder builder)
{
    BuilderHook() = std::move(builder);
}

// Passing an empty function brings the modal chooser back, since OnImportQuellix tests the hook
// before calling it.
void CDialSlot::SetProjectChooser(ProjectChooser chooser)
{
    ChooserHook() = std::move(chooser);
}

// Must not use Slot() here: the derived dialog that owns the slot is not constructed yet. The slot
// is first touched in OnInitDialog.
CDialSlot::CDialSlot(UINT templateId, bool rudder, CPreviewCustomization* options, QWidget* parent)
    : CContextDialog(templateId, parent), m_pPreviewOptions(options), m_bRudder(rudder),
      m_pSideDrawing(std::make_unique<CCadDrawing>()), m_pTopDrawing(std::make_unique<CCadDrawing>())
{
    // MakeViewPreview writes through the curves pointer of either drawing, so both need their
    // curves before the first OnApply.
    m_pSideDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    m_pTopDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    // These are static members, so the choice holds for every viewer and not just for this
    // dialog's.
    CChildCadViewer::s_bShowHelpLine = 0;
    CChildCadViewer::s_bShowMousePosition = 1;
    setWindowTitle(rudder ? "Rudder Slot settings" : "Wing Slot settings");
    RegisterWingItemKinds();
    BuildControls();
}

// The drawings are members and die before the base class deletes the child widgets. The viewer
// outlives them for that moment, so its drawing pointer and its callback into this dialog are
// cleared first.
CDialSlot::~CDialSlot()
{
    m_pPreview->m_notify = {};
    m_pPreview->m_pDrawing = nullptr;
}

const std::vector<CDialSlot::HandleRow>& CDialSlot::Handles() const
{
    return m_bRudder ? kRudderHandles : kWingHandles;
}

// Gives null when the id is missing or the control is of another class. The incidence edit is a
// plain CEditDouble and is reached through m_pIncidence instead.
CEditDoubleUM* CDialSlot::UM(int id) const
{
    return qobject_cast<CEditDoubleUM*>(GetDlgItem(id));
}

// Can find nothing: the rudder dialog has no IDC_TO_SIDES box, which is why the apply flags are
// copied only after a null test.
QCheckBox* CDialSlot::Check(int id) const
{
    return GetDlgItemAs<QCheckBox>(id);
}

// Creates the controls with their ids first and connects them last, because the connections look
// the controls up by id.
void CDialSlot::BuildControls()
{
    // Without a unit helper the labels fall back to mm.
    const CString unit = g_pUnitHelper && g_pUnitHelper->IsInch() ? "in" : "mm";
    const char* what = m_bRudder ? "Rudder" : "Wing";
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* grid = new QGridLayout;
    left->addLayout(grid);
    int row = 0;
    grid->addWidget(new QLabel(FormatString("%s Slot name : ", what).ToQString(), this), row, 0);
    m_pName = new QLineEdit(this);
    SetDlgCtrlID(m_pName, IDC_NAME);
    grid->addWidget(m_pName, row++, 1, 1, 4);

    // The button ids 0 to 3 are stored unchanged as the slot's TipoProfilo, so the order of these
    // rows is part of the data and cannot be rearranged freely.
    m_pKind = new QButtonGroup(this);
    const std::pair<int, const char*> kinds[4] = {{IDC_RECT, "Rectangular, thickness ="},
                                                  {IDC_ROUNDED, "Rounded, diameter ="},
                                                  {IDC_DAT, "From .DAT file, airfoil name ="},
                                                  {IDC_QUELLIX, "From Quellix Project: "}};
    // Every number edit passes through here to get its id and the event filter. Without the
    // filter, focusing the edit would not bring up its handle.
    auto addEdit = [&](CEditReal* e, int id, int colour)
    {
        SetDlgCtrlID(e, id);
        e->SetColorType(colour);
        e->installEventFilter(this);
        return e;
    };
    for (int k = 0; k < 4; ++k)
    {
        auto* radio = new QRadioButton(kinds[k].second, this);
        SetDlgCtrlID(radio, kinds[k].first);
        m_pKind->addButton(radio, k);
        grid->addWidget(radio, row, 0);
        switch (k)
        {
        case 0:
            grid->addWidget(addEdit(new CEditDoubleUMPos(this), IDC_THICKNESS, 0), row, 1);
            break;
        case 1:
            grid->addWidget(addEdit(new CEditDoubleUMPos(this), IDC_DIAMETER, 0), row, 1);
            break;
        case 2:
            m_pAirfoil = new QLineEdit(this);
            m_pAirfoil->setReadOnly(true);
            SetDlgCtrlID(m_pAirfoil, IDC_AIRFOIL_NAME);
            grid->addWidget(m_pAirfoil, row, 1, 1, 2);
            grid->addWidget(MakeButton(IDC_LOAD_DAT, "<- Load .DAT file"), row, 3, 1, 2);
            break;
        default:
            m_pQuellixName = new QLineEdit(this);
            m_pQuellixName->setReadOnly(true);
            SetDlgCtrlID(m_pQuellixName, IDC_QUELLIX_NAME);
            grid->addWidget(m_pQuellixName, row, 1, 1, 2);
            grid->addWidget(MakeButton(IDC_IMPORT, "<- Import from Quellix"), row, 3, 1, 2);
            break;
        }
        ++row;
    }
    auto* smooth = new QCheckBox("Smooth the airfoil imported by .DAT file", this);
    SetDlgCtrlID(smooth, IDC_SMOOTH);
    grid->addWidget(smooth, row++, 0, 1, 5);
    auto* quellixRow = new QHBoxLayout;
    quellixRow->addWidget(MakeButton(IDC_ADVANCED, "Go to Advanced Quellix settings..."));
    quellixRow->addWidget(MakeButton(IDC_UPDATE, "Update from Quellix"));
    grid->addLayout(quellixRow, row++, 0, 1, 5);

    grid->addWidget(new QLabel("Chord length :", this), row, 0);
    grid->addWidget(addEdit(new CEditDoubleUMPos(this), IDC_CHORD, 3), row, 1);
    auto* u1 = new QLabel(unit.ToQString(), this);
    SetDlgCtrlID(u1, 1299);
    grid->addWidget(u1, row++, 2);
    m_pPositionLabel = new QLabel("POSITION...... :", this);
    SetDlgCtrlID(m_pPositionLabel, IDC_POSITION_LABEL);
    grid->addWidget(m_pPositionLabel, row, 0);
    grid->addWidget(addEdit(new CEditDoubleUM(this), IDC_X, 1), row, 1);
    // A rudder slot can lie on either side of the centre line, so its y is a signed edit. For the
    // wing slot y is half the gap between the half wings.
    grid->addWidget(
        addEdit(m_bRudder ? new CEditDoubleUM(this) : new CEditDoubleUMPos(this), IDC_Y, m_bRudder ? 1 : 0),
        row, 2);
    grid->addWidget(addEdit(new CEditDoubleUM(this), IDC_Z, 1), row, 3);
    auto* u2 = new QLabel(unit.ToQString(), this);
    SetDlgCtrlID(u2, 1300);
    grid->addWidget(u2, row++, 4);
    grid->addWidget(new QLabel("Angle of Incidence:", this), row, 0);
    m_pIncidence = new CEditDouble(this);
    grid->addWidget(addEdit(m_pIncidence, IDC_INCIDENCE, 2), row, 1);
    grid->addWidget(new QLabel("°", this), row++, 2);

    const std::pair<int, const char*> applies[6] = {
        {IDC_TO_FORMERS, "to the Formers"},
        {IDC_TO_ANGLED, "to the Angled Formers"},
        {IDC_TO_SIDES, "to the lateral sides of the fuselage"},
        {IDC_TO_SHAPED_SPARS, "to Shaped Spars"},
        {IDC_TO_DECKS, "to Decks"},
        {IDC_TO_BOXES, "to Boxes"},
    };
    for (const auto& [id, text] : applies)
    {
        // With no box for the lateral sides, ReadControls leaves that flag of the rudder slot as
        // it was.
        if (m_bRudder && id == IDC_TO_SIDES)
            continue;
        auto* check = new QCheckBox(FormatString("Apply the %s slot %s", what, text).ToQString(), this);
        SetDlgCtrlID(check, id);
        grid->addWidget(check, row++, 0, 1, 5);
    }
    left->addStretch(1);
    left->addLayout(
        MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDC_APPLY, "Apply"}, {IDHELP, "&Help"}}));

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    auto* modes = new QHBoxLayout;
    m_pMode = new QButtonGroup(this);
    for (int k = 0; k < 2; ++k)
    {
        auto* radio = new QRadioButton(k == 0 ? "Side preview" : "Top preview", this);
        SetDlgCtrlID(radio, k == 0 ? IDC_SIDE_PREVIEW : IDC_TOP_PREVIEW);
        m_pMode->addButton(radio, k);
        modes->addWidget(radio);
    }
    modes->addStretch(1);
    modes->addWidget(MakeButton(IDC_3D, "3D Preview"));
    modes->addWidget(MakeButton(IDC_CUSTOMIZE, "Preview picture custom."));
    right->addLayout(modes);
    const CPreviewPane pane =
        AddPreviewPane(this, right, {IDC_PREVIEW, IDC_PLACEHOLDER, IDC_TRANSPARENCY, IDC_SLIDER});
    m_pPreview = pane.viewer;
    m_pSlider = pane.slider;

    auto on = [this](int id, auto handler)
    { connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this, handler); };
    on(IDC_APPLY, [this] { OnApply(); });
    on(IDC_LOAD_DAT, [this] { OnLoadDat(); });
    on(IDC_IMPORT, [this] { OnImportQuellix(); });
    on(IDC_UPDATE, [this] { OnUpdateQuellix(); });
    on(IDC_ADVANCED, [this] { OnAdvanced(); });
    // The exception is caught here so that it does not travel through Qt's signal delivery. By
    // then unwinding has already run the ScopeRestore in Show3DPreview, so the project's list is
    // back as it was when the message appears.
    on(IDC_3D,
       [this]
       {
           try
           {
               Show3DPreview();
           }
           catch (const std::exception& e)
           {
               AfxMessageBox(e.what(), MB_OK | MB_ICONERROR);
           }
       });
    on(IDC_CUSTOMIZE,
       [this]
       {
           // The options are optional; without them the button does nothing.
           if (!m_pPreviewOptions)
               return;
           CDialPreviewCustomization d(*m_pPreviewOptions, this);
           if (d.DoModal() == IDOK)
           {
               // Both drawings are built with these options, so the hidden one is redone too and
               // is ready when the mode changes.
               MakeSidePreview();
               MakeTopPreview();
               ApplyPreviewView();
           }
       });
    // idClicked comes only from a user's click. Calls to setChecked elsewhere in this class do not
    // lead back into SetKind or SetPreviewMode.
    connect(m_pKind, &QButtonGroup::idClicked, this, [this](int kind) { SetKind(kind); });
    connect(m_pMode, &QButtonGroup::idClicked, this, [this](int mode) { SetPreviewMode(mode); });
    // The transparency follows when the slider is let go, not during the drag.
    connect(m_pSlider, &QSlider::sliderReleased, this,
            [this] { m_pPreview->SetTransparency(m_pSlider->value()); });
    for (int id : kLinkedEdits)
        connect(qobject_cast<CNotifyEdit*>(GetDlgItem(id)), &CNotifyEdit::Notify1031, this,
                [this](QWidget* sender)
                {
                    // Writing the edits sends this too: the slot is not read back meanwhile.
                    if (!m_bReady || !sender || m_bWriting)
                        return;
                    // ShowHandle places the handle from the slot and not from the edits, so the
                    // typed value has to be read first.
                    m_pPreview->ClearControlPoint();
                    ReadControls();
                    ShowHandle(GetDlgCtrlID(sender), true);
                    m_pPreview->Redraw();
                });
    m_pPreview->m_notify = [this](UINT message) { OnViewerNotify(message); };
}

// Needs m_pProgetto set beforehand and gives up with FALSE otherwise. The order matters: fill the
// slot, open the backup, write the controls, and only then apply.
BOOL CDialSlot::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Holds back the event filter and the edit notifications while the controls do not yet show
    // the slot.
    m_bReady = false;
    if (!m_pProgetto)
        return FALSE;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pMode->button(0)->setChecked(true);
    m_nPreviewMode = 0;
    m_pPreview->m_pDrawing = m_pSideDrawing.get();
    m_pPreview->SetTransparency(128);
    const CCadDrawing* outline = m_pProgetto->GetOutlineDrawing();
    // The transparency slider is shown only if the outline drawing has a background picture to
    // fade.
    const bool picture = outline && outline->background.HasImage();
    GetDlgItem(IDC_TRANSPARENCY)->setVisible(picture);
    m_pSlider->setVisible(picture);
    CenterWindow();
    CWingSlotBase& s = Slot();
    const double length = m_pProgetto->LunghezzaMM;
    if (m_bNewSlot)
    {
        // A new slot gets the next free id and a place in proportion to the fuselage: with a
        // length of 1000 mm the chord is 200 and the nose sits at x = 200 for a wing, or at 800
        // for a rudder.
        s.Id = ListMaxId() + 1;
        s.Nome = LoadResString(m_bRudder ? 64900 : 64498);
        s.CordaMM = 0.2 * length;
        s.PosNasoMM = CPoint3D(m_bRudder ? length - 0.2 * length : 0.2 * length, 0.0, 0.0);
    }
    else if (CWingSlotBase* edited = ListAt(m_nIndex))
        s.CopyFrom(*edited);
    // The first three names are the work files, the other three their backup counterparts. This
    // has to precede OnApply, which deletes the work files of a slot that is not linked.
    m_backup.Open({s.GetSceneFileName(*m_pProgetto, true, false),
                   s.GetRootFileName(*m_pProgetto, true, false),
                   s.GetPanelStlFileName(*m_pProgetto, true, false)},
                  {s.GetSceneFileName(*m_pProgetto, true, true), s.GetRootFileName(*m_pProgetto, true, true),
                   s.GetPanelStlFileName(*m_pProgetto, true, true)});
    m_nKindBefore = s.TipoProfilo;
    // OnApply begins by reading the controls, so they must show the slot by now or their initial
    // contents would replace it.
    WriteControls();
    m_bReady = true;
    OnApply();
    UpdateShapeControls();
    QApplication::restoreOverrideCursor();
    return TRUE;
}

int CDialSlot::GetKind() const
{
    // checkedId gives -1 when no button is checked; the clamp turns that into 0, the rectangular
    // kind.
    return std::clamp(m_pKind->checkedId(), 0, 3);
}

// Copies the controls into the slot and forces the sizes up to their minimums. A chord typed as 4
// is stored as 10, but the edit still shows 4 until WriteControls runs.
void CDialSlot::ReadControls()
{
    CWingSlotBase& s = Slot();
    s.Nome = CString::FromQString(m_pName->text());
    // With no radio checked the slot keeps its kind.
    if (m_pKind->checkedId() >= 0)
        s.TipoProfilo = m_pKind->checkedId();
    auto length = [this](int id, double fallback) { return Finite(UM(id)->GetValue(), fallback); };
    // Finite has to come before the maximum: std::max with NaN as its first argument returns the
    // NaN.
    s.SpessRettMM = std::max(length(IDC_THICKNESS, s.SpessRettMM), 1.0);
    s.CordaMM = std::max(length(IDC_CHORD, s.CordaMM), 10.0);
    s.PosNasoMM.x = length(IDC_X, s.PosNasoMM.x);
    s.PosNasoMM.y = length(IDC_Y, s.PosNasoMM.y);
    s.PosNasoMM.z = length(IDC_Z, s.PosNasoMM.z);
    // The fallback is turned into degrees first because the whole result is multiplied back: 3
    // degrees is stored as about 0.0524.
    s.AngoloIncidenza = Finite(m_pIncidence->GetValue(), s.AngoloIncidenza * kRadToDeg) * kDegToRad;
    const double diameter = length(IDC_DIAMETER, s.DiameterMM);
    s.DiameterMM = diameter >= 1.0 ? diameter : 1.0;
    s.SMOOTH = Check(IDC_SMOOTH)->isChecked() ? 1 : 0;
    // The first element carries the apply flags of the whole slot. It is created when the list is
    // empty, so after this call there is at least one.
    CElementoQuellix* first = s.Elementi.GetAt(0);
    if (!first)
        first = s.Elementi.AddNew();
    auto flag = [this](int id, int& target)
    {
        if (QCheckBox* c = Check(id))
            target = c->isChecked() ? 1 : 0;
    };
    flag(IDC_TO_FORMERS, first->APPLY_TO_FORMERS);
    flag(IDC_TO_ANGLED, first->APPLY_TO_ANGLED_FORMERS);
    flag(IDC_TO_SIDES, first->APPLY_TO_LATERAL_SIDES);
    flag(IDC_TO_SHAPED_SPARS, first->APPLY_TO_SHAPED_SPARS);
    flag(IDC_TO_DECKS, first->APPLY_TO_DECKS);
    flag(IDC_TO_BOXES, first->APPLY_TO_BOXES);
}

// Setting an edit sends a change notification, and reading back at that point would overwrite slot
// fields not yet written with old edit values. m_bWriting blocks this, and its former value is put
// back at the end so that a nested call does not lift the block early.
void CDialSlot::WriteControls()
{
    const CWingSlotBase& s = Slot();
    const bool writing = m_bWriting;
    m_bWriting = true;
    m_pName->setText(s.Nome.ToQString());
    if (QAbstractButton* b = m_pKind->button(std::clamp(s.TipoProfilo, 0, 3)))
        b->setChecked(true);
    UM(IDC_THICKNESS)->SetValue(s.SpessRettMM);
    UM(IDC_CHORD)->SetValue(s.CordaMM);
    UM(IDC_X)->SetValue(s.PosNasoMM.x);
    UM(IDC_Y)->SetValue(s.PosNasoMM.y);
    UM(IDC_Z)->SetValue(s.PosNasoMM.z);
    m_pIncidence->SetValue(s.AngoloIncidenza * kRadToDeg, 2);
    UM(IDC_DIAMETER)->SetValue(s.DiameterMM);
    m_pAirfoil->setText(s.NomeProfilo.ToQString());
    m_pQuellixName->setText(s.NomeProgettoSelezionatoQuellix.ToQString());
    Check(IDC_SMOOTH)->setChecked(s.SMOOTH != 0);
    // A slot without elements leaves the boxes as they are.
    if (const CElementoQuellix* first = s.Elementi.GetAt(0))
    {
        auto flag = [this](int id, int value)
        {
            if (QCheckBox* c = Check(id))
                c->setChecked(value != 0);
        };
        flag(IDC_TO_FORMERS, first->APPLY_TO_FORMERS);
        flag(IDC_TO_ANGLED, first->APPLY_TO_ANGLED_FORMERS);
        flag(IDC_TO_SIDES, first->APPLY_TO_LATERAL_SIDES);
        flag(IDC_TO_SHAPED_SPARS, first->APPLY_TO_SHAPED_SPARS);
        flag(IDC_TO_DECKS, first->APPLY_TO_DECKS);
        flag(IDC_TO_BOXES, first->APPLY_TO_BOXES);
    }
    m_bWriting = writing;
}

// Reads the controls first, so the kind tested below is that of the checked radio. It then enables
// what the kind uses and, for a linked slot, puts the project's own values back.
void CDialSlot::UpdateShapeControls()
{
    ReadControls();
    CWingSlotBase& s = Slot();
    const int k = s.TipoProfilo;
    const UINT centre = m_bRudder ? 64901 : 64508, nose = m_bRudder ? 64902 : 64507;
    // A tube is positioned by its centre, the other kinds by their nose.
    m_pPositionLabel->setText(LoadResString(k == CWingSlotBase::kTube ? centre : nose).ToQString());
    auto enable = [this](int id, bool on)
    {
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(on);
    };
    // Chord belongs to kinds 0 and 2 only: kind 1 is sized by its diameter and kind 3 takes its
    // chord from the linked project. X and z stay editable for all four.
    enable(IDC_CHORD, k == 0 || k == 2);
    enable(IDC_Y, m_bRudder || k != 3);
    enable(IDC_INCIDENCE, k != 1);
    enable(IDC_THICKNESS, k == 0);
    enable(IDC_DIAMETER, k == 1);
    enable(IDC_LOAD_DAT, k == 2);
    enable(IDC_SMOOTH, k == 2);
    for (int id : {IDC_IMPORT, IDC_ADVANCED, IDC_UPDATE})
        enable(id, k == 3);
    if (k == CWingSlotBase::kLinked)
    {
        // The chord of a linked slot cannot be chosen here, so whatever ReadControls took from the
        // edit is replaced by the imported one.
        s.CordaMM = s.CordaQuellixMM;
        UM(IDC_CHORD)->SetValue(s.CordaMM);
        if (!m_bRudder)
        {
            // Half the gap on each side of the centre line: a gap of 30 gives y = 15.
            s.PosNasoMM.y = s.DistanzaFraSemialiQuellixMM / 2.0;
            UM(IDC_Y)->SetValue(s.PosNasoMM.y);
        }
    }
    RefreshHandles();
}

void CDialSlot::SetKind(int kind)
{
    // A click changes the radio but not the slot, so the slot still holds the previous kind. It
    // must be noted before anything calls ReadControls, because a cancelled file choice returns to
    // it.
    const int before = Slot().TipoProfilo;
    m_nKindBefore = before;
    if (QAbstractButton* b = m_pKind->button(std::clamp(kind, 0, 3)))
        b->setChecked(true);
    // An airfoil that has a name and at least 3 points is used again without asking. The linked
    // kind opens the chooser at each click.
    if (kind == CWingSlotBase::kDat && (Slot().NomeProfilo.IsEmpty() || Slot().XYProfilo.GetSize() < 3))
        OnLoadDat();
    else if (kind == CWingSlotBase::kLinked)
        OnImportQuellix();
    // Needed after a cancelled choice too, since the radio may have gone back to the former kind.
    UpdateShapeControls();
}

// Removes the three files that m_backup was opened on, so OnCancel can still bring them back.
void CDialSlot::DeleteWorkFiles()
{
    const CWingSlotBase& s = Slot();
    for (const CString& f :
         {s.GetSceneFileName(*m_pProgetto, true, false), s.GetRootFileName(*m_pProgetto, true, false),
          s.GetPanelStlFileName(*m_pProgetto, true, false)})
        DeleteFileIfExists(f);
}

// Reads, computes, draws, and then writes back, so that the edits show the corrected minimums and
// whatever the computation changed.
void CDialSlot::OnApply()
{
    if (!m_pProgetto)
        return;
    // Qt stacks override cursors, so this nests inside the one set by OnInitDialog as long as each
    // is restored once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReadControls();
    // Only a linked slot draws on the copied project files; for the other kinds leftovers are
    // removed before computing.
    if (Slot().TipoProfilo != CWingSlotBase::kLinked)
        DeleteWorkFiles();
    // A failed build leaves the slot without a section; the previews show that.
    Slot().Compute(*m_pProgetto);
    MakeSidePreview();
    MakeTopPreview();
    ApplyPreviewView();
    WriteControls();
    UpdateShapeControls();
    QApplication::restoreOverrideCursor();
}

void CDialSlot::MakeViewPreview(bool side)
{
    CCadDrawing& drawing = side ? *m_pSideDrawing : *m_pTopDrawing;
    CWingItemsPreviewRequest request;
    request.side = side;
    const int kind = m_bRudder ? kRudderSlotItem : kWingSlotItem;
    request.skipKind = kind;
    // The list item under edit is left out because its working copy is drawn in its place. A new
    // slot has no item in the list, hence -1.
    request.skipIndex = m_bNewSlot ? -1 : m_nIndex;
    request.working = [this, side](CGVKCurves* c)
    {
        if (side)
            Slot().AddSideViewEntities(*m_pProgetto, c, true, true);
        else
            Slot().AddTopViewEntities(*m_pProgetto, c, true, true);
    };
    // Each view has its own rectangle and flag, so building one view leaves the other's state
    // alone.
    BuildWingItemsPreview(*drawing.curves, *m_pProgetto, m_pPreviewOptions, request,
                          side ? &m_rectSide : &m_rectTop, side ? &m_bSideTaken : &m_bTopTaken);
    PlaceWingItemsPicture(drawing, *m_pProgetto, side, side ? &m_bSidePicture : &m_bTopPicture);
}

void CDialSlot::MakeSidePreview()
{
    MakeViewPreview(true);
}

void CDialSlot::MakeTopPreview()
{
    MakeViewPreview(false);
}

void CDialSlot::ApplyPreviewView()
{
    ShowWingItemsDrawing(m_pPreview, m_nPreviewMode == 0 ? m_pSideDrawing.get() : m_pTopDrawing.get(),
                         m_nPreviewMode == 0 ? m_rectSide : m_rectTop);
}

void CDialSlot::SetPreviewMode(int mode)
{
    m_nPreviewMode = std::clamp(mode, 0, 1);
    if (QAbstractButton* b = m_pMode->button(m_nPreviewMode))
        b->setChecked(true);
    ApplyPreviewView();
    // The same edit can have a handle in one view and none in the other, so colours and handle are
    // worked out again.
    RefreshHandles();
}

// Tells whether the edit has a handle in the present view; with place false it stops there and
// leaves the viewer alone. Placing uses the slot's values, so callers bring the slot up to date
// first.
bool CDialSlot::ShowHandle(int editId, bool place)
{
    const HandleRow* row = nullptr;
    for (const HandleRow& h : Handles())
        if (h.edit == editId && h.view == m_nPreviewMode)
            row = &h;
    if (!row)
        return false;
    if (!place)
        return true;
    const CWingSlotBase& s = Slot();
    const bool side = m_nPreviewMode == 0;
    // The pivot: (x, z) in the side view, (x, -y) in the top view (0 for the wing slot).
    const double cx = s.PosNasoMM.x;
    const double cy = side ? s.PosNasoMM.z : (m_bRudder ? -s.PosNasoMM.y : 0.0);
    // A positive incidence turns the chord downwards in the drawing: a chord of 200 at 3 degrees
    // ends about 199.7 to the right of the pivot and 10.5 below it.
    const double a = -s.AngoloIncidenza;
    switch (row->kind)
    {
    case kMoveXZ:
        m_pPreview->SetMovePoint(cx, cy, FALSE, FALSE, -kLimit, kLimit, -kLimit, kLimit);
        break;
    case kMoveX:
        m_pPreview->SetMovePoint(cx, cy, TRUE, FALSE, -kLimit, kLimit, -kLimit, kLimit);
        break;
    case kMoveY:
        m_pPreview->SetMovePoint(cx, cy, FALSE, TRUE, -kLimit, kLimit, -kLimit, kLimit);
        break;
    case kRotate:
        // The viewer takes the angles of a rotation handle in degrees.
        m_pPreview->SetRotatePoint(cx, cy, 0.0, a * kRadToDeg, FALSE, TRUE, -kMaxHandleAngle * kRadToDeg,
                                   kMaxHandleAngle * kRadToDeg);
        break;
    case kLength:
        // The segment starts at the nose and keeps the chord's direction, so dragging its end
        // changes the length alone.
        m_pPreview->SetSegmentFixedDirection(cx, cy, cx + s.CordaMM * std::cos(a),
                                             cy + s.CordaMM * std::sin(a), TRUE, FALSE, -kLimit, kLimit,
                                             -kLimit, kLimit);
        break;
    }
    return true;
}

// Turns a finished drag into edit values and passes them on as if typed. Returns false without
// changing an edit when there is no handle for this view or the result is not finite.
bool CDialSlot::DropHandle(int editId, bool ctrl)
{
    const HandleRow* row = nullptr;
    for (const HandleRow& h : Handles())
        if (h.edit == editId && h.view == m_nPreviewMode)
            row = &h;
    if (!row)
        return false;
    ReadControls();
    const CViewerPoint& p = m_pPreview->m_ptResult;
    switch (row->kind)
    {
    case kMoveXZ:
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        // Both coordinates are taken, whichever of the two edits had the focus.
        UM(IDC_X)->SetValue(p.x);
        UM(IDC_Z)->SetValue(p.y);
        break;
    case kMoveX:
        if (!std::isfinite(p.x))
            return false;
        UM(IDC_X)->SetValue(p.x);
        break;
    case kMoveY:
        if (!std::isfinite(p.y))
            return false;
        // Undoes the sign change made in ShowHandle: a drop at -12 in the top view is y = 12.
        UM(IDC_Y)->SetValue(-p.y);
        break;
    case kRotate:
        if (!std::isfinite(m_pPreview->m_dResultAngle))
            return false;
        // The result angle is in radians, although the handle was placed in degrees, and its sign
        // is opposite to the incidence: about -0.0524 becomes 3 degrees.
        m_pIncidence->SetValue(-m_pPreview->m_dResultAngle * kRadToDeg, 2);
        break;
    case kLength:
        if (!std::isfinite(m_pPreview->m_dResultLength))
            return false;
        UM(IDC_CHORD)->SetValue(m_pPreview->m_dResultLength);
        break;
    }
    DoubleBeep();
    // With Ctrl held the slot takes the value but the section and both drawings wait for the next
    // OnApply, so several drags can be made without a rebuild after each.
    if (ctrl)
        ReadControls();
    else
        OnApply();
    return true;
}

void CDialSlot::OnViewerNotify(UINT message)
{
    // m_nFocusedEdit is not cleared when the edit loses the focus, so a drag in the viewer still
    // belongs to the edit used last.
    if (!m_nFocusedEdit || (message != kViewerNotifyPoint && message != kViewerNotifyControl))
        return;
    const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    DropHandle(m_nFocusedEdit, ctrl);
}

// Red text marks the edits that can be dragged in the present view. The handle itself returns only
// if its edit still has the focus.
void CDialSlot::RefreshHandles()
{
    m_pPreview->ClearControlPoint();
    for (int id : kLinkedEdits)
        if (auto* e = qobject_cast<CEditReal*>(GetDlgItem(id)))
            e->SetRedText(ShowHandle(id, false) ? TRUE : FALSE);
    if (m_nFocusedEdit && GetDlgItem(m_nFocusedEdit) && GetDlgItem(m_nFocusedEdit)->hasFocus())
        ShowHandle(m_nFocusedEdit, true);
    m_pPreview->Redraw();
}

void CDialSlot::OnLoadDat()
{
    CString path = "*.dat";
    if (!AfxChooseOpenFile(&path, LoadResString(64499)))
    {
        // Cancelling goes back to the kind noted in m_nKindBefore, and ReadControls then brings
        // the slot into line with the radio.
        if (QAbstractButton* b = m_pKind->button(std::clamp(m_nKindBefore, 0, 3)))
            b->setChecked(true);
        ReadControls();
        return;
    }
    ReadControls();
    // The error_code form does not throw. If the size cannot be found, the test below passes and
    // LoadDatFile decides.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path.GetString(), ec);
    if (!ec && size > static_cast<std::uintmax_t>(kMaxDatBytes))
    {
        const CFileException e(CFileException::invalidFile, 0, path);
        ReportFileException(path, &e);
        // With no points left, the next switch to the .DAT kind asks for a file again.
        Slot().XYProfilo.RemoveAll();
        return;
    }
    CString name;
    CWingSlotBase& s = Slot();
    // The airfoil's name and the previews change only if the file loads and the section can be
    // computed from it.
    if (s.XYProfilo.LoadDatFile(path, &name) && s.Compute(*m_pProgetto))
    {
        s.NomeProfilo = name;
        MakeSidePreview();
        MakeTopPreview();
        ApplyPreviewView();
        WriteControls();
        UpdateShapeControls();
    }
}

void CDialSlot::OnImportQuellix()
{
    const int before = m_nKindBefore;
    CDialSelectQuellixProject chooser(this);
    // A chooser that has been set replaces the modal dialog but must report through the same
    // object, from which the record is read below.
    const INT_PTR result = ChooserHook() ? ChooserHook()(chooser, this) : chooser.DoModal();
    auto restore = [&]
    {
        if (QAbstractButton* b = m_pKind->button(std::clamp(before, 0, 3)))
            b->setChecked(true);
        ReadControls();
    };
    if (result != IDOK)
    {
        restore();
        return;
    }
    const CQuellixWingRecord& data = chooser;
    // An OK without project name, edition or folder counts as a cancel.
    if (data.m_strProjectName.IsEmpty() || data.m_strEdition.IsEmpty() || data.m_strProjectFolder.IsEmpty())
    {
        restore();
        return;
    }
    ReadControls();
    CWingSlotBase& s = Slot();
    int kind = CWingSlotBase::kLinked;
    // Without the full data there is nothing to link to, so the slot becomes an ordinary one:
    // rectangular for a flat plate without airfoils, otherwise a .DAT airfoil.
    if (!data.m_bFullData)
    {
        AfxMessageBox(64886, MB_OK | MB_ICONINFORMATION);
        kind = data.m_bFlatPlateWing && !data.m_bHasAirfoils ? CWingSlotBase::kRect : CWingSlotBase::kDat;
    }
    // The radio and the field must agree, because the next ReadControls takes the kind from the
    // radio.
    m_pKind->button(kind)->setChecked(true);
    s.TipoProfilo = kind;
    if (data.m_bFullData)
    {
        s.NomeProgettoSelezionatoQuellix = data.m_strProjectName;
        s.Nome = data.m_strProjectName;
        s.PathProgettoSelezionatoQuellix = data.m_strProjectFolder;
        m_pName->setText(s.Nome.ToQString());
    }
    else
    {
        // An empty folder makes OnUpdateQuellix answer with its message instead of reading an
        // earlier project.
        s.NomeProgettoSelezionatoQuellix.Empty();
        s.PathProgettoSelezionatoQuellix.Empty();
    }
    TakeQuellixData(data, 0);
}

// Shared by import (update 0) and update (update 1); the number is only handed on to LoadExchange.
// The kind and the project fields of the slot must be set before the call.
void CDialSlot::TakeQuellixData(const CQuellixWingRecord& data, int update)
{
    // Has to come before the copying below, whose targets are these same files.
    DeleteWorkFiles();
    CWingSlotBase& s = Slot();
    s.NomeProfilo = data.m_strAirfoilName;
    // The second copy of the chord is the one UpdateShapeControls returns to while the slot is
    // linked.
    s.CordaMM = s.CordaQuellixMM = data.m_dRootChordMM;
    s.AngoloIncidenza = s.AngoloIncidenzaQuellix = data.m_dWashoutStart;
    s.AngoloDiedroQuellix = data.m_dDihedral;
    s.AngoloSweeptBackLEQuellix = data.m_dLeadingEdgeAngle;
    s.AngoloSweeptBackTEQuellix = data.m_dTrailingEdgeAngle;
    s.DistanzaFraSemialiQuellixMM = data.m_dHalfWingGapMM;
    s.ALA_A_TAVOLETTAQuellix = data.m_bFlatPlateWing;
    s.HA_PROFILIQuellix = data.m_bHasAirfoils;
    s.ThicknessWingTipMMQuellixMM = s.SpessRettMM = data.m_dWingTipThicknessMM;
    s.Z3DCorrectionMMQuellixMM = data.m_d3DZCorrection;
    // A rudder slot keeps the y chosen in the dialog.
    if (!m_bRudder)
        s.PosNasoMM.y = data.m_dHalfWingGapMM / 2.0;
    m_pQuellixName->setText(s.NomeProgettoSelezionatoQuellix.ToQString());
    CString ignored;
    // If the airfoil cannot be read, the dimensions taken above stay, but the name is emptied and
    // no file is copied or section computed.
    if (!s.XYProfilo.LoadDatFile(data.m_strAirfoilFile, &ignored))
    {
        s.NomeProfilo.Empty();
        WriteControls();
        return;
    }
    if (data.m_bFullData)
    {
        // The copies survive the OnApply below because full data goes with the linked kind, for
        // which OnApply deletes nothing.
        const std::pair<const char*, CString> copies[3] = {
            {"3Dv3.qsx", s.GetSceneFileName(*m_pProgetto, true, false)},
            {"Root.pol", s.GetRootFileName(*m_pProgetto, true, false)},
            {"Pan0.stl", s.GetPanelStlFileName(*m_pProgetto, true, false)},
        };
        for (const auto& [name, target] : copies)
        {
            // Folder and name are simply joined, so the folder must end with its separator. A file
            // that is not there is skipped.
            const CString source = data.m_strProjectFolder + name;
            std::error_code ec;
            if (std::filesystem::is_regular_file(source.GetString(), ec))
                CopyFileThroughTemporary(source, target);
        }
        s.Elementi.LoadExchange(data.m_strProjectFolder, update);
    }
    // Puts the new values into the edits before OnApply reads them back.
    WriteControls();
    OnApply();
}

// Rereads the folder remembered from the import. A folder that is empty, lacks full data or cannot
// be read leaves the slot unchanged and brings up the message.
void CDialSlot::OnUpdateQuellix()
{
    CWingSlotBase& s = Slot();
    CQuellixWingRecord data;
    const CString folder = s.PathProgettoSelezionatoQuellix;
    if (!folder.IsEmpty() && IsQuellixFullDataProject(folder) &&
        data.ReadQuellixProject(folder, g_strTempFolder))
    {
        // These three are filled in by hand: TakeQuellixData copies files and elements only with
        // the full-data flag, and takes them from this folder.
        data.m_bFullData = 1;
        data.m_strProjectFolder = folder;
        data.m_strProjectName = s.NomeProgettoSelezionatoQuellix;
        // Saves what was typed but not applied, such as name, x and z, before WriteControls
        // rewrites every edit.
        ReadControls();
        TakeQuellixData(data, 1);
        return;
    }
    AfxMessageBox(64887, MB_OK | MB_ICONINFORMATION);
}

void CDialSlot::OnAdvanced()
{
    CDialSlotAdvanced d(*this, this);
    RunWingDialog(d);
    // The advanced dialog works on this dialog's slot, so the controls are refreshed however it
    // ended.
    WriteControls();
}

// The builder finds its item in the project by kind and index, so the working copy is placed in
// the list for the length of the build and then taken out again.
void CDialSlot::Show3DPreview()
{
    if (!m_pProgetto)
        return;
    OnApply();
    const int kind = m_bRudder ? kRudderSlotItem : kWingSlotItem;
    const Preview3DBuilder build = BuilderHook() ? BuilderHook() : Preview3DBuilder(Default3DPreview);
    if (m_bNewSlot)
    {
        const int before = ListCount();
        // The copy goes to the end of the list, so its index is the new count less one.
        ListAddCopy();
        // The project's list as it was, whatever the build does (a throw included).
        ScopeRestore restore(
            [this, before]
            {
                while (ListCount() > before)
                    ListRemoveLast();
            });
        build(*m_pProgetto, m_pPreviewOptions, kind, ListCount() - 1);
    }
    else if (CWingSlotBase* item = ListAt(m_nIndex))
    {
        // The kept copy is declared before the ScopeRestore and therefore destroyed after it, so
        // it still exists when the item is put back. The item must stay at its address during the
        // build.
        std::unique_ptr<CWingSlotBase> kept = NewItem();
        kept->CopyFrom(*item);
        item->CopyFrom(Slot());
        ScopeRestore restore([item, &kept] { item->CopyFrom(*kept); });
        build(*m_pProgetto, m_pPreviewOptions, kind, m_nIndex);
    }
}

void CDialSlot::OnOK()
{
    OnApply();
    // Further elements belong to a linked project. Other kinds keep just the first, which holds
    // the apply flags.
    if (Slot().TipoProfilo != CWingSlotBase::kLinked)
        while (Slot().Elementi.GetSize() > 1)
            Slot().Elementi.RemoveLast();
    m_backup.Discard();
    EndDialog(IDOK);
}

void CDialSlot::OnCancel()
{
    // Brings back the work files that applying or importing deleted or replaced. The list needs no
    // undo, as only the working copy was edited.
    m_backup.Restore();
    EndDialog(IDCANCEL);
}

// Remembers the edit that gains the focus and shows its handle. The event is passed on in any
// case, so the edit behaves as usual.
bool CDialSlot::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* w = qobject_cast<QWidget*>(watched); w && m_bReady)
    {
        if (event->type() == QEvent::FocusIn)
        {
            m_nFocusedEdit = GetDlgCtrlID(w);
            ReadControls();
            m_pPreview->ClearControlPoint();
            ShowHandle(m_nFocusedEdit, true);
            m_pPreview->Redraw();
        }
    }
    return CContextDialog::eventFilter(watched, event);
}

// Escape gives up the drag in the viewer instead of closing the dialog; returning TRUE keeps the
// key from the base class.
BOOL CDialSlot::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CContextDialog::PreTranslateMessage(target, event);
}

// ---- the two kinds ----

CDialWingSlot::CDialWingSlot(CPreviewCustomization* options, QWidget* parent)
    : CProjectListHooks(&CProgetto::WingSlots, &m_slot, IDD, false, options, parent)
{
}

// Differs from the wing dialog in the project list it works on and in the rudder flag, which
// selects the handle table, texts and default position.
CDialRudderSlot::CDialRudderSlot(CPreviewCustomization* options, QWidget* parent)
    : CProjectListHooks(&CProgetto::WingSlotsVert, &m_slot, IDD, true, options, parent)
{
}
