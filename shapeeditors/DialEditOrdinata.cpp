/*
 * Lets the user edit one former of a project at a time, drawn together with the other formers
 * ticked in a list. Menu items and tool buttons meet in OnCommand, which changes the former in the
 * project itself; RefreshFormers then updates the formers, rebuilds the drawing and sets the
 * command states. Shape commands call Push before the change, and m_nDepth counts the steps made
 * here so that undo stops when they are used up. m_bInitialised mutes the list's signals while
 * code alters the list. Closing needs a valid edited shape and keeps the edits.
 */
#include "shapeeditors/DialEditOrdinata.h"

#include "cadeditor/DialInput.h"
#include "controls/DialogSizing.h"
#include "controls/HoverButton.h"
#include "controls/ResImages.h"
#include "core/FileHelpers.h"
#include "core/IniFile.h"
#include "drawgeom/CadColorTable.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/ControlPoints.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewOrdinate.h"
#include "shapeeditors/DialImageSetting.h"
#include "shapeeditors/ShapeEditorDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>

namespace
{
const ShapeMenuEntry kMenu473[] = {
#include "resources/menus/EditFormer.inc"
};
constexpr const char* kSection = "DialEditOrdinata";
constexpr const char* kRoundingSection = "CustomRounding";
constexpr int kMaxControlPoints = 10;

// Numbers outside 1 to 255 are clamped first, so 0 shows as colour 1 and 300 as colour 255, and a
// former with an odd stored number still gets an icon.
QIcon Swatch(int colourIndex)
{
    QPixmap p(20, 20);
    const COLORREF c = CCadColorTable::DefaultRGB(std::clamp(colourIndex, 1, 255));
    p.fill(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    return QIcon(p);
}
} // namespace

// One flag for the whole run of the program, returned by reference so that SetImage can set it.
// The hint follows the first image that is set and stays away after that, even in a new dialog.
bool& FormerImageWidthHintShown()
{
    static bool shown = false;
    return shown;
}

// Hands out the function by reference, so a caller can put another one in place of the input box.
// The pointer carries the count to offer and is written only when the user accepts; on false,
// CustomSpline leaves the former as it was.
std::function<bool(int* count)>& CDialEditOrdinata::ControlPointCountDialog()
{
    static std::function<bool(int*)> dialog = [](int* count)
    {
        CDialInputInt d;
        d.m_strPrompt = LoadResString(64418);
        d.m_strNote = LoadResString(64419);
        d.m_nValue = *count;
        if (d.DoModal() != IDOK)
            return false;
        *count = d.m_nValue;
        return true;
    };
    return dialog;
}

// The edited former is given as a zero-based index into the project's Formers. The options are
// read before their check boxes exist, and OnInitDialog copies them over. The view must be created
// before Build, which raises it and stores a callback in it.
CDialEditOrdinata::CDialEditOrdinata(CProgetto* project, CCadDrawing* drawing, int edited, QWidget* parent)
    : CDialog(IDD, parent), m_pProject(project), m_pDrawing(drawing), m_nEdited(edited)
{
    setWindowTitle(QStringLiteral("Editing of the selected Former"));
    CIniFile ini;
    m_bThickEdit = ini.GetInt(kSection, "ThickEdit", 1);
    m_bThickSel = ini.GetInt(kSection, "ThickSel", 1);
    m_bEditBlack = ini.GetInt(kSection, "EditBlack", 1);
    m_bKeepShow = ini.GetInt(kSection, "KeepShow", 1);
    m_pView = new CChildViewOrdinate(this);
    m_pView->m_pProject = project;
    m_pView->m_pOwnDrawing = drawing;
    Build();
}

// Deletes the view while the members that its m_notify callback uses are still alive. The project
// and the drawing belong to the caller and are left alone.
CDialEditOrdinata::~CDialEditOrdinata()
{
    delete m_pView;
}

QAction* CDialEditOrdinata::GetMenuAction(UINT id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Creates and connects the controls but leaves the list empty and the check boxes unset;
// OnInitDialog fills both.
void CDialEditOrdinata::Build()
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    m_pMenuBar = new QMenuBar(this);
    box->setMenuBar(m_pMenuBar);
    QMenu* popup = nullptr;
    for (const ShapeMenuEntry& e : kMenu473)
    {
        // The table is flat: a popup entry opens a menu, the following entries go into it until an
        // end entry, and an entry with id 0 inside a popup becomes a separator. Top items go
        // straight onto the bar.
        if (e.kind == kShapeMenuPopup)
            popup = m_pMenuBar->addMenu(QString::fromUtf8(e.text));
        else if (e.kind == kShapeMenuEnd)
            popup = nullptr;
        else if (e.id == 0 && popup)
            popup->addSeparator();
        else
        {
            auto* a = new QAction(QString::fromUtf8(e.text), this);
            a->setObjectName(QString::number(e.id));
            const UINT id = e.id;
            connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
            m_actions[id] = a;
            if (e.kind == kShapeMenuTopItem)
                m_pMenuBar->addAction(a);
            else if (popup)
                popup->addAction(a);
        }
    }
    // These six ids must occur in the menu table, because operator[] would insert a null action
    // for an absent one and the call would go through it. UpdateCommandStates relies on the same.
    for (UINT id : {ID_UPPER_FILLET, ID_UPPER_CHAMFER, ID_UPPER_SPLINE, ID_LOWER_FILLET, ID_LOWER_CHAMFER,
                    ID_LOWER_SPLINE})
        m_actions[id]->setCheckable(true);

    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    // Buttons with an ID_ value share it with their menu item, so one enable call reaches both.
    // Undo, redo and the three point buttons have an IDC_ id of their own, which is why
    // UpdateCommandStates sets them separately.
    const ShapeButton buttons[] = {
        {IDC_UNDO, "&Z", 471, 64107},           {IDC_REDO, "&Y", 472, 64108},
        {ID_SET_IMAGE, "&I", 537, 64407},       {ID_DELETE_IMAGE, "&R", 538, 64408},
        {ID_UPPER_FILLET, "&1", 541, 64414},    {ID_UPPER_CHAMFER, "&2", 542, 64415},
        {ID_UPPER_SPLINE, "&3", 545, 64420},    {ID_LOWER_FILLET, "&4", 544, 64416},
        {ID_LOWER_CHAMFER, "&5", 543, 64417},   {ID_LOWER_SPLINE, "&6", 546, 64421},
        {ID_COPY_UPPER_HERE, "&U", 547, 64437}, {ID_COPY_LOWER_HERE, "&L", 548, 64438},
        {IDC_ADD_SMOOTH, "&A", 473, 64422},     {IDC_ADD_CORNER, "&B", 474, 64423},
        {IDC_DELETE_POINT, "&D", 475, 64424},   {IDC_ZOOM_FIT, "&F", 468, 64094},
        {IDC_ZOOM_IN, "&E", 530, 64095},        {IDC_ZOOM_OUT, "&O", 470, 64096},
        {IDC_MEASURE, "&Q", 476, 64127},        {IDC_PREVIEW_3D, "&P", 480, 64158},
    };
    for (const ShapeButton& b : buttons)
    {
        auto* button = MakeShapeButton(this, b);
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(static_cast<UINT>(id)); });
        top->addWidget(button);
    }
    top->addSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("Transparency :"), this));
    m_pSlider = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(m_pSlider, IDC_TRANSPARENCY);
    m_pSlider->setMaximumWidth(120);
    top->addWidget(m_pSlider);
    top->addStretch(1);
    box->addSpacing(3);
    box->addLayout(top);

    auto* middle = new QHBoxLayout;
    // An empty widget that only holds room in the layout. The view is laid over it with
    // PlaceOnControl at start, on show and on resize.
    auto* place = new QWidget(this);
    SetDlgCtrlID(place, IDC_PLACEHOLDER);
    place->setMinimumSize(420, 300);
    middle->addWidget(place, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(
        new QLabel(QStringLiteral("Formers list (check the formers to show in the picture) :"), this));
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setRootIsDecorated(false);
    // Selection and ticks are separate: a tick decides whether a former is drawn, while the
    // selection decides which formers the colour box, the copy commands and the edit button act
    // on.
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setHeaderLabels({LoadResString(64115).ToQString(), LoadResString(64132).ToQString()});
    m_pList->setColumnWidth(0, 80);
    m_pList->setMaximumWidth(220);
    right->addWidget(m_pList, 1);
    right->addWidget(MakeButton(IDC_EDIT_SELECTED, "Edit selected Former\n (or double click it)"));
    auto* showHide = new QHBoxLayout;
    showHide->addWidget(MakeButton(IDC_SHOW_ALL, "Show all Formers"));
    showHide->addWidget(MakeButton(IDC_HIDE_ALL, "Hide all Formers"));
    right->addLayout(showHide);
    right->addWidget(new QLabel(QStringLiteral("Set color for selected Formers:"), this));
    m_pColour = new QComboBox(this);
    SetDlgCtrlID(m_pColour, IDC_COLOUR);
    // The item index is the colour number minus one, so colour 7 sits at index 6. Code that reads
    // or sets the box has to add or subtract that one.
    for (int c = 1; c <= 255; ++c)
        m_pColour->addItem(Swatch(c), QStringLiteral("  %1").arg(c));
    right->addWidget(m_pColour);
    const std::pair<int, const char*> checks[] = {{IDC_EDIT_BLACK, "Editing Former always black"},
                                                  {IDC_THICK_EDIT, "Thick line for Editing Former"},
                                                  {IDC_THICK_SELECTED, "Thick line for Selected Former"},
                                                  {IDC_KEEP_SHOW, "Show after exit editing status"}};
    for (auto [id, text] : checks)
    {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        SetDlgCtrlID(c, id);
        // The clicked signal comes from user action and not from setChecked, so setting a box from
        // code does not run this handler.
        connect(c, &QCheckBox::clicked, this,
                [this, id = id]
                {
                    ReadChecks();
                    // KeepShow matters only when another former becomes the edited one, so it
                    // needs no redraw. Of the four options, only EditBlack changes a list icon.
                    if (id != IDC_KEEP_SHOW)
                        RefreshView();
                    if (id == IDC_EDIT_BLACK)
                        UpdateListIcons();
                });
        right->addWidget(c);
    }
    middle->addLayout(right);
    box->addLayout(middle, 1);
    auto* bottom = new QHBoxLayout;
    m_pStatus = new QLabel(this);
    SetDlgCtrlID(m_pStatus, IDC_STATUS);
    bottom->addWidget(m_pStatus, 1);
    bottom->addWidget(MakeButton(IDCANCEL, "Close"));
    bottom->addWidget(MakeButton(IDHELP, "&Help"));
    box->addLayout(bottom);

    m_pView->raise();
    m_pView->m_notify = [this](UINT m)
    {
        if (m == kMsgUndoStateChanged)
            UpdateCommandStates();
        else if (m == kMsgStatusTextChanged)
            m_pStatus->setText(m_pView->m_strStatus.ToQString());
        else if (m == kMsgGripDragEnded)
        {
            // Only the count goes up here. When this message arrives the points have already
            // moved, so a state pushed now would hold the new shape instead of the one to return
            // to.
            ++m_nDepth;
            RefreshFormers();
        }
    };
    connect(qobject_cast<QPushButton*>(GetDlgItem(IDC_EDIT_SELECTED)), &QPushButton::clicked, this,
            [this] { EditSelected(); });
    connect(qobject_cast<QPushButton*>(GetDlgItem(IDC_SHOW_ALL)), &QPushButton::clicked, this,
            [this]
            {
                for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
                    m_pList->topLevelItem(i)->setCheckState(0, Qt::Checked);
                RefreshView();
            });
    connect(qobject_cast<QPushButton*>(GetDlgItem(IDC_HIDE_ALL)), &QPushButton::clicked, this,
            [this]
            {
                // The edited former keeps its tick, because RefreshView draws it whatever its
                // check state says.
                for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
                    m_pList->topLevelItem(i)->setCheckState(0, i == m_nEdited ? Qt::Checked : Qt::Unchecked);
                RefreshView();
            });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelected(); });
    connect(m_pList, &QTreeWidget::itemChanged, this,
            [this]
            {
                // Changing an item's text, icon or check state emits itemChanged. Without this
                // test, filling the list would redraw once for each change and work on a
                // half-built list.
                if (m_bInitialised)
                    RefreshView();
            });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                if (!m_bInitialised)
                    return;
                RefreshView();
                const std::vector<int> rows = SelectedRows();
                GetDlgItem(IDC_EDIT_SELECTED)->setEnabled(rows.size() == 1);
                if (rows.size() == 1)
                    if (const COrdinata* f = m_pProject->Formers.GetAt(rows[0]))
                    {
                        // Without the block, setCurrentIndex would run the colour handler, which
                        // writes to the selected former. With EditBlack on, just selecting the
                        // edited former would then overwrite its own colour with 7, the number
                        // behind index 6.
                        const QSignalBlocker block(m_pColour);
                        m_pColour->setCurrentIndex(
                            rows[0] == m_nEdited && m_bEditBlack ? 6 : f->iColorCurvaEsterna - 1);
                    }
                UpdateCommandStates();
            });
    // Connected after the items were added, since the first addItem moves the current index from
    // -1 to 0 and would already trigger the handler. Index 6 is stored as colour 7 in each
    // selected former. No Push is made, so a colour change is not an undo step.
    connect(m_pColour, &QComboBox::currentIndexChanged, this,
            [this](int index)
            {
                ReadChecks();
                for (int row : SelectedRows())
                    if (COrdinata* f = m_pProject->Formers.GetAt(row))
                        f->iColorCurvaEsterna = static_cast<short>(index + 1);
                RefreshView();
                UpdateListIcons();
            });
    // Acts once, when the handle is let go, instead of redrawing for each value passed on the way.
    // Focus then returns to the view so that it receives the next keys.
    connect(m_pSlider, &QSlider::sliderReleased, this,
            [this]
            {
                m_pView->m_nTransparency = m_pSlider->value();
                m_pView->InvalidateCache();
                m_pView->setFocus();
            });
}

