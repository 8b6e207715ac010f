/*
 * Runs the two wizard pages that add, edit and preview interpolated decks, horizontal or vertical;
 * m_bVertical picks the texts through Kind and the deck list through WithDecks. Values travel from
 * the edits through ReadValues into members and through StoreInto into a deck, which ProcessDeck
 * then computes; selecting a row goes the other way through LoadFrom and ShowValues. One viewer
 * shows either the overview drawing or the selected deck's drawing, as ApplyPreviewView decides. A
 * handle dragged in the overview writes its result into the focused edit and, unless Ctrl is held,
 * applies it like the button does.
 */
#include "wizard/ProgettoPageDecks.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "controls/DoubleBeep.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "elements/DeckVert.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "project/OrdinataAngled.h"
#include "project/Progetto.h"
#include "styles/TextStyle.h"
#include "wizard/PageFormerList.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
// Angles read from the edit; the rotation handle itself goes further.
constexpr double kMaxAngle = kPi / 10.0;
// Wider than the 18 degrees that kMaxAngle allows. A handle dropped at 40 degrees first puts 40 in
// the edit; ReadValues then clamps it to 18, and the refilled list shows 18.
constexpr double kHandleLimitDeg = 72.0;
constexpr int kDottedStyle = 2;

// Where the two deck pages differ.
struct DeckPageKind
{
    // Passed to the base class as the page's template number.
    UINT templateId;
    const char* caption;
    const char* listCaption;
    const char* addCaption;
    const char* holesCaption;
    const char* overviewCaption;
    // Switch for the decks this page edits: it starts at 1 and decides whether MakeOverviewPreview
    // draws them. The switch after it, for the other page's decks, starts at -1.
    CPreviewCustomization::Switch shownDecks;
    CPreviewCustomization::Switch otherDecks;
    const char* traceInit;
    const char* traceActive;
    const char* traceNext;
    const char* traceBack;
};

// The initialisers are matched to the fields by position, and most are plain strings, so two
// swapped entries would still compile and show up as a wrong caption.
constexpr DeckPageKind kHorizontal = {CProgettoPageDecks::IDD,
                                      "15 - Apply Horizontal Decks (horizontal interpoled formers)",
                                      "List of Horizontal Decks :",
                                      "Add new Horizontal Deck",
                                      "Add lightening holes to the selected Deck",
                                      "Show Side view:",
                                      CPreviewCustomization::kHorizontalDecks,
                                      CPreviewCustomization::kVerticalDecks,
                                      "CProgettoPageDecks::OnInitDialog()",
                                      "CProgettoPageDecks::OnSetActive()",
                                      "CProgettoPageDecks::OnWizardNext()",
                                      "CProgettoPageDecks::OnWizardBack()"};
constexpr DeckPageKind kVertical = {CProgettoPageDecks::IDD_VERT,
                                    "14 - Apply Vertical Decks (vertical interpoled formers)",
                                    "List of Vertical Decks :",
                                    "Add new Vertical Deck",
                                    "Add lightening holes to the sel. Deck",
                                    "Show Top view:",
                                    CPreviewCustomization::kVerticalDecks,
                                    CPreviewCustomization::kHorizontalDecks,
                                    "CProgettoPageDecksVert::OnInitDialog()",
                                    "CProgettoPageDecksVert::OnSetActive()",
                                    "CProgettoPageDecksVert::OnWizardNext()",
                                    "CProgettoPageDecksVert::OnWizardBack()"};

const DeckPageKind& Kind(bool vertical)
{
    return vertical ? kVertical : kHorizontal;
}

// The index is the value stored in TipoSplit, and the letter matches the one FillDeckList builds
// as 'a' plus that value. Reordering the entries would give existing decks another strategy.
const char* const kStrategies[8] = {"(a) Split Deck",
                                    "(b) Split Formers",
                                    "(c) Apply Slots to both ",
                                    "(d) Split Deck with half height slots",
                                    "(e) Split Formers with half height slots",
                                    "(f) Split Deck, alternate slots",
                                    "(g) Split Formers, alternate slots",
                                    "(h) No Split or Slots at all"};

// The curve list owns the new line; the returned pointer is for setting further attributes such as
// the pen.
CCadObject* AddLine(CGVKCurves& c, const VERTEX& a, const VERTEX& b, short colour)
{
    CCadObject* o = c.AddNew();
    o->SetLine(a, b, CAD_OBJ_LINE);
    o->color = colour;
    return o;
}

void AddText(CGVKCurves& c, const char* text)
{
    CCadObject* o = c.AddNew();
    o->SetText(text, MakeVertex(0, 0), 0.0, 0.0, 0, 10.0, CTextStyle());
}

bool IsInch()
{
    // Without a unit helper the page works in millimetres.
    return g_pUnitHelper && g_pUnitHelper->IsInch();
}

CDialUnitaMisura Unit()
{
    CDialUnitaMisura unit;
    unit.SetUnitCode(IsInch() ? CDialUnitaMisura::kInches : CDialUnitaMisura::kMillimetres);
    return unit;
}

// A length read from an edit: NaN and overflow keep the old value.
double Length(double value, double old)
{
    // Negative lengths pass, since a position may lie below zero. A typed 20000000 is out of
    // range, so the old value stays.
    return std::isfinite(value) && std::fabs(value) < 1e7 ? value : old;
}

// Runs f on the page's deck list, horizontal or vertical.
template <class F> decltype(auto) WithDecks(CProgetto& p, bool vertical, F f)
{
    // f takes its list as auto&, so one body serves either list. Both branches of the conditional
    // need a common result type, which is why GetDeck's lambda spells out CDeckBase* as its return
    // type.
    return vertical ? f(p.DecksVert) : f(p.Decks);
}
} // namespace

