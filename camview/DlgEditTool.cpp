/*
 * Builds and runs the editor for one tool, with m_Tool as the working copy that fields are read
 * into and written from. Lengths are held there in mm and shown in the tool's own unit; rates are
 * converted in the same way. A change in a geometry field passes through ReadValues, KeepRelations
 * and ShowValues, then the profile and both pictures are redrawn. While code fills the fields
 * m_nUpdating is above zero, which makes the value handlers ignore those writes. When a unit
 * changes, the fields must be read before the new unit is stored, because their text is still in
 * the old one.
 */
#include "camview/DlgEditTool.h"

#include "camview/ToolPictures.h"
#include "controls/ComboBoxSuper.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace
{
// Shared tolerance: geometry tests use it against rounding, and OnOK refuses a value below it.
constexpr double e = 1e-7;
constexpr double kDeg = std::numbers::pi / 180.0;
constexpr QSize kPictureSize(170, 170);

// The height at which the side of an engraving kind from t meets x = D/2 (0 to 100).
bool SideHeight(double tx, double ty, double A, double D, double* y)
{
    // A is measured from the vertical, so (dx, dy) is a unit step up the side and s the distance
    // walked along it. From the point (0, 0) with A = 30 and D = 10, s is 5 / 0.5 = 10 and the
    // height is 10 * 0.866 = 8.66.
    const double dx = std::sin(A * kDeg), dy = std::cos(A * kDeg);
    // A vertical side keeps its x and has no single meeting point; this also avoids dividing by
    // almost zero.
    if (std::fabs(dx) < 1e-12)
        return false;
    const double s = (D / 2 - tx) / dx;
    const double h = ty + s * dy;
    // A negative s means the side already starts beyond D/2. The 1e-9 slack keeps results at the
    // very limits from being lost to rounding. On failure *y is left untouched, so the caller's
    // default stands.
    if (s < -1e-9 || s > 100 + 1e-9 || h < -1e-9 || h > 100 + 1e-9)
        return false;
    *y = h;
    return true;
}

CEditDoublePos* NewNumber(QWidget* parent, int id)
{
    auto* edit = new CEditDoublePos(parent);
    CDialog::SetDlgCtrlID(edit, id);
    edit->setMinimumWidth(90);
    return edit;
}
} // namespace