// Rows come back in ascending order, and the vector is empty when nothing is selected. A row
// number doubles as the index of a former, because FillList adds one item per former in project
// order; keep the list unsorted.
std::vector<int> CDialEditOrdinata::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->isSelected())
            rows.push_back(i);
    return rows;
}

// The check boxes hold the current choice and the four members are copies of it, refreshed here
// before they are used for drawing or written to the settings.
void CDialEditOrdinata::ReadChecks()
{
    auto value = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; };
    m_bEditBlack = value(IDC_EDIT_BLACK);
    m_bThickEdit = value(IDC_THICK_EDIT);
    m_bThickSel = value(IDC_THICK_SELECTED);
    m_bKeepShow = value(IDC_KEEP_SHOW);
}

BOOL CDialEditOrdinata::OnInitDialog()
{
    CDialog::OnInitDialog();
    FitSheetToMainWindow(this);
    m_nDepth = 0;
    m_pSlider->setRange(0, 255);
    m_pSlider->setValue(128);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setTickInterval(128);
    m_pView->m_nTransparency = 128;
    m_pView->m_bDraggingPreview = 1;
    m_pView->m_nDefaultPrompt = 64425;
    m_pView->m_nControlPointFormer = m_nEdited;
    CheckDlgButton(IDC_EDIT_BLACK, m_bEditBlack ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_THICK_EDIT, m_bThickEdit ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_THICK_SELECTED, m_bThickSel ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_KEEP_SHOW, m_bKeepShow ? BST_CHECKED : BST_UNCHECKED);
    // The list is filled before m_bInitialised goes up, so the ticks set on the way cause no
    // redraw. The RefreshView that follows needs the complete list, since it reads ticks and
    // selection from it.
    FillList();
    m_pView->ResetCommand(false, false, false);
    m_bInitialised = true;
    RefreshView();
    UpdateCommandStates();
    // The layout has to be settled before the view is placed over the placeholder, and the fit
    // comes last because it needs both the view's final size and the curves.
    if (layout())
        layout()->activate();
    m_pView->PlaceOnControl(IDC_PLACEHOLDER);
    m_pView->ZoomFit();
    return TRUE;
}

