/*
 * Runs the modal editor for all the formers of a project: a list, a parameter panel, a placement
 * view and a view of the selected former. Edits go straight into the project's formers, which are
 * also pushed to an undo history, while a copy taken at the start lets Cancel put them back. Most
 * changes end in Refresh, which recomputes the formers, refills the list and, through the row
 * selection, reloads the views and the fields. The parameter fields are the exception: what is
 * typed there stays in the controls until Apply checks and stores it. Buttons and menu items share
 * one command handler, and the two views report back through a notify callback.
 */
#include "shapeeditors/DialEditOrdinate.h"

#include "controls/DialogSizing.h"
#include "controls/EditDouble.h"
#include "controls/HoverButton.h"
#include "controls/ResImages.h"
#include "core/DialUnitaMisura.h"
#include "core/Finite.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialSpaceEvenly.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Ordinata.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewOrdinate.h"
#include "shapeeditors/DialEditOrdinata.h"
#include "shapeeditors/ShapeEditorDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace
{
// A flat list that Build reads in order: a popup entry opens a menu, the items after it belong to
// that menu, and an end entry closes it. Moving a row can therefore move it to another menu.
const ShapeMenuEntry kMenu140[] = {
#include "resources/menus/EditFormers.inc"
};

// One divided by 25.4. Lengths are held in millimetres and turned into inches only for display and
// on reading the fields back.
constexpr double kInchPerMM = 0.03937007874015748;
// Values past this are no length or percentage of a model aircraft.
constexpr double kLargestValue = 1e7;

// Without a unit helper the dialog works in millimetres.
bool Inches()
{
    return g_pUnitHelper && g_pUnitHelper->IsInch();
}

// Millimetres to the unit on screen: 254 mm shows as 10 when inches are chosen and stays 254
// otherwise. FromDisplay is the exact reverse, so each value must pass through one on the way out
// and the other on the way in.
double ToDisplay(double mm)
{
    return Inches() ? mm * kInchPerMM : mm;
}

double FromDisplay(double v)
{
    return Inches() ? v / kInchPerMM : v;
}

// Turns a length into a fraction of a reference size: 30 over 120 gives 0.25. A zero, tiny or
// negative reference gives 0, so a former without width or height never causes a division by zero.
double Ratio(double v, double divisor)
{
    return divisor <= 1e-7 ? 0.0 : v / divisor;
}

// The five interpolation kinds of a former: four radii and the Y offset.
int& KindOf(COrdinata& f, int k)
{
    // Returns a reference, so callers can write the kind as well as read it. Index 4 is the Y
    // offset; 0 to 3 follow the order upper X, upper Y, lower X, lower Y used by the dialog's
    // arrays.
    return k < 4 ? f.TipoInterpRaggio[k] : f.TipoInterpOffsetYPuntoRaccordo;
}
} // namespace

// Passes the interpolation kind chosen on one former to the start of the run it belongs to. Kind 0
// marks a control former, and a run is the stretch of formers after the nearest earlier control.
// Each of the five parameters is settled separately, since a former can be a control for one and
// interpolated for another.
void SettleFormerInterpolation(COrdinate& formers, int index)
{
    COrdinata* f = formers.GetAt(index);
    if (!f)
        return;
    for (int k = 0; k < 5; ++k)
    {
        const int kind = KindOf(*f, k);
        if (kind == 0)
            continue;
        // Stays -1 when no earlier former is a control; the run then starts at former 0.
        int control = -1;
        for (int i = index - 1; i >= 0 && control < 0; --i)
            if (KindOf(*formers.GetAt(i), k) == 0)
                control = i;
        // With kinds 0, 2, 2, 3 and index 3, the control is 0, so former 1 takes kind 3 and former
        // 2 keeps 2. Nothing is written when the edited former is itself the first of the run.
        if (COrdinata* first = formers.GetAt(control + 1); first && control + 1 != index)
            KindOf(*first, k) = kind;
    }
}

// Hands out a reference to the stored function, so a caller can replace the dialog with its own
// answer. The two numbers count formers from 1 and are written back only on OK; on cancel they
// keep their start values.
std::function<bool(int* from, int* to)>& CDialEditOrdinate::SpaceEvenlyDialog()
{
    static std::function<bool(int*, int*)> dialog = [](int* from, int* to)
    {
        CDialSpaceEvenly d;
        d.m_nFirst = *from;
        d.m_nSecond = *to;
        if (d.DoModal() != IDOK)
            return false;
        *from = d.m_nFirst;
        *to = d.m_nSecond;
        return true;
    };
    return dialog;
}

// The drawing exists before the views because the former view keeps a bare pointer to it. Build
// comes last, since it raises both views and sets their callbacks.
CDialEditOrdinate::CDialEditOrdinate(CProgetto* project, QWidget* parent)
    : CDialog(IDD, parent), m_pProject(project), m_pFormerDrawing(std::make_unique<CCadDrawing>())
{
    setWindowTitle(QStringLiteral("Editing of the Formers shape and placement"));
    m_pFormerDrawing->SetCurves("", nullptr);
    m_pPlacement = new CChildViewOrdinate(this);
    m_pFormerView = new CChildViewOrdinate(this);
    m_pFormerView->setObjectName(QStringLiteral("998"));
    m_pPlacement->m_pProject = project;
    m_pFormerView->m_pProject = project;
    m_pFormerView->m_pOwnDrawing = m_pFormerDrawing.get();
    Build();
}

// As child widgets the views would otherwise be deleted by the base class destructor, which runs
// after the members, and with them the drawing, are already gone.
CDialEditOrdinate::~CDialEditOrdinate()
{
    // The views go before the drawing they show.
    delete m_pPlacement;
    delete m_pFormerView;
}

CEditDouble* CDialEditOrdinate::Edit(int id) const
{
    return GetDlgItemAs<CEditDouble>(id);
}

QComboBox* CDialEditOrdinate::Combo(int id) const
{
    return GetDlgItemAs<QComboBox>(id);
}

QCheckBox* CDialEditOrdinate::Check(int id) const
{
    return GetDlgItemAs<QCheckBox>(id);
}