CDlgEditTool::CDlgEditTool(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(QStringLiteral("Edit Tool"));
    auto* box = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    int r = 0;
    m_pName = new QLineEdit(this);
    SetDlgCtrlID(m_pName, IDC_NAME);
    top->addWidget(new QLabel(QStringLiteral("Description :"), this), r, 0);
    top->addWidget(m_pName, r++, 1, 1, 3);
    m_pKind = new CComboBoxSuper(this);
    SetDlgCtrlID(m_pKind, IDC_KIND);
    top->addWidget(new QLabel(QStringLiteral("Tool type :"), this), r, 0);
    top->addWidget(m_pKind, r++, 1, 1, 3);
    m_pNumber = new CEditIntPos(this);
    SetDlgCtrlID(m_pNumber, IDC_NUMBER);
    top->addWidget(new QLabel(QStringLiteral("Tool number :"), this), r, 0);
    top->addWidget(m_pNumber, r, 1);
    m_pUnits = new QComboBox(this);
    SetDlgCtrlID(m_pUnits, IDC_UNITS);
    m_pUnits->addItems({QStringLiteral("mm"), QStringLiteral("inches")});
    top->addWidget(new QLabel(QStringLiteral("Tool units :"), this), r, 2);
    top->addWidget(m_pUnits, r++, 3);
    m_pRateUnits = new QComboBox(this);
    SetDlgCtrlID(m_pRateUnits, IDC_RATE_UNITS);
    // The combo index is stored as RateUnits, so the items must stay in the order of RateUnitName.
    // OnInitDialog checks against the same count of 6.
    for (int i = 0; i < 6; ++i)
        m_pRateUnits->addItem(QString::fromUtf8(RateUnitName(i)));
    top->addWidget(new QLabel(QStringLiteral("Rate units :"), this), r, 2);
    top->addWidget(m_pRateUnits, r++, 3);
    m_pNotes = new QPlainTextEdit(this);
    SetDlgCtrlID(m_pNotes, IDC_NOTES);
    m_pNotes->setFixedHeight(54);
    top->addWidget(new QLabel(QStringLiteral("Notes :"), this), r, 0);
    top->addWidget(m_pNotes, r++, 1, 1, 3);
    box->addLayout(top);

    auto* middle = new QHBoxLayout;
    m_pDiagram = new QLabel(this);
    SetDlgCtrlID(m_pDiagram, IDC_DIAGRAM);
    m_pDiagram->setFixedSize(kPictureSize);
    m_pDiagram->setFrameShape(QFrame::Box);
    middle->addWidget(m_pDiagram);
    auto* geometry = new QGridLayout;
    m_pDiameter = NewNumber(this, IDC_DIAMETER);
    geometry->addWidget(new QLabel(QStringLiteral("Diameter (D) :"), this), 0, 0);
    geometry->addWidget(m_pDiameter, 0, 1);
    const int captionIds[4] = {IDC_ROW1_CAPTION, IDC_ROW2_CAPTION, IDC_ROW3_CAPTION, IDC_ROW4_CAPTION};
    const int rowIds[4] = {IDC_ROW1, IDC_ROW2, IDC_ROW3, IDC_ROW4};
    // The four rows have no fixed meaning: RowsOf assigns their captions and fields by tool kind.
    // Grid row 0 holds the diameter, hence i + 1.
    for (int i = 0; i < 4; ++i)
    {
        m_pRowCaption[i] = new QLabel(this);
        SetDlgCtrlID(m_pRowCaption[i], captionIds[i]);
        m_pRow[i] = NewNumber(this, rowIds[i]);
        geometry->addWidget(m_pRowCaption[i], i + 1, 0);
        geometry->addWidget(m_pRow[i], i + 1, 1);
    }
    geometry->setRowStretch(5, 1);
    middle->addLayout(geometry);
    m_pProfile = new QLabel(this);
    SetDlgCtrlID(m_pProfile, IDC_PROFILE);
    m_pProfile->setFixedSize(kPictureSize);
    m_pProfile->setFrameShape(QFrame::Box);
    middle->addWidget(m_pProfile);
    box->addLayout(middle);

    auto* machining = new QGridLayout;
    m_pStepDown = NewNumber(this, IDC_STEPDOWN);
    m_pStepOver = NewNumber(this, IDC_STEPOVER);
    m_pSpindle = NewNumber(this, IDC_SPINDLE);
    m_pFeed = NewNumber(this, IDC_FEED);
    m_pPlunge = NewNumber(this, IDC_PLUNGE);
    m_pFeedCaption = new QLabel(QStringLiteral("Feed Rate "), this);
    SetDlgCtrlID(m_pFeedCaption, IDC_FEED_CAPTION);
    m_pPlungeCaption = new QLabel(QStringLiteral("Plunge Rate "), this);
    SetDlgCtrlID(m_pPlungeCaption, IDC_PLUNGE_CAPTION);
    machining->addWidget(new QLabel(QStringLiteral("Stepdown :"), this), 0, 0);
    machining->addWidget(m_pStepDown, 0, 1);
    machining->addWidget(new QLabel(QStringLiteral("Stepover :"), this), 1, 0);
    machining->addWidget(m_pStepOver, 1, 1);
    machining->addWidget(new QLabel(QStringLiteral("Spindle speed (rpm) :"), this), 2, 0);
    machining->addWidget(m_pSpindle, 2, 1);
    machining->addWidget(m_pFeedCaption, 0, 2);
    machining->addWidget(m_pFeed, 0, 3);
    machining->addWidget(m_pPlungeCaption, 1, 2);
    machining->addWidget(m_pPlunge, 1, 3);
    box->addLayout(machining);
    box->addLayout(MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDHELP, "&Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);

    // The handlers are connected after the two unit combos are filled, so the index change caused
    // by their first item reaches none of them.
    connect(m_pName, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(m_pKind, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index)
            {
                // An emptied combo reports index -1, which must not end up in m_Tool.Tipo, where
                // it would no longer name a tool kind.
                if (m_nUpdating || index < 0)
                    return;
                TakeFields();
                ReadValues();
                m_Tool.Tipo = index;
                SetupRows();
                ShowValues();
                RebuildProfile();
                PaintPictures();
            });
    // ReadValues has to come first, while m_Tool.Units still matches the text. With 25.40 shown in
    // mm it stores 25.4 mm, TakeFields switches the unit, and ShowValues writes 1.00000. In the
    // opposite order 25.40 would be taken as inches.
    connect(m_pUnits, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int)
            {
                if (m_nUpdating)
                    return;
                ReadValues();
                TakeFields();
                SetDecimals();
                ShowValues();
            });
    // Same order as for the length units: the rates are read in the old unit before TakeFields
    // stores the new one. Decimals and captions depend on the new RateUnits, so they follow it.
    connect(m_pRateUnits, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int)
            {
                if (m_nUpdating)
                    return;
                ReadValues();
                TakeFields();
                SetDecimals();
                UpdateRateUnits();
                ShowValues();
            });
    // These fields depend on one another and shape the profile, so a change also recalculates the
    // others and redraws the pictures.
    for (CEditDoublePos* g : {m_pDiameter, m_pRow[0], m_pRow[1], m_pRow[2], m_pRow[3]})
        connect(g, &QLineEdit::textChanged, this, [this, g] { OnGeometryText(g); });
    // Machining values affect no other field, so it is enough to store them.
    for (CEditDoublePos* m : {m_pStepDown, m_pStepOver, m_pSpindle, m_pFeed, m_pPlunge})
        connect(m, &QLineEdit::textChanged, this, [this] { ReadValues(); });
}