void CDialEditOrdinata::FillList()
{
    // The old value is put back at the end instead of true, because OnInitDialog calls this while
    // the signals must still stay muted.
    const bool was = m_bInitialised;
    m_bInitialised = false;
    m_pList->clear();
    for (int i = 0; i < m_pProject->Formers.GetSize(); ++i)
    {
        auto* item = new QTreeWidgetItem(m_pList);
        item->setText(0, FormatString("#%i", i + 1).ToQString());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        if (i == m_nEdited)
        {
            item->setText(1, LoadResString(64432).ToQString());
            item->setCheckState(0, Qt::Checked);
            // Making the row current also selects it. The dialog thus starts with the edited
            // former as the only selection, and the copy commands stay off until another row is
            // selected.
            m_pList->setCurrentItem(item);
        }
    }
    UpdateListIcons();
    m_bInitialised = was;
}

void CDialEditOrdinata::UpdateListIcons()
{
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
    {
        const COrdinata* f = m_pProject->Formers.GetAt(i);
        // The edited former shows colour 7 while EditBlack is on, as does a row without a former.
        // The former's own number is not changed, so its colour comes back when the option is
        // switched off or another former is edited.
        const int colour = i == m_nEdited && m_bEditBlack ? 7 : (f ? f->iColorCurvaEsterna : 7);
        const bool was = m_bInitialised;
        m_bInitialised = false;
        m_pList->topLevelItem(i)->setIcon(0, Swatch(colour));
        m_bInitialised = was;
    }
}

