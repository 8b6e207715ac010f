/*
 * Runs the settings dialogs for a wing fairing and a rudder fairing with one shared base, in which
 * m_bRudder picks controls, captions, handle table and rib axis. The edits and the fairing object
 * hold the same data: ReadControls moves edits to fields, WriteControls moves fields to edits, and
 * OnApply goes round the whole loop of read, build, write back and redraw. The preview is a second
 * way in, because dragging a handle writes an edit through DropHandle and then takes the same
 * path. Code that changes fields directly has to call WriteControls before the next ReadControls,
 * or the old edit values win. The generated work files are backed up when the dialog opens, and
 * put back on Cancel.
 */
#include "partdialogs/DialFairing.h"

#include "controls/ChildCadViewer.h"
#include "controls/DoubleBeep.h"
#include "controls/EditDouble.h"
#include "core/DialUnitaMisura.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/ScopeRestore.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "partdialogs/DialFairingAdvanced.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "partdialogs/DialSelectQuellixProject.h"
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
#include <QComboBox>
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
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kLimit = 1e20;
// 72 degrees in radians (0.4 pi), the same bound as the -72 to 72 range given to the edge and plan
// handles in ShowHandle. Change both together, or a handle could be dragged to an angle that
// ReadControls then cuts back.
constexpr double kMaxAngle = 1.2566370614359172;
// 5 degrees in radians. Rows marked smallIncidenceOnly offer their handle only below this
// incidence, in either direction.
constexpr double kSmallIncidence = 0.0872664625997165;

using D = CDialFairing;
// Each row links an edit to a view, a handle kind and the small-incidence condition. View 0 is the
// side view, where the second coordinate is z, and view 1 the top view, where it is y. An edit may
// appear once per view: the lookups do not stop at the first match, so a later duplicate would
// win.
const std::vector<D::HandleRow> kWingHandles = {
    {D::IDC_X, 0, D::kMovePoint, false},
    {D::IDC_Z, 0, D::kMovePoint, false},
    {D::IDC_INCIDENCE, 0, D::kRotIncidence, false},
    {D::IDC_CHORD, 0, D::kLength, false},
    {D::IDC_X, 1, D::kMovePoint, false},
    {D::IDC_Y, 1, D::kMovePoint, false},
    {D::IDC_RIB_Y, 1, D::kMoveRib, false},
    {D::IDC_LE, 1, D::kRotLE, true},
    {D::IDC_TE, 1, D::kRotTE, true},
    {D::IDC_PLAN, 1, D::kRotPlan, true},
};
// The rudder stands upright, so its outline handles (rib, edges, plan) belong to view 0, while
// incidence and chord are dragged in view 1. In view 1 x and y have separate kinds, because y is
// mirrored there and each drag writes back one coordinate only.
const std::vector<D::HandleRow> kRudderHandles = {
    {D::IDC_X, 0, D::kMovePoint, false},
    {D::IDC_Z, 0, D::kMovePoint, false},
    {D::IDC_RIB_Z, 0, D::kMoveRib, false},
    {D::IDC_LE, 0, D::kRotLE, true},
    {D::IDC_TE, 0, D::kRotTE, true},
    {D::IDC_PLAN, 0, D::kRotPlan, true},
    {D::IDC_X, 1, D::kMoveX, false},
    {D::IDC_Y, 1, D::kMoveMinusY, false},
    {D::IDC_INCIDENCE, 1, D::kRotIncidence, false},
    {D::IDC_CHORD, 1, D::kLength, false},
};

// The builder lives in a function-local static, so it exists from the first call whatever the
// order of static initialisation. It stays empty until SetPreview3DBuilder fills it, and
// Show3DPreview then falls back to Default3DPreview.
D::Preview3DBuilder& BuilderHook()
{
    static D::Preview3DBuilder builder;
    return builder;
}

// Works like BuilderHook, but for choosing a project. While it is empty, OnImportQuellix runs the
// chooser dialog itself.
D::ProjectChooser& ChooserHook()
{
    static D::ProjectChooser chooser;
    return chooser;
}

// Prepares the project before drawing: slots and fairings are applied first, then both lateral
// sides and the upper sides are processed, and the preview of the item comes last. The item is
// found by kind and index, so the fairing being edited must already be in the project's list;
// Show3DPreview sees to that.
void Default3DPreview(CProgetto& project, const CPreviewCustomization* options, int kind, int index)
{
    project.ApplySlotsAndFairings(true);
    project.PreprocessLateralSides3D(0, true);
    project.PreprocessLateralSides3D(1, true);
    project.PreprocessUpperSides3D(true);
    project.Create3DPreviewWingItem(options, kind, index);
}

// Replaces NaN and both infinities by the fallback. ReadControls passes the current field as
// fallback, so an unusable edit leaves the field as it was.
double Finite(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// The angle edits and the fields they hold.
struct AngleRow
{
    int id;
    double CWingFairingBase::*field;
};
// The edits work in degrees and the fields in radians. ReadControls and WriteControls both walk
// this table, so an angle added here is converted in both directions.
constexpr AngleRow kAngles[] = {
    {D::IDC_INCIDENCE, &CWingFairingBase::AngoloIncidenza},
    {D::IDC_DIHEDRAL_WING, &CWingFairingBase::AngoloDiedroWing},
    {D::IDC_DIHEDRAL_FAIRING, &CWingFairingBase::AngoloDiedroFairing},
    {D::IDC_VERTICAL, &CWingFairingBase::AngoloVerticale},
    {D::IDC_PLAN, &CWingFairingBase::AngoloPianta},
    {D::IDC_LE, &CWingFairingBase::AngoloLE},
    {D::IDC_TE, &CWingFairingBase::AngoloTE},
};
// Both rib edits are listed although a dialog builds only one of them. The loops over this table
// cast the looked-up widget and skip a null, so the other id does no harm.
constexpr int kLinkedEdits[] = {D::IDC_CHORD, D::IDC_X,  D::IDC_Y,    D::IDC_Z,     D::IDC_INCIDENCE,
                                D::IDC_LE,    D::IDC_TE, D::IDC_PLAN, D::IDC_RIB_Y, D::IDC_RIB_Z};
} // namespace

void CDialFairing::SetPreview3DBuilder(Preview3DBuilder builder)
{
    BuilderHook() = std::move(builder);
}

void CDialFairing::SetProjectChooser(ProjectChooser chooser)
{
    ChooserHook() = std::move(chooser);
}

// The order in the body matters: the drawings get their curve sets first, because the previews
// write straight into them, and BuildControls comes last as it wires up handlers that use the
// members set before.
CDialFairing::CDialFairing(UINT templateId, bool rudder, CPreviewCustomization* options, QWidget* parent)
    : CContextDialog(templateId, parent), m_pPreviewOptions(options), m_bRudder(rudder),
      m_pSideDrawing(std::make_unique<CCadDrawing>()), m_pTopDrawing(std::make_unique<CCadDrawing>()),
      m_pPartDrawing(std::make_unique<CCadDrawing>())
{
    for (CCadDrawing* d : {m_pSideDrawing.get(), m_pTopDrawing.get(), m_pPartDrawing.get()})
        d->SetCurves("", std::make_unique<CGVKCurves>());
    // These two are static members of the viewer class, so they affect other viewers as well, not
    // just the one in this dialog.
    CChildCadViewer::s_bShowHelpLine = 0;
    CChildCadViewer::s_bShowMousePosition = 1;
    setWindowTitle(rudder ? "Rudder Fairing settings" : "Wing Fairing settings");
    RegisterWingItemKinds();
    BuildControls();
}

// The viewer is a child widget, so the QWidget base destroys it after the members of this class
// are gone. Its callback captures this, and its drawing pointer refers to one of the owned
// drawings, so both are cleared here while they are still valid.
CDialFairing::~CDialFairing()
{
    m_pPreview->m_notify = {};
    m_pPreview->m_pDrawing = nullptr;
}

const std::vector<CDialFairing::HandleRow>& CDialFairing::Handles() const
{
    return m_bRudder ? kRudderHandles : kWingHandles;
}