CDlgEditTool::~CDlgEditTool() = default;

// Gives the geometry rows of a kind from top to bottom; the position in the list is the index into
// m_pRow. A list may hold four rows at most, since ShowValues and ReadValues index m_pRow by its
// size. A derived row is calculated by KeepRelations and cannot be edited.
std::vector<CDlgEditTool::Row> CDlgEditTool::RowsOf(int kind)
{
    const Row arcR{Field::R, "Arc Radius (R) :"}, inner{Field::d, "Inner diameter (d) :"};
    const Row halfA{Field::A, "Half Angle (A) :"}, tipR{Field::R, "Tip Radius (R) :"};
    const Row flatF{Field::F, "Flat Radius (F) :"}, flute{Field::C, "Flute Length (C) :", true};
    switch (kind)
    {
    case TOOL_RADIUSED_SLOT_DRILL:
        return {tipR};
    case TOOL_V_BIT:
        return {{Field::A, "Included Angle (A) :"}, flute};
    case TOOL_RADIUSED_ENGRAVING:
        return {halfA, tipR, flute};
    case TOOL_FLAT_ENGRAVING:
        return {halfA, flatF, flute};
    case TOOL_RADIUSED_FLAT_ENGRAVING:
        return {halfA, tipR, flatF, flute};
    case TOOL_OGEE:
    case TOOL_ROUNDOVER:
    case TOOL_RAISED_PANEL_COVE:
        return {arcR, inner};
    case TOOL_ROMAN_OGEE:
        return {arcR, {Field::s, "Step (s) :"}, inner};
    case TOOL_RAISED_PANEL_OGEE:
    case TOOL_RAISED_PANEL_STRAIGHT:
        return {
            {Field::H, "Height (H) :"}, {Field::A, "Angle (A) :"}, {Field::h, "Minor height (h) :"}, inner};
    // Other kinds are described by the diameter alone, and all four rows are hidden.
    default:
        return {};
    }
}