// Rebuilds the drawing from the project on each call, so callers only change formers, ticks or
// options and then call this. Without a drawing or its curves it does nothing.
void CDialEditOrdinata::RefreshView()
{
    if (!m_pDrawing || !m_pDrawing->curves)
        return;
    CGVKCurves* c = m_pDrawing->curves.get();
    c->DeleteContents();
    m_pDrawing->ClearBackground();
    const std::vector<int> rows = SelectedRows();
    // With no row or several rows selected this is -1, which matches no index, so the thick line
    // for a selected former appears only when exactly one row is selected.
    const int single = rows.size() == 1 ? rows[0] : -1;
    for (int i = 0; i < m_pProject->Formers.GetSize(); ++i)
        if (i != m_nEdited && m_pList->topLevelItem(i) &&
            m_pList->topLevelItem(i)->checkState(0) == Qt::Checked)
            m_pProject->Formers.GetAt(i)->AddShapeCopyToCurves(c, i, FALSE, TRUE, i == single && m_bThickSel);
    // The edited former is added after the others and without looking at its tick. Its control
    // lines and background picture are loaded for it alone.
    if (COrdinata* f = m_pProject->Formers.GetAt(m_nEdited))
    {
        // Either option can make the line thick: with ThickEdit off and ThickSel on, the edited
        // former is thick only while it is the single selected row.
        f->AddShapeCopyToCurves(c, m_nEdited, FALSE, !m_bEditBlack,
                                m_bThickEdit || (m_nEdited == single && m_bThickSel));
        f->AddControlLines(c);
        f->LoadBackImage(*m_pProject, m_pDrawing, true, true);
    }
    c->RecalcExtents(FALSE);
    // The control lines selected earlier went with DeleteContents, so the view has to select the
    // new ones before it paints again.
    m_pView->SelectControlLines();
    m_pView->InvalidateCache();
}

// The order matters. RefreshView copies shapes that UpdateFormers must have brought up to date,
// and UpdateCommandStates asks whether the drawing has a background image, which RefreshView has
// just loaded or cleared.
void CDialEditOrdinata::RefreshFormers()
{
    m_pProject->UpdateFormers(true, m_nEdited);
    RefreshView();
    UpdateCommandStates();
}