// A null result is cached as well, which is how controls of the other kind are remembered as
// absent. For that reason an id must not be looked up through Ctl before its control has been
// created, or it stays null for the life of the dialog.
QWidget* CDialFairing::Ctl(int id) const
{
    // Looked up by name once: Apply reads and writes every edit several times.
    const auto found = m_controls.find(id);
    if (found != m_controls.end())
        return found->second;
    QWidget* w = GetDlgItem(id);
    m_controls.emplace(id, w);
    return w;
}

CEditDoubleUM* CDialFairing::UM(int id) const
{
    return qobject_cast<CEditDoubleUM*>(Ctl(id));
}

CEditDouble* CDialFairing::Angle(int id) const
{
    return qobject_cast<CEditDouble*>(Ctl(id));
}

QCheckBox* CDialFairing::Check(int id) const
{
    return qobject_cast<QCheckBox*>(Ctl(id));
}

// Creates the controls, then the preview pane, then the connections. The connections look controls
// up by id, so they have to come after the layout code. Controls that exist only for the wing are
// not created for the rudder, and other methods test for null or for m_bRudder before using them.
void CDialFairing::BuildControls()
{
    const QString unit = g_pUnitHelper && g_pUnitHelper->IsInch() ? "in" : "mm";
    const char* what = m_bRudder ? "Rudder" : "Wing";
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* grid = new QGridLayout;
    left->addLayout(grid);
    // The event filter installed here is what tells the dialog which edit has the focus, and so
    // which handle to show. An edit added without this helper would never bring up its handle.
    auto edit = [&](CEditReal* e, int id, int colour)
    {
        SetDlgCtrlID(e, id);
        e->SetColorType(colour);
        e->installEventFilter(this);
        return e;
    };
    auto check = [&](int id, const QString& text)
    {
        auto* c = new QCheckBox(text, this);
        SetDlgCtrlID(c, id);
        return c;
    };
    int row = 0;
    grid->addWidget(new QLabel(QString("%1 Fairing name : ").arg(what), this), row, 0);
    m_pName = new QLineEdit(this);
    SetDlgCtrlID(m_pName, IDC_NAME);
    grid->addWidget(m_pName, row++, 1, 1, 4);
    grid->addWidget(new QLabel(QString(" %1 fairing shape and size : ").arg(what), this), row++, 0, 1, 5);
    m_pKind = new QButtonGroup(this);
    const std::pair<int, const char*> kinds[3] = {{IDC_RECT, "Rectangular, thickness ="},
                                                  {IDC_DAT, "From .DAT file, airfoil name ="},
                                                  {IDC_QUELLIX, "From Quellix Project: "}};
    // The button ids 0, 1 and 2 are the values stored in TipoProfilo, so the order of the kinds
    // array is part of the stored data and must not change.
    for (int k = 0; k < 3; ++k)
    {
        auto* radio = new QRadioButton(kinds[k].second, this);
        SetDlgCtrlID(radio, kinds[k].first);
        m_pKind->addButton(radio, k);
        grid->addWidget(radio, row, 0);
        if (k == 0)
            grid->addWidget(edit(new CEditDoubleUMPos(this), IDC_THICKNESS, 0), row, 1);
        else if (k == 1)
        {
            m_pAirfoil = new QLineEdit(this);
            m_pAirfoil->setReadOnly(true);
            SetDlgCtrlID(m_pAirfoil, IDC_AIRFOIL_NAME);
            grid->addWidget(m_pAirfoil, row, 1, 1, 2);
            grid->addWidget(MakeButton(IDC_LOAD_DAT, "<- Load .DAT file"), row, 3, 1, 2);
        }
        else
        {
            m_pQuellixName = new QLineEdit(this);
            m_pQuellixName->setReadOnly(true);
            SetDlgCtrlID(m_pQuellixName, IDC_QUELLIX_NAME);
            grid->addWidget(m_pQuellixName, row, 1, 1, 2);
            grid->addWidget(MakeButton(IDC_IMPORT, "<- Import from Quellix"), row, 3, 1, 2);
        }
        ++row;
    }
    grid->addWidget(check(IDC_SMOOTH, "Smooth the airfoil imported by .DAT file"), row++, 0, 1, 5);
    auto* quellixRow = new QHBoxLayout;
    quellixRow->addWidget(MakeButton(IDC_ADVANCED, "Go to Advanced Quellix settings..."));
    quellixRow->addWidget(MakeButton(IDC_UPDATE, "Update from Quellix"));
    grid->addLayout(quellixRow, row++, 0, 1, 5);
    grid->addWidget(new QLabel("Chord length :", this), row, 0);
    grid->addWidget(edit(new CEditDoubleUMPos(this), IDC_CHORD, 3), row, 1);
    grid->addWidget(new QLabel(unit, this), row++, 2);
    m_pPositionLabel = new QLabel("POSITION...... :", this);
    SetDlgCtrlID(m_pPositionLabel, IDC_POSITION_LABEL);
    grid->addWidget(m_pPositionLabel, row, 0);
    grid->addWidget(edit(new CEditDoubleUM(this), IDC_X, 1), row, 1);
    grid->addWidget(edit(m_bRudder ? new CEditDoubleUM(this) : new CEditDoubleUMPos(this), IDC_Y, 1), row, 2);
    grid->addWidget(edit(new CEditDoubleUM(this), IDC_Z, 1), row, 3);
    grid->addWidget(new QLabel(unit, this), row++, 4);
    auto angleRow = [&](const QString& label, std::initializer_list<std::pair<int, int>> ids)
    {
        grid->addWidget(new QLabel(label, this), row, 0);
        int column = 1;
        for (auto [id, colour] : ids)
            grid->addWidget(edit(new CEditDouble(this), id, colour), row, column++);
        grid->addWidget(new QLabel("°", this), row++, column);
    };
    angleRow("Angle of Incidence:", {{IDC_INCIDENCE, 2}});
    angleRow(QString("Dihedral Angles (%1, Fairing:)").arg(what),
             {{IDC_DIHEDRAL_WING, 0}, {IDC_DIHEDRAL_FAIRING, 0}});
    angleRow("Vertical Angle:", {{IDC_VERTICAL, 0}});
    angleRow("Plan Angle:", {{IDC_PLAN, 2}});
    angleRow("LE and TE Angles:", {{IDC_LE, 2}, {IDC_TE, 2}});
    grid->addWidget(new QLabel("Sheeting thickness :", this), row, 0);
    grid->addWidget(edit(new CEditDoubleUMPos(this), IDC_SHEETING, 0), row++, 1);
    grid->addWidget(check(IDC_EXTERNAL, "Apply external ribs, thickness ="), row, 0);
    grid->addWidget(edit(new CEditDoubleUMPos(this), IDC_EXTERNAL_T, 0), row++, 1);
    grid->addWidget(check(IDC_INTERNAL, "Apply internal ribs, thickness ="), row, 0);
    grid->addWidget(edit(new CEditDoubleUMPos(this), IDC_INTERNAL_T, 0), row, 1);
    grid->addWidget(new QLabel(m_bRudder ? "Z pos.=" : "Y pos.=", this), row, 2);
    grid->addWidget(edit(m_bRudder ? new CEditDoubleUM(this) : new CEditDoubleUMPos(this), RibEdit(), 1),
                    row++, 3);
    // Shared by the internal and the central rib. The combo is returned through a pointer to the
    // member, because the rudder skips the central row and its member is then not set here.
    auto slotRow = [&](int sizeId, int comboId, QComboBox** combo)
    {
        grid->addWidget(new QLabel("Slot size:", this), row, 0);
        grid->addWidget(edit(new CEditDoublePos(this), sizeId, 0), row, 1);
        grid->addWidget(new QLabel("%", this), row, 2);
        *combo = new QComboBox(this);
        SetDlgCtrlID(*combo, comboId);
        grid->addWidget(*combo, row++, 3, 1, 2);
    };
    slotRow(IDC_INTERNAL_SLOT, IDC_INTERNAL_KIND, &m_pInternalKind);
    if (!m_bRudder)
    {
        grid->addWidget(check(IDC_CENTRAL, "Apply central rib, thickness ="), row, 0);
        grid->addWidget(edit(new CEditDoubleUMPos(this), IDC_CENTRAL_T, 0), row, 1);
        grid->addWidget(check(IDC_SINGLE_CENTRAL, "Single central rib"), row++, 2, 1, 3);
        slotRow(IDC_CENTRAL_SLOT, IDC_CENTRAL_KIND, &m_pCentralKind);
    }
    const QString formers = QString("Apply the %1 fairing extrusion to the Formers").arg(what);
    const QString sides = QString("Apply the %1 fairing hole to the lateral sides of the fuselage").arg(what);
    // Both captions are kept for later use, and the one for the sides is stored even for the
    // rudder, which has no such check box.
    m_strFormersCaption = CString::FromQString(formers);
    m_strSidesCaption = CString::FromQString(sides);
    grid->addWidget(check(IDC_TO_FORMERS, formers), row++, 0, 1, 5);
    grid->addWidget(
        check(IDC_TO_ANGLED, QString("Apply the %1 Fairing Hole to the Angled Formers").arg(what)), row++, 0,
        1, 5);
    if (!m_bRudder)
        grid->addWidget(check(IDC_TO_SIDES, sides), row++, 0, 1, 5);
    grid->addWidget(check(IDC_SLOTS_TO_SHEETING, "Apply Formers slots to the Fairing Sheetings "), row++, 0,
                    1, 5);
    left->addStretch(1);
    left->addLayout(
        MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDC_APPLY, "Apply"}, {IDHELP, "&Help"}}));

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    auto* modes = new QHBoxLayout;
    modes->addWidget(new QLabel("Select the 2D Preview: ", this));
    m_pPreviewSelect = new QComboBox(this);
    SetDlgCtrlID(m_pPreviewSelect, IDC_PREVIEW_SELECT);
    modes->addWidget(m_pPreviewSelect);
    modes->addStretch(1);
    modes->addWidget(MakeButton(IDC_3D, "3D Preview"));
    modes->addWidget(MakeButton(IDC_CUSTOMIZE, "Preview pict. custom."));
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
    // Qt does not support exceptions leaving a slot, so a failure while building the 3D preview is
    // turned into a message here. The guards in Show3DPreview have put the project's list back by
    // the time the handler runs.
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
           if (!m_pPreviewOptions)
               return;
           CDialPreviewCustomization d(*m_pPreviewOptions, this);
           if (d.DoModal() == IDOK)
           {
               // The options affect both views, so both are rebuilt at once instead of being
               // marked stale. Neither the fairing nor its files are touched.
               MakeSidePreview();
               MakeTopPreview();
               ShowSelectedPreview();
           }
       });
    // idClicked is emitted for user clicks only. The setChecked calls in WriteControls and SetKind
    // therefore do not come back here, and the file or project chooser opens only on a real
    // choice. The clicked and activated signals connected below behave the same way.
    connect(m_pKind, &QButtonGroup::idClicked, this, [this](int kind) { SetKind(kind); });
    for (int id : {IDC_EXTERNAL, IDC_INTERNAL, IDC_CENTRAL})
        if (QCheckBox* c = Check(id))
            connect(c, &QCheckBox::clicked, this, [this] { UpdateShapeControls(); });
    for (QComboBox* combo : {m_pInternalKind, m_pCentralKind})
        if (combo)
            connect(combo, qOverload<int>(&QComboBox::activated), this, [this] { UpdateShapeControls(); });
    connect(m_pPreviewSelect, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { SetPreviewMode(m_pPreviewSelect->itemData(index).toInt()); });
    // Connected to the release, not to every movement, so the picture is redrawn once at the end
    // of a drag of the slider.
    connect(m_pSlider, &QSlider::sliderReleased, this,
            [this] { m_pPreview->SetTransparency(m_pSlider->value()); });
    // While the user types, the fields follow the edit and its handle moves with it, but nothing
    // is built until Apply. The handler does nothing before the dialog is filled, or while
    // WriteControls sets the edits, since reading a half-written dialog would overwrite fields
    // with old values.
    for (int id : kLinkedEdits)
        if (auto* e = qobject_cast<CNotifyEdit*>(GetDlgItem(id)))
            connect(e, &CNotifyEdit::Notify1031, this,
                    [this](QWidget* sender)
                    {
                        if (!m_bReady || !sender || m_bWriting)
                            return;
                        m_pPreview->ClearControlPoint();
                        ReadControls();
                        ShowHandle(GetDlgCtrlID(sender), true);
                        m_pPreview->Redraw();
                    });
    m_pPreview->m_notify = [this](UINT message) { OnViewerNotify(message); };
}

