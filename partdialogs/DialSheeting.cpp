/*
 * Sets the sheeting of one part (upper, lower, side or internal side) over a range of formers. The
 * preview works on m_copy, a private copy of the project's formers that is rebuilt at each update,
 * and ShowFormer draws one former from it. Apply and OK go through ApplyToProject, which reads the
 * controls, runs the check that belongs to the part and only then writes thickness, type and
 * stamps. The controls are read into m_nFrom, m_nTo and m_dThickness, which the checks and the
 * writing share, so ReadControls must run before them.
 */
#include "partdialogs/DialSheeting.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialSheetingWarning.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace
{
// Tolerance for thicknesses and radii: smaller values count as zero and smaller differences as
// equal.
constexpr double kTiny = 1e-7;
constexpr double kMinThickness = 0.5;

// Describes one of the four parts. The rows of kKinds are indexed by the part number, so their
// order must match the part constants. radios counts from the start of the type list, so 2 leaves
// out the curved type.
struct SheetingKind
{
    UINT templateId;
    const char* caption;
    const char* name;
    int radios;
    double initialThickness;
};

// Per part: template, caption, the name in the group and label, type radios, thickness.
constexpr SheetingKind kKinds[4] = {
    {143, "Set upper sheeting:", "Upper", 3, 3.0},
    {494, "Set lower sheeting:", "Lower", 3, 3.0},
    {496, "Set side sheeting:", "Side", 2, 3.0},
    {608, "Set Internal side sheeting:", "Internal side", 2, 1.0},
};

// The hook is a static inside a function, so it exists from the first call on and doesn't depend
// on the initialization order of other files. It stays empty until a clock is set.
CDialSheeting::StampClock& StampClockHook()
{
    static CDialSheeting::StampClock clock;
    return clock;
}

CDialSheeting::WarningRunner& WarningHook()
{
    static CDialSheeting::WarningRunner runner;
    return runner;
}

// The answer is read from m_nOption after the dialog closes, whatever DoModal returned.
// FilletCheck gives the number its meaning.
int RunWarningDialog(int part, const CString& formerList, QWidget* parent)
{
    CDialSheetingWarning dialog(part == CDialSheeting::kUpper, parent);
    dialog.m_strFormerList = formerList;
    dialog.DoModal();
    return dialog.m_nOption;
}

// "#1, #3" for the listed 0-based indices.
CString NumberList(const std::vector<int>& indices)
{
    CString out;
    for (size_t k = 0; k < indices.size(); ++k)
    {
        if (k > 0)
            out += ", ";
        out += FormatString("#%i", indices[k] + 1);
    }
    return out;
}
} // namespace

void CDialSheeting::SetStampClock(StampClock clock)
{
    StampClockHook() = std::move(clock);
}

// Uses the installed clock if there is one, else the system time in seconds. Setting an empty
// clock brings the system time back.
int CDialSheeting::StampNow()
{
    if (StampClockHook())
        return StampClockHook()();
    return static_cast<int>(std::time(nullptr));
}

void CDialSheeting::SetWarningRunner(WarningRunner runner)
{
    WarningHook() = std::move(runner);
}