// Gives null for an id that the menu table does not hold, so callers test the result before using
// it.
QAction* CDialEditOrdinate::GetMenuAction(UINT id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Creates all the controls and connects them, but loads no values; OnInitDialog does that. The
// order matters in places, because handlers look up controls by id and use them without a null
// test.
void CDialEditOrdinate::Build()
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    m_pMenuBar = new QMenuBar(this);
    box->setMenuBar(m_pMenuBar);
    QMenu* popup = nullptr;
    // Each action is kept by its id, so GetMenuAction can find it later to enable or disable it.
    auto makeAction = [this](UINT id, const char* text)
    {
        auto* a = new QAction(QString::fromUtf8(text), this);
        a->setObjectName(QString::number(id));
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_actions[id] = a;
        return a;
    };
    // The popup pointer is the only state: an ordinary item goes into the menu opened last and is
    // skipped when none is open.
    for (const ShapeMenuEntry& e : kMenu140)
    {
        if (e.kind == kShapeMenuPopup)
            popup = m_pMenuBar->addMenu(QString::fromUtf8(e.text));
        else if (e.kind == kShapeMenuEnd)
            popup = nullptr;
        else if (e.kind == kShapeMenuTopItem)
            m_pMenuBar->addAction(makeAction(e.id, e.text));
        else if (popup)
            popup->addAction(makeAction(e.id, e.text));
    }

    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    const ShapeButton buttons[] = {
        {IDC_UNDO, "&Z", 471, 64107},         {IDC_REDO, "&Y", 472, 64108},
        {IDC_ADD, "&A", 477, 64128},          {IDC_DELETE, "&D", 478, 64129},
        {IDC_SPACE_EVENLY, "&S", 479, 64150}, {IDC_ZOOM_FIT, "&F", 468, 64094},
        {IDC_ZOOM_IN, "&E", 530, 64095},      {IDC_ZOOM_OUT, "&O", 470, 64096},
        {IDC_MEASURE, "&Q", 476, 64127},      {IDC_PREVIEW_3D, "&R", 480, 64158},
    };
    for (const ShapeButton& b : buttons)
    {
        auto* button = MakeShapeButton(this, b);
        // The id is copied for the lambda, which outlives this loop and the local button array.
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(static_cast<UINT>(id)); });
        top->addWidget(button);
    }
    auto* preview = new QCheckBox(QStringLiteral("Graphic preview on control point dragging"), this);
    SetDlgCtrlID(preview, IDC_DRAG_PREVIEW);
    top->addSpacing(8);
    top->addWidget(preview);
    auto* tLabel = new QLabel(QStringLiteral("Transparency :"), this);
    SetDlgCtrlID(tLabel, IDC_TRANSPARENCY_LABEL);
    top->addWidget(tLabel);
    m_pSlider = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(m_pSlider, IDC_TRANSPARENCY);
    m_pSlider->setMaximumWidth(120);
    top->addWidget(m_pSlider);
    top->addStretch(1);
    box->addSpacing(3);
    box->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Formers list:"), this));
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setHeaderLabels({LoadResString(64115).ToQString(), LoadResString(64116).ToQString(),
                              LoadResString(64117).ToQString(), LoadResString(64132).ToQString()});
    m_pList->setColumnWidth(0, 55);
    m_pList->setColumnWidth(1, 60);
    m_pList->setColumnWidth(2, 90);
    m_pList->setMinimumHeight(110);
    left->addWidget(m_pList, 1);

    auto* params = new QGroupBox(QStringLiteral("Parameters of the selected Former : "), this);
    auto* grid = new QGridLayout(params);
    auto* rounded = new QRadioButton(QStringLiteral("Rounded"), params);
    SetDlgCtrlID(rounded, IDC_ROUNDED);
    auto* elliptical = new QRadioButton(QStringLiteral("Elliptical"), params);
    SetDlgCtrlID(elliptical, IDC_ELLIPTICAL);
    grid->addWidget(rounded, 0, 0);
    grid->addWidget(elliptical, 0, 1);
    auto edit = [&](QWidget* parent, int id)
    {
        auto* e = new CEditDouble(parent);
        SetDlgCtrlID(e, id);
        e->setMaximumWidth(80);
        return e;
    };
    // Registers the label under its id, so SetUnitLabels can rewrite all of them when the unit or
    // the percent mode changes.
    auto unit = [&](QWidget* parent, int id)
    {
        auto* l = new QLabel(parent);
        SetDlgCtrlID(l, id);
        m_unitLabels[id] = l;
        return l;
    };
    grid->addWidget(new QLabel(QStringLiteral("Distance from Nose :"), params), 1, 0);
    grid->addWidget(edit(params, IDC_POSITION), 1, 1);
    grid->addWidget(unit(params, 1305), 1, 2);
    // The order of the texts is part of the data: the index of the chosen entry is stored as the
    // interpolation kind, and entry 0 must remain the control former choice.
    auto combo = [&](QWidget* parent, int id, std::initializer_list<UINT> texts)
    {
        auto* c = new QComboBox(parent);
        SetDlgCtrlID(c, id);
        for (UINT t : texts)
            c->addItem(LoadResString(t).ToQString());
        // Connected after the items are added. The first item added to an empty combo changes its
        // index, and ApplyEnableRules would then look for controls that are not built yet.
        connect(c, &QComboBox::currentIndexChanged, this, [this] { ApplyEnableRules(); });
        return c;
    };
    // Builds one corner's box with an X row and a Y row, each holding a value, its unit and its
    // interpolation kind. Upper and lower corners share it and differ only in ids and title.
    auto radiusGroup =
        [&](int groupId, const char* title, int xId, int xUnit, int xKind, int yId, int yUnit, int yKind)
    {
        auto* g = new QGroupBox(QString::fromUtf8(title), params);
        SetDlgCtrlID(g, groupId);
        auto* gl = new QGridLayout(g);
        gl->addWidget(new QLabel(QStringLiteral("X"), g), 0, 0);
        gl->addWidget(edit(g, xId), 0, 1);
        gl->addWidget(unit(g, xUnit), 0, 2);
        gl->addWidget(combo(g, xKind, {64988, 64989, 64990, 64991}), 0, 3);
        gl->addWidget(new QLabel(QStringLiteral("Y"), g), 1, 0);
        gl->addWidget(edit(g, yId), 1, 1);
        gl->addWidget(unit(g, yUnit), 1, 2);
        gl->addWidget(combo(g, yKind, {64988, 64989, 64990, 64991}), 1, 3);
        return g;
    };
    grid->addWidget(radiusGroup(IDC_UPPER_GROUP, " Upper filling Radius :", IDC_UPPER_X, 1299,
                                IDC_UPPER_X_KIND, IDC_UPPER_Y, 1300, IDC_UPPER_Y_KIND),
                    2, 0, 1, 3);
    grid->addWidget(radiusGroup(IDC_LOWER_GROUP, " Lower filling Radius :", IDC_LOWER_X, 1301,
                                IDC_LOWER_X_KIND, IDC_LOWER_Y, 1302, IDC_LOWER_Y_KIND),
                    3, 0, 1, 3);
    auto* interpPoints = new QCheckBox(QStringLiteral("Interpolated Rounding control points"), params);
    SetDlgCtrlID(interpPoints, IDC_INTERP_POINTS);
    grid->addWidget(interpPoints, 4, 0, 1, 3);
    auto* slant = new QGroupBox(QStringLiteral(" Side Slant angle :"), params);
    SetDlgCtrlID(slant, IDC_SLANT_GROUP);
    auto* sl = new QHBoxLayout(slant);
    sl->addWidget(edit(slant, IDC_SLANT));
    sl->addWidget(new QLabel(QStringLiteral("°"), slant));
    auto* slantInterp = new QCheckBox(QStringLiteral("Interpolated"), slant);
    SetDlgCtrlID(slantInterp, IDC_SLANT_INTERP);
    // The clicked signal comes from the user alone, not from setChecked, so code that sets this
    // box must call ApplyEnableRules itself.
    connect(slantInterp, &QCheckBox::clicked, this, [this] { ApplyEnableRules(); });
    sl->addWidget(slantInterp);
    grid->addWidget(slant, 5, 0, 1, 3);
    auto* circle = new QGroupBox(QStringLiteral("Force the former shape to a True Circle:"), params);
    SetDlgCtrlID(circle, IDC_CIRCLE_GROUP);
    auto* cl = new QGridLayout(circle);
    auto* trueCircle = new QCheckBox(QStringLiteral("Force to a True Circle"), circle);
    SetDlgCtrlID(trueCircle, IDC_TRUE_CIRCLE);
    connect(trueCircle, &QCheckBox::clicked, this, [this] { ApplyEnableRules(); });
    auto* forceDiameter = new QCheckBox(QStringLiteral("Force Diameter to :"), circle);
    SetDlgCtrlID(forceDiameter, IDC_FORCE_DIAMETER);
    cl->addWidget(trueCircle, 0, 0, 1, 3);
    cl->addWidget(forceDiameter, 1, 0);
    cl->addWidget(edit(circle, IDC_DIAMETER), 1, 1);
    cl->addWidget(unit(circle, 1306), 1, 2);
    grid->addWidget(circle, 6, 0, 1, 3);
    auto* offset = new QGroupBox(QStringLiteral(" Y Offset of the wider point of the Former  :"), params);
    SetDlgCtrlID(offset, IDC_OFFSET_GROUP);
    auto* ol = new QHBoxLayout(offset);
    ol->addWidget(edit(offset, IDC_OFFSET));
    ol->addWidget(unit(offset, 1304));
    ol->addWidget(combo(offset, IDC_OFFSET_KIND, {64992, 64993, 64994}));
    grid->addWidget(offset, 7, 0, 1, 3);
    auto* percent = new QCheckBox(QStringLiteral("Values as Percent (%)"), params);
    SetDlgCtrlID(percent, IDC_PERCENT);
    grid->addWidget(percent, 8, 0, 1, 2);
    auto* control = MakeButton(IDC_CONTROL_FORMER, "Set as a Control Former for all parameters");
    grid->addWidget(control, 9, 0, 1, 2);
    auto* apply = MakeButton(IDC_APPLY, "Apply");
    grid->addWidget(apply, 9, 2);
    auto* full = MakeButton(IDC_FULL_SCREEN, "Edit Full screen \nAdvanced editing of Former shape");
    grid->addWidget(full, 10, 0, 1, 3);
    left->addWidget(params);
    // An empty widget that only reserves space in the layout. PlaceViews lays the former view over
    // it, and the placement view gets the same treatment below.
    auto* formerPlace = new QWidget(this);
    SetDlgCtrlID(formerPlace, IDC_FORMER_PLACEHOLDER);
    formerPlace->setMinimumSize(335, 110);
    left->addWidget(formerPlace, 1);
    middle->addLayout(left);
    auto* placement = new QWidget(this);
    SetDlgCtrlID(placement, IDC_PLACEMENT_PLACEHOLDER);
    placement->setMinimumSize(295, 300);
    middle->addWidget(placement, 1);
    box->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    m_pStatus = new QLabel(this);
    SetDlgCtrlID(m_pStatus, IDC_STATUS);
    bottom->addWidget(m_pStatus, 1);
    bottom->addWidget(MakeButton(IDOK, "OK"));
    bottom->addWidget(MakeButton(IDCANCEL, "Cancel"));
    bottom->addWidget(MakeButton(IDHELP, "&Help"));
    box->addLayout(bottom);

    // The views were created before these widgets and would lie beneath them, hidden by the
    // placeholders.
    m_pPlacement->raise();
    m_pFormerView->raise();
    m_pPlacement->m_notify = [this](UINT m) { OnEditorMessage(m_pPlacement, m); };
    m_pFormerView->m_notify = [this](UINT m) { OnEditorMessage(m_pFormerView, m); };
    connect(rounded, &QRadioButton::clicked, this, [this] { OnCommand(IDC_ROUNDED); });
    connect(elliptical, &QRadioButton::clicked, this, [this] { OnCommand(IDC_ELLIPTICAL); });
    connect(percent, &QCheckBox::clicked, this, [this] { SwitchPercent(); });
    connect(control, &QPushButton::clicked, this, [this] { OnCommand(IDC_CONTROL_FORMER); });
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(preview, &QCheckBox::clicked, this,
            [this, preview] {
                m_pPlacement->m_bDraggingPreview = m_pFormerView->m_bDraggingPreview =
                    preview->isChecked() ? 1 : 0;
            });
    // The new value is taken once, when the slider is let go, so the cached pictures are not
    // thrown away at each step of a drag. Focus then returns to the placement view.
    connect(m_pSlider, &QSlider::sliderReleased, this,
            [this]
            {
                m_pPlacement->m_nTransparency = m_pFormerView->m_nTransparency = m_pSlider->value();
                m_pPlacement->InvalidateCache();
                m_pFormerView->InvalidateCache();
                m_pPlacement->setFocus();
            });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                // Clearing and refilling the list also changes the selection; the flag keeps those
                // changes from loading half-built rows.
                if (!m_bFilling)
                    OnRowSelected();
            });
    connect(full, &QPushButton::clicked, this, [this] { OnCommand(IDC_FULL_SCREEN); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnCommand(IDC_FULL_SCREEN); });
}

