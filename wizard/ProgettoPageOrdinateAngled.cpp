/*
 * Edits the project's angled formers and previews them in a side view and a section. Values travel
 * in a circle: ReadControls takes the controls into the page's members, StoreInto writes these
 * into a former and recomputes it, FillAngledList lists the formers, and OnAngledSelected loads
 * the selected one back into members and controls. Dragging the control point in the side view
 * feeds the position or angle edit and, unless Ctrl is held, applies it at once. The former lines
 * are drawn from the stored formers, so typed values reach them only through Add or Apply.
 */
#include "wizard/ProgettoPageOrdinateAngled.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "controls/DoubleBeep.h"
#include "controls/EditDouble.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "core/VertexList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "project/OrdinataAngled.h"
#include "project/Progetto.h"
#include "styles/TextStyle.h"
#include "wizard/PageFormerList.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Degrees to radians: -30 * kDeg is about -0.5236. Formers and members keep radians, while the
// edit, the list and the viewer's rotate point take degrees.
constexpr double kDeg = std::numbers::pi / 180.0;
constexpr int kDottedStyle = 2;
constexpr int kLabelAlignment = 2;

CCadObject* AddLine(CGVKCurves& c, double x1, double y1, double x2, double y2, short colour)
{
    CCadObject* o = c.AddNew();
    o->SetLine(MakeVertex(x1, y1), MakeVertex(x2, y2), CAD_OBJ_LINE);
    o->SetColor(colour);
    return o;
}

// A local static, so a reader can be installed before a page exists. While it is empty,
// OnViewerNotify asks the keyboard.
std::function<bool()>& CtrlReader()
{
    static std::function<bool()> reader;
    return reader;
}

// The text is the only object in the section drawing when this is used, so the ZoomFit that
// follows frames the message.
void AddMessage(CGVKCurves& c, UINT id)
{
    CCadObject* o = c.AddNew();
    o->SetText(LoadResString(id), MakeVertex(0, 0), 0.0, 0.0, kLabelAlignment, 10.0, CTextStyle());
}
} // namespace

void CProgettoPageOrdinateAngled::SetCtrlReader(std::function<bool()> reader)
{
    CtrlReader() = std::move(reader);
}