// The part is clamped twice because the base class is constructed before m_nPart exists. A part of
// -1 becomes 0 and one of 9 becomes 3, so the table lookups stay in range.
CDialSheeting::CDialSheeting(int part, QWidget* pParentWnd)
    : CContextDialog(kKinds[std::clamp(part, 0, 3)].templateId, pParentWnd), m_nPart(std::clamp(part, 0, 3)),
      m_pDrawing(std::make_unique<CCadDrawing>())
{
    const SheetingKind& kind = kKinds[m_nPart];
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    setWindowTitle(kind.caption);
    const CDialUnitaMisura unit;
    auto* box = new QVBoxLayout(this);
    auto* group = new QGroupBox(FormatString(" %s sheeting settings: ", kind.name).ToQString(), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(
        new QLabel(FormatString("Apply this %s sheeting setting from ", kind.name).ToQString(), group), 0, 0,
        1, 4);
    grid->addWidget(new QLabel("former #", group), 1, 0, Qt::AlignRight);
    m_pFrom = new CEditIntPos(group);
    SetDlgCtrlID(m_pFrom, IDC_FROM);
    grid->addWidget(m_pFrom, 1, 1);
    grid->addWidget(new QLabel("to former #", group), 1, 2, Qt::AlignRight);
    m_pTo = new CEditIntPos(group);
    SetDlgCtrlID(m_pTo, IDC_TO);
    grid->addWidget(m_pTo, 1, 3);
    grid->addWidget(new QLabel("Sheeting thickness :", group), 2, 0, Qt::AlignRight);
    m_pThickness = new CEditDoubleUMPos(group);
    SetDlgCtrlID(m_pThickness, IDC_THICKNESS);
    grid->addWidget(m_pThickness, 2, 1);
    auto* unitLabel = new QLabel(unit.GetUnitAbbrev().ToQString(), group);
    SetDlgCtrlID(unitLabel, IDC_UNIT);
    grid->addWidget(unitLabel, 2, 2);
    grid->addWidget(new QLabel("Sheeting type :", group), 3, 0, Qt::AlignRight);
    m_pType = new QButtonGroup(this);
    const std::pair<int, const char*> radios[3] = {{IDC_TYPE_NONE, "No sheeting"},
                                                   {IDC_TYPE_STRAIGHT, "Straight"},
                                                   {IDC_TYPE_CURVED, "Curved along former path"}};
    // The button id r is also the stored type: 0 for none, 1 for straight and 2 for curved.
    // GetType and SetType rely on this equality.
    for (int r = 0; r < kind.radios; ++r)
    {
        auto* radio = new QRadioButton(radios[r].second, group);
        SetDlgCtrlID(radio, radios[r].first);
        m_pType->addButton(radio, r);
        grid->addWidget(radio, 3 + r, 1, 1, 3);
    }
    box->addWidget(group);

    auto* previewRow = new QHBoxLayout;
    QPushButton* update = MakeButton(IDC_UPDATE, "Update preview pictures");
    update->setDefault(true);
    previewRow->addWidget(update);
    previewRow->addWidget(new QLabel("Preview of Former # ", this));
    m_pCombo = new QComboBox(this);
    SetDlgCtrlID(m_pCombo, IDC_FORMER);
    previewRow->addWidget(m_pCombo);
    m_pListAll = new QCheckBox("List all Formers", this);
    SetDlgCtrlID(m_pListAll, IDC_LIST_ALL);
    previewRow->addWidget(m_pListAll);
    previewRow->addStretch(1);
    box->addLayout(previewRow);
    m_pPreview = new CChildCadViewer(this);
    SetDlgCtrlID(m_pPreview, IDC_PREVIEW);
    m_pPreview->setMinimumSize(360, 260);
    box->addWidget(m_pPreview, 1);
    box->addLayout(
        MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDC_APPLY, "&Apply"}, {IDHELP, "&Help"}}));

    connect(update, &QPushButton::clicked, this, [this] { OnUpdatePreview(); });
    connect(m_pListAll, &QCheckBox::toggled, this, [this] { OnListAllFormers(); });
    connect(m_pCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ShowFormer(); });
    connect(GetDlgItemAs<QPushButton>(IDC_APPLY), &QPushButton::clicked, this, [this] { OnApply(); });
}

// The viewer is a child widget and is deleted after the members, m_pDrawing included. Clearing its
// raw pointer keeps it from referring to a drawing that no longer exists.
CDialSheeting::~CDialSheeting()
{
    m_pPreview->m_pDrawing = nullptr;
}

// Returns -1 while no radio button is checked, so callers have to handle a negative type.
int CDialSheeting::GetType() const
{
    return m_pType->checkedId();
}

// A type without a button is ignored and the selection stays. That happens for type 2 on the side
// parts, which have two buttons.
void CDialSheeting::SetType(int type)
{
    if (QAbstractButton* b = m_pType->button(type))
        b->setChecked(true);
}

// Suggests curved when a sample former has a rounded corner on this part, else straight. With 10
// formers the upper part looks at index 6, two thirds along, and the lower part at index 4, the
// middle. The side parts start as straight. It reads m_copy, so that must be filled first.
int CDialSheeting::InitialType() const
{
    const int n = m_copy.GetSize();
    if (m_nPart == kUpper || m_nPart == kLower)
    {
        const int index = m_nPart == kUpper ? static_cast<int>(std::trunc((n - 1) * 2.0 / 3.0)) : (n - 1) / 2;
        const COrdinata* f = m_copy.GetAt(index);
        const double perc = f ? f->m_RaggioPerc[m_nPart == kUpper ? 1 : 3] : 0.0;
        return perc > kTiny ? 2 : 1;
    }
    return 1;
}

