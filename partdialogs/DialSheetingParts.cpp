/*
 * Builds the dialog for the sheeting parts and keeps its table, edit fields and drawing in step
 * with one list of parts. Showing it for the first time builds the parts from the project's
 * formers, then computes their pieces from a refined copy of those formers. Table row numbers
 * double as indexes into the parts, so the selected row decides which part the fields, drawing and
 * 3D preview use. Edits reach a part only through the Apply buttons or a double click, and each
 * path then refreshes the table. The project pointer must be set before the dialog is shown.
 */
#include "partdialogs/DialSheetingParts.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/VertexList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "elements/SheetingPiece.h"
#include "project/Progetto.h"
#include "styles/TextStyle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kDottedPen = 2;
constexpr int kStationAlignment = 8;
// Limits for the two point counts in OnApplyGlobal; the length count has a lower limit of 1 there,
// because the densifying step is 1 divided by it.
constexpr int kMaxLengthPoints = 100;
constexpr int kMinWidthPoints = 20;
constexpr int kMaxWidthPoints = 200;

CCadObject* AddLine(CGVKCurves& c, double x1, double y1, double x2, double y2)
{
    CCadObject* o = c.AddNew();
    o->SetLine(MakeVertex(x1, y1), MakeVertex(x2, y2), CAD_OBJ_LINE);
    o->SetColor(1);
    o->penStyle = kDottedPen;
    return o;
}
} // namespace