// The views are not part of the layout, so they must be moved by hand whenever it changes. The
// layout is activated first to give the placeholders their final geometry, and the zoom comes last
// because it depends on the new size.
void CDialEditOrdinate::PlaceViews()
{
    if (layout())
        layout()->activate();
    m_pPlacement->PlaceOnControl(IDC_PLACEMENT_PLACEHOLDER);
    m_pFormerView->PlaceOnControl(IDC_FORMER_PLACEHOLDER);
    m_pPlacement->ZoomFit();
    m_pFormerView->ZoomFit();
}

// Prepares the session in a fixed order: the backup before anything is recomputed, the percent
// mode and the unit labels before the list is filled, and the undo history once the setup is done.
BOOL CDialEditOrdinate::OnInitDialog()
{
    CDialog::OnInitDialog();
    FitSheetToMainWindow(this);
    CCadDrawing* outline = m_pProject->GetOutlineDrawing();
    // Transparency matters only for a background picture, so its label and slider are hidden when
    // the outline has none.
    const bool image = outline && outline->background.HasImage();
    GetDlgItem(IDC_TRANSPARENCY_LABEL)->setVisible(image);
    m_pSlider->setVisible(image);
    // The state that Cancel goes back to. It has to be copied before UpdateFormers touches the
    // formers.
    m_backup.CopyFrom(m_pProject->Formers);
    for (int i = 0; i < m_pProject->Formers.GetSize(); ++i)
        m_pProject->Formers.GetAt(i)->SaveBackImageCopy(*m_pProject);
    // OnCancel reads this flag to decide whether to ask, so it starts at zero for this session.
    m_pProject->Modified = 0;
    m_pProject->UpdateFormers(true, 0);
    m_pSlider->setRange(0, 255);
    m_pSlider->setValue(128);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setTickInterval(128);
    m_pPlacement->m_nTransparency = m_pFormerView->m_nTransparency = 128;
    // Set before FillList, because selecting a row there leads to LoadControls, which chooses
    // between percent and lengths by this flag.
    m_bPercent = true;
    Check(IDC_PERCENT)->setChecked(true);
    SetUnitLabels();
    Check(IDC_DRAG_PREVIEW)->setChecked(m_pPlacement->m_bDraggingPreview != 0);
    // FillList falls back to this row while the list has no selection yet, so the dialog opens on
    // the first former.
    m_nSelected = 0;
    FillList();
    m_pPlacement->SelectControlLines();
    if (outline && outline->curves)
    {
        // Emptied first, so that only the outline's axis lines are in the placement view's own
        // curves.
        m_pPlacement->m_pOwnCurves->DeleteContents();
        outline->curves->AddOutlineAxisLines(m_pPlacement->m_pOwnCurves.get());
    }
    // OnCancel treats a step that can be undone as a sign of edits, so the history is reset after
    // the setup rather than before.
    m_pProject->ResetFormersUndo(100);
    m_pPlacement->ResetCommand(false, false, false);
    UpdateUndoState();
    GetDlgItem(IDC_PREVIEW_3D)->setEnabled(CProgetto::HasPreviewDialog());
    if (QAction* a = GetMenuAction(ID_PREVIEW_3D))
        a->setEnabled(CProgetto::HasPreviewDialog());
    PlaceViews();
    return TRUE;
}