// Fills the dialog and runs a first OnApply, so the previews show the fairing from the start.
// Without a project it stops early and leaves m_bReady false, which keeps the focus and edit
// handlers idle.
BOOL CDialFairing::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // The position in the combo is the value stored in InternalRibTipoSlot and CentralRibTipoSlot,
    // so the order of these strings is fixed. The last entry, index 3, is the one for which
    // UpdateShapeControls disables the slot size.
    const UINT slotKinds[4] = {m_bRudder ? 65068u : 65064u, m_bRudder ? 65069u : 65065u, 65066u, 65067u};
    for (QComboBox* combo : {m_pInternalKind, m_pCentralKind})
        if (combo)
        {
            combo->clear();
            for (UINT id : slotKinds)
                combo->addItem(LoadResString(id).ToQString());
        }
    m_bReady = false;
    if (!m_pProgetto)
        return FALSE;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pPreview->m_pDrawing = m_pSideDrawing.get();
    m_pPreview->SetTransparency(128);
    const CCadDrawing* outline = m_pProgetto->GetOutlineDrawing();
    // The transparency controls act on the background picture of the outline, so they are hidden
    // when there is none.
    const bool picture = outline && outline->background.HasImage();
    Ctl(IDC_TRANSPARENCY)->setVisible(picture);
    m_pSlider->setVisible(picture);
    CenterWindow();
    CWingFairingBase& f = Fairing();
    const double length = m_pProgetto->LunghezzaMM;
    const double width = m_pProgetto->LarghezzaApproxMM;
    // Starting values are scaled to the fuselage. With a length of 1000 and a width of 90 the
    // chord is 200; a wing fairing starts at x 200, y 60 with its internal rib at y 36, and a
    // rudder fairing starts at x 800, so that its chord ends at the tail.
    if (m_bNewFairing)
    {
        f.Id = ListMaxId() + 1;
        f.Nome = LoadResString(m_bRudder ? 64911 : 64904);
        f.CordaMM = 0.2 * length;
        if (m_bRudder)
        {
            CRectD upper;
            // The extents have to be recalculated before they are read. If the upper side has no
            // usable extents, topZ becomes 0 and the rudder fairing starts at z 0; taking the
            // larger of top and bottom makes the result independent of which way up the rectangle
            // is stored.
            m_pProgetto->SideUpperCurves.RecalcExtents(FALSE);
            upper = m_pProgetto->SideUpperCurves.extents;
            const double topZ = std::isfinite(upper.top) ? std::max(upper.top, upper.bottom) : 0.0;
            f.PosNasoMM = CPoint3D(length - f.CordaMM, 0.0, 1.5 * topZ);
            f.ZCentinaInternaMM = 0.0;
        }
        else
        {
            f.PosNasoMM = CPoint3D(0.2 * length, 2.0 / 3.0 * width, 0.0);
            f.YCentinaInternaMM = 0.4 * width;
        }
    }
    else if (CWingFairingBase* edited = ListAt(m_nIndex))
        f.CopyFrom(*edited);
    // Opened before the first OnApply, because that call deletes the work files of any kind but
    // Quellix. The file names come from the fairing itself, so it must already have its id or its
    // copied data.
    m_backup.Open({f.GetSceneFileName(*m_pProgetto, false), f.GetRootFileName(*m_pProgetto, false),
                   f.GetPanelStlFileName(*m_pProgetto, false)},
                  {f.GetSceneFileName(*m_pProgetto, true), f.GetRootFileName(*m_pProgetto, true),
                   f.GetPanelStlFileName(*m_pProgetto, true)});
    m_nKindBefore = f.TipoProfilo;
    WriteControls();
    // Set only now that every edit holds a real value. Earlier, a focus change would have made
    // ReadControls copy empty edits into the fairing.
    m_bReady = true;
    OnApply();
    QApplication::restoreOverrideCursor();
    return TRUE;
}