// The base class is initialised before m_bVertical, so its arguments use the constructor's
// parameter and not the member. The project is not known yet and is not touched here.
CProgettoPageDecks::CProgettoPageDecks(bool vertical)
    : CProgettoPageBase(Kind(vertical).templateId, Kind(vertical).caption), m_bVertical(vertical),
      m_pOverview(std::make_unique<CCadDrawing>()), m_pDeckDrawing(std::make_unique<CCadDrawing>())
{
    const DeckPageKind& kind = Kind(vertical);
    m_pOverview->SetCurves("", std::make_unique<CGVKCurves>());
    m_pDeckDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    using S = CPreviewCustomization;
    m_previewOptions.Switches[S::kFormers] = 1;
    m_previewOptions.Switches[S::kUpperSheetings] = 0;
    m_previewOptions.Switches[S::kLowerSheetings] = 0;
    m_previewOptions.Switches[S::kSideSheetings] = 0;
    m_previewOptions.Switches[S::kWingSlotsFairingsCanopy] = 1;
    m_previewOptions.Switches[S::kBoxes] = 1;
    m_previewOptions.Switches[S::kSpars] = -1;
    m_previewOptions.Switches[kind.shownDecks] = 1;
    m_previewOptions.Switches[kind.otherDecks] = -1;
    // These two are static members of the viewer class, so setting them affects other viewers too
    // and not just the one on this page.
    CChildCadViewer::s_bShowHelpLine = 0;
    CChildCadViewer::s_bShowMousePosition = 1;
    const QString unit = IsInch() ? "in" : "mm";

    auto button = [&](int id, const char* text)
    {
        auto* b = new CColorButton(Body());
        b->setText(text);
        SetDlgCtrlID(b, id);
        return b;
    };
    auto check = [&](int id, const char* text)
    {
        auto* c = new QCheckBox(text, Body());
        SetDlgCtrlID(c, id);
        return c;
    };
    auto* grid = new QGridLayout(Body());
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(kind.listCaption, Body()));
    m_pList = MakePageList(Body(), IDC_LIST);
    m_pList->setHeaderLabels({"#", "Applied range:", "Position:", "Angle:", "Thickness:", "(1)", "(2)", "(3)",
                              "Lengthening:", "(4)"});
    // One width per header label above; a new column needs an entry here and a larger loop bound.
    const int widths[10] = {25, 90, 70, 50, 70, 30, 25, 25, 90, 25};
    for (int c = 0; c < 10; ++c)
        m_pList->header()->resizeSection(c, widths[c]);
    left->addWidget(m_pList, 1);
    auto* view = new QHBoxLayout;
    // The ids 0 and 1 given to the buttons below are the values of m_nPreviewKind: 0 for the
    // overview, 1 for the selected deck.
    m_pPreviewGroup = new QButtonGroup(this);
    auto* overview = new QRadioButton(kind.overviewCaption, Body());
    SetDlgCtrlID(overview, IDC_OVERVIEW);
    auto* deckView = new QRadioButton("Show selected Deck:", Body());
    SetDlgCtrlID(deckView, IDC_DECK_VIEW);
    m_pPreviewGroup->addButton(overview, 0);
    m_pPreviewGroup->addButton(deckView, 1);
    overview->setChecked(true);
    view->addWidget(overview);
    view->addWidget(deckView);
    m_pTransparency = new QLabel("Transparency :", Body());
    SetDlgCtrlID(m_pTransparency, IDC_TRANSPARENCY);
    view->addWidget(m_pTransparency);
    // Created ahead of the slider, which is tied to this viewer, although it goes into the layout
    // after it.
    m_pPreview = MakePagePreview(Body(), IDC_PREVIEW);
    m_pSlider = MakeTransparencySlider(Body(), IDC_SLIDER, m_pPreview);
    view->addWidget(m_pSlider, 1);
    left->addLayout(view);
    left->addWidget(m_pPreview, 2);
    grid->addLayout(left, 0, 0);

    auto* right = new QGridLayout;
    // The lambdas below capture this counter by reference and advance it, so the order of the
    // calls is the order of the controls on the page.
    int row = 0;
    QHBoxLayout* range = MakeFormerRangeRow(Body(), "Apply from #", IDC_FROM, IDC_TO, &m_pFrom, &m_pTo);
    right->addLayout(range, row++, 0, 1, 3);
    auto edit = [&](QWidget* e, int id, const char* label, bool withUnit)
    {
        SetDlgCtrlID(e, id);
        right->addWidget(new QLabel(label, Body()), row, 0);
        right->addWidget(e, row, 1);
        if (withUnit)
            right->addWidget(new QLabel(unit, Body()), row, 2);
        ++row;
    };
    m_pPosition = new CEditDoubleUM(Body());
    edit(m_pPosition, IDC_POSITION, m_bVertical ? "X Position :" : "Y Position :", true);
    m_pAngle = new CEditDouble(Body());
    edit(m_pAngle, IDC_ANGLE, "Angle :", false);
    m_pThickness = new CEditDoubleUMPos(Body());
    edit(m_pThickness, IDC_THICKNESS, "Thickness: ", true);
    right->addWidget(new QLabel("Crossing strategy with Formers (1) :", Body()), row++, 0, 1, 3);
    m_pStrategy = new QComboBox(Body());
    SetDlgCtrlID(m_pStrategy, IDC_STRATEGY);
    for (const char* s : kStrategies)
        m_pStrategy->addItem(s);
    right->addWidget(m_pStrategy, row++, 0, 1, 3);
    m_pSmall = check(IDC_SMALL, "removing little material (sanding required)");
    right->addWidget(m_pSmall, row++, 0, 1, 3);
    m_pWingSlots = check(IDC_WING_SLOTS, "Apply Wing Slots and Boxes slots(2)");
    right->addWidget(m_pWingSlots, row++, 0, 1, 3);
    m_pSparSlots = check(IDC_SPAR_SLOTS, "Apply Shaped Spar slots (3)");
    right->addWidget(m_pSparSlots, row++, 0, 1, 3);
    // Takes the member pointers by reference and fills them, so a single call creates both the
    // check box and its length edit.
    auto tip = [&](QCheckBox*& c, CEditDoubleUMPos*& e, int checkId, int editId, const char* tail)
    {
        c = check(checkId, "Add ");
        e = new CEditDoubleUMPos(Body());
        SetDlgCtrlID(e, editId);
        right->addWidget(c, row, 0);
        right->addWidget(e, row, 1);
        right->addWidget(new QLabel(unit + tail, Body()), row, 2);
        ++row;
    };
    tip(m_pFront, m_pFrontLength, IDC_FRONT_TIP, IDC_FRONT_LENGTH, " to the Front tip");
    tip(m_pRear, m_pRearLength, IDC_REAR_TIP, IDC_REAR_LENGTH, " to the Rear tip");
    m_pSmoothed = check(IDC_SMOOTHED, "Smoothed/splined external contour (4)");
    right->addWidget(m_pSmoothed, row++, 0, 1, 3);
    m_pAdd = button(IDC_ADD, kind.addCaption);
    m_pApply = button(IDC_APPLY, "Apply to selected");
    m_pRemove = button(IDC_REMOVE, "Remove selected");
    m_pHoles = button(IDC_HOLES, kind.holesCaption);
    m_pSplit = button(IDC_SPLIT, "Split the selected Deck in more parts");
    m_pMirror = button(IDC_MIRROR, "Copy and Mirror the selected deck");
    m_p3D = button(IDC_3D, "3D Preview");
    m_pCustomize = button(IDC_CUSTOMIZE, "Preview picture customization");
    for (CColorButton* b : {m_pAdd, m_pApply, m_pRemove, m_pHoles, m_pSplit, m_pMirror, m_p3D, m_pCustomize})
        right->addWidget(b, row++, 0, 1, 3);
    m_pApply->setDefault(true);
    right->setRowStretch(row, 1);
    grid->addLayout(right, 0, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);

    // Focus on these two edits decides which drag handle the overview shows; eventFilter passes it
    // on to OnEditFocus.
    for (QWidget* e : {static_cast<QWidget*>(m_pPosition), static_cast<QWidget*>(m_pAngle)})
        e->installEventFilter(this);
    // This notification takes the same route as a focus change, so the handle is placed again from
    // the edit's current value.
    connect(m_pPosition, &CNotifyEdit::Notify1031, this, [this] { OnEditFocus(m_pPosition); });
    connect(m_pAngle, &CNotifyEdit::Notify1031, this, [this] { OnEditFocus(m_pAngle); });
    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnAddDeck(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApplyToSelected(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { OnRemoveDeck(); });
    connect(m_pHoles, &QPushButton::clicked, this, [this] { OnAddHoles(); });
    connect(m_pSplit, &QPushButton::clicked, this, [this] { OnSplitDeck(); });
    connect(m_pMirror, &QPushButton::clicked, this, [this] { OnCopyMirror(); });
    connect(m_p3D, &QPushButton::clicked, this, [this] { On3DPreview(); });
    connect(m_pCustomize, &QPushButton::clicked, this,
            [this]
            {
                CDialPreviewCustomization d(m_previewOptions, this);
                if (d.DoModal() == IDOK)
                    MakeOverviewPreview();
            });
    // activated reports a choice by the user and not setCurrentIndex, so ShowValues can set the
    // strategy without calling OnCrossingChange.
    connect(m_pStrategy, qOverload<int>(&QComboBox::activated), this, [this] { OnCrossingChange(); });
    connect(m_pPreviewGroup, &QButtonGroup::idClicked, this, [this](int k) { SetPreviewKind(k); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnDeckListDblClk(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                // The selection signal also fires on changes made by code. It is ignored while the
                // list is being filled and before InitPage has provided the project.
                if (!m_bFilling && m_pProgetto)
                    OnDeckListItemChanged();
            });
}

// The two drawings are members and die before the base class deletes the viewer, and the callback
// captures this. Both links are cut here so the viewer can't follow them during destruction.
CProgettoPageDecks::~CProgettoPageDecks()
{
    m_pPreview->m_pDrawing = nullptr;
    m_pPreview->m_notify = {};
}

BOOL CProgettoPageDecks::OnInitDialog()
{
    TraceCall(Kind(m_bVertical).traceInit);
    // Comes before the defaults because the range below is taken from the project's formers.
    InitPage(&GetWizard()->GetProject());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_nFrom = 0;
    // Zero-based: with 12 formers the range is 0 to 11 and the edits show 1 to 12. The max keeps
    // the end at 0 when there are no formers.
    m_nTo = std::max(m_pProgetto->Formers.GetSize() - 1, 0);
    m_dPosition = 0.0;
    m_dAngle = 0.0;
    m_dThickness = 3.0;
    // Entry (g) of kStrategies, "Split Formers, alternate slots".
    m_nStrategy = 6;
    m_bSmall = m_bWingSlots = m_bSparSlots = 1;
    m_bFront = m_bRear = 1;
    m_dFront = m_dRear = 10.0;
    m_bSplined = 0;
    // The defaults have to be in the edits before a button is used, because ReadValues takes its
    // values from there.
    ShowValues();
    m_pPreview->m_pDrawing = m_pOverview.get();
    m_pPreview->m_notify = [this](UINT message) { OnPreviewNotify(message); };
    m_pPreview->SetTransparency(128);
    m_pPosition->SetColorType(1);
    m_pAngle->SetColorType(2);
    m_pAdd->SetIcon(kIconAdd, 0);
    m_pApply->SetIcon(kIconApply, 0);
    m_pRemove->SetIcon(kIconRemove, 0);
    m_pHoles->SetIcon(kIconEdit, 0);
    m_pSplit->SetIcon(kIconEdit, 0);
    m_pMirror->SetIcon(kIconAdd, 0);
    m_p3D->SetIcon(kIcon3D, 0);
    m_pCustomize->SetIcon(kIconWeight, 0);
    for (CColorButton* b : {m_pAdd, m_pApply, m_pRemove, m_pHoles, m_pSplit, m_pMirror, m_p3D, m_pCustomize})
        b->SetFlat(FALSE);
    QApplication::restoreOverrideCursor();
    return TRUE;
}

BOOL CProgettoPageDecks::OnSetActive()
{
    TraceCall(Kind(m_bVertical).traceActive);
    // The transparency controls appear when either the side or the top picture is loaded,
    // whichever view this page shows.
    const bool picture = m_pProgetto->SideImageLoaded || m_pProgetto->TopImageLoaded;
    m_pTransparency->setVisible(picture);
    m_pSlider->setVisible(picture);
    // Makes the next overview take its reference rectangle and background afresh, as the outlines
    // may have changed on another page.
    m_bOverviewTaken = false;
    ShowValues();
    // On the horizontal page the decks are recomputed here, before the list and the previews are
    // filled from them.
    if (!m_bVertical)
        m_pProgetto->Decks.ApplyAll(TRUE);
    FillDeckList();
    if (m_pList->topLevelItemCount() == 0)
        MakeOverviewPreview();
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 2);
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageDecks::OnKillActive()
{
    m_pPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageDecks::OnWizardNext()
{
    TraceCall(Kind(m_bVertical).traceNext);
    // The project changes step before ShowProjectPage is asked to show it.
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageDecks::OnWizardBack()
{
    TraceCall(Kind(m_bVertical).traceBack);
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageDecks::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        // Escape drops the viewer's current interaction and goes no further, so the base class
        // doesn't handle it.
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}

// Watches focus and still hands the event to the base class, so the edits behave as usual. Losing
// the focus passes null, which removes the handle; moving from one edit to the other removes the
// first handle and then sets the second.
bool CProgettoPageDecks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        OnEditFocus(qobject_cast<QWidget*>(watched));
    else if (event->type() == QEvent::FocusOut)
        OnEditFocus(nullptr);
    return CProgettoPageBase::eventFilter(watched, event);
}

int CProgettoPageDecks::DeckCount() const
{
    // Zero until the project is set, which makes GetSelectedDeck answer -1 as well.
    return m_pProgetto ? WithDecks(*m_pProgetto, m_bVertical, [](auto& list) { return list.GetSize(); }) : 0;
}

// Callers pass the result of GetSelectedDeck straight in, -1 included, and test the returned
// pointer for null.
CDeckBase* CProgettoPageDecks::GetDeck(int index) const
{
    if (!m_pProgetto)
        return nullptr;
    return WithDecks(*m_pProgetto, m_bVertical,
                     [index](auto& list) -> CDeckBase* { return list.GetAt(index); });
}

// The deck index is kept in the row's user data and checked against the current count. The check
// matters after a removal and before the refill: with three decks and the last one removed, its
// row still says 2, which is no longer below the count, so the answer is -1.
int CProgettoPageDecks::GetSelectedDeck() const
{
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    const int i = selected.isEmpty() ? -1 : selected.first()->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < DeckCount() ? i : -1;
}

// Turns an exception from the computation into FALSE, so a deck that fails does not break off the
// handler. The handlers ignore the result and redraw; a deck left without parts shows a message in
// MakeDeckPreview.
BOOL CProgettoPageDecks::ProcessDeck(int index)
{
    return WithDecks(*m_pProgetto, m_bVertical,
                     [&](auto& list) -> BOOL
                     {
                         // auto* keeps the list's own element type, so Process is called on that
                         // type and not through CDeckBase.
                         auto* d = list.GetAt(index);
                         if (!d)
                             return FALSE;
                         try
                         {
                             return d->Process(*m_pProgetto, TRUE);
                         }
                         catch (const std::exception&)
                         {
                             return FALSE;
                         }
                     });
}

// Adding a deck and the 3D preview stay available without a selection; these five buttons act on
// one deck.
void CProgettoPageDecks::UpdateButtons()
{
    const bool selected = GetSelectedDeck() >= 0;
    for (CColorButton* b : {m_pRemove, m_pApply, m_pSplit, m_pHoles, m_pMirror})
        b->setEnabled(selected);
    UpdateHandleEdits();
}

void CProgettoPageDecks::GetFormerRange()
{
    // The edits count formers from 1, the members from 0.
    int from = m_pFrom->GetValue() - 1;
    int to = m_pTo->GetValue() - 1;
    // A deck takes its ids from standard formers: the range stays among them.
    m_pProgetto->Formers.ClampRange(&from, &to);
    // A start beyond the end is lowered to the end, not swapped with it.
    from = std::min(from, to);
    const int n = m_pProgetto->Formers.GetSize();
    // A deck needs two different formers. Typing 4 and 4 gives index 3 twice and is widened to 2
    // and 3; typing 1 and 1 can't go lower and becomes 0 and 1. With fewer than two formers the
    // range stays as it is.
    if (from == to && n >= 2)
    {
        if (from > 0)
            --from;
        else
            ++to;
    }
    m_nFrom = from;
    m_nTo = to;
}

// Reads the controls into the members and leaves the deck alone; StoreInto is the step that
// changes it.
void CProgettoPageDecks::ReadValues()
{
    GetFormerRange();
    const COrdinata* front = m_pProgetto->Formers.GetAt(m_nFrom);
    const COrdinata* rear = m_pProgetto->Formers.GetAt(m_nTo);
    // Ids are kept beside the indexes, with 0 when there is no such former. They depend on the
    // range just read, so GetFormerRange has to come first.
    m_nIdFrom = front ? front->Id : 0;
    m_nIdTo = rear ? rear->Id : 0;
    m_dPosition = Length(m_pPosition->GetValue(), m_dPosition);
    m_dThickness = Length(m_pThickness->GetValue(), m_dThickness);
    m_dFront = Length(m_pFrontLength->GetValue(), m_dFront);
    m_dRear = Length(m_pRearLength->GetValue(), m_dRear);
    const double degrees = m_pAngle->GetValue();
    // Degrees become radians here: 10 is stored as about 0.1745, while 30 is held at the 18 degree
    // limit. An unreadable angle becomes 0, whereas the lengths above keep their old value.
    m_dAngle = std::isfinite(degrees) ? std::clamp(degrees * kDegToRad, -kMaxAngle, kMaxAngle) : 0.0;
    // A combo box without a current item reports -1, which becomes 0.
    m_nStrategy = std::clamp(m_pStrategy->currentIndex(), 0, 7);
    m_bSmall = m_pSmall->isChecked();
    m_bWingSlots = m_pWingSlots->isChecked();
    m_bSparSlots = m_pSparSlots->isChecked();
    m_bFront = m_pFront->isChecked();
    m_bRear = m_pRear->isChecked();
    m_bSplined = m_pSmoothed->isChecked();
    // checkedId is -1 when no button is checked, and that counts as the overview.
    m_nPreviewKind = std::max(m_pPreviewGroup->checkedId(), 0);
}

// The counterpart of ReadValues: indexes go back to counting from 1 and the angle to degrees.
void CProgettoPageDecks::ShowValues()
{
    m_pFrom->SetValue(m_nFrom + 1);
    m_pTo->SetValue(m_nTo + 1);
    m_pPosition->SetValue(m_dPosition);
    m_pAngle->SetValue(m_dAngle / kDegToRad, 2);
    m_pThickness->SetValue(m_dThickness);
    m_pStrategy->setCurrentIndex(std::clamp(m_nStrategy, 0, 7));
    m_pSmall->setChecked(m_bSmall != 0);
    m_pSmall->setEnabled(m_nStrategy != kDeckNoSplit);
    m_pWingSlots->setChecked(m_bWingSlots != 0);
    m_pSparSlots->setChecked(m_bSparSlots != 0);
    m_pFront->setChecked(m_bFront != 0);
    m_pFrontLength->SetValue(m_dFront);
    m_pRear->setChecked(m_bRear != 0);
    m_pRearLength->SetValue(m_dRear);
    m_pSmoothed->setChecked(m_bSplined != 0);
    // setChecked does not raise idClicked, so SetPreviewKind is not entered from here.
    if (QAbstractButton* b = m_pPreviewGroup->button(std::clamp(m_nPreviewKind, 0, 1)))
        b->setChecked(true);
}

// Expects ReadValues to have run, so that the indexes and ids describe the same formers. The deck
// has to be processed afterwards for its shape to follow the new values.
void CProgettoPageDecks::StoreInto(CDeckBase& d) const
{
    d.IndOrdinataFrom = m_nFrom;
    d.IndOrdinataTo = m_nTo;
    d.IdOrdinataFrom = m_nIdFrom;
    d.IdOrdinataTo = m_nIdTo;
    d.SetPosition(m_dPosition);
    d.Angolo = m_dAngle;
    d.SpessoreMM = m_dThickness;
    d.TipoSplit = m_nStrategy;
    // With the no-split strategy the check box is disabled but may still be ticked, so the flag is
    // forced to 0.
    d.SmallSplit = m_bSmall && m_nStrategy != kDeckNoSplit ? 1 : 0;
    d.SplittedByWingSlots = m_bWingSlots;
    d.ApplicaShapedSparSlots = m_bSparSlots;
    d.ADD_MATERIAL_FRONT = m_bFront;
    d.LenMaterialFrontMM = m_dFront;
    d.ADD_MATERIAL_REAR = m_bRear;
    d.LenMaterialRearMM = m_dRear;
    d.Splined = m_bSplined;
}

// Mirrors StoreInto field by field, so a new deck property has to be added to both. Otherwise
// applying would write the value left over from another deck.
void CProgettoPageDecks::LoadFrom(const CDeckBase& d)
{
    m_nFrom = d.IndOrdinataFrom;
    m_nTo = d.IndOrdinataTo;
    m_nIdFrom = d.IdOrdinataFrom;
    m_nIdTo = d.IdOrdinataTo;
    m_dPosition = d.GetPosition();
    m_dAngle = d.Angolo;
    m_dThickness = d.SpessoreMM;
    m_nStrategy = std::clamp(d.TipoSplit, 0, 7);
    m_bSmall = d.SmallSplit;
    m_bWingSlots = d.SplittedByWingSlots;
    m_bSparSlots = d.ApplicaShapedSparSlots;
    m_bFront = d.ADD_MATERIAL_FRONT;
    m_dFront = d.LenMaterialFrontMM;
    m_bRear = d.ADD_MATERIAL_REAR;
    m_dRear = d.LenMaterialRearMM;
    m_bSplined = d.Splined;
}

// Rebuilds the rows, selects one again and refreshes both previews. As that selection loads its
// deck into the edits, values typed but not applied are lost; handlers therefore call ReadValues
// before they get here.
void CProgettoPageDecks::FillDeckList()
{
    // The selected row is noted before clear() drops it.
    const QList<QTreeWidgetItem*> before = m_pList->selectedItems();
    const int remembered = before.isEmpty() ? -1 : m_pList->indexOfTopLevelItem(before.first());
    const CDialUnitaMisura unit = Unit();
    const bool inch = IsInch();
    m_bFilling = true;
    {
        const QSignalBlocker block(m_pList);
        m_pList->clear();
        for (int i = 0; i < DeckCount(); ++i)
        {
            CDeckBase& d = *GetDeck(i);
            // Brings the deck's former range up to date with the current formers before its
            // indexes are printed.
            d.ResolveFormerRange(m_pProgetto->Formers);
            auto* row = new QTreeWidgetItem(m_pList);
            // GetSelectedDeck reads the index from here, not from the text in the first column.
            row->setData(0, Qt::UserRole, i);
            row->setText(0, QString::number(i + 1));
            row->setText(
                1, FormatString("from #%i to #%i", d.IndOrdinataFrom + 1, d.IndOrdinataTo + 1).ToQString());
            row->setText(2, unit.FormatWithUnit(d.GetPosition(), 2, 3).ToQString());
            // Angolo is in radians: 0.1 shows as 5.73. The two escaped bytes are the degree sign
            // in UTF-8.
            row->setText(3, FormatString("%.2lf\xC2\xB0", d.Angolo / kDegToRad).ToQString());
            row->setText(4, unit.FormatWithUnit(d.SpessoreMM, 2, 3).ToQString());
            // Strategy 6 with little material removed reads "g X".
            row->setText(5,
                         FormatString("%c%s", 'a' + std::clamp(d.TipoSplit, 0, 7), d.SmallSplit ? " X" : "")
                             .ToQString());
            row->setText(6, d.SplittedByWingSlots ? "X" : "");
            row->setText(7, d.ApplicaShapedSparSlots ? "X" : "");
            const double front = d.GetLenMaterialFront(), rear = d.GetLenMaterialRear();
            // Lengths are kept in millimetres. Two tips of 10 mm show as "10-10 mm", or as
            // "0.39-0.39 in" when inches are in use.
            row->setText(8, (inch ? FormatString("%.2lf-%.2lf in", front / 25.4, rear / 25.4)
                                  : FormatString("%.0lf-%.0lf mm", front, rear))
                                .ToQString());
            row->setText(9, d.Splined ? "X" : "");
        }
    }
    m_bFilling = false;
    const int count = m_pList->topLevelItemCount();
    if (count > 0)
    {
        // The clamp covers both ends: after the last of three decks is removed, row 2 becomes row
        // 1, and with nothing selected before, -1 becomes the first row.
        QTreeWidgetItem* item = m_pList->topLevelItem(std::clamp(remembered, 0, count - 1));
        m_pList->setCurrentItem(item);
        item->setSelected(true);
        m_pList->scrollToItem(item);
        // Called directly because selecting the item may raise no signal, while the deck behind it
        // may have changed.
        OnDeckListItemChanged();
    }
    else
    {
        MakeOverviewPreview();
        MakeDeckPreview();
    }
    UpdateButtons();
}

void CProgettoPageDecks::OnDeckListItemChanged()
{
    // Without a selected deck the edits keep what they hold, and the previews are still redrawn.
    if (const CDeckBase* d = GetDeck(GetSelectedDeck()))
    {
        LoadFrom(*d);
        ShowValues();
    }
    MakeOverviewPreview();
    MakeDeckPreview();
    UpdateButtons();
}

// Redraws the side view for horizontal decks or the top view for vertical ones: outlines, decks,
// axis, then the optional elements. The first call after the page becomes active also fixes the
// reference rectangle that later calls reuse.
void CProgettoPageDecks::MakeOverviewPreview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CGVKCurves& c = *m_pOverview->curves;
    c.DeleteContents();
    c.RecalcExtents(FALSE);
    const bool side = !m_bVertical;
    CGVKCurves* outlines[2] = {side ? &m_pProgetto->SideUpperCurves : &m_pProgetto->TopRightCurves,
                               side ? &m_pProgetto->SideLowerCurves : &m_pProgetto->TopLeftCurves};
    for (CGVKCurves* list : outlines)
    {
        // Remembers where the appended entities begin, so the colour is set on those alone.
        const int first = c.GetSize();
        c.Append(list, FALSE, nullptr, FALSE);
        for (int k = first; k < c.GetSize(); ++k)
            c.GetAt(k)->color = 5;
    }
    if (m_previewOptions.Shows(Kind(m_bVertical).shownDecks))
    {
        const int selected = GetSelectedDeck();
        for (int i = 0; i < DeckCount(); ++i)
        {
            CDeckBase& d = *GetDeck(i);
            // A deck whose reference points can't be computed is left out of the picture, and the
            // loop goes on with the others.
            if (!d.ComputeReferencePoints(*m_pProgetto))
                continue;
            CCadObject* line = AddLine(c, d.RefFront, d.RefRear, i == selected ? 1 : 5);
            CCadObject* pivot = c.AddNew();
            CCadPointParams point;
            point.x = d.RefFrom.x;
            point.y = d.RefFrom.y;
            point.size = 5.0;
            pivot->SetPointObject(point);
            pivot->color = i == selected ? 1 : 5;
            // The selected deck stands out by colour 1 and a thicker pen, on both its line and its
            // pivot point.
            if (i == selected)
                line->penWidth = pivot->penWidth = 3;
        }
    }
    // Dotted axis from the origin along the length of the project.
    AddLine(c, MakeVertex(0, 0), MakeVertex(m_pProgetto->LunghezzaMM, 0), 1)->penStyle = kDottedStyle;
    // Read before the flag is set further down, as both the rectangle and the background depend on
    // whether this is the first drawing since activation.
    const bool justTaken = !m_bOverviewTaken;
    if (justTaken)
    {
        m_pOverview->ClearBackground();
        c.RecalcExtents(FALSE);
        // Taken before wing elements, boxes and formers are added, so switching those on or off
        // does not move the reference rectangle.
        m_rectOverview = c.extents;
    }
    if (m_previewOptions.Shows(CPreviewCustomization::kWingSlotsFairingsCanopy))
        AddWingElementsViewEntities(c, *m_pProgetto, side);
    if (m_previewOptions.Shows(CPreviewCustomization::kBoxes))
    {
        if (side)
            m_pProgetto->Boxes.AddSideViewEntities(c, -1, FALSE);
        else
            m_pProgetto->Boxes.AddTopViewEntities(c, -1, FALSE);
    }
    // The former lines are laid out against m_rectOverview, so they can't be drawn before it has
    // been taken.
    if (m_previewOptions.Shows(CPreviewCustomization::kReferenceLines))
    {
        if (side)
            m_pProgetto->AddFormersSideViewEntities(&c, m_rectOverview);
        else
            m_pProgetto->AddFormersTopViewEntities(&c, m_rectOverview);
    }
    c.RecalcExtents(FALSE);
    m_background = PlaceViewBackground(*m_pOverview, *m_pProgetto, side, justTaken);
    m_bOverviewTaken = true;
    ApplyPreviewView();
    // The drawing is rebuilt even when the deck view is showing, but the zoom is left alone in
    // that case.
    if (m_nPreviewKind == 0)
        m_pPreview->ZoomFit();
    QApplication::restoreOverrideCursor();
}

// Rebuilds the deck picture even while the overview is on screen, so that SetPreviewKind only has
// to swap the drawing.
void CProgettoPageDecks::MakeDeckPreview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CGVKCurves& c = *m_pDeckDrawing->curves;
    c.DeleteContents();
    const CDeckBase* d = GetDeck(GetSelectedDeck());
    // Two messages tell the cases apart: no row is selected, or the deck exists but its
    // computation left no parts.
    if (!d)
        AddText(c, "No selected Deck");
    else if (d->Parts.GetSize() == 0)
        AddText(c, "Impossible to generate this Deck");
    else
        c.Append(const_cast<CGVKCurves*>(&d->Parts), FALSE, nullptr, FALSE);
    c.RecalcExtents(FALSE);
    if (m_nPreviewKind == 1)
    {
        ApplyPreviewView();
        m_pPreview->ZoomFit();
    }
    QApplication::restoreOverrideCursor();
}