// Shows the length unit or the percent sign next to the fields. Label 1306 belongs to the forced
// diameter, which is a length in both modes.
void CDialEditOrdinate::SetUnitLabels()
{
    const QString abbrev = Inches() ? QStringLiteral("in") : QStringLiteral("mm");
    for (auto& [id, label] : m_unitLabels)
        label->setText(id == 1306 || !m_bPercent ? abbrev : QStringLiteral("%"));
}

// Gives the row index, which is also the index of the former, or -1 when nothing is selected.
int CDialEditOrdinate::GetSelectedRow() const
{
    const QList<QTreeWidgetItem*> items = m_pList->selectedItems();
    return items.isEmpty() ? -1 : m_pList->indexOfTopLevelItem(items.front());
}

// Rebuilds the rows from the formers and selects one of them again. The row wanted is, in order of
// preference, the one asked for by the placement view, the one selected now, and the one selected
// last.
void CDialEditOrdinate::FillList()
{
    // Read before the list is cleared, since clearing drops the selection.
    int row = m_pPlacement->m_nFormerToSelect >= 0 ? m_pPlacement->m_nFormerToSelect : GetSelectedRow();
    if (m_pPlacement->m_nFormerToSelect >= 0)
        m_pPlacement->m_nFormerToSelect = -1;
    if (row < 0)
        row = m_nSelected;
    m_bFilling = true;
    m_pList->clear();
    COrdinate& list = m_pProject->Formers;
    for (int c = 0; c < list.GetSize(); ++c)
    {
        COrdinata& f = *list.GetAt(c);
        // Run before the last column is filled, which shows either the former's messages or the
        // plain text for a former without any.
        f.CheckSelfIntersection(*m_pProject, c);
        auto* item = new QTreeWidgetItem(m_pList);
        item->setText(0, FormatString("#%i", c + 1).ToQString());
        if (Inches())
        {
            item->setText(1, FormatString("%.2lf in", f.PosMM * kInchPerMM).ToQString());
            item->setText(2, FormatString("%.2lf x %.2lf in", 2 * f.HalfWidthUpperMM * kInchPerMM,
                                          (f.YUpperMM - f.YLowerMM) * kInchPerMM)
                                 .ToQString());
        }
        else
        {
            item->setText(1, FormatString("%.0lf mm", f.PosMM).ToQString());
            // Width is twice the upper half width and height is the distance between the two Y
            // ends: a half width of 60 with Y from -50 to 70 reads "120 x 120 mm".
            item->setText(2, FormatString("%.0lf x %.0lf mm", 2 * f.HalfWidthUpperMM, f.YUpperMM - f.YLowerMM)
                                 .ToQString());
        }
        item->setText(
            3, f.Messages.IsEmpty()
                   ? LoadResString(64133).ToQString()
                   : FormatString(LoadResString(64134).GetString(), f.Messages.GetString()).ToQString());
    }
    // Lifted before the row is selected, so this selection does reach OnRowSelected and loads the
    // views and the fields.
    m_bFilling = false;
    if (m_pList->topLevelItemCount() == 0)
        return;
    // Keeps the row valid after a deletion: with the last of five formers removed, row 4 becomes
    // 3. An empty list has already returned, as clamp needs at least one row.
    row = std::clamp(row, 0, m_pList->topLevelItemCount() - 1);
    QTreeWidgetItem* item = m_pList->topLevelItem(row);
    m_pList->setCurrentItem(item);
    item->setSelected(true);
    m_pList->scrollToItem(item);
}

