// Dialog 515 driven as a user would: the rows and relations of each kind, the derived
// flute length, unit and rate switching and the checks of OK.
#include "ModalRun.h"
#include "TempDir.h"

#include "camview/DlgEditTool.h"
#include "controls/ComboBoxSuper.h"
#include "controls/EditDouble.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using D = CDlgEditTool;

namespace
{
// The message box handler captures this fixture, so TearDown must remove it before the object
// dies. Each box shown during a test adds its text to messages and returns the current value of
// answer.
struct EditToolTest : ::testing::Test
{
    std::vector<std::string> messages;
    // The handler reads this member when a box appears, so a test can change the reply while the
    // dialog is open.
    int answer = IDNO;
    void SetUp() override
    {
        SetMessageBoxHandler([this](const CString& text, UINT)
                             { return messages.push_back(text.str()), answer; });
    }
    void TearDown() override { SetMessageBoxHandler({}); }
};

// Builds a tool that passes the checks of OK for a slot drill. Shape parameters such as R, d, A
// and H are left for each test to set. D is 20 mm, which the relation tests use as their starting
// point.
CTool Valid(int kind)
{
    CTool t;
    t.Nome = "cutter";
    t.Tipo = kind;
    t.DD_par_mm = 20;
    t.StepDown_mm = 1;
    t.StepOver_mm = 1;
    t.SpindleSpeed = 10000;
    t.FeedRate = 10;
    t.PlungRate = 2;
    return t;
}

// Reads a control whether it is an edit or a label. The cast to QLineEdit is tried first and the
// label is the fallback. The fallback is not checked for null, so id must name one of these two
// kinds.
QString Text(D& d, int id)
{
    if (auto* e = d.GetDlgItemAs<QLineEdit>(id))
        return e->text();
    return d.GetDlgItemAs<QLabel>(id)->text();
}

// Replaces the text of an edit as typing would.
void Type(D& d, int id, const QString& text)
{
    auto* e = d.GetDlgItemAs<QLineEdit>(id);
    e->selectAll();
    // setText emits textChanged but not textEdited, so the linked fields react here through
    // textChanged or a signal derived from it.
    e->setText(text);
}

TEST_F(EditToolTest, AnOgeeKeepsItsDiameterEqualToFourRPlusD)
{
    D d;
    // The start values already agree: D = 4 * 4 + 4 = 20. The edits below build on each other, so
    // their order matters.
    d.m_Tool = Valid(TOOL_OGEE);
    d.m_Tool.R_par_mm = 4;
    d.m_Tool.d_par_mm = 4;
    RunModal(d,
             [&]
             {
                 EXPECT_EQ(Text(d, D::IDC_ROW1_CAPTION), "Arc Radius (R) :");
                 EXPECT_EQ(Text(d, D::IDC_ROW2_CAPTION), "Inner diameter (d) :");
                 EXPECT_FALSE(d.GetDlgItem(D::IDC_ROW3)->isVisibleTo(&d));
                 // With R = 6, 4R is 24 and exceeds the old D of 20. The inner diameter d would
                 // become -4, so it stops at 0 and D grows to 24.
                 Type(d, D::IDC_ROW1, "6");
                 EXPECT_EQ(Text(d, D::IDC_ROW2), "0.00");
                 EXPECT_EQ(Text(d, D::IDC_DIAMETER), "24.00");
                 // R stays 6, so D follows d: 4 * 6 + 2 = 26.
                 Type(d, D::IDC_ROW2, "2");
                 EXPECT_EQ(Text(d, D::IDC_DIAMETER), "26.00");
                 // D = 10 with R = 6 would need d = 10 - 24 = -14. Again d stops at 0, and this
                 // time R gives way: 10 / 4 = 2.5.
                 Type(d, D::IDC_DIAMETER, "10");
                 EXPECT_EQ(Text(d, D::IDC_ROW2), "0.00") << "d = D - 4R negative";
                 EXPECT_EQ(Text(d, D::IDC_ROW1), "2.50") << "R = D/4";
                 d.GetDlgItemAs<QPushButton>(IDOK)->click();
             });
    EXPECT_DOUBLE_EQ(d.m_Tool.DD_par_mm, 10);
    EXPECT_DOUBLE_EQ(d.m_Tool.R_par_mm, 2.5);
    EXPECT_DOUBLE_EQ(d.m_Tool.d_par_mm, 0);
    EXPECT_GT(d.Profile().GetSize(), 0);
}

// Each case starts from a D of 20, types one value and reads one other field that has to follow.
// Only that field is compared, so a case says nothing about the remaining rows.
TEST_F(EditToolTest, RelationsOfTheOtherShapedKinds)
{
    struct Case
    {
        const char* what;
        int kind;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*set)(CTool&);
        int row;
        const char* typed;
        int checkedId;
        const char* shown;
    };
    // For the roman ogee D = 4R + 2s + d, so R = 3 leaves d = 20 - 12 - 2 = 6, and d = 4 gives D =
    // 8 + 2 + 4 = 14. A roundover with R = 12 needs D of at least 24. In a raised panel h may not
    // exceed H, and whichever was typed last wins: h = 9 lifts H from 8 to 9, H = 3 pulls h from 4
    // to 3. For the cove, d may not exceed D, with the same precedence.
    const Case cases[] = {
        {"roman ogee R", TOOL_ROMAN_OGEE, [](CTool& t) { t.R_par_mm = 2, t.s_par_mm = 1, t.d_par_mm = 10; },
         D::IDC_ROW1, "3", D::IDC_ROW3, "6.00"},
        {"roman ogee d", TOOL_ROMAN_OGEE, [](CTool& t) { t.R_par_mm = 2, t.s_par_mm = 1, t.d_par_mm = 10; },
         D::IDC_ROW3, "4", D::IDC_DIAMETER, "14.00"},
        {"roundover R forces D", TOOL_ROUNDOVER, [](CTool& t) { t.R_par_mm = 2, t.d_par_mm = 4; },
         D::IDC_ROW1, "12", D::IDC_DIAMETER, "24.00"},
        {"raised panel h above H", TOOL_RAISED_PANEL_STRAIGHT,
         [](CTool& t) { t.HH_par_mm = 8, t.A_par_mm = 10, t.h_par_mm = 4, t.d_par_mm = 4; }, D::IDC_ROW3, "9",
         D::IDC_ROW1, "9.00"},
        {"raised panel H below h", TOOL_RAISED_PANEL_OGEE,
         [](CTool& t) { t.HH_par_mm = 8, t.A_par_mm = 10, t.h_par_mm = 4, t.d_par_mm = 4; }, D::IDC_ROW1, "3",
         D::IDC_ROW3, "3.00"},
        {"raised panel d widens D", TOOL_RAISED_PANEL_STRAIGHT,
         [](CTool& t) { t.HH_par_mm = 8, t.A_par_mm = 45, t.h_par_mm = 4, t.d_par_mm = 4; }, D::IDC_ROW4,
         "16", D::IDC_DIAMETER, "24.00"},
        {"cove d above D", TOOL_RAISED_PANEL_COVE, [](CTool& t) { t.R_par_mm = 6, t.d_par_mm = 8; },
         D::IDC_ROW2, "30", D::IDC_DIAMETER, "30.00"},
        {"cove D below d", TOOL_RAISED_PANEL_COVE, [](CTool& t) { t.R_par_mm = 6, t.d_par_mm = 8; },
         D::IDC_DIAMETER, "5", D::IDC_ROW2, "5.00"},
    };
    for (const Case& c : cases)
    {
        D d;
        d.m_Tool = Valid(c.kind);
        // The shape values go in after Valid, whose assignment replaces the whole tool.
        c.set(d.m_Tool);
        RunModal(d,
                 [&]
                 {
                     Type(d, c.row, c.typed);
                     EXPECT_EQ(Text(d, c.checkedId), c.shown) << c.what;
                     // Cancel closes the dialog without running the checks of OK, so only the
                     // relation is tested.
                     d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
                 });
    }
}