void CDialEditOrdinata::UpdateCommandStates()
{
    const COrdinata* p = m_pProject->Formers.GetAt(m_nEdited);
    if (!p)
        return;
    // Corner commands apply only when TipoOrdinata is 0. If either corner then has kind 2, the
    // point commands are enabled too.
    const bool standard = p->TipoOrdinata == 0;
    const bool spline = standard && (p->TipoRound0 == 2 || p->TipoRound1 == 2);
    const std::vector<int> rows = SelectedRows();
    // Becomes -1 unless exactly one row is selected, so the next line relies on GetAt returning
    // null for -1.
    const int q = rows.size() == 1 ? rows[0] : -1;
    const COrdinata* other = q != m_nEdited ? m_pProject->Formers.GetAt(q) : nullptr;
    bool anyOther = false;
    for (int r : rows)
        anyOther = anyOther || (r != m_nEdited && m_pProject->Formers.GetAt(r));
    // Sets the menu item and the button with the same id, and passes over whichever of them does
    // not exist. Ids that have only a menu item can therefore be given as well.
    auto enable = [this](UINT id, bool on)
    {
        if (QAction* a = GetMenuAction(id))
            a->setEnabled(on);
        if (QWidget* b = GetDlgItem(static_cast<int>(id)))
            b->setEnabled(on);
    };
    auto show = [this](int id, bool on)
    {
        if (QWidget* b = GetDlgItem(id))
            b->setVisible(on);
    };
    // The history belongs to the project and can hold steps from before this dialog opened. The
    // test on m_nDepth keeps undo from going back past the steps counted here.
    enable(ID_UNDO, m_pProject->CanUndoFormers() && m_nDepth > 0);
    GetDlgItem(IDC_UNDO)->setEnabled(m_pProject->CanUndoFormers() && m_nDepth > 0);
    enable(ID_REDO, m_pProject->CanRedoFormers());
    GetDlgItem(IDC_REDO)->setEnabled(m_pProject->CanRedoFormers());
    const bool image = m_pDrawing && m_pDrawing->background.HasImage();
    for (UINT id : {ID_DELETE_IMAGE, ID_WIDTH_UP, ID_WIDTH_DOWN, ID_WIDTH_BIG_UP, ID_WIDTH_BIG_DOWN,
                    ID_WIDTH_SMALL_UP, ID_WIDTH_SMALL_DOWN})
        enable(id, image);
    // The position in each array is the corner kind stored in the former: 0 fillet, 1 chamfer, 2
    // spline. The command for the kind in use is checked and disabled, so a chamfered upper corner
    // leaves only fillet and spline to choose.
    const UINT upper[3] = {ID_UPPER_FILLET, ID_UPPER_CHAMFER, ID_UPPER_SPLINE};
    const UINT lower[3] = {ID_LOWER_FILLET, ID_LOWER_CHAMFER, ID_LOWER_SPLINE};
    for (int k = 0; k < 3; ++k)
    {
        enable(upper[k], standard && p->TipoRound0 != k);
        enable(lower[k], standard && p->TipoRound1 != k);
        m_actions[upper[k]]->setChecked(p->TipoRound0 == k);
        m_actions[lower[k]]->setChecked(p->TipoRound1 == k);
        show(static_cast<int>(upper[k]), standard);
        show(static_cast<int>(lower[k]), standard);
    }
    // Copying into the edited former needs one clear source: exactly one selected row, not the
    // edited one, and both formers with TipoOrdinata 0.
    const bool copyHere = other && standard && other->TipoOrdinata == 0;
    for (UINT id : {ID_COPY_UPPER_HERE, ID_COPY_LOWER_HERE})
    {
        enable(id, copyHere);
        show(static_cast<int>(id), copyHere);
    }
    // Copying outwards accepts several targets, so one selected former besides the edited one is
    // enough. CopyTo itself passes over targets of an unsuitable kind.
    for (UINT id : {ID_COPY_UPPER_TO, ID_COPY_LOWER_TO, ID_COPY_ALL_TO})
        enable(id, anyOther);
    for (UINT id : {ID_ADD_SMOOTH, ID_ADD_CORNER, ID_DELETE_POINT})
        enable(id, spline);
    for (int id : {IDC_ADD_SMOOTH, IDC_ADD_CORNER, IDC_DELETE_POINT})
    {
        GetDlgItem(id)->setEnabled(spline);
        show(id, spline);
    }
    GetDlgItem(IDC_EDIT_SELECTED)->setEnabled(rows.size() == 1);
    GetDlgItem(IDC_PREVIEW_3D)->setEnabled(CProgetto::HasPreviewDialog());
}

// Call this before the change, as it stores the state that undo returns to, and only once the
// command is certain to go ahead. Callers go on using COrdinata pointers fetched earlier, so the
// push must leave those objects in place.
void CDialEditOrdinata::Push()
{
    m_pProject->PushFormersUndo();
    ++m_nDepth;
}

// Takes kind 0 or 1; kind 2 goes through CustomSpline because it needs control points. The point
// lists are not touched here, so a later switch back to a spline can offer them again.
void CDialEditOrdinata::SetCornerKind(bool upper, int kind)
{
    COrdinata* f = m_pProject->Formers.GetAt(m_nEdited);
    if (!f)
        return;
    Push();
    (upper ? f->TipoRound0 : f->TipoRound1) = kind;
    RefreshFormers();
    m_pView->SelectControlLines();
    m_pView->InvalidateCache();
}