// Fills the drawing of the former view with one former, its control lines and its picture.
// Clearing comes before the null test, so a missing former leaves the drawing empty instead of
// showing the previous one.
void CDialEditOrdinate::RebuildFormerDrawing(int index)
{
    COrdinata* f = m_pProject->Formers.GetAt(index);
    CGVKCurves* c = m_pFormerDrawing->curves.get();
    m_pFormerDrawing->ClearBackground();
    c->DeleteContents();
    if (!f)
        return;
    f->AddShapeCopyToCurves(c, index, TRUE, FALSE, FALSE);
    f->AddControlLines(c);
    f->LoadBackImage(*m_pProject, m_pFormerDrawing.get(), true, true);
    // The extents must match the new curves before OnRowSelected zooms the view to fit.
    c->RecalcExtents(FALSE);
}

// Brings the views, the fields and the button states in line with the selected row. Without a
// selection it returns early and m_nSelected keeps the last row, which FillList can fall back on.
void CDialEditOrdinate::OnRowSelected()
{
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    // Set before LoadControls, which reads the former from this index and not from the list.
    m_nSelected = row;
    m_pProject->UpdateFormers(false, row);
    m_pPlacement->SelectControlLines();
    m_pPlacement->ZoomFit();
    RebuildFormerDrawing(row);
    m_pFormerView->SelectControlLines();
    m_pFormerView->ZoomFit();
    LoadControls();
    UpdateUndoState();
}

// Copies the selected former into the fields, replacing whatever was typed there and not applied.
void CDialEditOrdinate::LoadControls()
{
    const COrdinata* f = m_pProject->Formers.GetAt(m_nSelected);
    if (!f)
        return;
    CheckRadioButton(IDC_ROUNDED, IDC_ELLIPTICAL, f->TipoOrdinata == 0 ? IDC_ROUNDED : IDC_ELLIPTICAL);
    const double height = f->YUpperMM - f->YLowerMM;
    if (m_bPercent)
    {
        // Fractions are stored and percentages shown: 0.125 appears as 12.5.
        Edit(IDC_POSITION)->SetValue(f->PosPerc * 100, 1);
        Edit(IDC_UPPER_X)->SetValue(f->m_RaggioPerc[0] * 100, 1);
        Edit(IDC_UPPER_Y)->SetValue(f->m_RaggioPerc[1] * 100, 1);
        Edit(IDC_LOWER_X)->SetValue(f->m_RaggioPerc[2] * 100, 1);
        Edit(IDC_LOWER_Y)->SetValue(f->m_RaggioPerc[3] * 100, 1);
        Edit(IDC_OFFSET)->SetValue(f->OffsetYPuntoRaccordoPerc * 100, 1);
    }
    else
    {
        const int d = Inches() ? 3 : 2;
        Edit(IDC_POSITION)->SetValue(ToDisplay(f->PosMM), d);
        Edit(IDC_UPPER_X)->SetValue(ToDisplay(f->RadiusMM[0]), d);
        Edit(IDC_UPPER_Y)->SetValue(ToDisplay(f->RadiusMM[1]), d);
        Edit(IDC_LOWER_X)->SetValue(ToDisplay(f->RadiusMM[2]), d);
        Edit(IDC_LOWER_Y)->SetValue(ToDisplay(f->RadiusMM[3]), d);
        // The offset is read only as a fraction of the height, so its length is worked out here:
        // 0.1 of a height of 120 mm is 12 mm.
        Edit(IDC_OFFSET)->SetValue(ToDisplay(f->OffsetYPuntoRaccordoPerc * height), d);
    }
    const int kinds[4] = {IDC_UPPER_X_KIND, IDC_UPPER_Y_KIND, IDC_LOWER_X_KIND, IDC_LOWER_Y_KIND};
    for (int k = 0; k < 4; ++k)
        Combo(kinds[k])->setCurrentIndex(std::clamp(f->TipoInterpRaggio[k], 0, 3));
    Combo(IDC_OFFSET_KIND)->setCurrentIndex(std::clamp(f->TipoInterpOffsetYPuntoRaccordo, 0, 2));
    Edit(IDC_SLANT)->SetValue(f->SlantAngle, 2);
    Check(IDC_SLANT_INTERP)->setChecked(f->InterpSlantAngle != 0);
    Check(IDC_INTERP_POINTS)->setChecked(f->InterpControlPoints != 0);
    // The same former again, this time for writing. While the diameter is not forced, its value
    // follows the shape as the mean of width and height: 120 wide and 100 high gives 110. Loading
    // the fields therefore changes this one value in the project.
    COrdinata* w = m_pProject->Formers.GetAt(m_nSelected);
    if (!w->FORCE_DIAMETER)
        w->ForcedDiameterValueMM = (2 * w->HalfWidthUpperMM + height) * 0.5;
    Check(IDC_TRUE_CIRCLE)->setChecked(f->FORCE_TRUE_CIRCLE != 0);
    Check(IDC_FORCE_DIAMETER)->setChecked(f->FORCE_DIAMETER != 0);
    Edit(IDC_DIAMETER)->SetValue(ToDisplay(f->ForcedDiameterValueMM), Inches() ? 3 : 2);
    ApplyShowRules();
    // Changing a combo has already run these rules with the later controls still unset, and
    // setChecked runs none, so the final state is settled here.
    ApplyEnableRules();
}