TEST_F(EditToolTest, TheFluteLengthIsDerived)
{
    struct Case
    {
        int kind;
        double D, A, R, F;
        const char* flute;
    };
    // A V-bit's A is the angle between both sides: 5 / tan(30) = 8.6603 and 5 / tan(45) = 5. In
    // the radiused case A is measured from the axis and F from the axis to the arc's start. The
    // arc ends at x = 1 + 0.5 cos(30) = 1.4330, at height 0.25, and the side adds (3 - 1.4330) /
    // tan(30) = 2.7141, in all 2.9641.
    const Case cases[] = {
        {TOOL_V_BIT, 10, 60, 0, 0, "8.6603"},
        {TOOL_V_BIT, 10, 90, 0, 0, "5.0000"},
        {TOOL_RADIUSED_FLAT_ENGRAVING, 6, 30, 0.5, 1, "2.9641"},
        {TOOL_FLAT_ENGRAVING, 60, 10, 0, 1, "0.0000"}, // the side never reaches D/2
    };
    for (const Case& c : cases)
    {
        D d;
        d.m_Tool = Valid(c.kind);
        d.m_Tool.DD_par_mm = c.D;
        d.m_Tool.A_par_mm = c.A;
        d.m_Tool.R_par_mm = c.R;
        d.m_Tool.F_par_mm = c.F;
        RunModal(d,
                 [&]
                 {
                     // The derived flute length comes after the kind's own parameters, so its row
                     // number depends on how many of these the kind has.
                     const int row = c.kind == TOOL_V_BIT            ? D::IDC_ROW2
                                     : c.kind == TOOL_FLAT_ENGRAVING ? D::IDC_ROW3
                                                                     : D::IDC_ROW4;
                     EXPECT_EQ(Text(d, row), c.flute) << c.kind;
                     EXPECT_FALSE(d.GetDlgItem(row)->isEnabled()) << "derived rows are read only";
                     d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
                 });
    }
    // No profile: OK asks 64305; No keeps the dialog open.
    D d;
    d.m_Tool = Valid(TOOL_FLAT_ENGRAVING);
    d.m_Tool.DD_par_mm = 60;
    d.m_Tool.A_par_mm = 10;
    d.m_Tool.F_par_mm = 1;
    answer = IDNO;
    const int result = RunModal(d,
                                [&]
                                {
                                    EXPECT_EQ(d.Profile().GetSize(), 0);
                                    d.GetDlgItemAs<QPushButton>(IDOK)->click();
                                    EXPECT_TRUE(d.isVisible()) << "No keeps it open";
                                    // The reply changes only after the first OK was refused, and
                                    // the second click then closes the dialog with the same
                                    // geometry. Both clicks ask, hence two messages below. That
                                    // count also shows that the cancelled dialogs of the loop
                                    // raised none.
                                    answer = IDYES;
                                    d.GetDlgItemAs<QPushButton>(IDOK)->click();
                                });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("invalid geometry"), std::string::npos);
}