// Both questions are asked before Push, so cancelling the count leaves neither a change nor an
// undo step. A corner that already has kind 2 is left alone, which protects its points from being
// replaced.
void CDialEditOrdinata::CustomSpline(bool upper)
{
    COrdinata* f = m_pProject->Formers.GetAt(m_nEdited);
    if (!f || (upper ? f->TipoRound0 : f->TipoRound1) == 2)
        return;
    CControlPoints& list = upper ? f->Upper : f->Lower;
    // Old points are kept only if the corner has some and the user answers Yes. An empty list
    // brings no question and leads straight to new points.
    bool fresh = true;
    if (list.GetSize() > 0 && AfxMessageBox(64426, MB_YESNO | MB_ICONQUESTION) == IDYES)
        fresh = false;
    int count = 3;
    const char* key = upper ? "NumUpperControlPoints" : "NumLowerControlPoints";
    if (fresh)
    {
        CIniFile ini;
        count = ini.GetInt(kRoundingSection, key, 3);
        if (!ControlPointCountDialog()(&count))
            return;
        ini.WriteInt(kRoundingSection, key, count);
        // The clamp comes after the settings are written: an accepted 15 is stored as 15 but makes
        // 10 points, and an accepted 1 makes 2.
        count = std::clamp(count, 2, kMaxControlPoints);
    }
    Push();
    if (fresh)
        upper ? f->MakeUpperControlPoints(count) : f->MakeLowerControlPoints(count);
    (upper ? f->TipoRound0 : f->TipoRound1) = 2;
    RefreshFormers();
    m_pView->SelectControlLines();
    m_pView->InvalidateCache();
}

// The conditions repeat those in UpdateCommandStates, so a call that arrives while the command is
// disabled changes nothing and leaves no undo step.
void CDialEditOrdinata::CopyHere(bool upper)
{
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1 || rows[0] == m_nEdited)
        return;
    COrdinata* f = m_pProject->Formers.GetAt(m_nEdited);
    const COrdinata* q = m_pProject->Formers.GetAt(rows[0]);
    if (!f || !q || f->TipoOrdinata != 0 || q->TipoOrdinata != 0)
        return;
    Push();
    const int kind = upper ? q->TipoRound0 : q->TipoRound1;
    (upper ? f->TipoRound0 : f->TipoRound1) = kind;
    // Control points matter only for kind 2. When a fillet or chamfer is copied, the edited former
    // keeps its own list unused.
    if (kind == 2)
        (upper ? f->Upper : f->Lower).CopyFrom(upper ? q->Upper : q->Lower);
    RefreshFormers();
}

void CDialEditOrdinata::CopyTo(int what)
{
    const COrdinata* src = m_pProject->Formers.GetAt(m_nEdited);
    if (!src)
        return;
    // Targets are collected first, leaving out the edited former, so that an empty selection ends
    // the command before anything is pushed.
    std::vector<COrdinata*> targets;
    for (int r : SelectedRows())
        if (COrdinata* t = r != m_nEdited ? m_pProject->Formers.GetAt(r) : nullptr)
            targets.push_back(t);
    if (targets.empty() || (what != ID_COPY_ALL_TO && src->TipoOrdinata != 0))
        return;
    // Every copy is one step of the history, "ALL" as well.
    Push();
    const int last = m_pProject->Formers.GetSize() - 1;
    for (COrdinata* t : targets)
    {
        const int index = m_pProject->Formers.FindIndexById(t->Id);
        // The first and last formers do not receive the interpolation settings below. With five
        // formers last is 4, so indexes 1 to 3 count as inner; a negative index does not.
        const bool inner = index > 0 && index < last;
        if (what == ID_COPY_UPPER_TO || what == ID_COPY_LOWER_TO)
        {
            // A single corner can only go to a former with TipoOrdinata 0; other targets are
            // skipped while the loop carries on with the rest.
            if (t->TipoOrdinata != 0)
                continue;
            const bool upper = what == ID_COPY_UPPER_TO;
            const int kind = upper ? src->TipoRound0 : src->TipoRound1;
            (upper ? t->TipoRound0 : t->TipoRound1) = kind;
            if (kind == 2)
                (upper ? t->Upper : t->Lower).CopyFrom(upper ? src->Upper : src->Lower);
            continue;
        }
        t->TipoOrdinata = src->TipoOrdinata;
        // For a non-zero TipoOrdinata only the offset goes along, plus its interpolation for inner
        // formers. The target's corner kinds, radii and control points stay as they were.
        if (src->TipoOrdinata != 0)
        {
            t->OffsetYPuntoRaccordoPerc = src->OffsetYPuntoRaccordoPerc;
            if (inner)
                t->TipoInterpOffsetYPuntoRaccordo = src->TipoInterpOffsetYPuntoRaccordo;
            continue;
        }
        t->TipoRound0 = src->TipoRound0;
        t->TipoRound1 = src->TipoRound1;
        // Unlike the copy of one corner, this takes both point lists whatever the corner kinds
        // are, so unused points are carried over too.
        t->Upper.CopyFrom(src->Upper);
        t->Lower.CopyFrom(src->Lower);
        for (int k = 0; k < 4; ++k)
            t->m_RaggioPerc[k] = src->m_RaggioPerc[k];
        t->SlantAngle = src->SlantAngle;
        if (inner)
        {
            for (int k = 0; k < 4; ++k)
                t->TipoInterpRaggio[k] = src->TipoInterpRaggio[k];
            t->InterpSlantAngle = src->InterpSlantAngle;
            t->InterpControlPoints = src->InterpControlPoints;
        }
    }
    RefreshFormers();
}