int CDialFairing::GetKind() const
{
    // checkedId is -1 when no button is checked, and the clamp turns that into kind 0.
    return std::clamp(m_pKind->checkedId(), 0, 2);
}

// Copies the edits into the fairing and forces the values into their allowed ranges. The edits
// keep showing what was typed until WriteControls runs, so a chord typed as 5 is already 10 in the
// field while the edit still says 5. Unusable numbers keep the previous value of the field.
void CDialFairing::ReadControls()
{
    CWingFairingBase& f = Fairing();
    f.Nome = CString::FromQString(m_pName->text());
    if (m_pKind->checkedId() >= 0)
        f.TipoProfilo = m_pKind->checkedId();
    auto length = [this](int id, double fallback) { return Finite(UM(id)->GetValue(), fallback); };
    f.SpessRettMM = std::max(length(IDC_THICKNESS, f.SpessRettMM), 1.0);
    f.CordaMM = std::max(length(IDC_CHORD, f.CordaMM), 10.0);
    f.PosNasoMM.x = length(IDC_X, f.PosNasoMM.x);
    f.PosNasoMM.y = length(IDC_Y, f.PosNasoMM.y);
    f.PosNasoMM.z = length(IDC_Z, f.PosNasoMM.z);
    // The fallback is converted to degrees first, because the whole result is multiplied by
    // kDegToRad: a field of 0.1 rad goes in as 5.73 and comes back as 0.1.
    for (const AngleRow& a : kAngles)
        f.*a.field = Finite(Angle(a.id)->GetValue(), f.*a.field * kRadToDeg) * kDegToRad;
    f.SpessoreCoperturaMM = length(IDC_SHEETING, f.SpessoreCoperturaMM);
    f.SpessoreCentinaEsternaMM = length(IDC_EXTERNAL_T, f.SpessoreCentinaEsternaMM);
    f.SpessoreCentinaInternaMM = length(IDC_INTERNAL_T, f.SpessoreCentinaInternaMM);
    double& rib = m_bRudder ? f.ZCentinaInternaMM : f.YCentinaInternaMM;
    rib = length(RibEdit(), rib);
    // The edits hold per cent and the fields a fraction: 35 becomes 0.35 and 150 is cut to 1. If
    // the control does not exist, the field keeps its value.
    auto percent = [this](int id, double fallback)
    {
        auto* e = qobject_cast<CEditDouble*>(Ctl(id));
        return e ? std::clamp(Finite(e->GetValue(), fallback * 100.0) * 0.01, 0.0, 1.0) : fallback;
    };
    f.InternalRibSlotSizePerc = percent(IDC_INTERNAL_SLOT, f.InternalRibSlotSizePerc);
    // An empty combo has the index -1, which is stored as 0.
    f.InternalRibTipoSlot = std::max(m_pInternalKind->currentIndex(), 0);
    f.APPLICA_CENTINA_ESTERNA = Check(IDC_EXTERNAL)->isChecked() ? 1 : 0;
    f.APPLICA_CENTINA_INTERNA = Check(IDC_INTERNAL)->isChecked() ? 1 : 0;
    if (!m_bRudder)
    {
        f.SpessoreCentinaCentraleMM = length(IDC_CENTRAL_T, f.SpessoreCentinaCentraleMM);
        f.CentralRibSlotSizePerc = percent(IDC_CENTRAL_SLOT, f.CentralRibSlotSizePerc);
        f.CentralRibTipoSlot = std::max(m_pCentralKind->currentIndex(), 0);
        f.APPLICA_CENTINA_CENTRALE = Check(IDC_CENTRAL)->isChecked() ? 1 : 0;
        f.SINGLE_CENTRAL_RIB = Check(IDC_SINGLE_CENTRAL)->isChecked() ? 1 : 0;
    }
    f.APPLY_SLOTS_TO_COPERTURE = Check(IDC_SLOTS_TO_SHEETING)->isChecked() ? 1 : 0;
    f.SMOOTH = Check(IDC_SMOOTH)->isChecked() ? 1 : 0;
    for (double* a : {&f.AngoloLE, &f.AngoloTE, &f.AngoloVerticale, &f.AngoloPianta})
        *a = std::clamp(*a, -kMaxAngle, kMaxAngle);
    // With a plan angle the fairing has no dihedral of its own and follows the wing's.
    // UpdateShapeControls disables the edit under the same condition, so both tests must use the
    // same threshold.
    if (std::fabs(f.AngoloPianta) > 1e-7)
        f.AngoloDiedroFairing = f.AngoloDiedroWing;
    if (f.APPLICA_CENTINA_INTERNA)
    {
        const double nose = m_bRudder ? f.PosNasoMM.z : f.PosNasoMM.y;
        // Keeps the internal rib inboard of the nose position, with room for both rib thicknesses
        // and 1 mm between. With the nose at 60 and ribs of 3 and 2 the limit is 54, so a typed 58
        // becomes 54 while 40 stays. Without an internal rib the value is left alone.
        rib = std::min(rib, nose - f.SpessoreCentinaInternaMM - f.SpessoreCentinaEsternaMM - 1.0);
    }
    // The flags for formers, angled formers and sides are stored in the first element, so one is
    // created if the list is empty. After any ReadControls the fairing therefore has at least one
    // element.
    CElementoQuellix* first = f.Elementi.GetAt(0);
    if (!first)
        first = f.Elementi.AddNew();
    first->APPLY_TO_FORMERS = Check(IDC_TO_FORMERS)->isChecked() ? 1 : 0;
    first->APPLY_TO_ANGLED_FORMERS = Check(IDC_TO_ANGLED)->isChecked() ? 1 : 0;
    // The rudder has no such check box, and its element keeps whatever value it had.
    if (QCheckBox* c = Check(IDC_TO_SIDES))
        first->APPLY_TO_LATERAL_SIDES = c->isChecked() ? 1 : 0;
}

// Shows the fields in the edits without changing the fairing. The m_bWriting flag holds back the
// change handler, which would otherwise call ReadControls after the first SetValue and overwrite
// the remaining fields with edits not yet updated.
void CDialFairing::WriteControls()
{
    // The earlier state is saved and put back, not simply cleared, so a call made while another
    // writer is active does not end that writer's protection.
    const bool writing = m_bWriting;
    m_bWriting = true;
    const CWingFairingBase& f = Fairing();
    m_pName->setText(f.Nome.ToQString());
    if (QAbstractButton* b = m_pKind->button(std::clamp(f.TipoProfilo, 0, 2)))
        b->setChecked(true);
    UM(IDC_THICKNESS)->SetValue(f.SpessRettMM);
    UM(IDC_CHORD)->SetValue(f.CordaMM);
    UM(IDC_X)->SetValue(f.PosNasoMM.x);
    UM(IDC_Y)->SetValue(f.PosNasoMM.y);
    UM(IDC_Z)->SetValue(f.PosNasoMM.z);
    for (const AngleRow& a : kAngles)
        Angle(a.id)->SetValue(f.*a.field * kRadToDeg, 2);
    UM(IDC_SHEETING)->SetValue(f.SpessoreCoperturaMM);
    UM(IDC_EXTERNAL_T)->SetValue(f.SpessoreCentinaEsternaMM);
    UM(IDC_INTERNAL_T)->SetValue(f.SpessoreCentinaInternaMM);
    UM(RibEdit())->SetValue(m_bRudder ? f.ZCentinaInternaMM : f.YCentinaInternaMM);
    qobject_cast<CEditDouble*>(Ctl(IDC_INTERNAL_SLOT))->SetValue(f.InternalRibSlotSizePerc * 100.0, 2);
    m_pInternalKind->setCurrentIndex(std::clamp(f.InternalRibTipoSlot, 0, 3));
    Check(IDC_EXTERNAL)->setChecked(f.APPLICA_CENTINA_ESTERNA != 0);
    Check(IDC_INTERNAL)->setChecked(f.APPLICA_CENTINA_INTERNA != 0);
    if (!m_bRudder)
    {
        UM(IDC_CENTRAL_T)->SetValue(f.SpessoreCentinaCentraleMM);
        qobject_cast<CEditDouble*>(Ctl(IDC_CENTRAL_SLOT))->SetValue(f.CentralRibSlotSizePerc * 100.0, 2);
        m_pCentralKind->setCurrentIndex(std::clamp(f.CentralRibTipoSlot, 0, 3));
        Check(IDC_CENTRAL)->setChecked(f.APPLICA_CENTINA_CENTRALE != 0);
        Check(IDC_SINGLE_CENTRAL)->setChecked(f.SINGLE_CENTRAL_RIB != 0);
    }
    Check(IDC_SLOTS_TO_SHEETING)->setChecked(f.APPLY_SLOTS_TO_COPERTURE != 0);
    Check(IDC_SMOOTH)->setChecked(f.SMOOTH != 0);
    // The airfoil and project names go in this direction only. Their edits are read-only and
    // ReadControls ignores them.
    m_pAirfoil->setText(f.NomeProfilo.ToQString());
    m_pQuellixName->setText(f.NomeProgettoSelezionatoQuellix.ToQString());
    if (const CElementoQuellix* first = f.Elementi.GetAt(0))
    {
        Check(IDC_TO_FORMERS)->setChecked(first->APPLY_TO_FORMERS != 0);
        Check(IDC_TO_ANGLED)->setChecked(first->APPLY_TO_ANGLED_FORMERS != 0);
        if (QCheckBox* c = Check(IDC_TO_SIDES))
            c->setChecked(first->APPLY_TO_LATERAL_SIDES != 0);
    }
    m_bWriting = writing;
}