// Points the viewer at the drawing for the current kind. The deck view turns the fixed view off
// and puts the origin back to zero, so no placement from the overview carries over.
void CProgettoPageDecks::ApplyPreviewView()
{
    if (m_nPreviewKind == 1)
    {
        m_pPreview->m_pDrawing = m_pDeckDrawing.get();
        m_pPreview->m_bFixedView = FALSE;
        m_pPreview->m_ptOrigin = VERTEX{};
    }
    else
        ApplyViewBackground(*m_pPreview, m_pOverview.get(), m_rectOverview, m_background);
    // Placed last because the handle depends on the kind of view: the deck view has none.
    ShowHandle();
}

void CProgettoPageDecks::SetPreviewKind(int kind)
{
    // ReadValues overwrites m_nPreviewKind from the checked button, so the requested kind has to
    // be assigned after it.
    ReadValues();
    m_nPreviewKind = std::clamp(kind, 0, 1);
    if (QAbstractButton* b = m_pPreviewGroup->button(m_nPreviewKind))
        b->setChecked(true);
    ApplyPreviewView();
    m_pPreview->ZoomFit();
}

// Common end of the handlers that change the deck list; the redraw comes from FillDeckList.
void CProgettoPageDecks::AfterChange()
{
    FillDeckList();
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
}