BOOL CDialSheeting::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    m_bReady = false;
    if (!m_pProgetto)
        return FALSE;
    CenterWindow();
    m_copy.CopyFrom(m_pProgetto->Formers);
    m_copy.CreateShapes(FALSE);
    // Below two formers there is no range to sheet: the controls stay empty.
    if (m_copy.GetSize() < 2)
        return FALSE;
    // Must be set before OnUpdatePreview, which returns at once while the dialog isn't ready.
    m_bReady = true;
    m_pFrom->SetValue(1);
    m_pTo->SetValue(m_copy.GetSize());
    m_pThickness->SetValue(kKinds[m_nPart].initialThickness);
    SetType(InitialType());
    m_pPreview->m_pDrawing = m_pDrawing.get();
    OnUpdatePreview();
    return TRUE;
}

// Turns the 1-based numbers into 0-based indices, limits them to the formers of m_copy and writes
// the result back, so the user sees the range that is really used. A thickness of 0.2 is used as
// 0.5.
void CDialSheeting::ReadControls()
{
    int from = m_pFrom->GetValue() - 1;
    int to = m_pTo->GetValue() - 1;
    m_copy.ClampRange(&from, &to);
    m_nFrom = from;
    m_nTo = to;
    m_pFrom->SetValue(from + 1);
    m_pTo->SetValue(to + 1);
    const double t = m_pThickness->GetValue();
    // NaN and overflow read as the floor; the edit keeps what was typed.
    m_dThickness = std::isfinite(t) && t > kMinThickness ? t : kMinThickness;
}

// Starts again from the project's formers each time, so settings tried earlier don't pile up in
// the copy. The project itself isn't changed here. When a handler has just altered a control, this
// call also brings the shared range and thickness up to date.
void CDialSheeting::OnUpdatePreview()
{
    if (!m_bReady)
        return;
    ReadControls();
    m_copy.CopyFrom(m_pProgetto->Formers);
    m_copy.CreateShapes(FALSE);
    // With no type selected GetType gives -1, which is previewed as no sheeting.
    const int type = std::max(GetType(), 0);
    for (int i = m_nFrom; i <= m_nTo; ++i)
        if (COrdinata* f = m_copy.GetAt(i))
        {
            f->TipoCoperturaParte[m_nPart] = type;
            f->SpessoreCoperturaParteMM[m_nPart] = m_dThickness;
        }
    m_copy.ApplySheeting(TRUE);
    FillFormerCombo();
    m_pPreview->ZoomFit();
}

// Refills the list and tries to keep the same former selected. If it is gone, the old row is used,
// limited to the new length: with #8 selected in row 7 and a list cut to #3 to #5, the row becomes
// 2 and #5 is shown.
void CDialSheeting::FillFormerCombo()
{
    const int remembered = m_pCombo->currentIndex() >= 0 ? m_pCombo->currentData().toInt() : -1;
    const int position = m_pCombo->currentIndex();
    // Clearing and adding items would otherwise fire the combo's signal and draw formers from a
    // half-built list. The explicit ShowFormer at the end replaces the blocked signals.
    const QSignalBlocker block(m_pCombo);
    m_pCombo->clear();
    const bool all = m_pListAll->isChecked();
    const int first = all ? 0 : m_nFrom;
    const int last = all ? m_copy.GetSize() - 1 : m_nTo;
    for (int i = first; i <= last && i < m_copy.GetSize(); ++i)
        m_pCombo->addItem(QString::number(i + 1), i);
    if (m_pCombo->count() > 0)
    {
        const int found = m_pCombo->findData(remembered);
        m_pCombo->setCurrentIndex(found >= 0 ? found : std::clamp(position, 0, m_pCombo->count() - 1));
    }
    ShowFormer();
}

void CDialSheeting::OnListAllFormers()
{
    FillFormerCombo();
    m_pPreview->ZoomFit();
}

// Redraws the selected former from m_copy: first its shape, then the entities of the part being
// edited, the other three parts being switched off.
void CDialSheeting::ShowFormer()
{
    if (m_pCombo->currentIndex() < 0 || !m_pDrawing->curves)
        return;
    // The item data holds the former's index. The row can't be used for it, since a list limited
    // to a range starts at m_nFrom.
    const int index = m_pCombo->currentData().toInt();
    const COrdinata* f = m_copy.GetAt(index);
    if (!f)
        return;
    CGVKCurves* target = m_pDrawing->curves.get();
    target->DeleteContents();
    const_cast<COrdinata*>(f)->AddShapeCopyToCurves(target, index, FALSE, TRUE, FALSE);
    f->AddPreviewEntities(*m_pProgetto, target, nullptr, m_nPart == kUpper, m_nPart == kLower,
                          m_nPart == kSide, m_nPart == kInternalSide);
    target->RecalcExtents(FALSE);
    m_pPreview->ZoomFit();
    m_pPreview->Redraw();
}