// Enables the edits that make sense for the current kind and ribs, after reading the controls so
// that the decisions use what is on screen. For the Quellix kind it also puts the imported values
// back over the edited ones.
void CDialFairing::UpdateShapeControls()
{
    ReadControls();
    CWingFairingBase& f = Fairing();
    const int k = f.TipoProfilo;
    m_pPositionLabel->setText(LoadResString(64507).ToQString());
    auto enable = [this](int id, bool on)
    {
        if (QWidget* w = Ctl(id))
            w->setEnabled(on);
    };
    enable(IDC_CHORD, k == 0 || k == 1);
    // An imported wing dictates these values, so they are locked for kind 2. The rudder keeps its
    // y edit, because only the wing derives y from the imported gap.
    for (int id : {IDC_Y, IDC_DIHEDRAL_WING, IDC_VERTICAL, IDC_PLAN})
        enable(id, k != 2 || (m_bRudder && id == IDC_Y));
    enable(IDC_DIHEDRAL_FAIRING, std::fabs(f.AngoloPianta) <= 1e-7);
    enable(IDC_THICKNESS, k == 0);
    enable(IDC_LOAD_DAT, k == 1);
    enable(IDC_SMOOTH, k == 1);
    for (int id : {IDC_IMPORT, IDC_ADVANCED, IDC_UPDATE})
        enable(id, k == 2);
    enable(IDC_EXTERNAL_T, f.APPLICA_CENTINA_ESTERNA != 0);
    enable(IDC_INTERNAL_T, f.APPLICA_CENTINA_INTERNA != 0);
    enable(IDC_INTERNAL_KIND, f.APPLICA_CENTINA_INTERNA != 0);
    enable(IDC_INTERNAL_SLOT, f.APPLICA_CENTINA_INTERNA != 0 && f.InternalRibTipoSlot != 3);
    if (!m_bRudder)
    {
        for (int id : {IDC_CENTRAL_T, IDC_CENTRAL_KIND, IDC_SINGLE_CENTRAL})
            enable(id, f.APPLICA_CENTINA_CENTRALE != 0);
        enable(IDC_CENTRAL_SLOT, f.APPLICA_CENTINA_CENTRALE != 0 && f.CentralRibTipoSlot != 3);
    }
    // The rib position stays editable even when no internal rib is applied; ReadControls merely
    // stops limiting it then.
    enable(RibEdit(), true);
    const bool writing = m_bWriting;
    m_bWriting = true;
    if (k == CWingFairingBase::kQuellix)
    {
        // The fields ending in Quellix keep the values as imported. Copying them back on each pass
        // means that edits of chord, dihedral and root angles made under another kind do not
        // survive a return to this one.
        f.CordaMM = f.CordaQuellixMM;
        f.AngoloDiedroWing = f.AngoloDiedroQuellix;
        f.AngoloVerticale = f.RootVertAngleQuellix;
        f.AngoloPianta = f.RootHorizAngleQuellix;
        UM(IDC_CHORD)->SetValue(f.CordaMM);
        Angle(IDC_DIHEDRAL_WING)->SetValue(f.AngoloDiedroWing * kRadToDeg, 2);
        if (!m_bRudder)
        {
            // The gap is measured between the two half wings and y from the centre, so a gap of 80
            // puts the nose at y 40.
            f.PosNasoMM.y = f.DistanzaFraSemialiQuellixMM / 2.0;
            UM(IDC_Y)->SetValue(f.PosNasoMM.y);
        }
    }
    // Shows in the disabled edit the dihedral that ReadControls assigns when there is a plan
    // angle.
    if (std::fabs(f.AngoloPianta) > 1e-7)
        Angle(IDC_DIHEDRAL_FAIRING)->SetValue(f.AngoloDiedroWing * kRadToDeg, 2);
    m_bWriting = writing;
    RefreshHandles();
}

void CDialFairing::SetKind(int kind)
{
    // The click has already moved the radio button, but the field still holds the old kind. It is
    // saved here so that a cancelled chooser can go back to it, and that works only as long as no
    // ReadControls has run in between.
    m_nKindBefore = Fairing().TipoProfilo;
    if (QAbstractButton* b = m_pKind->button(std::clamp(kind, 0, 2)))
        b->setChecked(true);
    // The file chooser opens only when there is no usable airfoil, meaning no name or fewer than
    // three points. Switching away and back therefore keeps a loaded airfoil, whereas the Quellix
    // kind asks each time.
    if (kind == CWingFairingBase::kDat &&
        (Fairing().NomeProfilo.IsEmpty() || Fairing().XYProfilo.GetSize() < 3))
        OnLoadDat();
    else if (kind == CWingFairingBase::kQuellix)
        OnImportQuellix();
    UpdateShapeControls();
}

// Removes the three files that the backup opened in OnInitDialog covers, so Cancel can still bring
// them back. It needs a project, since the file names are made from it.
void CDialFairing::DeleteWorkFiles()
{
    const CWingFairingBase& f = Fairing();
    for (const CString& file :
         {f.GetSceneFileName(*m_pProgetto, false), f.GetRootFileName(*m_pProgetto, false),
          f.GetPanelStlFileName(*m_pProgetto, false)})
        DeleteFileIfExists(file);
}

// The central step of the dialog: reads, builds and shows everything again. Reading comes first,
// so a caller that has changed fields directly must have called WriteControls before. Without a
// project nothing happens.
void CDialFairing::OnApply()
{
    if (!m_pProgetto)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReadControls();
    // For the Quellix kind the work files are copies taken from the imported project, so a rebuild
    // must keep them. For the other kinds they would be left over from an earlier import.
    if (Fairing().TipoProfilo != CWingFairingBase::kQuellix)
        DeleteWorkFiles();
    // A failed build shows its own messages; the previews show what was built.
    Fairing().Build(*m_pProgetto);
    // Both views are due again; the one not shown is built when it is chosen.
    m_bSideStale = m_bTopStale = true;
    // Brings the values limited by ReadControls or changed by the build back into the edits,
    // before UpdateShapeControls reads them again.
    WriteControls();
    UpdateShapeControls();
    FillPreviewCombo();
    ShowSelectedPreview();
    QApplication::restoreOverrideCursor();
}

// Draws the other items of the project and, on top, the fairing being edited, and stores the view
// rectangle that ApplyPreviewView uses later. Side and top have their own drawing, rectangle and
// flags, so building one leaves the other intact.
void CDialFairing::MakeViewPreview(bool side)
{
    CCadDrawing& drawing = side ? *m_pSideDrawing : *m_pTopDrawing;
    CWingItemsPreviewRequest request;
    request.side = side;
    request.skipKind = m_bRudder ? kRudderFairingItem : kWingFairingItem;
    // The stored version of an edited fairing is left out, as the working copy is drawn in its
    // place and both would show at once. A new fairing is not in the list yet, so -1 skips
    // nothing.
    request.skipIndex = m_bNewFairing ? -1 : m_nIndex;
    request.working = [this, side](CGVKCurves* c)
    {
        if (side)
            Fairing().AddSideViewEntities(*m_pProgetto, c, true, true);
        else
            Fairing().AddTopViewEntities(*m_pProgetto, c, true, true);
    };
    BuildWingItemsPreview(*drawing.curves, *m_pProgetto, m_pPreviewOptions, request,
                          side ? &m_rectSide : &m_rectTop, side ? &m_bSideTaken : &m_bTopTaken);
    PlaceWingItemsPicture(drawing, *m_pProgetto, side, side ? &m_bSidePicture : &m_bTopPicture);
}

