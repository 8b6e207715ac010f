/*
 * Edits the list of splitting lines of one part, with a drawing of the outline, the lines and the
 * resulting cuts beside it. Changes go straight into the caller's list: a change to a line is
 * followed by ComputeAll, then FillList rebuilds the rows and reselects one, and the selection
 * reloads the controls and redraws. Dragging the construction line in the editor comes back
 * through OnEditorMessage and takes the same path. The drawing is scratch data rebuilt from the
 * list, never a source except for the grips of that line. A copy of the list made at opening
 * serves to undo everything. RunSplitLines sets the pointers, the mode and the origin, which must
 * be in place before the dialog starts.
 */
#include "shapeeditors/DialSplitLines.h"

#include "controls/DialogSizing.h"
#include "controls/EditDouble.h"
#include "controls/HoverButton.h"
#include "controls/ResImages.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Ordinata.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewSplitLines.h"
#include "shapeeditors/ShapeEditorDialog.h"
#include "styles/TextStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// Angles are stored in radians and shown in degrees; these two convert at the controls and the
// list.
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kRadPerDeg = 0.017453292519943295;

// The shared unit helper if there is one, otherwise a local default, so callers here need no null
// test. Lengths are kept in millimetres and pass through this object on their way to and from the
// controls.
const CDialUnitaMisura& Units()
{
    static CDialUnitaMisura fallback;
    return g_pUnitHelper ? *g_pUnitHelper : fallback;
}

// Helper geometry such as former marks and centre lines, set apart from the outline by its own
// colour and line type.
void AddMarkLine(CGVKCurves* c, double x1, double y1, double x2, double y2)
{
    CCadObject* o = c->AddNew();
    o->SetLine(VERTEX{x1, y1, 0, 0}, VERTEX{x2, y2, 0, 0}, CAD_OBJ_LINE);
    o->SetColor(1);
    o->linetype = 2;
}

void AddLabel(CGVKCurves* c, int number, double x, double y, int alignment, const CTextStyle& style, double h)
{
    CString text;
    text.Format("%i", number);
    c->AddNew()->SetText(text, VERTEX{x, y, 0, 0}, 0.0, 0.0, alignment, h, style);
}
} // namespace