CProgettoPageOrdinateAngled::CProgettoPageOrdinateAngled()
    : CProgettoPageBase(IDD, "7 - Apply optional Angled Formers (interpoled)"),
      m_pSideDrawing(std::make_unique<CCadDrawing>()), m_pSectionDrawing(std::make_unique<CCadDrawing>())
{
    // Both curve sets have to exist before the first drawing, as DrawSidePreview and
    // DrawAngledPreview dereference them without a test.
    m_pSideDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    m_pSectionDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    const CDialUnitaMisura unit;
    auto button = [&](int id, const char* text)
    {
        auto* b = new CColorButton(Body());
        b->setText(text);
        SetDlgCtrlID(b, id);
        return b;
    };
    auto* grid = new QGridLayout(Body());
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("List of Angled Formers :", Body()));
    m_pList = new QTreeWidget(Body());
    SetDlgCtrlID(m_pList, IDC_LIST);
    // FillAngledList relies on this column order. The headers (1), (2) and (3) point to the
    // controls whose captions carry the same number.
    m_pList->setColumnCount(7);
    m_pList->setHeaderLabels({"#", LoadResString(64116).ToQString(), LoadResString(64514).ToQString(),
                              LoadResString(64213).ToQString(), "(1)", "(2)", "(3)"});
    const int widths[7] = {20, 70, 50, 70, 30, 25, 25};
    for (int c = 0; c < 7; ++c)
        m_pList->header()->resizeSection(c, widths[c]);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setMinimumWidth(300);
    left->addWidget(m_pList, 1);
    auto* values = new QGridLayout;
    auto unitLabel = [&](int id)
    {
        auto* l = new QLabel(unit.GetUnitAbbrev().ToQString(), Body());
        SetDlgCtrlID(l, id);
        return l;
    };
    values->addWidget(new QLabel("X Position :", Body()), 0, 0);
    m_pPosition = new CEditDoubleUMPos(Body());
    SetDlgCtrlID(m_pPosition, IDC_POSITION);
    values->addWidget(m_pPosition, 0, 1);
    values->addWidget(unitLabel(1643), 0, 2);
    values->addWidget(new QLabel("Angle :", Body()), 1, 0);
    m_pAngle = new CEditDouble(Body());
    SetDlgCtrlID(m_pAngle, IDC_ANGLE);
    values->addWidget(m_pAngle, 1, 1);
    values->addWidget(new QLabel("\u00b0", Body()), 1, 2);
    values->addWidget(new QLabel("Thickness: ", Body()), 2, 0);
    m_pThickness = new CEditDoubleUMPos(Body());
    SetDlgCtrlID(m_pThickness, IDC_THICKNESS);
    values->addWidget(m_pThickness, 2, 1);
    values->addWidget(unitLabel(1644), 2, 2);
    left->addLayout(values);
    auto* strategyBox = new QGroupBox("Crossing strategy with normal Formers (1) :", Body());
    auto* strategyLayout = new QVBoxLayout(strategyBox);
    m_pStrategy = new QComboBox(strategyBox);
    SetDlgCtrlID(m_pStrategy, IDC_STRATEGY);
    strategyLayout->addWidget(m_pStrategy);
    m_pLittle = new QCheckBox("removing little material (sanding required)", strategyBox);
    SetDlgCtrlID(m_pLittle, IDC_LITTLE_MATERIAL);
    strategyLayout->addWidget(m_pLittle);
    left->addWidget(strategyBox);
    m_pSparSlots = new QCheckBox("Apply Spar slots (3)", Body());
    SetDlgCtrlID(m_pSparSlots, IDC_SPAR_SLOTS);
    left->addWidget(m_pSparSlots);
    m_pSlots = new QCheckBox("Affected by Wing/Rudder Slots and Fairings and by Canopy Slots (2)", Body());
    SetDlgCtrlID(m_pSlots, IDC_SLOTS);
    left->addWidget(m_pSlots);
    m_pAdd = button(IDC_ADD, "Add new Angled Former");
    m_pApply = button(IDC_APPLY, "Apply to selected");
    m_pRemove = button(IDC_REMOVE, "Remove selected");
    for (CColorButton* b : {m_pAdd, m_pApply, m_pRemove})
        left->addWidget(b);
    grid->addLayout(left, 0, 0, 3, 1);

    grid->addWidget(new QLabel("Lateral sides preview:", Body()), 0, 1);
    auto* sectionLabel = new QLabel("Selected Angled Former preview:", Body());
    SetDlgCtrlID(sectionLabel, IDC_SECTION_LABEL);
    grid->addWidget(sectionLabel, 0, 2);
    m_pSidePreview = MakePagePreview(Body(), IDC_SIDE_PREVIEW);
    m_pSectionPreview = MakePagePreview(Body(), IDC_SECTION_PREVIEW);
    m_pSectionPreview->m_bStatic = TRUE;
    grid->addWidget(m_pSidePreview, 1, 1);
    grid->addWidget(m_pSectionPreview, 1, 2);
    auto* bottom = new QHBoxLayout;
    m_p3D = button(IDC_3D, "3D Preview");
    bottom->addWidget(m_p3D);
    m_pTransparencyLabel = new QLabel("Transparency :", Body());
    SetDlgCtrlID(m_pTransparencyLabel, IDC_TRANSPARENCY_LABEL);
    bottom->addWidget(m_pTransparencyLabel);
    m_pSlider = MakeTransparencySlider(Body(), IDC_SLIDER, m_pSidePreview);
    bottom->addWidget(m_pSlider);
    bottom->addStretch(1);
    grid->addLayout(bottom, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);

    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { OnAngledSelected(); });
    // A double click recomputes the selected former from its stored values against the current
    // project; values typed but not applied are not used.
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
            [this]
            {
                const int row = GetSelectedRow();
                if (COrdinataAngled* a = m_pProgetto->FormersAngled.GetAt(row))
                {
                    a->ComputeEndPoints(*m_pProgetto);
                    a->Create(*m_pProgetto);
                }
                FillAngledList();
            });
    // activated fires for the user's choice only, so setCurrentIndex in UpdateControls does not
    // come back here.
    connect(m_pStrategy, qOverload<int>(&QComboBox::activated), this, [this] { OnStrategyChanged(); });
    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApplySelected(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_p3D, &QPushButton::clicked, this, [this] { On3DPreview(); });
    // The casts give both edits one type, which the braced list needs. The notification moves the
    // control point to the edit's value without touching the former.
    for (CEditReal* edit : {static_cast<CEditReal*>(m_pPosition), static_cast<CEditReal*>(m_pAngle)})
    {
        connect(edit, &CNotifyEdit::Notify1031, this,
                [this]
                {
                    m_pSidePreview->ClearControlPoint();
                    PlaceControlPoints();
                    m_pSidePreview->Redraw();
                });
        edit->installEventFilter(this);
    }
    m_pSidePreview->m_notify = [this](UINT message) { OnViewerNotify(message); };
}