void CDialFairing::MakeSidePreview()
{
    MakeViewPreview(true);
    m_bSideStale = false;
}

void CDialFairing::MakeTopPreview()
{
    MakeViewPreview(false);
    m_bTopStale = false;
}

// Lists the two views and then just those parts that the last build produced. It has to run after
// each build, since switching a rib on or off changes which entries exist.
void CDialFairing::FillPreviewCombo()
{
    const CWingFairingBase& f = Fairing();
    const int remembered = m_pPreviewSelect->currentIndex();
    const QSignalBlocker block(m_pPreviewSelect);
    m_pPreviewSelect->clear();
    m_pPreviewSelect->addItem(LoadResString(64588).ToQString(), int(kSideView));
    m_pPreviewSelect->addItem(LoadResString(64589).ToQString(), int(kTopView));
    // The order is tied to the preview modes: entry i carries the mode kExternalRib + i, and
    // ShowSelectedPreview uses the same order to find the curves. The rudder keeps a null at the
    // central rib so that the sheetings do not shift.
    const std::pair<UINT, const CGVKCurves*> parts[5] = {
        {64919, &f.FlatExternalRibs},
        {64920, &f.FlatInternalRibs},
        {64921, m_bRudder ? nullptr : &f.FlatCentralRibs},
        {m_bRudder ? 64237u : 64154u, &f.SheetingUpper},
        {m_bRudder ? 64238u : 64155u, &f.SheetingLower},
    };
    for (int i = 0; i < 5; ++i)
        if (parts[i].second && parts[i].second->GetSize() > 0)
            m_pPreviewSelect->addItem(LoadResString(parts[i].first).ToQString(), kExternalRib + i);
    m_pPreviewSelect->setCurrentIndex(remembered >= 0 && remembered < m_pPreviewSelect->count() ? remembered
                                                                                                : 0);
}

// Builds a view only if it is shown and stale, so OnApply pays for one view at most. Parts are not
// cached: they share one drawing that is emptied and refilled at each call.
void CDialFairing::ShowSelectedPreview()
{
    const CWingFairingBase& f = Fairing();
    if (m_nPreviewMode == kSideView && m_bSideStale)
        MakeSidePreview();
    else if (m_nPreviewMode == kTopView && m_bTopStale)
        MakeTopPreview();
    if (m_nPreviewMode >= kExternalRib)
    {
        CGVKCurves& c = *m_pPartDrawing->curves;
        c.DeleteContents();
        const CGVKCurves* parts[5] = {&f.FlatExternalRibs, &f.FlatInternalRibs, &f.FlatCentralRibs,
                                      &f.SheetingUpper, &f.SheetingLower};
        c.Append(parts[m_nPreviewMode - kExternalRib], FALSE, nullptr, FALSE);
        // The sheetings lie along x: turned upright to fill the preview.
        if (m_nPreviewMode >= kUpperSheeting)
            c.RotateAll(MakeVertex(0.0, 0.0), std::numbers::pi / 2.0);
        // Comes after the rotation, so that the extents describe the curves as they are finally
        // drawn.
        c.RecalcExtents(FALSE);
    }
    ApplyPreviewView();
}

void CDialFairing::ApplyPreviewView()
{
    if (m_nPreviewMode == kSideView || m_nPreviewMode == kTopView)
        ShowWingItemsDrawing(m_pPreview,
                             m_nPreviewMode == kSideView ? m_pSideDrawing.get() : m_pTopDrawing.get(),
                             m_nPreviewMode == kSideView ? m_rectSide : m_rectTop);
    else
    {
        // A part has no relation to the fuselage coordinates, so the fixed view is switched off,
        // the origin reset and the zoom fitted to the part alone.
        m_pPreview->m_pDrawing = m_pPartDrawing.get();
        m_pPreview->m_bFixedView = FALSE;
        m_pPreview->m_ptOrigin = VERTEX{};
        m_pPreview->ZoomFit();
        m_pPreview->Redraw();
    }
}

void CDialFairing::SetPreviewMode(int mode)
{
    m_nPreviewMode = std::clamp(mode, 0, int(kLowerSheeting));
    // findData gives -1 if the mode is not in the list, for example a rib that was not built; the
    // combo then keeps its entry.
    const int entry = m_pPreviewSelect->findData(m_nPreviewMode);
    if (entry >= 0)
        m_pPreviewSelect->setCurrentIndex(entry);
    ShowSelectedPreview();
    // Handles depend on the view, so the red edits and the visible handle have to be worked out
    // again after the switch.
    RefreshHandles();
}

// Tells whether an edit has a handle in the current view and, with place set, puts it into the
// viewer at the position given by the fields. With place false nothing in the viewer changes,
// which is how RefreshHandles tests the edits. The fields must be up to date, so callers run
// ReadControls first.
bool CDialFairing::ShowHandle(int editId, bool place)
{
    const CWingFairingBase& f = Fairing();
    const bool smallIncidence = std::fabs(f.AngoloIncidenza) < kSmallIncidence;
    const HandleRow* row = nullptr;
    for (const HandleRow& h : Handles())
        if (h.edit == editId && h.view == m_nPreviewMode && (!h.smallIncidenceOnly || smallIncidence))
            row = &h;
    if (!row)
        return false;
    if (!place)
        return true;
    const bool side = m_nPreviewMode == kSideView;
    const double x = f.PosNasoMM.x;
    // The second coordinate of the nose in this view; the rudder's top view mirrors y.
    const double v = side ? f.PosNasoMM.z : (m_bRudder ? -f.PosNasoMM.y : f.PosNasoMM.y);
    const double rib = m_bRudder ? f.ZCentinaInternaMM : f.YCentinaInternaMM;
    const double inc = f.AngoloIncidenza;
    switch (row->kind)
    {
    case kMovePoint:
        m_pPreview->SetMovePoint(x, v, FALSE, FALSE, -kLimit, kLimit, -kLimit, kLimit);
        break;
    // x and y have one kind each here, since DropHandle takes back only x for this one and only
    // the negated y for the next.
    case kMoveX:
        m_pPreview->SetMovePoint(x, v, TRUE, FALSE, -kLimit, kLimit, -kLimit, kLimit);
        break;
    case kMoveMinusY:
        m_pPreview->SetMovePoint(x, v, FALSE, TRUE, -kLimit, kLimit, -kLimit, kLimit);
        break;
    case kMoveRib:
        m_pPreview->SetMovePoint(x, rib, FALSE, TRUE, -kLimit, kLimit, -kLimit, kLimit);
        break;
    case kRotIncidence:
        // The viewer takes the angles of a rotation handle in degrees.
        m_pPreview->SetRotatePoint(x, v, 0.0, (m_bRudder ? inc : -inc) * kRadToDeg, FALSE, TRUE, -45.0, 45.0);
        break;
    case kRotLE:
        // The handle stands at -90 degrees for a straight edge. An AngoloLE of 10 gives -100, and
        // DropHandle reverses it with -(-100) - 90 = 10. The two formulas must be changed
        // together.
        m_pPreview->SetRotatePoint(x, v, -90.0, -90.0 - f.AngoloLE * kRadToDeg, FALSE, TRUE, -72.0, 72.0);
        break;
    case kRotTE:
        // About the trailing edge of the root chord.
        m_pPreview->SetRotatePoint(x + f.CordaMM, v, -90.0, -90.0 + f.AngoloTE * kRadToDeg, FALSE, TRUE,
                                   -72.0, 72.0);
        break;
    case kRotPlan:
        m_pPreview->SetRotatePoint(x, v, 0.0, f.AngoloPianta * kRadToDeg, FALSE, TRUE, -72.0, 72.0);
        break;
    // The direction is fixed by the incidence and only the length can be dragged. For a wing with
    // a chord of 200 and an incidence of 3 degrees the segment ends about 199.7 further along x
    // and 10.5 lower.
    case kLength:
    {
        const double a = m_bRudder ? inc : -inc;
        const double sign = m_bRudder && !side ? -1.0 : 1.0;
        m_pPreview->SetSegmentFixedDirection(x, v, x + f.CordaMM * std::cos(a),
                                             v + sign * f.CordaMM * std::sin(a), TRUE, FALSE, -kLimit, kLimit,
                                             -kLimit, kLimit);
        break;
    }
    }
    return true;
}