void CProgettoPageDecks::OnAddDeck()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReadValues();
    // The new deck is filled from the members just read, then computed before the list shows it.
    WithDecks(*m_pProgetto, m_bVertical, [this](auto& list) { StoreInto(*list.AddNew()); });
    const int last = DeckCount() - 1;
    ProcessDeck(last);
    // This puts the selection back on the earlier row and loads that deck into the edits;
    // selecting the new row below then brings the added deck's values back.
    FillDeckList();
    if (QTreeWidgetItem* item = m_pList->topLevelItem(last))
    {
        m_pList->setCurrentItem(item);
        item->setSelected(true);
        m_pList->scrollToItem(item);
    }
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
    // Override cursors form a stack and the preview functions push their own, so each set needs
    // exactly one restore.
    QApplication::restoreOverrideCursor();
}

void CProgettoPageDecks::OnApplyToSelected()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int i = GetSelectedDeck();
    if (CDeckBase* d = GetDeck(i))
    {
        // The edits must be read before AfterChange refills the list, which loads the selected
        // deck over them.
        ReadValues();
        StoreInto(*d);
        ProcessDeck(i);
        AfterChange();
    }
    QApplication::restoreOverrideCursor();
}

void CProgettoPageDecks::OnRemoveDeck()
{
    const int i = GetSelectedDeck();
    // Leaves before marking the project modified when there is nothing to remove.
    if (i < 0)
        return;
    WithDecks(*m_pProgetto, m_bVertical, [i](auto& list) { list.RemoveAt(i); });
    AfterChange();
}