void CDialSheeting::OnApply()
{
    OnUpdatePreview();
    ApplyToProject();
}

// The dialog stays open when nothing was written, so a refused check lets the user correct the
// settings.
void CDialSheeting::OnOK()
{
    if (ApplyToProject())
        EndDialog(IDOK);
}

double CDialSheeting::FilletHeight(const COrdinata& f) const
{
    // The vertical radius of the part's corners.
    return m_nPart == kUpper ? f.RadiusMM[1] : f.RadiusMM[3];
}

// Straight sheeting thinner than a corner's vertical radius needs a decision from the user.
// Returns true when writing may go on. The answers can change the controls, the project's radii or
// both shared values, so the caller must read the type after this call.
bool CDialSheeting::FilletCheck()
{
    if (!(m_dThickness > kTiny && GetType() == 1))
        return true;
    COrdinate& formers = m_pProgetto->Formers;
    std::vector<int> listed;
    double largest = 0.0;
    for (int i = m_nFrom; i <= m_nTo; ++i)
        if (const COrdinata* f = formers.GetAt(i))
        {
            largest = std::max(largest, FilletHeight(*f));
            // A radius equal to the thickness passes. With a thickness of 3, a radius of 3 isn't
            // listed and one of 5 is.
            if (FilletHeight(*f) > m_dThickness + kTiny)
                listed.push_back(i);
        }
    if (listed.empty())
        return true;
    CString text = "Formers list: ";
    for (size_t k = 0; k < listed.size(); ++k)
    {
        if (k > 0)
            text += ",";
        text += FormatString(" #%i", listed[k] + 1);
    }
    const int answer =
        WarningHook() ? WarningHook()(m_nPart, text, this) : RunWarningDialog(m_nPart, text, this);
    switch (answer)
    {
    case 0:
    {
        // Upper corners use entries 0 and 1, lower ones 2 and 3. The loop clears them on all
        // formers of the project, not just on the chosen range.
        const int a = m_nPart == kUpper ? 0 : 2;
        for (int i = 0; i < formers.GetSize(); ++i)
        {
            formers.GetAt(i)->m_RaggioPerc[a] = 0.0;
            formers.GetAt(i)->m_RaggioPerc[a + 1] = 0.0;
        }
        // The geometry must be rebuilt from the cleared percentages before OnUpdatePreview copies
        // the formers, or the preview would show the old corners.
        formers.Recompute(-1, FALSE);
        formers.CreateShapes(TRUE);
        OnUpdatePreview();
        return true;
    }
    case 1:
        // Raises the thickness to the largest radius found in the range: radii of 4 and 6 with a
        // thickness of 3 give 6. OnUpdatePreview then reads the edit back into m_dThickness, which
        // is the value that gets written.
        m_pThickness->SetValue(largest);
        OnUpdatePreview();
        return true;
    case 2:
        SetType(2);
        OnUpdatePreview();
        return true;
    // Goes on with the settings unchanged; an answer outside 0 to 3 stops the operation.
    case 3:
        return true;
    default:
        return false;
    }
}

// Asks before altering the side sheeting under formers that also carry a straight internal side
// sheeting. Formers whose side type and thickness would stay the same aren't listed, so applying
// identical settings again raises no question.
bool CDialSheeting::InternalSideConfirmation()
{
    const int type = GetType();
    std::vector<int> listed;
    for (int i = m_nFrom; i <= m_nTo; ++i)
        if (const COrdinata* f = m_pProgetto->Formers.GetAt(i))
        {
            const bool internal = f->TipoCoperturaParte[kInternalSide] == 1 &&
                                  f->SpessoreCoperturaParteMM[kInternalSide] > kTiny;
            const bool changes = f->TipoCoperturaParte[kSide] != type ||
                                 std::fabs(f->SpessoreCoperturaParteMM[kSide] - m_dThickness) > kTiny;
            if (internal && changes)
                listed.push_back(i);
        }
    if (listed.empty())
        return true;
    const CString text = FormatString(
        "Some of the Formers in this range have an Internal Side sheeting applied, be sure these Sheeting "
        "settings are Ok, read well the Help file about.\nThe listed modified formers have an Internal Side "
        "sheeting actually:\n%s\nDo you want to Confirm this new settings?",
        NumberList(listed).GetString());
    return AfxMessageBox(text, MB_YESNO | MB_ICONERROR) == IDYES;
}