// Returns a pointer into m_Tool, so ShowValues and ReadValues share one mapping from row to
// member. Field::None gives nullptr; callers dereference without a test because RowsOf never
// returns a row with it.
double* CDlgEditTool::FieldOf(Field f)
{
    switch (f)
    {
    case Field::R:
        return &m_Tool.R_par_mm;
    case Field::A:
        // Holds degrees in spite of its name: KeepRelations multiplies it by kDeg, and it is shown
        // and read without unit conversion.
        return &m_Tool.A_par_mm;
    case Field::C:
        return &m_Tool.C_par_mm;
    case Field::F:
        return &m_Tool.F_par_mm;
    case Field::d:
        return &m_Tool.d_par_mm;
    case Field::s:
        return &m_Tool.s_par_mm;
    case Field::H:
        return &m_Tool.HH_par_mm;
    case Field::h:
        return &m_Tool.h_par_mm;
    default:
        return nullptr;
    }
}

BOOL CDlgEditTool::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Filling the combos and texts fires the change handlers. Without this guard the first kind
    // added would run TakeFields and overwrite the tool's name and notes with the still empty
    // fields.
    ++m_nUpdating;
    if (m_Tool.Tipo < 0)
        m_Tool.Tipo = TOOL_BALL_NOSE;
    // The bare captions are saved before a unit is appended, so UpdateRateUnits can build each
    // text afresh instead of adding one unit after another.
    m_strFeedCaption = CString::FromQString(m_pFeedCaption->text());
    m_strPlungeCaption = CString::FromQString(m_pPlungeCaption->text());
    FillKindCombo();
    m_pKind->setCurrentIndex(m_Tool.Tipo);
    m_pName->setText(m_Tool.Nome.ToQString());
    m_pNotes->setPlainText(m_Tool.Descrizione.ToQString());
    m_pUnits->setCurrentIndex(m_Tool.Units == 1 ? 1 : 0);
    m_pRateUnits->setCurrentIndex(m_Tool.RateUnits >= 0 && m_Tool.RateUnits < 6 ? m_Tool.RateUnits : 0);
    --m_nUpdating;
    // From here on the order counts: decimals must be set before ShowValues formats with them, and
    // KeepRelations, called by ShowValues, settles the dependent values before the profile is
    // built.
    SetupRows();
    SetDecimals();
    UpdateRateUnits();
    ShowValues();
    RebuildProfile();
    PaintPictures();
    CenterWindow();
    UpdateOk();
    return TRUE;
}

void CDlgEditTool::FillKindCombo()
{
    m_pKind->clear();
    m_pKind->SetColumnCount(1);
    m_pKind->SetItemHeight(20);
    // The list pictures without the group one: kinds 0 to 6, then one for 7 to 12.
    QList<QPixmap> pictures = ToolListPictures();
    // With the group picture gone, list index and kind number agree for kinds 0 to 6; kind 9, for
    // example, is given picture 7.
    pictures.removeFirst();
    m_pKind->GetImageList() = pictures;
    for (int k = 0; k < kToolKindCount; ++k)
    {
        m_pKind->addItem(LoadResString(ToolKindNameId(k)).ToQString());
        m_pKind->SetItemImage(k, std::min(k, 7));
    }
}

// Matches the visible rows to m_Tool.Tipo. Hidden rows keep their old text, which does no harm
// because ReadValues goes through the same RowsOf list and skips them.
void CDlgEditTool::SetupRows()
{
    const std::vector<Row> rows = RowsOf(m_Tool.Tipo);
    for (int i = 0; i < 4; ++i)
    {
        const bool shown = i < static_cast<int>(rows.size());
        m_pRowCaption[i]->setVisible(shown);
        m_pRow[i]->setVisible(shown);
        if (!shown)
            continue;
        m_pRowCaption[i]->setText(QString::fromUtf8(rows[i].caption));
        m_pRow[i]->setEnabled(!rows[i].derived);
    }
}