// Computes the deck again from its stored values. The edits are not read and the project is not
// marked modified.
void CProgettoPageDecks::OnDeckListDblClk()
{
    const int i = GetSelectedDeck();
    if (i < 0)
        return;
    ProcessDeck(i);
    FillDeckList();
}

// Edits the lightening holes of the selected deck through an exchangeable dialog. When no dialog
// is registered, the button does nothing.
void CProgettoPageDecks::OnAddHoles()
{
    const int i = GetSelectedDeck();
    CDeckBase* d = GetDeck(i);
    const ElementEditDialog& editor = ShapeEditorDialogs().customHoles;
    if (!d || !editor)
        return;
    m_pPreview->m_bTakeFocus = FALSE;
    CElementEditRequest request;
    request.project = m_pProgetto;
    // The dialog works on the deck's own list of holes through this pointer, so what remains after
    // OK is to rebuild the geometry.
    request.holes = &d->Alleggs;
    request.outline = d->Outline.GetSize() > 0 ? d->Outline.GetAt(0) : nullptr;
    request.elementKind = 1;
    request.xReference = d->RefFrom.x;
    request.slant = d->GetDevelopFactor();
    if (editor(request) == IDOK)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        WithDecks(*m_pProgetto, m_bVertical,
                  [&](auto& list)
                  {
                      // The holes are cut first and the splits after them, so that the parts are
                      // rebuilt from the outline that already has the new holes.
                      auto* deck = list.GetAt(i);
                      deck->ApplyLighteningHoles(*m_pProgetto);
                      deck->ApplySplits(*m_pProgetto);
                  });
        MakeDeckPreview();
        m_pProgetto->Modified = 1;
        SetModified(TRUE);
        QApplication::restoreOverrideCursor();
    }
    m_pPreview->m_bTakeFocus = TRUE;
}