// A straight internal side sheeting needs a straight side sheeting of one thickness across the
// whole range. The first former sets the reference: side thicknesses of 3, 3 and 2 list the third.
// Missing sheeting is reported first, and only one of the two messages appears. No other internal
// type is restricted.
bool CDialSheeting::SideSheetingRequirement()
{
    if (!(GetType() == 1 && m_dThickness > kTiny))
        return true;
    std::vector<int> without, differing;
    double reference = 0.0;
    for (int i = m_nFrom; i <= m_nTo; ++i)
        if (const COrdinata* f = m_pProgetto->Formers.GetAt(i))
        {
            const double side = f->SpessoreCoperturaParteMM[kSide];
            if (f->TipoCoperturaParte[kSide] != 1 || side < kTiny)
                without.push_back(i);
            else if (i == m_nFrom)
                reference = side;
            else if (std::fabs(side - reference) > kTiny)
                differing.push_back(i);
        }
    if (!without.empty())
    {
        AfxMessageBox(
            FormatString("To apply an Internal Side sheeting to a Former's range, the same Formers must "
                         "have an applied Side Sheeting.\nThe listed formers don't have a Side sheeting "
                         "actually:\n%s\nApply Cancel this operation, apply a Side sheeting, then try "
                         "again.",
                         NumberList(without).GetString()),
            MB_OK | MB_ICONERROR);
        return false;
    }
    if (!differing.empty())
    {
        AfxMessageBox(
            FormatString("To apply an Internal Side sheeting to a Former's range, the same Formers must "
                         "have the same Side Sheeting Thickness.\nThe listed formers have a different "
                         "Side sheeting actually:\n%s\nApply Cancel this operation, apply the same Side "
                         "sheeting thickness, then try again.",
                         NumberList(differing).GetString()),
            MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// Called after ReadControls and before the first write of sheeting values, because the checks use
// the shared range and thickness and may refuse.
bool CDialSheeting::CheckBeforeWriting()
{
    switch (m_nPart)
    {
    case kUpper:
    case kLower:
        return FilletCheck();
    case kSide:
        return InternalSideConfirmation();
    default:
        return SideSheetingRequirement();
    }
}

bool CDialSheeting::ApplyToProject()
{
    // Without a range there is nothing to write, and nothing counts as applied.
    if (!m_bReady || !m_pProgetto)
        return false;
    // Reads the controls again, so values typed since the last preview are included.
    ReadControls();
    COrdinate& formers = m_pProgetto->Formers;
    if (m_nFrom > m_nTo || m_nFrom >= formers.GetSize() || GetType() < 0)
        return false;
    if (!CheckBeforeWriting())
        return false;
    // Read only now because FilletCheck may have switched the selection to curved.
    const int type = std::clamp(GetType(), 0, kKinds[m_nPart].radios - 1);
    // One stamp is taken for the whole range, so all formers of one operation share it. Removing
    // the sheeting stores 0 instead.
    const int stamp = type > 0 && m_dThickness > kTiny ? StampNow() : 0;
    for (int i = m_nFrom; i <= m_nTo; ++i)
        if (COrdinata* f = formers.GetAt(i))
        {
            f->SpessoreCoperturaParteMM[m_nPart] = m_dThickness;
            f->TipoCoperturaParte[m_nPart] = m_dThickness > kTiny ? type : 0;
            // The stamps mark the bays between neighbouring formers, so the outer faces of the
            // range are left alone. For indices 2 to 4, the Avanti stamp goes to 3 and 4 and the
            // Dietro stamp to 2 and 3.
            if (i > m_nFrom)
                f->TimeStampSpessoreCoperturaParteAvanti[m_nPart] = stamp;
            if (i < m_nTo)
                f->TimeStampSpessoreCoperturaParteDietro[m_nPart] = stamp;
        }
    m_bApplied = 1;
    return true;
}

// Escape resets the viewer's interaction and is reported as handled, so it doesn't reach the base
// class, where it could act on the dialog itself.
BOOL CDialSheeting::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CContextDialog::PreTranslateMessage(target, event);
}