CDialSplitLines::CDialSplitLines(QWidget* parent)
    : CElementListDialog(IDD, parent), m_pDrawing(std::make_unique<CCadDrawing>())
{
    setWindowTitle(QStringLiteral("Adding and managing parts splitting"));
    // The editor works on curves owned by this dialog, so dragging there cannot touch the part
    // itself.
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    m_strUnit = Units().GetUnitAbbrev();
    m_pEditor = new CChildViewSplitLines(m_pDrawing.get(), this);
    m_pEditor->m_bShowPosition = 1;
    m_pEditor->m_nTransparency = -1;
    // The result of OnEditorMessage is dropped here; the editor gets no answer through this
    // callback.
    m_pEditor->m_notify = [this](UINT message) { OnEditorMessage(message); };

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("List of actual Splitting lines :"), this));
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setHeaderLabels(
        {"#", LoadResString(64514).ToQString(), LoadResString(64525).ToQString(), "(1)", "(2)"});
    for (auto [col, w] :
         {std::pair{0, 20}, std::pair{1, 70}, std::pair{2, 70}, std::pair{3, 25}, std::pair{4, 25}})
        m_pList->setColumnWidth(col, w + 10);
    m_pList->setMinimumSize(240, 130);
    left->addWidget(m_pList, 1);
    for (auto [id, text] : {std::pair<int, const char*>{IDC_ADD, "Add new Splitting line"},
                            std::pair<int, const char*>{IDC_REMOVE, "Remove selected Splitting line"},
                            std::pair<int, const char*>{IDC_REMOVE_ALL, "Remove all Splitting lines"}})
        left->addWidget(MakeButton(id, text));
    auto* group = new QGroupBox(QStringLiteral(" Selected Splitting line settings : "), this);
    SetDlgCtrlID(group, 1011);
    auto* grid = new QGridLayout(group);
    auto edit = [&](int id)
    {
        auto* e = new CEditDouble(group);
        SetDlgCtrlID(e, id);
        e->setMaximumWidth(80);
        return e;
    };
    m_pX = edit(IDC_X);
    m_pY = edit(IDC_Y);
    m_pAngle = edit(IDC_ANGLE);
    m_pUnitX = new QLabel(m_strUnit.ToQString(), group);
    SetDlgCtrlID(m_pUnitX, 1643);
    m_pUnitY = new QLabel(m_strUnit.ToQString(), group);
    SetDlgCtrlID(m_pUnitY, 1644);
    grid->addWidget(new QLabel(QStringLiteral("X Position :"), group), 0, 0);
    grid->addWidget(m_pX, 0, 1);
    grid->addWidget(m_pUnitX, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y Position :"), group), 1, 0);
    grid->addWidget(m_pY, 1, 1);
    grid->addWidget(m_pUnitY, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Angle :"), group), 2, 0);
    grid->addWidget(m_pAngle, 2, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("\u00b0"), group), 2, 2);
    m_pDovetail = new QCheckBox(QStringLiteral("Use a Dovetail shaped cutting line"), group);
    SetDlgCtrlID(m_pDovetail, IDC_DOVETAIL);
    grid->addWidget(m_pDovetail, 3, 0, 1, 3);
    m_pSlots = new QLineEdit(group);
    SetDlgCtrlID(m_pSlots, IDC_SLOTS);
    m_pSlots->setMaximumWidth(80);
    grid->addWidget(new QLabel(QStringLiteral("with"), group), 4, 0);
    grid->addWidget(m_pSlots, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("slots"), group), 4, 2);
    m_pHeight = new QComboBox(group);
    SetDlgCtrlID(m_pHeight, IDC_HEIGHT);
    m_pRounding = new QComboBox(group);
    SetDlgCtrlID(m_pRounding, IDC_ROUNDING);
    grid->addWidget(new QLabel(QStringLiteral("Slots Height (1): "), group), 5, 0);
    grid->addWidget(m_pHeight, 5, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Slots rounding (2): "), group), 6, 0);
    grid->addWidget(m_pRounding, 6, 1, 1, 2);
    grid->addWidget(MakeButton(IDC_APPLY, "Apply to selected"), 7, 0, 1, 3);
    left->addWidget(group);
    middle->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    for (const ShapeButton& b :
         {ShapeButton{IDC_ZOOM_FIT, "&F", 468, 64094}, ShapeButton{IDC_ZOOM_IN, "&E", 530, 64095},
          ShapeButton{IDC_ZOOM_OUT, "&O", 470, 64096}, ShapeButton{IDC_MEASURE, "&Q", 476, 64127}})
    {
        auto* button = MakeShapeButton(this, b);
        top->addWidget(button);
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(static_cast<UINT>(id)); });
    }
    top->addSpacing(12);
    m_pShowIndex = new QCheckBox(QStringLiteral("Show Splitting line index"), this);
    SetDlgCtrlID(m_pShowIndex, IDC_SHOW_INDEX);
    top->addWidget(m_pShowIndex);
    top->addStretch(1);
    right->addLayout(top);
    // Holds the editor's space in the layout. The editor itself is laid over it, which is why it
    // is raised at the end of the building.
    auto* placeholder = new QWidget(this);
    SetDlgCtrlID(placeholder, IDC_PLACEHOLDER);
    placeholder->setMinimumSize(440, 320);
    right->addWidget(placeholder, 1);
    middle->addLayout(right, 1);
    box->addSpacing(3);
    box->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    m_pStatus = new QLabel(this);
    SetDlgCtrlID(m_pStatus, IDC_STATUS);
    bottom->addWidget(m_pStatus, 1);
    for (auto [id, text] :
         {std::pair<int, const char*>{IDOK, "OK"}, std::pair<int, const char*>{IDCANCEL, "Cancel"},
          std::pair<int, const char*>{IDHELP, "Help"}})
        bottom->addWidget(MakeButton(id, text));
    box->addLayout(bottom);
    m_pEditor->raise();

    for (int id : {IDC_ADD, IDC_REMOVE, IDC_REMOVE_ALL, IDC_APPLY})
        if (auto* b = GetDlgItemAs<QPushButton>(id))
            connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(static_cast<UINT>(id)); });
    connect(m_pShowIndex, &QCheckBox::clicked, this, [this] { RebuildDrawing(); });
    // The box affects the controls only until Apply or Add reads it; the selected line is not
    // changed by the click.
    connect(m_pDovetail, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                // While FillList clears and refills the rows, selection changes are not acted on,
                // as the rows and the list do not match yet. The enabling of buttons is still
                // brought up to date.
                if (!m_bFilling)
                    OnSplitLineSelected();
                UpdateControls();
            });
}