// Same course as OnAddHoles, but for the split lines; the holes stay as they are and only the
// splits are applied again.
void CProgettoPageDecks::OnSplitDeck()
{
    const int i = GetSelectedDeck();
    CDeckBase* d = GetDeck(i);
    const ElementEditDialog& editor = ShapeEditorDialogs().splitLines;
    if (!d || !editor)
        return;
    m_pPreview->m_bTakeFocus = FALSE;
    CElementEditRequest request;
    request.project = m_pProgetto;
    request.splits = &d->SplitLines;
    // The outline with holes is preferred as the background for placing split lines; a deck
    // without one falls back to the plain outline.
    const CGVKCurves& holed = d->OutlineHoles.GetSize() > 0 ? d->OutlineHoles : d->Outline;
    request.outline = holed.GetSize() > 0 ? holed.GetAt(0) : nullptr;
    request.elementKind = 1;
    request.xReference = d->RefFrom.x;
    request.slant = d->GetDevelopFactor();
    if (editor(request) == IDOK)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        WithDecks(*m_pProgetto, m_bVertical, [&](auto& list) { list.GetAt(i)->ApplySplits(*m_pProgetto); });
        MakeDeckPreview();
        m_pProgetto->Modified = 1;
        SetModified(TRUE);
        QApplication::restoreOverrideCursor();
    }
    m_pPreview->m_bTakeFocus = TRUE;
}