CDialSheetingParts::CDialSheetingParts(QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_pDrawing(std::make_unique<CCadDrawing>())
{
    // Gives the drawing an empty curve set at once, because ShowSelectedPart dereferences curves
    // without a test.
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    setWindowTitle("Select and customize Upper and Lover sheeting parts");
    const CDialUnitaMisura unit;
    auto* box = new QVBoxLayout(this);
    box->addWidget(
        new QLabel("List of available Upper and Lower sheeting parts (double click the item to toggle "
                   "selection) :",
                   this));
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setColumnCount(8);
    m_pList->setHeaderLabels({"Name:", "Type:", "Thickness:", "Applied range:", "Forced splits:",
                              "Tolerance:", "Cut Only on Formers:", "Num. Pieces:"});
    const int widths[8] = {100, 100, 70, 100, 100, 80, 120, 80};
    for (int c = 0; c < 8; ++c)
        m_pList->header()->resizeSection(c, widths[c]);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setMinimumHeight(140);
    box->addWidget(m_pList);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Name :", this), 0, 0);
    m_pName = new QLineEdit(this);
    SetDlgCtrlID(m_pName, IDC_NAME);
    grid->addWidget(m_pName, 0, 1);
    grid->addWidget(new QLabel("Force split at", this), 0, 2);
    m_pSplits = new QLineEdit(this);
    SetDlgCtrlID(m_pSplits, IDC_SPLITS);
    m_pSplits->setMaxLength(1000);
    grid->addWidget(m_pSplits, 0, 3);
    grid->addWidget(new QLabel("( example: 3,5,9 )", this), 0, 4);
    grid->addWidget(new QLabel("Slot cutting tolerance :", this), 1, 0);
    m_pTolerance = new CEditDoubleUMPos(this);
    SetDlgCtrlID(m_pTolerance, IDC_TOLERANCE);
    grid->addWidget(m_pTolerance, 1, 1);
    auto* unitLabel = new QLabel(unit.GetUnitAbbrev().ToQString(), this);
    SetDlgCtrlID(unitLabel, IDC_UNIT);
    grid->addWidget(unitLabel, 1, 2);
    m_pCutNear = new QCheckBox("Apply slot cutting only near formers", this);
    SetDlgCtrlID(m_pCutNear, IDC_CUT_NEAR_FORMERS);
    grid->addWidget(m_pCutNear, 1, 3);
    QPushButton* applyPart = MakeButton(IDC_APPLY_PART, "Apply");
    applyPart->setDefault(true);
    grid->addWidget(applyPart, 1, 4);
    grid->addWidget(new QLabel("Number of Interpolation points along the fuselage length ", this), 2, 0, 1,
                    2);
    m_pLength = new CEditInt(this);
    SetDlgCtrlID(m_pLength, IDC_LENGTH_POINTS);
    grid->addWidget(m_pLength, 2, 2);
    grid->addWidget(new QLabel("and width", this), 2, 3, Qt::AlignRight);
    m_pWidth = new CEditInt(this);
    SetDlgCtrlID(m_pWidth, IDC_WIDTH_POINTS);
    grid->addWidget(m_pWidth, 2, 4);
    QPushButton* applyGlobal = MakeButton(IDC_APPLY_GLOBAL, "<- Apply");
    grid->addWidget(applyGlobal, 2, 5);
    box->addLayout(grid);

    auto* displayRow = new QHBoxLayout;
    m_pDisplay = new QButtonGroup(this);
    // The position in this array becomes the button id and then m_nDisplay: 0 draws the pieces, 1
    // the outlines, 2 both. Reordering the rows would change what ShowSelectedPart draws.
    const std::pair<int, const char*> radios[3] = {
        {IDC_SHOW_PARTS, "Show created Parts"},
        {IDC_SHOW_LINES, "Show half unadjusted cutting lines"},
        {IDC_SHOW_BOTH, "Show both Parts and half unadjustedcutting lines"}};
    for (int r = 0; r < 3; ++r)
    {
        auto* radio = new QRadioButton(radios[r].second, this);
        SetDlgCtrlID(radio, radios[r].first);
        m_pDisplay->addButton(radio, r);
        displayRow->addWidget(radio);
    }
    m_pDisplay->button(0)->setChecked(true);
    displayRow->addStretch(1);
    displayRow->addWidget(MakeButton(IDC_3D, "3D Preview"));
    box->addLayout(displayRow);
    m_pPreview = new CChildCadViewer(this);
    SetDlgCtrlID(m_pPreview, IDC_PREVIEW);
    m_pPreview->setMinimumSize(600, 260);
    box->addWidget(m_pPreview, 1);
    // There is no OK button: changes go straight into m_parts as they are applied, so closing has
    // nothing left to store.
    box->addLayout(MakeButtonRow({{IDCANCEL, "Close"}, {IDHELP, "&Help"}}));

    // Changing the selection is what redraws the preview, also when RefreshPartsList selects a row
    // from code.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { ShowSelectedPart(); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnToggleSelected(); });
    connect(applyPart, &QPushButton::clicked, this, [this] { OnApplyPart(); });
    connect(applyGlobal, &QPushButton::clicked, this, [this] { OnApplyGlobal(); });
    connect(m_pDisplay, &QButtonGroup::idClicked, this,
            [this](int id)
            {
                m_nDisplay = id;
                ShowSelectedPart();
            });
    connect(GetDlgItemAs<QPushButton>(IDC_3D), &QPushButton::clicked, this, [this] { On3DPreview(); });
}

CDialSheetingParts::~CDialSheetingParts()
{
    // The viewer is a child widget, destroyed by the base class after m_pDrawing has gone, so its
    // borrowed pointer is cleared first.
    m_pPreview->m_pDrawing = nullptr;
}

BOOL CDialSheetingParts::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (!m_pProgetto)
        return FALSE;
    // The list is built once, so that the user's choices survive later displays.
    if (!m_bInitialised)
    {
        m_parts.Build(*m_pProgetto, 1.0);
        RebuildPieces();
    }
    // The viewer gets its drawing before the list is filled, because selecting a row there already
    // draws and zooms.
    m_pPreview->m_pDrawing = m_pDrawing.get();
    RefreshPartsList();
    ShowSelectedPart();
    CenterWindow();
    // The counts are public members that may be set before the dialog is shown, so the fields are
    // filled here and not in the constructor.
    m_pLength->SetValue(m_nLengthPoints);
    m_pWidth->SetValue(m_nWidthPoints);
    m_bInitialised = true;
    return TRUE;
}

// Recomputes the pieces of the whole list from a fresh copy of the formers; densifying and lofting
// work on m_dense, so the project's own formers keep their number and shape.
void CDialSheetingParts::RebuildPieces()
{
    m_dense.RemoveAll();
    m_dense.CopyFrom(m_pProgetto->Formers);
    // At least one point: the step divides by it.
    const int points = std::max(m_nLengthPoints, 1);
    // The step is a fraction: 50 points give 0.02.
    m_dense.Densify(1.0 / points, 1);
    // Lofting runs only when both the recompute and the shape creation succeed; the parts are
    // computed below in either case.
    if (m_dense.Recompute(-1, FALSE) && m_dense.CreateShapes(FALSE))
        m_dense.ApplyLofting(m_nWidthPoints, TRUE);
    // The tolerance is 2% of the mean point spacing, at most 1.0. A length of 1000 with 50 points
    // gives 1000 / 51 * 0.02 = 0.39; a length of 3000 would give 1.18 and is cut to 1.0. It
    // replaces the tolerance of every part, including one entered by hand.
    const double tolerance = std::min(m_pProgetto->LunghezzaMM / (points + 1) * 0.02, 1.0);
    for (int i = 0; i < m_parts.GetSize(); ++i)
        m_parts.GetAt(i)->Tolerance = tolerance;
    m_parts.ComputeAll(m_dense);
}