// Gives the upper image point's horizontal position as a share of the width: pixel 200 in a
// picture 800 wide gives 0.25. The cast keeps the fraction, and the width test avoids a division
// by zero by returning 0 when no image is set.
double CDialEditOrdinata::ImageRatio() const
{
    const COrdinata* f = m_pProject->Formers.GetAt(m_nEdited);
    return f && f->ImageWidth > 0 ? static_cast<double>(f->PuntoUpperImmaginePixelX) / f->ImageWidth : 0.0;
}

// The former's image fields are written only after the file choice, the settings dialog and the
// loading have all succeeded. Leaving at an earlier point keeps the old values.
void CDialEditOrdinata::SetImage()
{
    COrdinata* f = m_pProject->Formers.GetAt(m_nEdited);
    if (!f)
        return;
    CString file = "*.gif";
    if (!AfxChooseOpenFile(&file, LoadResString(64075)))
        return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file.GetString(), ec))
    {
        AfxMessageBox(LoadResString(63908) + " '" + file + "'", MB_OK | MB_ICONERROR);
        return;
    }
    const CString target = f->GetBackImagePath(*m_pProject, true, true);
    CDialFormerImageSetting dialog(file, target, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Read from the target path and not from the chosen file, so the width and height stored below
    // are those of the picture kept for the former.
    const QImage image = LoadImageFile(target.ToQString(), GetImageTypeFromExt(target));
    if (image.isNull())
        return;
    // Image changes do not go through Push, so they add no undo step and have to mark the project
    // as modified themselves.
    m_pProject->Modified = 1;
    f->PuntoUpperImmaginePixelX = dialog.m_x1;
    f->PuntoUpperImmaginePixelY = dialog.m_y1;
    f->PuntoLowerImmaginePixelX = dialog.m_x2;
    f->PuntoLowerImmaginePixelY = dialog.m_y2;
    f->ImageWidth = image.width();
    f->ImageHeight = image.height();
    RefreshView();
    m_pView->ZoomFit();
    UpdateCommandStates();
    if (!FormerImageWidthHintShown())
    {
        FormerImageWidthHintShown() = true;
        AfxMessageBox(64562, MB_OK | MB_ICONINFORMATION);
    }
}

// Resets the former's image points and size but does not itself remove the picture file. The
// fields are cleared before RefreshView, because that calls LoadBackImage again for the edited
// former.
void CDialEditOrdinata::DeleteImage()
{
    COrdinata* f = m_pProject->Formers.GetAt(m_nEdited);
    if (!f)
        return;
    m_pDrawing->ClearBackground();
    f->PuntoUpperImmaginePixelX = f->PuntoUpperImmaginePixelY = 0;
    f->PuntoLowerImmaginePixelX = f->PuntoLowerImmaginePixelY = 0;
    f->ImageWidth = f->ImageHeight = 0;
    RefreshView();
    m_pView->ZoomFit();
    UpdateCommandStates();
    m_pProject->Modified = 1;
}

// The percentage is signed: OnCommand passes 1, 5 or 20 for the UP commands and the same numbers
// negated for DOWN. If StretchBackImage returns false, nothing is redrawn and the project is not
// marked as modified.
void CDialEditOrdinata::ChangeWidth(double percent)
{
    COrdinata* f = m_pProject->Formers.GetAt(m_nEdited);
    if (!f || !f->StretchBackImage(*m_pProject, ImageRatio(), percent))
        return;
    RefreshView();
    m_pView->InvalidateCache();
    m_pProject->Modified = 1;
}