void CProgettoPageDecks::OnCopyMirror()
{
    const int i = GetSelectedDeck();
    if (i < 0)
        return;
    // The list and the modified flag are left alone when the list reports that it could not mirror
    // the deck.
    if (WithDecks(*m_pProgetto, m_bVertical, [i](auto& list) { return list.Mirror(i); }))
        AfterChange();
}

void CProgettoPageDecks::On3DPreview()
{
    // The deck slots reset from the spar slots, then the horizontal decks cut in place.
    m_pProgetto->Formers.ApplyDeckSlots(TRUE);
    m_pProgetto->Formers.ApplyDeckSlotsHoriz(TRUE);
    // The angled formers need the same pair of calls in the same order as the standard ones.
    m_pProgetto->FormersAngled.ApplyDeckSlots(TRUE);
    m_pProgetto->FormersAngled.ApplyDeckSlotsHoriz(TRUE);
    // The selected index is passed along as it is, and is -1 when no deck is selected.
    if (m_bVertical)
        m_pProgetto->Create3DPreviewDecksVert(&m_previewOptions, GetSelectedDeck());
    else
        m_pProgetto->Create3DPreviewDecks(&m_previewOptions, GetSelectedDeck());
}

void CProgettoPageDecks::OnCrossingChange()
{
    // Updates m_nStrategy for the check box below. The deck itself keeps its strategy until the
    // values are applied.
    ReadValues();
    m_pSmall->setEnabled(m_nStrategy != kDeckNoSplit);
}