TEST_F(EditToolTest, UnitsAndRatesAreShownConvertedAndStoredUnchanged)
{
    D d;
    d.m_Tool = Valid(TOOL_SLOT_DRILL);
    d.m_Tool.DD_par_mm = 25.4;
    d.m_Tool.FeedRate = 10;
    RunModal(d,
             [&]
             {
                 EXPECT_EQ(Text(d, D::IDC_DIAMETER), "25.40");
                 EXPECT_EQ(Text(d, D::IDC_FEED), "10.000");
                 d.GetDlgItemAs<QComboBox>(D::IDC_UNITS)->setCurrentIndex(1);
                 EXPECT_EQ(Text(d, D::IDC_DIAMETER), "1.00000");
                 // The step of 1 mm is 1 / 25.4 = 0.039370 inch.
                 EXPECT_EQ(Text(d, D::IDC_STEPDOWN), "0.039370") << "one decimal more";
                 // 10 mm/s is 10 * 60 / 1000 = 0.60 m/min. Both rate captions change with the
                 // unit.
                 d.GetDlgItemAs<QComboBox>(D::IDC_RATE_UNITS)->setCurrentIndex(2);
                 EXPECT_EQ(Text(d, D::IDC_FEED), "0.60");
                 EXPECT_EQ(Text(d, D::IDC_FEED_CAPTION), "Feed Rate m/min :");
                 EXPECT_EQ(Text(d, D::IDC_PLUNGE_CAPTION), "Plunge Rate m/min :");
                 d.GetDlgItemAs<QPushButton>(IDOK)->click();
             });
    // The tool keeps its values in mm and mm/s whatever unit is displayed; only the two unit
    // indexes change. The tolerance allows for a conversion there and back.
    EXPECT_NEAR(d.m_Tool.DD_par_mm, 25.4, 1e-9);
    EXPECT_NEAR(d.m_Tool.FeedRate, 10, 1e-9);
    EXPECT_EQ(d.m_Tool.Units, 1);
    EXPECT_EQ(d.m_Tool.RateUnits, 2);
}