// Does the reverse of ShowHandle: it turns the viewer's result into the value of the edit, using
// the same row lookup and the opposite sign rules. It returns false and changes nothing in the
// edits when the view has no handle for that edit or the result is not finite.
bool CDialFairing::DropHandle(int editId, bool ctrl)
{
    const HandleRow* row = nullptr;
    ReadControls();
    const bool smallIncidence = std::fabs(Fairing().AngoloIncidenza) < kSmallIncidence;
    for (const HandleRow& h : Handles())
        if (h.edit == editId && h.view == m_nPreviewMode && (!h.smallIncidenceOnly || smallIncidence))
            row = &h;
    if (!row)
        return false;
    const CViewerPoint& p = m_pPreview->m_ptResult;
    // The viewer is given degrees but returns the angle in radians, so a conversion is needed here
    // although ShowHandle has already made one.
    const double angle = m_pPreview->m_dResultAngle * kRadToDeg;
    const bool side = m_nPreviewMode == kSideView;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle) ||
        !std::isfinite(m_pPreview->m_dResultLength))
        return false;
    switch (row->kind)
    {
    case kMovePoint:
        UM(IDC_X)->SetValue(p.x);
        UM(side ? IDC_Z : IDC_Y)->SetValue(p.y);
        break;
    case kMoveX:
        UM(IDC_X)->SetValue(p.x);
        break;
    case kMoveMinusY:
        UM(IDC_Y)->SetValue(-p.y);
        // Undoes the mirrored y of the rudder's top view: a point dropped at -15 means y 15.
        break;
    case kMoveRib:
        UM(RibEdit())->SetValue(p.y);
        break;
    case kRotIncidence:
        Angle(IDC_INCIDENCE)->SetValue(m_bRudder ? angle : -angle, 2);
        break;
    case kRotLE:
        Angle(IDC_LE)->SetValue(-angle - 90.0, 2);
        break;
    case kRotTE:
        Angle(IDC_TE)->SetValue(angle + 90.0, 2);
        break;
    case kRotPlan:
        Angle(IDC_PLAN)->SetValue(angle, 2);
        break;
    case kLength:
        UM(IDC_CHORD)->SetValue(m_pPreview->m_dResultLength);
        break;
    }
    DoubleBeep();
    // With Ctrl held only the fields take the new value. The build and the redraw of the previews
    // wait for the next OnApply.
    if (ctrl)
        ReadControls();
    else
        OnApply();
    return true;
}

void CDialFairing::OnViewerNotify(UINT message)
{
    // The viewer does not say which handle was moved; the edit that last had the focus decides.
    // Without one, or for other messages, there is nothing to write back.
    if (!m_nFocusedEdit || (message != kViewerNotifyPoint && message != kViewerNotifyControl))
        return;
    DropHandle(m_nFocusedEdit, QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
}

void CDialFairing::RefreshHandles()
{
    m_pPreview->ClearControlPoint();
    // Red text marks the edits whose handle is available in the current view, which depends on the
    // incidence as well as on the view.
    for (int id : kLinkedEdits)
        if (auto* e = qobject_cast<CEditReal*>(Ctl(id)))
            e->SetRedText(ShowHandle(id, false) ? TRUE : FALSE);
    // m_nFocusedEdit keeps its value after the focus has gone elsewhere, so the real focus is
    // checked before a handle is put back.
    if (m_nFocusedEdit && Ctl(m_nFocusedEdit) && Ctl(m_nFocusedEdit)->hasFocus())
        ShowHandle(m_nFocusedEdit, true);
    m_pPreview->Redraw();
}

void CDialFairing::OnLoadDat()
{
    CString path = "*.dat";
    // On cancel the radio button returns to the kind saved in SetKind, and ReadControls then
    // brings TipoProfilo back in line with it.
    if (!AfxChooseOpenFile(&path, LoadResString(64499)))
    {
        if (QAbstractButton* b = m_pKind->button(std::clamp(m_nKindBefore, 0, 2)))
            b->setChecked(true);
        ReadControls();
        return;
    }
    ReadControls();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path.GetString(), ec);
    // Files above 4 MiB (4 << 20 = 4194304 bytes) are refused before reading, and the current
    // points are dropped. If the size cannot be found out, the check is passed over and
    // LoadDatFile deals with the file.
    if (!ec && size > static_cast<std::uintmax_t>(4 << 20))
    {
        const CFileException e(CFileException::invalidFile, 0, path);
        ReportFileException(path, &e);
        Fairing().XYProfilo.RemoveAll();
        return;
    }
    CString name;
    CWingFairingBase& f = Fairing();
    // The build runs only after a successful load, and the name is stored only if both succeed, so
    // a failed attempt leaves the old name. The build uses the kind set by the ReadControls above.
    if (f.XYProfilo.LoadDatFile(path, &name) && f.Build(*m_pProgetto))
    {
        f.NomeProfilo = name;
        MakeSidePreview();
        MakeTopPreview();
        ShowSelectedPreview();
        WriteControls();
        UpdateShapeControls();
    }
}

// Lets the user choose a project and takes its data, or goes back to the previous kind if the
// choice is cancelled or lacks a name, an edition or a folder. A project without full data can
// supply just its shape, so the fairing then becomes one of the other two kinds.
void CDialFairing::OnImportQuellix()
{
    const int before = m_nKindBefore;
    CDialSelectQuellixProject chooser(this);
    const INT_PTR result = ChooserHook() ? ChooserHook()(chooser, this) : chooser.DoModal();
    const CQuellixWingRecord& data = chooser;
    if (result != IDOK || data.m_strProjectName.IsEmpty() || data.m_strEdition.IsEmpty() ||
        data.m_strProjectFolder.IsEmpty())
    {
        if (QAbstractButton* b = m_pKind->button(std::clamp(before, 0, 2)))
            b->setChecked(true);
        ReadControls();
        return;
    }
    ReadControls();
    CWingFairingBase& f = Fairing();
    int kind = CWingFairingBase::kQuellix;
    if (!data.m_bFullData)
    {
        AfxMessageBox(64886, MB_OK | MB_ICONINFORMATION);
        // A flat plate without airfoils becomes a rectangle; everything else uses the airfoil as
        // if loaded from a file.
        kind =
            data.m_bFlatPlateWing && !data.m_bHasAirfoils ? CWingFairingBase::kRect : CWingFairingBase::kDat;
    }
    // Both the button and the field are set, because the ReadControls inside the later OnApply
    // takes the kind from the button.
    m_pKind->button(kind)->setChecked(true);
    f.TipoProfilo = kind;
    if (data.m_bFullData)
    {
        f.NomeProgettoSelezionatoQuellix = data.m_strProjectName;
        f.Nome = data.m_strProjectName;
        f.PathProgettoSelezionatoQuellix = data.m_strProjectFolder;
        f.NomeVersioneQuellix = data.m_strEdition;
        // The name is an ordinary edit that ReadControls reads, so it is updated at once together
        // with the field.
        m_pName->setText(f.Nome.ToQString());
    }
    else
    {
        // With these empty there is no link to a project, and OnUpdateQuellix answers with its
        // message because the folder is missing.
        f.NomeProgettoSelezionatoQuellix.Empty();
        f.PathProgettoSelezionatoQuellix.Empty();
        f.NomeVersioneQuellix.Empty();
    }
    TakeQuellixData(data, 0);
}