// The viewer's callback captures this, and the viewers can outlive the two drawings, which go as
// members before the base class part. So callback and pointers are cleared first.
CProgettoPageOrdinateAngled::~CProgettoPageOrdinateAngled()
{
    m_pSidePreview->m_notify = {};
    m_pSidePreview->m_pDrawing = nullptr;
    m_pSectionPreview->m_pDrawing = nullptr;
}

BOOL CProgettoPageOrdinateAngled::OnInitDialog()
{
    TraceCall("CProgettoPageOrdinateAngled::OnInitDialog()");
    InitPage(&GetWizard()->GetProject());
    // Eight entries, index 0 to 7. The index itself is stored as TipoSplit, so reordering the
    // strings would change the meaning of stored formers.
    for (UINT id = 65037; id <= 65044; ++id)
        m_pStrategy->addItem(LoadResString(id).ToQString());
    // Start values for a new former: the middle of the fuselage, 400 for a length of 800, an angle
    // of -30 degrees and a thickness of 3 mm. Selecting an existing former replaces them.
    m_dPosition = m_pProgetto->LunghezzaMM / 2.0;
    m_dAngle = -30.0 * kDeg;
    m_dThickness = 3.0;
    m_nStrategy = 0;
    m_nLittleMaterial = 1;
    m_nSlots = 1;
    m_nSparSlots = 1;
    m_pSidePreview->m_pDrawing = m_pSideDrawing.get();
    m_pSectionPreview->m_pDrawing = m_pSectionDrawing.get();
    m_pPosition->SetColorType(1);
    m_pAngle->SetColorType(2);
    m_p3D->SetIcon(kIcon3D, 0);
    m_pAdd->SetIcon(kIconAdd, 0);
    m_pApply->SetIcon(kIconApply, 0);
    m_pRemove->SetIcon(kIconRemove, 0);
    for (CColorButton* b : {m_p3D, m_pAdd, m_pApply, m_pRemove})
        b->SetFlat(FALSE);
    m_pApply->setDefault(true);
    return TRUE;
}