// Removes the old handle and sets at most one new one: for the focused edit, with a deck selected
// and the overview showing. m_nHandleEdit records which edit the handle belongs to, and the drop
// functions check it.
void CProgettoPageDecks::ShowHandle()
{
    m_pPreview->ClearControlPoint();
    m_nHandleEdit = 0;
    const CDeckBase* d = GetDeck(GetSelectedDeck());
    if (d && m_nPreviewKind == 0)
    {
        const double y = m_pPosition->GetValue();
        if (m_nFocusedEdit == IDC_POSITION)
        {
            // The handle starts at the edit's value, or at 0 when that can't be read. The limits
            // of 1e20 leave the movement practically unbounded.
            m_pPreview->SetMovePoint(0.0, std::isfinite(y) ? y : 0.0, FALSE, TRUE, -1e20, 1e20, -1e20, 1e20);
            m_nHandleEdit = IDC_POSITION;
        }
        else if (m_nFocusedEdit == IDC_ANGLE)
        {
            const double a = m_pAngle->GetValue();
            // Turns around the deck's front reference point, with the angle in degrees as typed.
            m_pPreview->SetRotatePoint(d->RefFrom.x, d->RefFrom.y, 0.0, std::isfinite(a) ? a : 0.0, FALSE,
                                       TRUE, -kHandleLimitDeg, kHandleLimitDeg);
            m_nHandleEdit = IDC_ANGLE;
        }
    }
    UpdateHandleEdits();
}

void CProgettoPageDecks::UpdateHandleEdits()
{
    // Red text marks the two edits that have a handle while a deck is selected; without a
    // selection they return to black.
    const bool handles = GetSelectedDeck() >= 0;
    for (QWidget* e : {static_cast<QWidget*>(m_pPosition), static_cast<QWidget*>(m_pAngle)})
    {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, handles ? QColor(255, 0, 0) : QColor(0, 0, 0));
        e->setPalette(p);
    }
}

void CProgettoPageDecks::OnEditFocus(QWidget* edit)
{
    // Stored even before the project is known, so a later ShowHandle sees the right focus; 0 means
    // neither edit.
    m_nFocusedEdit = edit ? GetDlgCtrlID(edit) : 0;
    if (!m_pProgetto)
        return;
    ShowHandle();
    m_pPreview->Redraw();
}

// Takes a drop when the position handle is the active one and says whether it did. Holding Ctrl
// puts the value in the edit without applying it, so other values can be changed first.
bool CProgettoPageDecks::OnPointDropped(double y, bool ctrl)
{
    if (m_nHandleEdit != IDC_POSITION || !std::isfinite(y))
        return false;
    DoubleBeep();
    m_pPosition->SetValue(y);
    if (!ctrl)
        OnApplyToSelected();
    return true;
}

bool CProgettoPageDecks::OnAngleDropped(double degrees, bool ctrl)
{
    if (m_nHandleEdit != IDC_ANGLE || !std::isfinite(degrees))
        return false;
    DoubleBeep();
    // Rounded to hundredths before it reaches the edit: 12.3456 becomes 12.35. The deck therefore
    // gets the same number the user sees.
    m_pAngle->SetValue(std::round(degrees * 100.0) / 100.0, 2);
    if (!ctrl)
        OnApplyToSelected();
    return true;
}

void CProgettoPageDecks::OnPreviewNotify(UINT message)
{
    // The key state is taken when the notification arrives, that is, as it stands at the drop.
    const bool ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    try
    {
        // The viewer reports the angle in radians, while OnAngleDropped expects degrees. Other
        // messages are ignored.
        if (message == kViewerNotifyPoint)
            OnPointDropped(m_pPreview->m_ptResult.y, ctrl);
        else if (message == kViewerNotifyControl)
            OnAngleDropped(m_pPreview->m_dAngle / kDegToRad, ctrl);
    }
    catch (const std::exception&)
    {
        // A failed drop leaves the deck as it was.
    }
}