// Sets the base precision. ShowValues adds one decimal for the steps and two for a derived length,
// so a flute length in mm is shown with four. RateText in the tool database uses the same rate
// decimals and should be changed together with these.
void CDlgEditTool::SetDecimals()
{
    m_nLenDecimals = m_Tool.Units == 1 ? 5 : 2;
    switch (m_Tool.RateUnits)
    {
    case 1:
    case 2:
        m_nRateDecimals = 2;
        break;
    case 3:
        m_nRateDecimals = 4;
        break;
    default:
        m_nRateDecimals = 3;
        break;
    }
}

void CDlgEditTool::UpdateRateUnits()
{
    const CString unit = RateUnitName(m_Tool.RateUnits);
    m_pFeedCaption->setText((m_strFeedCaption + unit + " :").ToQString());
    m_pPlungeCaption->setText((m_strPlungeCaption + unit + " :").ToQString());
}

// Stores what is not a measured value: texts, number, units and kind. It changes the units that
// ReadValues converts with, so the order of the two calls matters when a unit has just been
// switched.
void CDlgEditTool::TakeFields()
{
    m_Tool.Nome = CString::FromQString(m_pName->text());
    m_Tool.Descrizione = CString::FromQString(m_pNotes->toPlainText());
    m_Tool.Number = m_pNumber->GetValue();
    m_Tool.Units = m_pUnits->currentIndex() == 1 ? 1 : 0;
    m_Tool.RateUnits = std::max(0, m_pRateUnits->currentIndex());
    if (m_pKind->currentIndex() >= 0)
        m_Tool.Tipo = m_pKind->currentIndex();
}

// The sender of the change being handled counts as edited even without the keyboard focus, for
// instance when its text is set by code.
bool CDlgEditTool::IsEdited(const QWidget* w) const
{
    return w == m_pTyping || w->hasFocus();
}

void CDlgEditTool::SetIfNotEdited(CEditDoublePos* edit, double v, int decimals)
{
    // Rewriting the field in use would reformat half-typed text: "1." would turn into "1.00" under
    // the user's fingers.
    if (!IsEdited(edit))
        edit->SetValue(v, decimals);
}