// Returns -1 when no row is selected. Callers pass the result straight to GetAt and test the
// pointer they get for null. The row equals the part index only while the table stays unsorted.
int CDialSheetingParts::GetSelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    return selected.isEmpty() ? -1 : m_pList->indexOfTopLevelItem(selected.first());
}

void CDialSheetingParts::RefreshPartsList()
{
    // Read before clear(), which drops the selection.
    const int remembered = GetSelectedRow();
    {
        // Without the block, clearing the table would emit a selection change and run
        // ShowSelectedPart on a half-built list. The inner scope ends the block before the row is
        // selected again.
        const QSignalBlocker block(m_pList);
        m_pList->clear();
        const CDialUnitaMisura unit;
        for (int i = 0; i < m_parts.GetSize(); ++i)
        {
            const CSheetingPiece& p = *m_parts.GetAt(i);
            auto* row = new QTreeWidgetItem(m_pList);
            row->setData(0, Qt::UserRole, i);
            row->setCheckState(0, p.Enabled ? Qt::Checked : Qt::Unchecked);
            // The check box only displays Enabled; a click on it must not change the mark without
            // the part, so toggling is left to the double click.
            row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
            const bool curved = p.Type == CSheetingPiece::kCurved;
            row->setText(0, p.Name.ToQString());
            row->setText(1,
                         QString(p.Side == 0 ? "Upper" : "Lower") + (curved ? " - Curved" : " - Straight"));
            row->setText(2, unit.FormatWithUnit(p.Thickness, 2, 3).ToQString());
            // Former indexes are zero-based and shown one-based: First 2 and Last 7 read "from #3
            // to #8".
            row->setText(3, QString("from #%1 to #%2").arg(p.First + 1).arg(p.Last + 1));
            row->setText(4, p.FormatForcedSplits().ToQString());
            // Tolerance and slot cutting apply to curved parts only, so a straight part leaves
            // both columns blank.
            row->setText(5, curved ? unit.FormatWithUnit(p.Tolerance, 2, 3).ToQString() : QString());
            row->setText(6, curved ? (p.CutOnlyOnFormers ? "Yes" : "No") : "");
            row->setText(7, QString::number(p.Pieces.GetSize()));
        }
    }
    const int count = m_pList->topLevelItemCount();
    if (count > 0)
    {
        // With no earlier selection the first row is taken; a remembered row past the end falls
        // back to the last, so row 5 of a list of 3 becomes row 2. Signals are live again here, so
        // the selection also redraws the preview.
        QTreeWidgetItem* item = m_pList->topLevelItem(remembered < 0 ? 0 : std::min(remembered, count - 1));
        m_pList->setCurrentItem(item);
        item->setSelected(true);
        m_pList->scrollToItem(item);
    }
}

// Fills the fields from the selected part, overwriting what was typed but not applied. For a
// straight part the tolerance is emptied and disabled, which OnApplyPart later reads as 0.
void CDialSheetingParts::ShowPartSettings()
{
    const CSheetingPiece* p = m_parts.GetAt(GetSelectedRow());
    if (!p)
        return;
    const bool curved = p->Type == CSheetingPiece::kCurved;
    m_pName->setText(p->Name.ToQString());
    m_pCutNear->setChecked(p->CutOnlyOnFormers != 0);
    m_pCutNear->setEnabled(curved);
    m_pTolerance->setEnabled(curved);
    if (curved)
        m_pTolerance->SetValue(p->Tolerance);
    else
        m_pTolerance->clear();
    m_pSplits->setText(p->FormatForcedSplits().ToQString());
}