// Guards both ways of leaving the edited former, switching to another one and closing the dialog.
// A missing former counts as valid, so it cannot keep the dialog open.
bool CDialEditOrdinata::EditedShapeValid()
{
    const COrdinata* f = m_pProject->Formers.GetAt(m_nEdited);
    if (f && !f->IsShapeValid())
    {
        AfxMessageBox(64431, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void CDialEditOrdinata::EditSelected()
{
    // A command still running in the view refers to the old former, so it is ended before the
    // shape is checked and the index changes.
    m_pView->AbortCommand();
    if (!EditedShapeValid())
        return;
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1 || rows[0] == m_nEdited)
        return;
    m_bInitialised = false;
    QTreeWidgetItem* old = m_pList->topLevelItem(m_nEdited);
    if (old)
    {
        old->setText(1, QString());
        if (!m_bKeepShow)
            old->setCheckState(0, Qt::Unchecked);
    }
    // The view keeps its own copy of the index and must change with this one. m_nDepth is not
    // reset, so undo still reaches steps made on the former edited before.
    m_nEdited = rows[0];
    m_pView->m_nControlPointFormer = m_nEdited;
    QTreeWidgetItem* now = m_pList->topLevelItem(m_nEdited);
    now->setText(1, LoadResString(64432).ToQString());
    now->setCheckState(0, Qt::Checked);
    m_bInitialised = true;
    UpdateListIcons();
    RefreshFormers();
    m_pView->ZoomFit();
}

// Returns true for the commands handled here, even when their conditions were not met and nothing
// changed. Other ids go to the shared view handler, whose answer is passed on.
bool CDialEditOrdinata::OnCommand(UINT id)
{
    switch (id)
    {
    case IDC_UNDO:
    case ID_UNDO:
        if (m_pProject->CanUndoFormers() && m_nDepth > 0)
        {
            m_pProject->UndoFormers();
            // Undo and redo move the count in opposite directions: after two edits it is 2, an
            // undo makes it 1 and a redo 2 again, so a redone step can be undone once more.
            --m_nDepth;
        }
        RefreshFormers();
        return true;
    case IDC_REDO:
    case ID_REDO:
        if (m_pProject->CanRedoFormers())
        {
            m_pProject->RedoFormers();
            ++m_nDepth;
        }
        RefreshFormers();
        return true;
    case ID_UPPER_FILLET:
    case ID_UPPER_CHAMFER:
        SetCornerKind(true, id == ID_UPPER_FILLET ? 0 : 1);
        return true;
    case ID_LOWER_FILLET:
    case ID_LOWER_CHAMFER:
        SetCornerKind(false, id == ID_LOWER_FILLET ? 0 : 1);
        return true;
    case ID_UPPER_SPLINE:
    case ID_LOWER_SPLINE:
        CustomSpline(id == ID_UPPER_SPLINE);
        return true;
    case ID_COPY_UPPER_HERE:
    case ID_COPY_LOWER_HERE:
        CopyHere(id == ID_COPY_UPPER_HERE);
        return true;
    case ID_COPY_UPPER_TO:
    case ID_COPY_LOWER_TO:
    case ID_COPY_ALL_TO:
        CopyTo(static_cast<int>(id));
        return true;
    case ID_SET_IMAGE:
        SetImage();
        return true;
    case ID_DELETE_IMAGE:
        DeleteImage();
        return true;
    case ID_WIDTH_SMALL_UP:
        ChangeWidth(1);
        return true;
    case ID_WIDTH_UP:
        ChangeWidth(5);
        return true;
    case ID_WIDTH_BIG_UP:
        ChangeWidth(20);
        return true;
    case ID_WIDTH_SMALL_DOWN:
        ChangeWidth(-1);
        return true;
    case ID_WIDTH_DOWN:
        ChangeWidth(-5);
        return true;
    case ID_WIDTH_BIG_DOWN:
        ChangeWidth(-20);
        return true;
    case IDC_ADD_SMOOTH:
    case ID_ADD_SMOOTH:
        m_pView->StartAddSmoothPoint();
        return true;
    case IDC_ADD_CORNER:
    case ID_ADD_CORNER:
        m_pView->StartAddCornerPoint();
        return true;
    case IDC_DELETE_POINT:
    case ID_DELETE_POINT:
        m_pView->StartDeletePoint();
        return true;
    case IDC_PREVIEW_3D:
    case ID_PREVIEW_3D:
        if (CProgetto::HasPreviewDialog())
        {
            const std::vector<int> rows = SelectedRows();
            // With no row or several rows selected there is no single former to show, and the
            // preview is given a null shape.
            const COrdinata* f = rows.size() == 1 ? m_pProject->Formers.GetAt(rows[0]) : nullptr;
            m_pProject->Create3DPreviewExternalShape(nullptr, f ? &f->Shape : nullptr, -1);
        }
        return true;
    default:
        return RunEditorViewCommand(m_pView, id);
    }
}

// Closing rolls nothing back: the edits are already in the project, although the result is
// IDCANCEL. An invalid shape keeps the dialog open, and the options are then not saved.
void CDialEditOrdinata::OnCancel()
{
    m_pView->AbortCommand();
    if (!EditedShapeValid())
        return;
    ReadChecks();
    CIniFile ini;
    ini.WriteInt(kSection, "ThickEdit", m_bThickEdit);
    ini.WriteInt(kSection, "ThickSel", m_bThickSel);
    ini.WriteInt(kSection, "EditBlack", m_bEditBlack);
    ini.WriteInt(kSection, "KeepShow", m_bKeepShow);
    EndDialog(IDCANCEL);
}

BOOL CDialEditOrdinata::PreTranslateMessage(QObject* target, QEvent* event)
{
    // For a key that TakeEditorKey claims, TRUE stops the dialog from handling it as well. The
    // callback ends the running command and rebuilds the drawing from the project.
    if (TakeEditorKey(event,
                      [this]
                      {
                          m_pView->AbortCommand();
                          RefreshView();
                      }))
        return TRUE;
    return CDialog::PreTranslateMessage(target, event);
}

void CDialEditOrdinata::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    // Painted after the base class so that its painting cannot cover the stripe.
    PaintTopStripe(this, QColor(255, 255, 0));
}

void CDialEditOrdinata::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    // Forces the pending layout now; otherwise the view would be placed over the placeholder's old
    // rectangle.
    if (layout())
        layout()->activate();
    m_pView->PlaceOnControl(IDC_PLACEHOLDER);
}

void CDialEditOrdinata::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    if (layout())
        layout()->activate();
    m_pView->PlaceOnControl(IDC_PLACEHOLDER);
    // Showing the dialog can change its size after OnInitDialog, so the fit is repeated here. A
    // later resize only moves the view and keeps the user's zoom.
    m_pView->ZoomFit();
}

void CDialEditOrdinata::wheelEvent(QWheelEvent* event)
{
    // Wheel turns that reach the dialog are passed to the view with the pointer's global position.
    // Accepting the event stops it from going on to the parent widget.
    m_pView->OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint());
    event->accept();
}