// Adjusts the dependent dimensions so the tool stays possible. The edited field wins and others
// give way, which is why each case asks what is being edited. It works on m_Tool in mm, and
// ShowValues then displays the outcome.
void CDlgEditTool::KeepRelations()
{
    CTool& t = m_Tool;
    const std::vector<Row> rows = RowsOf(t.Tipo);
    auto edited = [&](Field f)
    {
        // A field that the current kind has no row for counts as not edited.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].field == f)
                return IsEdited(m_pRow[i]);
        return false;
    };
    const bool diameter = IsEdited(m_pDiameter);
    double& D = t.DD_par_mm;
    double &R = t.R_par_mm, &d = t.d_par_mm, &s = t.s_par_mm, &H = t.HH_par_mm, &h = t.h_par_mm;
    const double A = t.A_par_mm;
    switch (t.Tipo)
    {
    case TOOL_V_BIT:
        // The angle is the full one, so half of it spans D/2: A = 90 and D = 10 give C = 5 / tan
        // 45 = 5. With a tangent near zero C keeps its last value.
        if (const double tg = std::tan(A / 2 * kDeg); std::fabs(tg) > e)
            t.C_par_mm = (D / 2) / tg;
        break;
    case TOOL_RADIUSED_ENGRAVING:
    case TOOL_FLAT_ENGRAVING:
    case TOOL_RADIUSED_FLAT_ENGRAVING:
    {
        const double flat = t.Tipo == TOOL_RADIUSED_ENGRAVING ? 0.0 : t.F_par_mm;
        const double tip = t.Tipo == TOOL_FLAT_ENGRAVING ? 0.0 : R;
        // Stays 0 when the tip and flat are wider than the tool or the side does not reach D/2
        // within range.
        t.C_par_mm = 0;
        double y;
        // The starting point is where the tip arc, centred at (flat, tip), touches the side. With
        // A = 30, R = 1, F = 0 and D = 10 it is (0.866, 0.5), and C comes to about 7.66.
        if (D + e >= 2 * (tip + flat) &&
            SideHeight(flat + tip * std::cos(A * kDeg), tip - tip * std::sin(A * kDeg), A, D, &y))
            t.C_par_mm = y;
        break;
    }
    case TOOL_OGEE:
    case TOOL_ROUNDOVER:
    {
        // D = k * R + d holds throughout. For an ogee with R = 3, a typed D of 20 gives d = 8; a
        // typed D of 10 would give -2, so d becomes 0 and R shrinks to 2.5. If R is typed instead,
        // D grows.
        const double k = t.Tipo == TOOL_OGEE ? 4 : 2;
        if (diameter)
        {
            d = D - k * R;
            if (d < 0)
                d = 0, R = D / k;
        }
        else if (edited(Field::R))
        {
            d = D - k * R;
            if (d < 0)
                d = 0, D = k * R;
        }
        else if (edited(Field::d))
            D = k * R + d;
        break;
    }
    case TOOL_ROMAN_OGEE:
        if (diameter)
        {
            d = D - 4 * R - 2 * s;
            // A diameter too small for the profile drops the step altogether and leaves R = D / 4,
            // which again satisfies D = 4 * R + 2 * s + d.
            if (d < 0)
                s = 0, d = 0, R = D / 4;
        }
        else if (edited(Field::R) || edited(Field::s))
        {
            d = D - 4 * R - 2 * s;
            if (d < 0)
                d = 0, D = 4 * R + 2 * s;
        }
        else if (edited(Field::d))
            D = 4 * R + 2 * s + d;
        break;
    case TOOL_RAISED_PANEL_OGEE:
    case TOOL_RAISED_PANEL_STRAIGHT:
        // The minor height may not exceed the height; whichever of the two is being typed pulls
        // the other along.
        if (edited(Field::H) && h > H)
            h = H;
        else if (edited(Field::h) && h > H)
            H = h;
        else if (edited(Field::d))
        {
            // Room for the inner diameter plus the slope on both sides: h = 5, A = 45 and d = 10
            // need D = 20. A larger D is left alone.
            const double need = 2 * h * std::tan(A * kDeg) + d;
            if (need > D)
                D = need;
        }
        break;
    case TOOL_RAISED_PANEL_COVE:
        if (diameter && D < d)
            d = D;
        else if (edited(Field::d) && d > D)
            D = d;
        break;
    default:
        break;
    }
}

void CDlgEditTool::ShowValues()
{
    // Keeps the writes below from coming back through the change handlers. It is a counter so that
    // nested updates do not end the guard early.
    ++m_nUpdating;
    const CTool& t = m_Tool;
    if (!m_pNumber->hasFocus())
        m_pNumber->SetValue(t.Number);
    // Must run before any field is written, otherwise the fields would show values from before the
    // adjustment.
    KeepRelations();
    SetIfNotEdited(m_pDiameter, t.ToToolUnits(t.DD_par_mm), m_nLenDecimals);
    SetIfNotEdited(m_pStepDown, t.ToToolUnits(t.StepDown_mm), m_nLenDecimals + 1);
    SetIfNotEdited(m_pStepOver, t.ToToolUnits(t.StepOver_mm), m_nLenDecimals + 1);
    SetIfNotEdited(m_pSpindle, t.SpindleSpeed, 1);
    SetIfNotEdited(m_pFeed, t.ToRateUnits(t.FeedRate), m_nRateDecimals);
    SetIfNotEdited(m_pPlunge, t.ToRateUnits(t.PlungRate), m_nRateDecimals);
    const std::vector<Row> rows = RowsOf(t.Tipo);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const double v = *FieldOf(rows[i].field);
        if (rows[i].field == Field::A)
            SetIfNotEdited(m_pRow[i], v, 2);
        else
            SetIfNotEdited(m_pRow[i], t.ToToolUnits(v),
                           rows[i].derived ? m_nLenDecimals + 2 : m_nLenDecimals);
    }
    --m_nUpdating;
}