CDialSplitLines::~CDialSplitLines()
{
    // The editor holds a raw pointer to m_pDrawing. Members are destroyed before the QWidget base
    // deletes its children, so left to Qt the editor would outlive its drawing for a moment.
    delete m_pEditor;
    m_pEditor = nullptr;
}

int CDialSplitLines::SelectedRow() const
{
    const QList<QTreeWidgetItem*> items = m_pList->selectedItems();
    // The index into the split line list travels with the item as user data; -1 means that nothing
    // is selected.
    return items.isEmpty() ? -1 : items.front()->data(0, Qt::UserRole).toInt();
}

BOOL CDialSplitLines::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The order of the entries matters: the combo index is stored as it stands in TipoAltezza and
    // TipoFilletting, three values for the first and four for the second.
    m_pHeight->clear();
    for (UINT t = 65045; t <= 65047; ++t)
        m_pHeight->addItem(LoadResString(t).ToQString(), static_cast<int>(t - 65045));
    m_pRounding->clear();
    for (UINT t = 65048; t <= 65051; ++t)
        m_pRounding->addItem(LoadResString(t).ToQString(), static_cast<int>(t - 65048));
    // The list and the outline are required, and a mode above zero also needs the project. On a
    // refusal m_bInitialised stays unset and OnCommand ignores the editing commands.
    if (!m_pSplitLines || !m_pOutline || (m_nMode > 0 && !m_pProject))
        return FALSE;
    m_bInitialised = 1;
    // Taken before the first edit, since all later changes are made in the caller's own list.
    m_backup.CopyFrom(*m_pSplitLines);
    CRectD extents;
    const_cast<CGVKCurves*>(m_pOutline)->GetExtents(&extents, FALSE);
    // The middle of the outline is the starting position offered for a new line. It stays in the
    // controls if the list is empty; otherwise selecting the first row replaces it.
    const VERTEX centre = extents.CenterPoint();
    // Inches get one more decimal, being the larger unit.
    const int decimals = Units().IsInch() ? 3 : 2;
    m_pX->SetValue(Units().FromMM(centre.x), decimals);
    m_pY->SetValue(Units().FromMM(centre.y), decimals);
    if (m_nMode == 1)
    {
        m_pAngle->SetValue(45.0, 2);
        m_pDovetail->setChecked(false);
        m_pSlots->setText("1");
    }
    m_pHeight->setCurrentIndex(1);
    m_pRounding->setCurrentIndex(1);
    FitSheetToMainWindow(this);
    // The editor needs its place before ZoomFit, and FillList must have drawn something to fit.
    PlaceEditor();
    FillList(false);
    m_pEditor->ZoomFit();
    m_pStatus->clear();
    UpdateControls();
    return TRUE;
}

// Fills the line from the controls and converts to the stored units, so 45 in the angle field
// becomes 0.7854. The computed entities are not touched; the caller has to run ComputeAll
// afterwards.
void CDialSplitLines::ReadControls(CSplitLine* line) const
{
    line->Pc.x = Units().ToMM(m_pX->GetValue());
    line->Pc.y = Units().ToMM(m_pY->GetValue());
    line->Angolo = m_pAngle->GetValue() * kRadPerDeg;
    line->SLOTTED = m_pDovetail->isChecked() ? 1 : 0;
    bool ok = false;
    const int nSlots = m_pSlots->text().trimmed().toInt(&ok);
    // Text that is not a whole number, zero and negative counts all become one slot: "abc" and
    // "-3" both give 1.
    line->NumSlots = ok && nSlots > 0 ? nSlots : 1;
    // A combo without a current entry reports -1, which is stored as the first choice.
    line->TipoAltezza = std::max(0, m_pHeight->currentIndex());
    line->TipoFilletting = std::max(0, m_pRounding->currentIndex());
}