// A rounded former is described by its radii, side slant and control points; an elliptical one by
// its offset and true circle settings. Only the matching groups are shown.
void CDialEditOrdinate::ApplyShowRules()
{
    const bool standard = IsDlgButtonChecked(IDC_ROUNDED) == BST_CHECKED;
    for (int id : {IDC_UPPER_GROUP, IDC_LOWER_GROUP, IDC_SLANT_GROUP, IDC_INTERP_POINTS})
        GetDlgItem(id)->setVisible(standard);
    for (int id : {IDC_OFFSET_GROUP, IDC_CIRCLE_GROUP})
        GetDlgItem(id)->setVisible(!standard);
}

// Works from the state of the controls, not from the former, so the fields react before anything
// is applied.
void CDialEditOrdinate::ApplyEnableRules()
{
    const int count = m_pProject->Formers.GetSize();
    // The first and last formers have no neighbour on one side to interpolate with, so their kinds
    // are locked. Of three formers only the middle one may be interpolated.
    const bool inner = m_nSelected > 0 && m_nSelected < count - 1;
    const int edits[4] = {IDC_UPPER_X, IDC_UPPER_Y, IDC_LOWER_X, IDC_LOWER_Y};
    const int kinds[4] = {IDC_UPPER_X_KIND, IDC_UPPER_Y_KIND, IDC_LOWER_X_KIND, IDC_LOWER_Y_KIND};
    bool allControl = !Check(IDC_SLANT_INTERP)->isChecked();
    for (int k = 0; k < 4; ++k)
    {
        // An interpolated radius takes no typed value; the field opens only for a control former.
        Edit(edits[k])->setEnabled(Combo(kinds[k])->currentIndex() == 0);
        Combo(kinds[k])->setEnabled(inner);
        allControl = allControl && Combo(kinds[k])->currentIndex() == 0;
    }
    const bool circle = Check(IDC_TRUE_CIRCLE)->isChecked();
    Edit(IDC_SLANT)->setEnabled(!Check(IDC_SLANT_INTERP)->isChecked());
    Check(IDC_SLANT_INTERP)->setEnabled(inner);
    Check(IDC_INTERP_POINTS)->setEnabled(inner);
    Check(IDC_FORCE_DIAMETER)->setEnabled(circle);
    Edit(IDC_DIAMETER)->setEnabled(circle);
    // A true circle leaves no room for a separate offset, so it locks both the value and its kind.
    Edit(IDC_OFFSET)->setEnabled(Combo(IDC_OFFSET_KIND)->currentIndex() == 0 && !circle);
    Combo(IDC_OFFSET_KIND)->setEnabled(inner && !circle);
    const bool standard = IsDlgButtonChecked(IDC_ROUNDED) == BST_CHECKED;
    // Only the settings of the shown shape count: the slant and four radii for a rounded former,
    // the offset alone for an elliptical one. The button is enabled while one of them is still
    // interpolated.
    const bool control = standard ? allControl : Combo(IDC_OFFSET_KIND)->currentIndex() == 0;
    GetDlgItem(IDC_CONTROL_FORMER)->setEnabled(!control);
}

// Stores the fields in the selected former as one undo step. All eight numbers are checked before
// the first write, including those in hidden groups, so a refused value leaves both the former and
// the history untouched.
BOOL CDialEditOrdinate::Apply()
{
    COrdinata* f = m_pProject->Formers.GetAt(m_nSelected);
    if (!f)
        return FALSE;
    const int edits[] = {IDC_POSITION, IDC_UPPER_X, IDC_UPPER_Y, IDC_LOWER_X,
                         IDC_LOWER_Y,  IDC_OFFSET,  IDC_SLANT,   IDC_DIAMETER};
    double v[8];
    for (int i = 0; i < 8; ++i)
    {
        v[i] = Edit(edits[i])->GetValue();
        if (!Finite(v[i]) || std::fabs(v[i]) > kLargestValue)
        {
            // Nothing changes: the value is shown to the user to correct.
            AfxMessageBox(65104, MB_OK | MB_ICONERROR);
            Edit(edits[i])->setFocus();
            return FALSE;
        }
    }
    // Pushed before the first write, so that undo returns to the values from before Apply.
    m_pProject->PushFormersUndo();
    f->TipoOrdinata = IsDlgButtonChecked(IDC_ROUNDED) == BST_CHECKED ? 0 : 1;
    const double height = f->YUpperMM - f->YLowerMM;
    if (m_bPercent)
    {
        f->PosPerc = v[0] * 0.01;
        for (int k = 0; k < 4; ++k)
            f->m_RaggioPerc[k] = v[1 + k] * 0.01;
        f->OffsetYPuntoRaccordoPerc = v[5] * 0.01;
    }
    else
    {
        f->PosPerc = Ratio(FromDisplay(v[0]), m_pProject->LunghezzaMM);
        // X radii are fractions of their own half width and Y radii of the full height: 30 mm on a
        // half width of 60 mm is stored as 0.5.
        f->m_RaggioPerc[0] = Ratio(FromDisplay(v[1]), f->HalfWidthUpperMM);
        f->m_RaggioPerc[1] = Ratio(FromDisplay(v[2]), height);
        f->m_RaggioPerc[2] = Ratio(FromDisplay(v[3]), f->HalfWidthLowerMM);
        f->m_RaggioPerc[3] = Ratio(FromDisplay(v[4]), height);
        f->OffsetYPuntoRaccordoPerc = Ratio(FromDisplay(v[5]), height);
    }
    const int kinds[4] = {IDC_UPPER_X_KIND, IDC_UPPER_Y_KIND, IDC_LOWER_X_KIND, IDC_LOWER_Y_KIND};
    for (int k = 0; k < 4; ++k)
        f->TipoInterpRaggio[k] = std::max(0, Combo(kinds[k])->currentIndex());
    f->TipoInterpOffsetYPuntoRaccordo = std::max(0, Combo(IDC_OFFSET_KIND)->currentIndex());
    f->SlantAngle = v[6];
    f->InterpSlantAngle = Check(IDC_SLANT_INTERP)->isChecked() ? 1 : 0;
    f->InterpControlPoints = Check(IDC_INTERP_POINTS)->isChecked() ? 1 : 0;
    f->FORCE_TRUE_CIRCLE = Check(IDC_TRUE_CIRCLE)->isChecked() ? 1 : 0;
    f->FORCE_DIAMETER = Check(IDC_FORCE_DIAMETER)->isChecked() ? 1 : 0;
    // A forced diameter is never stored below 1 mm, even when the field holds zero or a negative
    // number.
    f->ForcedDiameterValueMM = std::max(1.0, FromDisplay(v[7]));
    // Done before Refresh, so that the formers are recomputed with the settled kinds.
    SettleFormerInterpolation(m_pProject->Formers, m_nSelected);
    Refresh(-1);
    return TRUE;
}