void CDlgEditTool::ReadValues()
{
    if (m_nUpdating)
        return;
    CTool& t = m_Tool;
    t.Number = m_pNumber->GetValue();
    t.DD_par_mm = t.FromToolUnits(m_pDiameter->GetValue());
    t.StepDown_mm = t.FromToolUnits(m_pStepDown->GetValue());
    t.StepOver_mm = t.FromToolUnits(m_pStepOver->GetValue());
    t.SpindleSpeed = m_pSpindle->GetValue();
    t.FeedRate = t.FromRateUnits(m_pFeed->GetValue());
    t.PlungRate = t.FromRateUnits(m_pPlunge->GetValue());
    const std::vector<Row> rows = RowsOf(t.Tipo);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // The shown text of a derived row is rounded; the exact value from KeepRelations stays in
        // m_Tool.
        if (rows[i].derived)
            continue;
        const double v = m_pRow[i]->GetValue();
        *FieldOf(rows[i].field) = rows[i].field == Field::A ? v : t.FromToolUnits(v);
    }
}

void CDlgEditTool::OnGeometryText(QWidget* sender)
{
    if (m_nUpdating)
        return;
    // Set just for this pass, so KeepRelations treats the sender as the leading value and
    // ShowValues leaves its text alone.
    m_pTyping = sender;
    ReadValues();
    ShowValues();
    m_pTyping = nullptr;
    RebuildProfile();
    PaintPictures();
}

void CDlgEditTool::RebuildProfile()
{
    // Cleared first, so no curves of the previous shape remain and an empty profile can be told by
    // its size in OnOK.
    m_profile.DeleteContents();
    m_Tool.BuildProfile(&m_profile);
}

void CDlgEditTool::PaintPictures()
{
    // The images are 4 pixels smaller than the labels each way, which leaves room for the box
    // frame.
    m_pDiagram->setPixmap(QPixmap::fromImage(ToolKindDiagram(m_Tool.Tipo, m_pDiagram->size() - QSize(4, 4))));
    m_pProfile->setPixmap(QPixmap::fromImage(ToolProfileImage(m_profile, m_pProfile->size() - QSize(4, 4))));
}

void CDlgEditTool::UpdateOk()
{
    GetDlgItem(IDOK)->setEnabled(!m_pName->text().isEmpty());
}

void CDlgEditTool::OnOK()
{
    TakeFields();
    ReadValues();
    struct Check
    {
        double value;
        QWidget* edit;
        UINT message;
    };
    // Checked in this order; the first value that is zero or close to it gets the focus and its
    // own message, and the dialog stays open.
    const Check checks[] = {
        {m_Tool.DD_par_mm, m_pDiameter, 64314},   {m_Tool.StepDown_mm, m_pStepDown, 64310},
        {m_Tool.StepOver_mm, m_pStepOver, 64309}, {m_Tool.SpindleSpeed, m_pSpindle, 64311},
        {m_Tool.FeedRate, m_pFeed, 64312},        {m_Tool.PlungRate, m_pPlunge, 64313},
    };
    for (const Check& c : checks)
        if (c.value < e)
        {
            c.edit->setFocus();
            AfxMessageBox(c.message, MB_ICONERROR);
            return;
        }
    // Rebuilt from the values just read, so the question below judges what will be handed back. An
    // empty profile is not refused outright: the user may accept it.
    RebuildProfile();
    if (m_profile.GetSize() == 0 && AfxMessageBox(64305, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDOK);
}