BOOL CProgettoPageOrdinateAngled::OnSetActive()
{
    TraceCall("CProgettoPageOrdinateAngled::OnSetActive()");
    const bool picture = HasBackgroundPicture(m_pProgetto->GetOutlineDrawing());
    m_pTransparencyLabel->setVisible(picture);
    m_pSlider->setVisible(picture);
    // Both are reset on each visit, so frame and picture are taken afresh after changes on other
    // pages. During a visit they stay, which keeps the view steady.
    m_bFramed = false;
    m_bPictureLoaded = false;
    UpdateControls();
    FillAngledList();
    // The side preview is otherwise drawn through the selection, and an empty list has none.
    if (m_pList->topLevelItemCount() == 0)
        DrawSidePreview();
    DrawAngledPreview();
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 2);
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageOrdinateAngled::OnKillActive()
{
    m_pSidePreview->FreeBackBuffer();
    m_pSectionPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageOrdinateAngled::OnWizardNext()
{
    TraceCall("CProgettoPageOrdinateAngled::OnWizardNext()");
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageOrdinateAngled::OnWizardBack()
{
    TraceCall("CProgettoPageOrdinateAngled::OnWizardBack()");
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageOrdinateAngled::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Escape ends the side viewer's interaction and goes no further.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pSidePreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

bool CProgettoPageOrdinateAngled::eventFilter(QObject* watched, QEvent* event)
{
    // The control point follows the edit that has the focus.
    if ((watched == m_pPosition || watched == m_pAngle) && event->type() == QEvent::FocusIn)
    {
        m_pSidePreview->ClearControlPoint();
        PlaceControlPoints(watched == m_pPosition ? 1 : 2);
        m_pSidePreview->Redraw();
    }
    return CProgettoPageBase::eventFilter(watched, event);
}

void CProgettoPageOrdinateAngled::ReadControls()
{
    m_nSlots = m_pSlots->isChecked() ? 1 : 0;
    m_nSparSlots = m_pSparSlots->isChecked() ? 1 : 0;
    m_nStrategy = m_pStrategy->currentIndex();
    m_nLittleMaterial = m_pLittle->isChecked() ? 1 : 0;
    // A negative length would give std::clamp an upper bound below the lower one, which is
    // undefined.
    const double length = std::max(m_pProgetto->LunghezzaMM, 0.0);
    const double pos = m_pPosition->GetValue();
    // With a length of 800, an entry of 950 becomes 800 and -5 becomes 0; NaN or infinity becomes
    // 0 too.
    m_dPosition = std::isfinite(pos) ? std::clamp(pos, 0.0, length) : 0.0;
    const double angle = m_pAngle->GetValue() * kDeg;
    m_dAngle = std::isfinite(angle) ? std::clamp(angle, -kMaxAngle, kMaxAngle) : 0.0;
    const double t = m_pThickness->GetValue();
    m_dThickness = std::isfinite(t) ? t : 0.0;
}

void CProgettoPageOrdinateAngled::UpdateControls()
{
    m_pPosition->SetValue(m_dPosition);
    m_pAngle->SetValue(m_dAngle / kDeg, 2);
    m_pThickness->SetValue(m_dThickness);
    m_pStrategy->setCurrentIndex(m_nStrategy);
    m_pLittle->setChecked(m_nLittleMaterial != 0);
    m_pSlots->setChecked(m_nSlots != 0);
    m_pSparSlots->setChecked(m_nSparSlots != 0);
    // The little material option belongs to a split, so it cannot be changed while kNoSplit is
    // chosen; StoreInto clears it for that case.
    m_pLittle->setEnabled(m_nStrategy != kNoSplit);
}

// Works from the members, so ReadControls has to run before it. An index without a former is
// ignored.
void CProgettoPageOrdinateAngled::StoreInto(int index)
{
    COrdinataAngled* a = m_pProgetto->FormersAngled.GetAt(index);
    if (!a)
        return;
    a->PosMM = m_dPosition;
    // The position as a share of the length: 200 of 800 gives 0.25. A zero length gives 0 instead
    // of a division by zero.
    a->PosPerc = m_pProgetto->LunghezzaMM > 0.0 ? m_dPosition / m_pProgetto->LunghezzaMM : 0.0;
    a->Angolo = m_dAngle;
    a->SpessoreMM = m_dThickness;
    // currentIndex is -1 for a combo box without a choice; the clamp makes that 0.
    a->TipoSplit = std::clamp(m_nStrategy, 0, kNoSplit);
    // Tests the clamped TipoSplit, so a former stored without a split does not keep the option.
    a->SmallSplit = m_nLittleMaterial && a->TipoSplit != kNoSplit ? 1 : 0;
    a->SplittedByWingSlots = m_nSlots;
    a->ApplicaSparSlots = m_nSparSlots;
    // Comes last, so that the former is computed from the fields set above, in the same order as
    // on a double click.
    a->ComputeEndPoints(*m_pProgetto);
    a->Create(*m_pProgetto);
}

void CProgettoPageOrdinateAngled::Modified()
{
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
}

// The controls are read first, because refilling the list can load the selected former into them
// and would overwrite the typed values.
void CProgettoPageOrdinateAngled::OnAdd()
{
    ReadControls();
    m_pProgetto->FormersAngled.AddNew();
    const int last = m_pProgetto->FormersAngled.GetSize() - 1;
    StoreInto(last);
    FillAngledList();
    // Makes the new row current, which through the selection signal loads it into the controls and
    // draws its section.
    if (QTreeWidgetItem* item = m_pList->topLevelItem(last))
    {
        m_pList->setCurrentItem(item);
        item->setSelected(true);
        m_pList->scrollToItem(item);
    }
    DrawSidePreview();
    Modified();
}

// ReadControls has to precede FillAngledList for the same reason as in OnAdd. Once the row is
// loaded back, the controls show the stored values, so an entry beyond the limits appears clamped.
void CProgettoPageOrdinateAngled::OnApplySelected()
{
    const int row = GetSelectedRow();
    if (row < 0 || row >= m_pProgetto->FormersAngled.GetSize())
        return;
    ReadControls();
    StoreInto(row);
    FillAngledList();
    DrawSidePreview();
    Modified();
}

void CProgettoPageOrdinateAngled::OnRemove()
{
    const int row = GetSelectedRow();
    if (row < 0 || row >= m_pProgetto->FormersAngled.GetSize())
        return;
    m_pProgetto->FormersAngled.RemoveAt(row);
    FillAngledList();
    DrawSidePreview();
    // Needed when the last former was removed: no selection is left to trigger it, and the old
    // section must give way to the message.
    DrawAngledPreview();
    Modified();
}

void CProgettoPageOrdinateAngled::On3DPreview()
{
    m_pProgetto->Formers.ApplySplits(TRUE);
    m_pProgetto->Create3DPreviewAngled(&m_previewOptions, GetSelectedRow());
}

// Changes only the member and the check box state; the former gets the strategy on Add or Apply.
void CProgettoPageOrdinateAngled::OnStrategyChanged()
{
    m_nStrategy = m_pStrategy->currentIndex();
    m_pLittle->setEnabled(m_nStrategy != kNoSplit);
}

int CProgettoPageOrdinateAngled::GetSelectedRow() const
{
    return GetSelectedListRow(m_pList);
}

void CProgettoPageOrdinateAngled::FillAngledList()
{
    // Has to be read before clear() drops the selection.
    const int remembered = GetSelectedRow();
    {
        // Keeps OnAngledSelected from running on a half built list. The block ends with the scope,
        // before the selection is restored.
        const QSignalBlocker block(m_pList);
        m_pList->clear();
        const CDialUnitaMisura unit;
        const COrdinateAngled& list = m_pProgetto->FormersAngled;
        for (int i = 0; i < list.GetSize(); ++i)
        {
            const COrdinataAngled& a = *list.GetAt(i);
            auto* row = new QTreeWidgetItem(m_pList);
            row->setText(0, QString::number(i + 1));
            row->setData(0, Qt::UserRole, i);
            row->setText(1, unit.FormatWithUnit(a.PosMM, 2, 3).ToQString());
            row->setText(2, FormatString("%.2lf\u00b0", a.Angolo / kDeg).ToQString());
            row->setText(3, unit.FormatWithUnit(a.SpessoreMM, 2, 3).ToQString());
            // The strategy as a letter: 0 is "a", 2 is "c". An X after it marks the little
            // material option.
            row->setText(4, QString(QChar('a' + std::clamp(a.TipoSplit, 0, kNoSplit))) +
                                (a.SmallSplit ? " X" : ""));
            row->setText(5, a.SplittedByWingSlots ? "X" : "");
            row->setText(6, a.ApplicaSparSlots ? "X" : "");
        }
    }
    if (SelectListRow(m_pList, remembered, false))
        OnAngledSelected();
    UpdateButtons();
}

void CProgettoPageOrdinateAngled::UpdateButtons()
{
    const bool selected = GetSelectedRow() >= 0;
    m_pApply->setEnabled(selected);
    m_pRemove->setEnabled(selected);
    m_pSidePreview->ClearControlPoint();
    PlaceControlPoints();
}

// The focused edit decides. With neither focused, for example after a click in the viewer, the
// last owner keeps the point.
void CProgettoPageOrdinateAngled::PlaceControlPoints()
{
    PlaceControlPoints(m_pPosition->hasFocus() ? 1 : m_pAngle->hasFocus() ? 2 : m_nControlOwner);
}

// owner is 1 for the position, 2 for the angle and 0 for none. Without a selected former it is
// forced to 0, so no point is placed and neither edit is marked red.
void CProgettoPageOrdinateAngled::PlaceControlPoints(int owner)
{
    const COrdinataAngled* a = m_pProgetto ? m_pProgetto->FormersAngled.GetAt(GetSelectedRow()) : nullptr;
    m_nControlOwner = a ? owner : 0;
    if (m_nControlOwner == 1)
    {
        const double x = m_pPosition->GetValue();
        // Limits of 1e20 leave the move practically unbounded; ReadControls clamps the result to
        // the fuselage when it is applied.
        m_pSidePreview->SetMovePoint(std::isfinite(x) ? x : 0.0, 0.0, TRUE, FALSE, -1e20, 1e20, -1e20, 1e20);
    }
    else if (m_nControlOwner == 2)
    {
        // std::clamp hands NaN through, and the isfinite test below turns it into 0.
        const double angle = std::clamp(m_pAngle->GetValue(), -72.0, 72.0);
        // the viewer takes degrees
        m_pSidePreview->SetRotatePoint(a->PosMM, 0.0, 90.0, std::isfinite(angle) ? angle : 0.0, TRUE, TRUE,
                                       -kMaxAngle / kDeg, kMaxAngle / kDeg);
    }
    m_pPosition->SetRedText(m_nControlOwner == 1);
    m_pAngle->SetRedText(m_nControlOwner == 2);
}

void CProgettoPageOrdinateAngled::OnViewerNotify(UINT message)
{
    if (!m_pProgetto || !m_pProgetto->FormersAngled.GetAt(GetSelectedRow()))
        return;
    // Sampled before the value is taken over. queryKeyboardModifiers asks for the present state
    // rather than that of the last event received.
    const bool ctrl = CtrlReader() ? CtrlReader()()
                                   : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    if (message == kViewerNotifyPoint && m_nControlOwner == 1)
    {
        DoubleBeep();
        m_pPosition->SetValue(m_pSidePreview->m_ptResult.x);
    }
    else if (message == kViewerNotifyControl && m_nControlOwner == 2)
    {
        DoubleBeep();
        // The result is in radians and includes the 90 degree base given to SetRotatePoint: 1.0472
        // is 60 degrees, and 60 - 90 gives -30.
        m_pAngle->SetValue(m_pSidePreview->m_dResultAngle / kDeg - 90.0, 2);
    }
    else
        return;
    // OnApplySelected reads the value back from the edit just set. With Ctrl held it stays in the
    // edit until Apply.
    if (!ctrl)
        OnApplySelected();
}

// Without a selected former the controls keep their values, ready for the next Add, and only the
// previews are redrawn.
void CProgettoPageOrdinateAngled::OnAngledSelected()
{
    if (const COrdinataAngled* a = m_pProgetto->FormersAngled.GetAt(GetSelectedRow()))
    {
        m_dPosition = a->PosMM;
        m_dAngle = a->Angolo;
        m_dThickness = a->SpessoreMM;
        m_nStrategy = std::clamp(a->TipoSplit, 0, kNoSplit);
        m_nLittleMaterial = a->SmallSplit;
        m_nSlots = a->SplittedByWingSlots;
        m_nSparSlots = a->ApplicaSparSlots;
        UpdateControls();
    }
    DrawSidePreview();
    DrawAngledPreview();
}

// Rebuilds the whole side drawing. The order counts: outlines, angled formers and axis define the
// frame, the frame sets size and place of the former labels, and the picture is placed last.
void CProgettoPageOrdinateAngled::DrawSidePreview()
{
    CGVKCurves& c = *m_pSideDrawing->curves;
    c.DeleteContents();
    for (const CGVKCurves* side : {&m_pProgetto->SideUpperCurves, &m_pProgetto->SideLowerCurves})
    {
        const int first = c.GetSize();
        c.Append(side, FALSE, nullptr, FALSE);
        for (int i = first; i < c.GetSize(); ++i)
            c.GetAt(i)->SetColor(5);
    }
    const int selected = GetSelectedRow();
    const COrdinateAngled& list = m_pProgetto->FormersAngled;
    for (int i = 0; i < list.GetSize(); ++i)
    {
        const COrdinataAngled& a = *list.GetAt(i);
        CCadObject* line =
            AddLine(c, a.TopEnd.x, a.TopEnd.y, a.BottomEnd.x, a.BottomEnd.y, i == selected ? 1 : 5);
        if (i == selected)
            line->penWidth = 2;
    }
    AddLine(c, 0.0, 0.0, m_pProgetto->LunghezzaMM, 0.0, 1)->penStyle = kDottedStyle;
    // Measured once per visit, before the former lines and labels are added, since these reach
    // below the frame and would enlarge it.
    if (!m_bFramed)
    {
        // The frame is what was drawn, without the picture of the last drawing.
        c.extraExtents = CRectD();
        c.RecalcExtents(FALSE);
        m_rectFrame = c.extents;
    }
    // Label height, with 2 % of the width as the minimum for slim shapes: a frame of 1000 x 200
    // gives the larger of 10 and 20, so 20.
    const double s = std::max(0.05 * std::fabs(m_rectFrame.Height()), 0.02 * std::fabs(m_rectFrame.Width()));
    const COrdinate& formers = m_pProgetto->Formers;
    double previousX = 0.0, previousY = 0.0;
    for (int i = 0; i < formers.GetSize(); ++i)
    {
        const double x = formers.GetAt(i)->PosMM;
        // With s = 20 and bottom = -100 a label sits at -120. A former less than 10 away from the
        // previous one gets -140, and a third close one -160.
        double y = m_rectFrame.bottom - s;
        // Close formers take their labels one level lower.
        if (i > 0 && std::fabs(x - previousX) < s / 2.0)
            y = previousY - s;
        AddLine(c, x, y, x, m_rectFrame.top, 1)->penStyle = kDottedStyle;
        CCadObject* label = c.AddNew();
        label->SetText(FormatString("%i", i + 1), MakeVertex(x, y), 0.0, 0.0, kLabelAlignment, s,
                       CTextStyle());
        previousX = x;
        previousY = y;
    }
    PlaceSidePicture();
    c.RecalcExtents(FALSE);
    m_bFramed = true;
    m_pSidePreview->ZoomFit();
    m_pSidePreview->Redraw();
}

void CProgettoPageOrdinateAngled::PlaceSidePicture()
{
    // The project's picture at its own scale with the side reference line on the preview's
    // x axis and the nose at the origin, where the rendered outlines are. The preview keeps
    // to the frame grown by 5 %, however large the picture is.
    CCadDrawing& d = *m_pSideDrawing;
    const CCadDrawing* outline = m_pProgetto->GetOutlineDrawing();
    const double scale = m_pProgetto->GetFullImageMMPerPixel();
    // The negated comparison also catches NaN. The fixed view is dropped together with the
    // picture, so the viewer is no longer tied to the frame.
    if (!HasBackgroundPicture(outline) || !(scale > 0) || !std::isfinite(scale))
    {
        d.ClearBackground();
        m_bPictureLoaded = false;
        m_pSidePreview->m_bFixedView = FALSE;
        m_pSidePreview->m_rectFixedView = CRectD();
        return;
    }
    // The picture is set up once per visit, while the drawing around it is rebuilt with each
    // change.
    if (!m_bPictureLoaded)
    {
        d.ClearBackground();
        d.background.imageFile = outline->background.imageFile;
        d.SetBackgroundImage(scale);
        m_bPictureLoaded = true;
    }
    // Moving to the negative offsets brings the reference point to the origin: with
    // x1ImmagineFullMM = 25 the picture starts at -25, so the point 25 mm into it lands on 0.
    d.background.MoveTo(-m_pProgetto->x1ImmagineFullMM, -m_pProgetto->yImmagineFullSideMM, d.curves.get(),
                        &d.extents);
    CRectD view = m_rectFrame;
    view.InflatePercent(5.0);
    // If no image came out of the loading, the view is not fixed.
    m_pSidePreview->m_bFixedView = d.background.HasImage() ? TRUE : FALSE;
    m_pSidePreview->m_rectFixedView = view;
}

// Shows a message instead of a section when no former is selected or the selected one has no cut
// curves.
void CProgettoPageOrdinateAngled::DrawAngledPreview()
{
    CGVKCurves& c = *m_pSectionDrawing->curves;
    c.DeleteContents();
    const COrdinataAngled* a = m_pProgetto->FormersAngled.GetAt(GetSelectedRow());
    if (!a)
        AddMessage(c, 64521);
    else if (a->CurvesFormerCuts.GetSize() == 0)
        AddMessage(c, 64523);
    else
        c.Append(&a->CurvesFormerCuts, FALSE, nullptr, FALSE);
    c.RecalcExtents(FALSE);
    m_pSectionPreview->ZoomFit();
    m_pSectionPreview->Redraw();
}