TEST_F(EditToolTest, OkChecksTheValuesInOrder)
{
    struct Case
    {
        void (*spoil)(CTool&);
        const char* message;
        int focused;
    };
    // Three cases spoil two values at once, and the expected message names the one checked
    // earlier. With both D and the spindle speed at 0, for example, the box must speak of the
    // diameter.
    const Case cases[] = {
        {[](CTool& t) { t.DD_par_mm = 0, t.SpindleSpeed = 0; }, "Diameter", D::IDC_DIAMETER},
        {[](CTool& t) { t.StepDown_mm = 0, t.PlungRate = 0; }, "StepDown", D::IDC_STEPDOWN},
        {[](CTool& t) { t.StepOver_mm = 0; }, "StepOver", D::IDC_STEPOVER},
        {[](CTool& t) { t.SpindleSpeed = 0, t.FeedRate = 0; }, "Spindle Speed", D::IDC_SPINDLE},
        {[](CTool& t) { t.FeedRate = 0; }, "Feed Rate", D::IDC_FEED},
        {[](CTool& t) { t.PlungRate = 0; }, "Plunge Rate", D::IDC_PLUNGE},
    };
    for (const Case& c : cases)
    {
        // The fixture is shared by the whole loop, so old messages must go before the count of one
        // can show that checking stops at the first bad value.
        messages.clear();
        D d;
        d.m_Tool = Valid(TOOL_SLOT_DRILL);
        c.spoil(d.m_Tool);
        RunModal(d,
                 [&]
                 {
                     d.GetDlgItemAs<QPushButton>(IDOK)->click();
                     EXPECT_TRUE(d.isVisible()) << c.message;
                     d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
                 });
        ASSERT_EQ(messages.size(), 1u) << c.message;
        EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    }
}

TEST_F(EditToolTest, AGroupShowsAsABallNoseAndTheNameIsRequired)
{
    D d;
    // Only the name is set, and the kind stays as the CTool constructor left it. The kind box
    // still needs a valid entry and falls back to index 0.
    d.m_Tool.Nome = "group";
    RunModal(d,
             [&]
             {
                 auto* kind = d.GetDlgItemAs<QComboBox>(D::IDC_KIND);
                 EXPECT_EQ(kind->currentIndex(), 0);
                 EXPECT_EQ(kind->currentText(), "Ball Nose");
                 EXPECT_EQ(kind->count(), 13);
                 EXPECT_TRUE(d.GetDlgItem(IDOK)->isEnabled());
                 Type(d, D::IDC_NAME, "");
                 EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
                 // Another kind sets up its rows and profile.
                 Type(d, D::IDC_NAME, "v");
                 Type(d, D::IDC_DIAMETER, "10");
                 // The index is the kind constant itself, so the order of the combo entries must
                 // match the TOOL_ constants. The diameter typed before is carried over: at 90
                 // degrees the flute length is 5 / tan(45) = 5.
                 kind->setCurrentIndex(TOOL_V_BIT);
                 EXPECT_EQ(Text(d, D::IDC_ROW1_CAPTION), "Included Angle (A) :");
                 Type(d, D::IDC_ROW1, "90");
                 EXPECT_EQ(Text(d, D::IDC_ROW2), "5.0000");
                 EXPECT_GT(d.Profile().GetSize(), 0);
                 // The picture is meant for a look at the layout. The test checks only that it
                 // could be saved.
                 const QImage shot = d.grab().toImage();
                 EXPECT_TRUE(shot.save(QString::fromStdString(ArtifactsFolder() + "dlg_edit_tool.png")));
                 d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
             });
}
} // namespace