// Rebuilds all rows and picks the one to select: the last after an addition, otherwise the one
// selected before. With any rows one ends up selected, and the controls and the drawing follow
// that selection.
void CDialSplitLines::FillList(bool selectLast)
{
    // Read before clear() removes the items that carry the selection.
    const int remembered = SelectedRow();
    m_bFilling = true;
    m_pList->clear();
    const int n = m_pSplitLines ? m_pSplitLines->GetSize() : 0;
    for (int i = 0; i < n; ++i)
    {
        const CSplitLine* s = m_pSplitLines->GetAt(i);
        auto* item = new QTreeWidgetItem(m_pList);
        item->setData(0, Qt::UserRole, i);
        CString text;
        text.Format("%i", i + 1);
        item->setText(0, text.ToQString());
        text.Format("%.2lf\xc2\xb0", s->Angolo * kDegPerRad);
        item->setText(1, text.ToQString());
        // Slot count and kinds are shown just for dovetail lines; the columns stay blank for a
        // plain cut.
        if (s->SLOTTED)
        {
            text.Format("%i", s->NumSlots);
            item->setText(2, text.ToQString());
            // The kind is shown as a letter, so 0 reads as a, 1 as b and 2 as c.
            item->setText(3, QString(QChar('a' + s->TipoAltezza)));
            item->setText(4, QString(QChar('a' + s->TipoFilletting)));
        }
    }
    // Cleared before the selection is set, so that the signal from setCurrentItem does load the
    // row.
    m_bFilling = false;
    if (n > 0)
    {
        // Keeps the old row within the new list. If the last of three lines (row 2) is removed,
        // two remain and row 1 is chosen; with no earlier selection (-1) it is row 0.
        const int row = selectLast ? n - 1 : std::min(std::max(remembered, 0), n - 1);
        QTreeWidgetItem* item = m_pList->topLevelItem(row);
        m_pList->setCurrentItem(item);
        item->setSelected(true);
        m_pList->scrollToItem(item);
        // The same row number can now hold changed values, so the line is loaded explicitly here
        // and does not depend on the selection signal.
        if (SelectedRow() == row && remembered == row)
            OnSplitLineSelected();
    }
    else
        RebuildDrawing();
    UpdateControls();
}

void CDialSplitLines::OnSplitLineSelected()
{
    const int row = SelectedRow();
    const CSplitLine* s = m_pSplitLines ? m_pSplitLines->GetAt(row) : nullptr;
    // Without a line the controls keep their values, which can still serve for the next addition;
    // the drawing is rebuilt either way.
    if (s)
    {
        const int decimals = Units().IsInch() ? 3 : 2;
        m_pX->SetValue(Units().FromMM(s->Pc.x), decimals);
        m_pY->SetValue(Units().FromMM(s->Pc.y), decimals);
        m_pAngle->SetValue(s->Angolo * kDegPerRad, 2);
        m_pDovetail->setChecked(s->SLOTTED != 0);
        m_pSlots->setText(QString::number(s->NumSlots));
        // Keeps a stored value outside the combo's entries from leaving it with no current entry.
        // The limits match the three heights and four roundings filled in OnInitDialog.
        m_pHeight->setCurrentIndex(std::clamp(s->TipoAltezza, 0, 2));
        m_pRounding->setCurrentIndex(std::clamp(s->TipoFilletting, 0, 3));
    }
    UpdateControls();
    RebuildDrawing();
}

void CDialSplitLines::UpdateControls()
{
    const bool selected = SelectedRow() >= 0;
    // Remove all can follow the selection as well, because FillList selects a row whenever the
    // list has one.
    for (int id : {IDC_REMOVE, IDC_REMOVE_ALL, IDC_APPLY})
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(selected);
    // The slot settings have a meaning only for a dovetail line.
    const bool dovetail = m_pDovetail->isChecked();
    m_pSlots->setEnabled(dovetail);
    m_pHeight->setEnabled(dovetail);
    m_pRounding->setEnabled(dovetail);
}