// Converts the numbers in the fields rather than reloading them from the former, so values typed
// but not yet applied survive the switch. The slant and the diameter are left alone because they
// are never percentages.
void CDialEditOrdinate::SwitchPercent()
{
    const COrdinata* f = m_pProject->Formers.GetAt(m_nSelected);
    if (!f)
        return;
    const bool toPercent = Check(IDC_PERCENT)->isChecked();
    // Converting a second time in the same direction would scale the values again.
    if (toPercent == m_bPercent)
        return;
    const double height = f->YUpperMM - f->YLowerMM;
    // The reference sizes stand in the order of the fields below, and the same size serves both
    // directions: with a length of 1000 mm, 25 % becomes 250 mm and 250 mm becomes 25 %.
    const double divisors[6] = {
        m_pProject->LunghezzaMM, f->HalfWidthUpperMM, height, f->HalfWidthLowerMM, height, height};
    const int edits[6] = {IDC_POSITION, IDC_UPPER_X, IDC_UPPER_Y, IDC_LOWER_X, IDC_LOWER_Y, IDC_OFFSET};
    for (int i = 0; i < 6; ++i)
    {
        const double v = Edit(edits[i])->GetValue();
        if (toPercent)
            Edit(edits[i])->SetValue(Ratio(FromDisplay(v), divisors[i]) * 100, 1);
        else
            Edit(edits[i])->SetValue(ToDisplay(v * 0.01 * divisors[i]), Inches() ? 3 : 2);
    }
    m_bPercent = toPercent;
    SetUnitLabels();
}

// Spreads the formers between two others at equal distances. The range counts from 1 and includes
// both ends, which keep their places; an end past the list is cut to the last former.
void CDialEditOrdinate::SpaceEvenly(int from, int to)
{
    const int count = m_pProject->Formers.GetSize();
    const int end = std::min(to, count) - 1;
    const int c = std::max(from - 1, 0);
    // A range that starts past the list or holds no former between its ends changes nothing.
    if (c >= count || end <= c)
        return;
    m_pProject->PushFormersUndo();
    COrdinate& list = m_pProject->Formers;
    // For the range 2 to 5 at positions 0.2 and 0.8, c is 1 and end is 4, so the step is 0.2 and
    // the two formers between go to 0.4 and 0.6.
    const double step = (list.GetAt(end)->PosPerc - list.GetAt(c)->PosPerc) / (end - c);
    for (int i = std::max(c + 1, 1); i <= end - 1; ++i)
        list.GetAt(i)->PosPerc = list.GetAt(c)->PosPerc + (i - c) * step;
    Refresh(-1);
}

// The common last step after a change to the formers. They are recomputed first, because the list
// texts, the drawing and the fields are all read from the results. A negative index stands for the
// selected row.
void CDialEditOrdinate::Refresh(int index)
{
    if (index < 0)
        index = GetSelectedRow();
    m_pProject->UpdateFormers(true, index);
    FillList();
    m_pPlacement->SelectControlLines();
    m_pPlacement->ZoomFit();
    OnRowSelected();
    m_pFormerView->viewport()->update();
    UpdateUndoState();
}

// Keeps the buttons and the menu items in step, so the same command is never enabled in one place
// and greyed in the other.
void CDialEditOrdinate::UpdateUndoState()
{
    const bool undo = m_pProject->CanUndoFormers(), redo = m_pProject->CanRedoFormers();
    const bool row = GetSelectedRow() >= 0;
    GetDlgItem(IDC_UNDO)->setEnabled(undo);
    GetDlgItem(IDC_REDO)->setEnabled(redo);
    GetDlgItem(IDC_DELETE)->setEnabled(row);
    if (QAction* a = GetMenuAction(ID_UNDO))
        a->setEnabled(undo);
    if (QAction* a = GetMenuAction(ID_REDO))
        a->setEnabled(redo);
    if (QAction* a = GetMenuAction(ID_DELETE))
        a->setEnabled(row);
}

// Receives the messages of both views. Status text is taken from the placement view alone, so the
// two do not overwrite each other in the single status line. The end of a grip drag leads to a
// full refresh.
void CDialEditOrdinate::OnEditorMessage(CChildViewOrdinate* view, UINT message)
{
    if (message == kMsgUndoStateChanged)
        UpdateUndoState();
    else if (message == kMsgStatusTextChanged && view == m_pPlacement)
        m_pStatus->setText(view->m_strStatus.ToQString());
    else if (message == kMsgGripDragEnded)
        Refresh(view->m_nFormerToSelect >= 0 ? view->m_nFormerToSelect : -1);
}