// Redraws the preview from scratch for the selected part: its curves, a base line at y = 0, and a
// numbered station line for each mark. With no part selected the old drawing stays.
void CDialSheetingParts::ShowSelectedPart()
{
    const CSheetingPiece* p = m_parts.GetAt(GetSelectedRow());
    if (!p)
        return;
    CGVKCurves& c = *m_pDrawing->curves;
    c.DeleteContents();
    ShowPartSettings();
    if (m_nDisplay != 1)
        c.Append(&p->Pieces, FALSE, nullptr, FALSE);
    if (m_nDisplay != 0)
        c.Append(&p->Outlines, FALSE, nullptr, FALSE);
    // Measured before the base line and labels are added, since their size and position derive
    // from the extents of the part alone.
    c.RecalcExtents(FALSE);
    const CRectD e = c.extents;
    const double w = std::isfinite(e.Width()) ? e.Width() : 0.0;
    const double h = std::isfinite(e.Height()) ? e.Height() : 0.0;
    AddLine(c, e.left - 0.02 * w, 0.0, e.right + 0.02 * w, 0.0);
    // Text height follows the drawing size: a part 1000 wide and 300 high gets max(20, 15) = 20.
    const double th = std::max(0.02 * w, 0.05 * h);
    CTextStyle style;
    style.height = static_cast<float>(th);
    double previousX = 0.0, previousY = e.bottom - th / 2.0;
    for (int i = 0; i < p->Marks.GetSize(); ++i)
    {
        const double x = p->Marks.GetAt(i)->x;
        double y = e.bottom - th / 2.0;
        // Stations closer than half a text height step their labels down.
        if (i > 0 && std::fabs(x - previousX) < th / 2.0)
            y = previousY - th;
        AddLine(c, x, 0.0, x, y);
        CCadObject* label = c.AddNew();
        label->SetText(FormatString("%i", p->First + i + 1), MakeVertex(x, y), 0.0, 0.0, kStationAlignment,
                       th, style);
        previousX = x;
        previousY = y;
    }
    // Measured again so that the extents include the labels before the zoom.
    c.RecalcExtents(FALSE);
    m_pPreview->ZoomFit();
    m_pPreview->Redraw();
}

// Stores the fields in the selected part and recomputes that part alone on the existing m_dense.
// All fields are read before the refresh calls, which refill them from the part.
void CDialSheetingParts::OnApplyPart()
{
    CSheetingPiece* p = m_parts.GetAt(GetSelectedRow());
    if (!p)
        return;
    p->Name = CString(m_pName->text().toUtf8().constData());
    p->CutOnlyOnFormers = m_pCutNear->isChecked() ? 1 : 0;
    // An empty field is tested first and stored as 0, as is a value that is not finite.
    const double t = m_pTolerance->text().isEmpty() ? 0.0 : m_pTolerance->GetValue();
    p->Tolerance = std::isfinite(t) ? t : 0.0;
    p->SetForcedSplits(CString(m_pSplits->text().toUtf8().constData()), m_pProgetto->Formers);
    p->Compute(m_dense);
    // Shows the values as the part now holds them, for instance the splits as FormatForcedSplits
    // writes them.
    ShowPartSettings();
    RefreshPartsList();
    ShowSelectedPart();
}

void CDialSheetingParts::OnApplyGlobal()
{
    // Out-of-range entries are pulled to the nearest limit and written back to the fields: a
    // length of 500 becomes 100, a width of 5 becomes 20.
    m_nLengthPoints = std::clamp(m_pLength->GetValue(), 1, kMaxLengthPoints);
    m_nWidthPoints = std::clamp(m_pWidth->GetValue(), kMinWidthPoints, kMaxWidthPoints);
    m_pLength->SetValue(m_nLengthPoints);
    m_pWidth->SetValue(m_nWidthPoints);
    RebuildPieces();
    RefreshPartsList();
    ShowSelectedPart();
}

// Flips only the Enabled flag; the pieces do not depend on it here, so nothing is recomputed.
void CDialSheetingParts::OnToggleSelected()
{
    if (CSheetingPiece* p = m_parts.GetAt(GetSelectedRow()))
    {
        p->Enabled = p->Enabled ? 0 : 1;
        RefreshPartsList();
    }
}

void CDialSheetingParts::On3DPreview()
{
    const CSheetingPiece* p = m_parts.GetAt(GetSelectedRow());
    if (!p)
        return;
    // A thin part is previewed as the external shape of its whole side; other parts are limited to
    // their own range of formers.
    if (p->Thin)
        m_pProgetto->Create3DPreviewExternalShape(nullptr, nullptr, p->Side);
    else
        m_pProgetto->Create3DPreviewWithDecks(nullptr, p->Side, p->First, p->Last);
}

BOOL CDialSheetingParts::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Escape ends the viewer's current interaction and is consumed here, so it does not go on to
    // close the dialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CContextDialog::PreTranslateMessage(target, event);
}