// Draws everything anew from the outline and the split line list: outline, marks for the mode, the
// selected construction line, all cuts and, on request, the index labels. Pointers to objects of
// the earlier drawing are invalid afterwards, so the construction line is remembered by id.
void CDialSplitLines::RebuildDrawing()
{
    CGVKCurves* c = m_pDrawing->curves.get();
    c->DeleteContents();
    c->RecalcExtents(FALSE);
    // The id belonged to the deleted contents. It stays -1 unless the selected line is drawn
    // below.
    m_nConstructionId = -1;
    if (m_pOutline)
        c->Append(m_pOutline, FALSE, nullptr, FALSE);
    CRectD e;
    // Measured with just the outline present, so that marks and labels do not influence their own
    // size.
    c->RecalcExtents(FALSE);
    c->GetExtents(&e, FALSE);
    // Text height follows the part: an outline of 1000 by 200 gives max(20, 10) = 20. The first
    // row of labels lies one text height below the outline.
    const double h = std::max(0.02 * e.Width(), 0.05 * e.Height());
    const double base = e.bottom - h;
    CTextStyle style;
    style.height = static_cast<float>(h);
    if (m_nMode == 1 && m_pProject)
    {
        AddMarkLine(c, 0, 0, m_pProject->LunghezzaMM, 0);
        double level = base, previous = 0;
        for (int i = 0; i < m_pProject->Formers.GetSize(); ++i)
        {
            // Places a former relative to the origin and scales its distance from there. With
            // origin 100 and scale 2, a former at 150 is drawn at 200.
            const double u = m_dOriginX + (m_pProject->Formers.GetPlacementX(i) - m_dOriginX) * m_dScale;
            // Marks closer than half a text height stack their labels.
            level = i > 0 && std::fabs(u - previous) < h / 2 ? level - h : base;
            // Each mark is compared with the one just before it. At a text height of 20, marks at
            // 100, 105 and 150 put the second label 20 lower and the third back on the base row.
            previous = u;
            AddMarkLine(c, u, level, u, e.top);
            AddLabel(c, i + 1, u, level, 8, style, h);
        }
    }
    else if (m_nMode == 4)
    {
        // The centre lines reach past the outline by a twentieth of width plus height, 60 for 1000
        // by 200.
        const double m = 0.05 * (e.Width() + e.Height());
        const VERTEX centre = e.CenterPoint();
        AddMarkLine(c, e.left - m, centre.y, e.right + m, centre.y);
        AddMarkLine(c, centre.x, e.top + m, centre.x, e.bottom - m);
    }
    // Remembered with the drawing, so that the end of a drag is applied to the line that was drawn
    // as selected.
    m_nSelected = SelectedRow();
    const int n = m_pSplitLines ? m_pSplitLines->GetSize() : 0;
    for (int i = 0; i < n; ++i)
    {
        CSplitLine* s = m_pSplitLines->GetAt(i);
        // Just the selected line shows its construction line, drawn already selected so that its
        // grips can be dragged. The cuts below are drawn for all lines.
        if (i == m_nSelected && s->LineEntity.GetType() != 0)
        {
            const int index = c->AddCopy(&s->LineEntity, nullptr, kCurrentLayer);
            if (CCadObject* o = c->GetAt(index))
            {
                o->SetColor(1);
                o->Select(TRUE, 1);
                // OnConstructionLineMoved finds the dragged object again by this id.
                m_nConstructionId = o->id;
            }
        }
        if (s->CutEntity.GetType() != 0)
            c->AddCopy(&s->CutEntity, nullptr, kCurrentLayer);
        if (m_pShowIndex->isChecked())
            AddLabel(c, i + 1, s->Pc.x, s->Pc.y, 7, style, h);
    }
    // The extents now take in marks and labels as well. The cache must go before the repaint, or
    // the old picture would be shown.
    c->RecalcExtents(FALSE);
    m_pEditor->InvalidateCache();
    m_pEditor->viewport()->repaint();
}

void CDialSplitLines::AddSplitLine()
{
    CSplitLine line;
    ReadControls(&line);
    m_pSplitLines->AddCopy(line);
    // Comes before FillList, because the redraw that follows copies the LineEntity and CutEntity
    // of the lines.
    m_pSplitLines->ComputeAll(m_pOutline);
    FillList(true);
    m_bModified = 1;
}

void CDialSplitLines::ApplyToSelected()
{
    const int row = SelectedRow();
    CSplitLine* s = m_pSplitLines->GetAt(row);
    // Nothing to apply to, so neither the list nor the modified flag changes.
    if (!s)
        return;
    // Overwrites the line in the list itself, so the geometry has to be computed again before it
    // is shown.
    ReadControls(s);
    m_pSplitLines->ComputeAll(m_pOutline);
    FillList(false);
    m_bModified = 1;
}

void CDialSplitLines::RemoveSelectedSplitLine()
{
    // Reached from a button that UpdateControls enables only while a row is selected. The rows
    // behind it move up by one, and FillList renumbers them.
    m_pSplitLines->RemoveAt(SelectedRow());
    FillList(false);
    m_bModified = 1;
}