// Buttons and menu items have different ids for the same command, so both are listed as cases. The
// result tells whether the command was handled here or by the view.
bool CDialEditOrdinate::OnCommand(UINT id)
{
    switch (id)
    {
    case IDC_ROUNDED:
    case IDC_ELLIPTICAL:
        if (COrdinata* f = m_pProject->Formers.GetAt(m_nSelected))
            f->TipoOrdinata = id == IDC_ROUNDED ? 0 : 1;
        LoadControls();
        return true;
    // Changes only the controls; the former itself follows when the user applies them.
    case IDC_CONTROL_FORMER:
        for (int k :
             {IDC_UPPER_X_KIND, IDC_UPPER_Y_KIND, IDC_LOWER_X_KIND, IDC_LOWER_Y_KIND, IDC_OFFSET_KIND})
            Combo(k)->setCurrentIndex(0);
        Check(IDC_SLANT_INTERP)->setChecked(false);
        // Needed because setChecked does not send the clicked signal that would run the rules.
        ApplyEnableRules();
        return true;
    case IDC_UNDO:
    case ID_UNDO:
        if (m_pProject->CanUndoFormers())
            m_pProject->UndoFormers();
        Refresh(-1);
        return true;
    case IDC_REDO:
    case ID_REDO:
        if (m_pProject->CanRedoFormers())
            m_pProject->RedoFormers();
        Refresh(-1);
        return true;
    case IDC_ADD:
    case ID_ADD:
        m_pPlacement->StartInsertFormer();
        return true;
    case IDC_DELETE:
    case ID_DELETE:
    {
        const int row = GetSelectedRow();
        if (row < 0)
            return true;
        // Pushed while the former is still in the list, so undo can bring it back.
        m_pProject->PushFormersUndo();
        m_pProject->Formers.RemoveAt(row);
        Refresh(-1);
        return true;
    }
    case IDC_SPACE_EVENLY:
    {
        // The whole list is offered as the start range.
        int from = 1, to = m_pProject->Formers.GetSize();
        if (SpaceEvenlyDialog()(&from, &to))
            SpaceEvenly(std::min(from, to), std::max(from, to));
        return true;
    }
    case IDC_FULL_SCREEN:
    {
        const int row = GetSelectedRow();
        if (row < 0)
            return true;
        // The full-screen editor works on the same project and shares this dialog's former
        // drawing. The refresh after it closes rebuilds that drawing along with the list and the
        // fields.
        CDialEditOrdinata editor(m_pProject, m_pFormerDrawing.get(), row, nullptr);
        editor.DoModal();
        Refresh(-1);
        return true;
    }
    case IDC_PREVIEW_3D:
    case ID_PREVIEW_3D:
        if (CProgetto::HasPreviewDialog())
        {
            const COrdinata* f = m_pProject->Formers.GetAt(GetSelectedRow());
            m_pProject->Create3DPreviewExternalShape(nullptr, f ? &f->Shape : nullptr, -1);
        }
        return true;
    default:
        // Commands not listed above go to the placement view, never to the former view.
        return RunEditorViewCommand(m_pPlacement, id);
    }
}

// Refuses to close while a former is marked with an error, and names the formers by the numbers
// shown in the list.
void CDialEditOrdinate::OnOK()
{
    CString text;
    for (int i = 0; i < m_pProject->Formers.GetSize(); ++i)
        if (m_pProject->Formers.GetAt(i)->HasError)
            text += FormatString(" #%i,", i + 1);
    if (!text.IsEmpty())
    {
        // Each entry ends in a comma, so " #2, #5," is cut to " #2, #5" before it goes into the
        // message.
        while (!text.IsEmpty() && text[text.GetLength() - 1] == ',')
            text = text.Left(text.GetLength() - 1);
        AfxMessageBox(FormatString(LoadResString(64435).GetString(), text.GetString()).GetString(),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    for (int i = 0; i < m_backup.GetSize(); ++i)
        m_backup.GetAt(i)->RestoreBackImageCopy(*m_pProject);
    EndDialog(IDOK);
}

// Asks first if there is something to undo or the project is marked as modified; answering No
// keeps the dialog open with its edits.
void CDialEditOrdinate::OnCancel()
{
    if ((m_pProject->CanUndoFormers() || m_pProject->Modified) &&
        AfxMessageBox(64072, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    // The backup holds the formers as they were at the opening, so this also takes back the steps
    // made in the full-screen editor.
    m_pProject->Formers.CopyFrom(m_backup);
    m_pProject->UpdateFormers(true, -1);
    EndDialog(IDCANCEL);
}

BOOL CDialEditOrdinate::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape ends the running command in both views instead of closing the dialog, which is
        // what a QDialog does by default. The former is recomputed and its drawing rebuilt, so
        // nothing of a half-finished action stays on screen.
        if (key->key() == Qt::Key_Escape)
        {
            m_pPlacement->AbortCommand();
            m_pFormerView->AbortCommand();
            const int row = GetSelectedRow();
            m_pProject->UpdateFormers(false, row);
            RebuildFormerDrawing(row);
            m_pPlacement->SelectControlLines();
            m_pFormerView->SelectControlLines();
            m_pPlacement->viewport()->update();
            m_pFormerView->viewport()->update();
            return TRUE;
        }
        if (key->modifiers() & Qt::AltModifier)
            return TRUE;
    }
    return CDialog::PreTranslateMessage(target, event);
}

void CDialEditOrdinate::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the stripe is drawn over its background.
    CDialog::paintEvent(event);
    PaintTopStripe(this, QColor(255, 255, 0));
}

void CDialEditOrdinate::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    PlaceViews();
}

// The views are placed again here because the layout can still change between OnInitDialog and the
// first showing.
void CDialEditOrdinate::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    PlaceViews();
}

// The dialog does not decide which view the wheel is meant for: both get the turn together with
// the pointer's screen position. Accepting the event keeps it from going on to a parent widget.
void CDialEditOrdinate::wheelEvent(QWheelEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    m_pPlacement->OnMouseWheel(event->modifiers(), event->angleDelta().y(), global);
    m_pFormerView->OnMouseWheel(event->modifiers(), event->angleDelta().y(), global);
    event->accept();
}

// Opens the editor and returns how it was closed. Without an outline drawing and its curves there
// is nothing to place formers on, so it returns as if cancelled and shows no dialog.
INT_PTR RunEditFormers(CProgetto& project)
{
    if (!project.GetOutlineDrawing() || !project.GetOutlineDrawing()->curves)
        return IDCANCEL;
    CDialEditOrdinate dialog(&project);
    return dialog.DoModal();
}