// Copies a record into the fairing, fetches the project's files and rebuilds. Many values are
// stored twice: once as imported, in the fields ending in Quellix, and once in the working field
// that the edits change. The kind has to be set by the caller beforehand.
void CDialFairing::TakeQuellixData(const CQuellixWingRecord& data, int update)
{
    DeleteWorkFiles();
    CWingFairingBase& f = Fairing();
    f.NomeProfilo = data.m_strAirfoilName;
    // Without full data the edition stays empty like the project's name and folder.
    f.NomeVersioneQuellix = data.m_bFullData ? data.m_strEdition : CString();
    f.CordaQuellixMM = f.CordaMM = data.m_dRootChordMM;
    // The record holds minus the root washout; the rudder takes the washout itself.
    f.AngoloIncidenzaQuellix = f.AngoloIncidenza = m_bRudder ? -data.m_dWashoutStart : data.m_dWashoutStart;
    f.AngoloDiedroQuellix = f.AngoloDiedroWing = f.AngoloDiedroFairing = data.m_dDihedral;
    f.AngoloSweeptBackLEQuellix = data.m_dLeadingEdgeAngle;
    // The working leading edge angle has the opposite sign to the record, while the trailing edge
    // keeps its sign: 0.1 for both gives AngoloLE -0.1 and AngoloTE 0.1.
    f.AngoloLE = -data.m_dLeadingEdgeAngle;
    f.AngoloSweeptBackTEQuellix = f.AngoloTE = data.m_dTrailingEdgeAngle;
    f.DistanzaFraSemialiQuellixMM = data.m_dHalfWingGapMM;
    if (!m_bRudder)
        f.PosNasoMM.y = data.m_dHalfWingGapMM / 2.0;
    f.ALA_A_TAVOLETTAQuellix = data.m_bFlatPlateWing;
    f.HA_PROFILIQuellix = data.m_bHasAirfoils;
    f.ThicknessWingTipMMQuellixMM = f.SpessRettMM = data.m_dWingTipThicknessMM;
    f.Z3DCorrectionMMQuellixMM = data.m_d3DZCorrection;
    f.ApplyRootVertQuellix = data.m_bApplyRootVert;
    f.RootVertAngleQuellix = f.AngoloVerticale = m_bRudder ? -data.m_dRootVertAngle : data.m_dRootVertAngle;
    f.ApplyRootHorizQuellix = data.m_bApplyRootHoriz;
    f.RootHorizAngleQuellix = f.AngoloPianta = data.m_dRootHorizAngle;
    m_pQuellixName->setText(f.NomeProgettoSelezionatoQuellix.ToQString());
    CString ignored;
    // Without a readable airfoil there is nothing to build. The values taken so far are shown, the
    // airfoil name is cleared, and the files and elements of the project are not fetched.
    if (!f.XYProfilo.LoadDatFile(data.m_strAirfoilFile, &ignored))
    {
        f.NomeProfilo.Empty();
        WriteControls();
        return;
    }
    if (data.m_bFullData)
    {
        const std::pair<const char*, CString> copies[3] = {
            {"3Dv3.qsx", f.GetSceneFileName(*m_pProgetto, false)},
            {"Root.pol", f.GetRootFileName(*m_pProgetto, false)},
            {"Pan0.stl", f.GetPanelStlFileName(*m_pProgetto, false)},
        };
        // A file the project does not have is passed over. Its target was removed by
        // DeleteWorkFiles at the start, so no copy from an earlier import stays behind. The folder
        // must end with a separator, as the name is simply appended.
        for (const auto& [name, target] : copies)
        {
            const CString source = data.m_strProjectFolder + name;
            std::error_code ec;
            if (std::filesystem::is_regular_file(source.GetString(), ec))
                CopyFileThroughTemporary(source, target);
        }
        f.Elementi.LoadExchange(data.m_strProjectFolder, update);
    }
    // Has to come before OnApply, which starts with ReadControls: without it the old edits would
    // overwrite everything just imported.
    WriteControls();
    OnApply();
}

void CDialFairing::OnUpdateQuellix()
{
    CWingFairingBase& f = Fairing();
    CQuellixWingRecord data;
    const CString folder = f.PathProgettoSelezionatoQuellix;
    // Tested from left to right, so the project is read only if a folder is known and it holds
    // full data. Any failure ends in the message below and leaves the fairing unchanged.
    if (!folder.IsEmpty() && IsQuellixFullDataProject(folder) &&
        data.ReadQuellixProject(folder, g_strTempFolder))
    {
        // These three are filled from the stored link, since TakeQuellixData depends on them to
        // keep the edition and to copy the files and elements.
        data.m_bFullData = 1;
        data.m_strProjectFolder = folder;
        data.m_strProjectName = f.NomeProgettoSelezionatoQuellix;
        // Saves pending edits first; values that the record does not contain, such as sheeting or
        // rib thickness, then survive the update.
        ReadControls();
        TakeQuellixData(data, 1);
        return;
    }
    AfxMessageBox(64887, MB_OK | MB_ICONINFORMATION);
}

// The second dialog works on this dialog's data, so the edits are read before it opens and written
// after it closes, whatever its result.
void CDialFairing::OnAdvanced()
{
    ReadControls();
    CDialFairingAdvanced d(*this, this);
    RunWingDialog(d);
    WriteControls();
}

// The 3D builder draws items from the project's list, so the working fairing is put there for the
// duration of the call and removed afterwards. The project's list ends up as it was, including
// when the builder throws.
void CDialFairing::Show3DPreview()
{
    if (!m_pProgetto)
        return;
    OnApply();
    const int kind = m_bRudder ? kRudderFairingItem : kWingFairingItem;
    const Preview3DBuilder build = BuilderHook() ? BuilderHook() : Preview3DBuilder(Default3DPreview);
    if (m_bNewFairing)
    {
        // A new fairing is appended as the last item. The guard removes items until the old count
        // is reached, so it also copes with a copy that was never added.
        const int before = ListCount();
        ListAddCopy();
        ScopeRestore restore(
            [this, before]
            {
                while (ListCount() > before)
                    ListRemoveLast();
            });
        build(*m_pProgetto, m_pPreviewOptions, kind, ListCount() - 1);
    }
    else if (CWingFairingBase* item = ListAt(m_nIndex))
    {
        // An existing item keeps its place, so its index stays valid, and only its contents are
        // exchanged. kept is declared before the guard and is therefore destroyed after it, which
        // the guard needs to copy the contents back.
        std::unique_ptr<CWingFairingBase> kept = NewItem();
        kept->CopyFrom(*item);
        item->CopyFrom(Fairing());
        ScopeRestore restore([item, &kept] { item->CopyFrom(*kept); });
        build(*m_pProgetto, m_pPreviewOptions, kind, m_nIndex);
    }
}

void CDialFairing::OnOK()
{
    OnApply();
    // Only the Quellix kind uses several elements. The others keep just the first one, which
    // carries the flags for formers and sides.
    if (Fairing().TipoProfilo != CWingFairingBase::kQuellix)
        while (Fairing().Elementi.GetSize() > 1)
            Fairing().Elementi.RemoveLast();
    // From here on the new work files count; Cancel takes the other way and restores the old ones
    // before closing.
    m_backup.Discard();
    EndDialog(IDOK);
}

void CDialFairing::OnCancel()
{
    m_backup.Restore();
    EndDialog(IDCANCEL);
}

// When an edit gets the focus, its handle replaces the one on display. The event is still passed
// on, so the edit behaves normally. Until m_bReady is set the edits hold no valid data and the
// focus is ignored.
bool CDialFairing::eventFilter(QObject* watched, QEvent* event)
{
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

// Escape ends a drag or other interaction in the preview and is consumed, so it does not close the
// dialog and lose the changes.
BOOL CDialFairing::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CContextDialog::PreTranslateMessage(target, event);
}

// ---- the two kinds ----

CDialWingFairing::CDialWingFairing(CPreviewCustomization* options, QWidget* parent)
    : CProjectListHooks(&CProgetto::WingFairings, &m_fairing, IDD, false, options, parent)
{
}

// Differs from the wing version in the project list it works on and in the true passed for
// m_bRudder, which switches the base class to the rudder's controls, handles and z-based rib.
CDialRudderFairing::CDialRudderFairing(CPreviewCustomization* options, QWidget* parent)
    : CProjectListHooks(&CProgetto::WingFairingsVert, &m_fairing, IDD, true, options, parent)
{
}