void CDialSplitLines::RemoveAllSplitLines()
{
    // Any answer other than Yes leaves the list alone.
    if (AfxMessageBox(61449, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pSplitLines->RemoveAll();
    FillList(false);
    m_bModified = 1;
}

// Takes the dragged construction line back into its split line. The line and the object are looked
// up by the row and id from the last redraw; if either is gone the drag is ignored.
void CDialSplitLines::OnConstructionLineMoved()
{
    CSplitLine* s = m_pSplitLines ? m_pSplitLines->GetAt(m_nSelected) : nullptr;
    CCadObject* o = s ? m_pDrawing->curves->FindById(m_nConstructionId) : nullptr;
    if (!o)
        return;
    // The construction line is unbounded: its two grips are the position and the point
    // 50 mm along it.
    CVertexList grips;
    if (!o->GetGripPoints(&grips, TRUE) || grips.GetSize() < 2)
        return;
    const double x0 = grips[0]->x, y0 = grips[0]->y, x1 = grips[1]->x, y1 = grips[1]->y;
    // A coordinate that is not finite would spoil the stored line and the geometry computed from
    // it, so such a drag is dropped.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    s->Pc.x = x0;
    s->Pc.y = y0;
    // The direction from the first grip to the second, in radians from -pi to pi. Grips at (10,
    // 10) and (10, 60) give 1.5708, shown as 90 degrees. Only the direction counts, not the
    // distance between the grips.
    s->Angolo = std::atan2(y1 - y0, x1 - x0);
    m_pSplitLines->ComputeAll(m_pOutline);
    // This leads to RebuildDrawing, which empties the drawing, so o must not be used from here on.
    FillList(false);
    OnSplitLineSelected();
    m_bModified = 1;
}

// Returns 1 for a message handled here and 0 for one that is not.
LRESULT CDialSplitLines::OnEditorMessage(UINT message)
{
    if (message == kMsgStatusTextChanged)
    {
        m_pStatus->setText(m_pEditor->m_strStatus.ToQString());
        return 1;
    }
    if (message == kMsgGripDragEnded)
    {
        OnConstructionLineMoved();
        return 1;
    }
    return 0;
}

bool CDialSplitLines::OnCommand(UINT id)
{
    // Before OnInitDialog has accepted its inputs the list pointer may be null, and the editing
    // methods use it without a test.
    if (!m_bInitialised && id != IDOK && id != IDCANCEL)
        return false;
    switch (id)
    {
    case IDC_ADD:
        AddSplitLine();
        return true;
    case IDC_REMOVE:
        RemoveSelectedSplitLine();
        return true;
    case IDC_REMOVE_ALL:
        RemoveAllSplitLines();
        return true;
    case IDC_APPLY:
        ApplyToSelected();
        return true;
    default:
        // Zoom and measuring are the editor's own commands.
        return RunEditorViewCommand(m_pEditor, id);
    }
}

void CDialSplitLines::OnOK()
{
    // The list already holds every change, so OK has nothing to copy back; only the working
    // drawing is settled before closing.
    SettleCurves(m_pDrawing->curves.get());
    EndDialog(IDOK);
}

CShapeEditorWnd* CDialSplitLines::ListEditor() const
{
    return m_pEditor;
}

void CDialSplitLines::RestoreBackup()
{
    if (m_pSplitLines)
        m_pSplitLines->CopyFrom(m_backup);
}

INT_PTR RunSplitLines(CElementEditRequest& request)
{
    if (!request.splits || !request.outline)
        return IDCANCEL;
    // The dialog keeps a bare pointer to this copy. Declared before the dialog, it is destroyed
    // after it and stays valid throughout.
    CGVKCurves outline;
    outline.AddCopy(request.outline, nullptr, kKeepLayer);
    CDialSplitLines dialog;
    dialog.m_pProject = request.project;
    dialog.m_pSplitLines = request.splits;
    dialog.m_pOutline = &outline;
    // Element kind 4 gets the centre lines. Any other kind gets the former marks if there is a
    // project, and -1, with no marks, if there is none.
    dialog.m_nMode = request.elementKind == 4 ? 4 : (request.project ? 1 : -1);
    dialog.m_dOriginX = request.xReference;
    return dialog.DoModal();
}
