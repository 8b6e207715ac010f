// The sheeting parts dialog on the box project: the parts per sheeting type, forced
// splits, the point limits, the tolerance and the choices kept across shows.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "elements/SheetingPiece.h"
#include "partdialogs/DialSheetingParts.h"
#include "project/Progetto.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Fixture with a freshly loaded box project for each test. The dialogs get it as a raw pointer, so
// a test's dialogs must be gone before TearDown releases it; being locals of the test body, they
// are.
class SheetingPartsDialog : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        project = LoadBox();
        ASSERT_TRUE(project);
    }
    void TearDown() override
    {
        project.reset();
        BoxProjectTest::TearDown();
    }
    // Reads column 0 of the top-level rows in list order, so a comparison checks the names, their
    // number and their order together.
    std::vector<std::string> Names(CDialSheetingParts& d)
    {
        std::vector<std::string> names;
        for (int i = 0; i < d.GetList()->topLevelItemCount(); ++i)
            names.push_back(d.GetList()->topLevelItem(i)->text(0).toStdString());
        return names;
    }
    std::unique_ptr<CProgetto> project;
};

TEST_F(SheetingPartsDialog, PartsPerSheetingType)
{
    struct Case
    {
        int type;
        std::vector<std::string> names;
        std::string firstType;
    };
    // These two types run after the formers below have been given a straight upper run, and must
    // still report a curved part over #1 to #5: the per-former data counts only for type 2.
    const Case cases[] = {
        {0, {"Upper thin", "Lower thin"}, "Upper - Curved"},
        {1, {"Upper", "Lower", "Upper thin", "Lower thin"}, "Upper - Curved"},
    };
    // Custom: one straight upper run over formers 1..3 (joined by one stamp), the rest bare.
    for (int i = 0; i < 3; ++i)
    {
        COrdinata& f = *project->Formers.GetAt(i);
        f.TipoCoperturaParte[0] = 1;
        f.SpessoreCoperturaParteMM[0] = 2.0;
        // Each joint carries the same number on both sides: Dietro on indices 0 and 1, Avanti on 1
        // and 2. That makes one run, expected as the single part "Upper #1" from #1 to #3.
        // Different numbers would not describe one joined run.
        if (i < 2)
            f.TimeStampSpessoreCoperturaParteDietro[0] = 42;
        if (i > 0)
            f.TimeStampSpessoreCoperturaParteAvanti[0] = 42;
    }
    const Case custom = {2, {"Upper #1", "Upper thin", "Lower thin"}, "Upper - Straight"};
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(custom);
    for (const Case& c : all)
    {
        // The type is set before SetProject, and a new dialog is made for each case, so no parts
        // are carried over from the previous type.
        project->TipoCopertura = c.type;
        CDialSheetingParts d;
        d.SetProject(project.get());
        RunModal(d,
                 [&]
                 {
                     EXPECT_EQ(Names(d), c.names) << c.type;
                     // Column 1 holds the sheeting type and column 3 the range; only the first row
                     // is checked for them.
                     EXPECT_EQ(d.GetList()->topLevelItem(0)->text(1).toStdString(), c.firstType);
                     EXPECT_EQ(d.GetList()->topLevelItem(0)->text(3).toStdString(),
                               c.type == 2 ? "from #1 to #3" : "from #1 to #5");
                 });
    }
}

TEST_F(SheetingPartsDialog, ForcedSplitsKeepNumbersInsideTheRange)
{
    project->TipoCopertura = 1;
    struct Case
    {
        std::string typed;
        std::string kept;
    };
    // With parts over #1 to #5, the end formers are dropped: "1, 3, 5" keeps 3. Only commas
    // separate numbers, and "3;4" gives nothing, not even the 3. The empty results also show that
    // the "2, 4" of the case before is replaced and not kept.
    const Case cases[] = {{"1, 3, 5", "3"}, {"2,4", "2, 4"}, {"3;4", ""}, {"abc", ""}, {"", ""}};
    CDialSheetingParts d;
    d.SetProject(project.get());
    RunModal(d,
             [&]
             {
                 auto* splits = d.GetDlgItemAs<QLineEdit>(CDialSheetingParts::IDC_SPLITS);
                 for (const Case& c : cases)
                 {
                     splits->setText(QString::fromStdString(c.typed));
                     d.OnApplyPart();
                     // The stored part and the list column are both checked, because applying has
                     // to refresh the row as well as the data.
                     EXPECT_EQ(d.GetParts().GetAt(0)->FormatForcedSplits().GetString(), c.kept) << c.typed;
                     EXPECT_EQ(d.GetList()->topLevelItem(0)->text(4).toStdString(), c.kept);
                 }
                 // Thousands of numbers typed: the edit takes what fits, nothing breaks.
                 std::string many;
                 // i % 6 repeats 0 to 5, about 1667 times each. 0, 1 and 5 fall outside the inner
                 // formers, and the repeats of 2, 3 and 4 must collapse to one each.
                 for (int i = 0; i < 10000; ++i)
                     many += std::to_string(i % 6) + ",";
                 splits->setText(QString::fromStdString(many));
                 d.OnApplyPart();
                 EXPECT_EQ(d.GetParts().GetAt(0)->FormatForcedSplits().GetString(), std::string("2, 3, 4"));
             });
}

TEST_F(SheetingPartsDialog, PointLimitsAndTheToleranceReset)
{
    project->TipoCopertura = 1;
    struct Case
    {
        int length, width;
        int storedLength, storedWidth;
    };
    // The expected values give 1 to 100 points in length and 20 to 200 in width, each limited on
    // its own: 300 and 5 become 100 and 20, while 40 and 50 pass unchanged.
    const Case cases[] = {{300, 5, 100, 20}, {0, 500, 1, 200}, {-4, 60, 1, 60}, {40, 50, 40, 50}};
    CDialSheetingParts d;
    d.SetProject(project.get());
    RunModal(d,
             [&]
             {
                 for (const Case& c : cases)
                 {
                     // A value the formula cannot give, as it is capped at 1.0, so a tolerance
                     // left alone by OnApplyGlobal is noticed.
                     d.GetParts().GetAt(0)->Tolerance = 7.0;
                     d.GetDlgItemAs<CEditInt>(CDialSheetingParts::IDC_LENGTH_POINTS)->SetValue(c.length);
                     d.GetDlgItemAs<CEditInt>(CDialSheetingParts::IDC_WIDTH_POINTS)->SetValue(c.width);
                     d.OnApplyGlobal();
                     EXPECT_EQ(d.m_nLengthPoints, c.storedLength) << c.length;
                     EXPECT_EQ(d.m_nWidthPoints, c.storedWidth) << c.width;
                     EXPECT_EQ(d.GetDlgItemAs<CEditInt>(CDialSheetingParts::IDC_LENGTH_POINTS)->GetValue(),
                               c.storedLength);
                     // The limited point count is used, not the typed one. For a length of 1000
                     // mm, 100 points give 1000 / 101 * 0.02, about 0.198, while 1 point gives 10
                     // and is cut to 1.0.
                     const double expected =
                         std::min(project->LunghezzaMM / (c.storedLength + 1) * 0.02, 1.0);
                     for (int i = 0; i < d.GetParts().GetSize(); ++i)
                         EXPECT_NEAR(d.GetParts().GetAt(i)->Tolerance, expected, 1e-12);
                 }
             });
}

TEST_F(SheetingPartsDialog, NamesAndSelectionsKeptAcrossShows)
{
    project->TipoCopertura = 1;
    CDialSheetingParts d;
    d.SetProject(project.get());
    // The same dialog object is run twice, so whatever the second run shows must have been kept by
    // the object between the two.
    RunModal(d,
             [&]
             {
                 d.GetDlgItemAs<QLineEdit>(CDialSheetingParts::IDC_NAME)->setText("Top skin");
                 d.GetDlgItemAs<QLineEdit>(CDialSheetingParts::IDC_SPLITS)->setText("3");
                 // No row is selected by the test, so the edits act on the row current at opening,
                 // which the second run shows to be the first.
                 d.OnApplyPart();
                 d.OnToggleSelected();
             });
    RunModal(d,
             [&]
             {
                 EXPECT_EQ(Names(d)[0], "Top skin");
                 EXPECT_EQ(d.GetParts().GetAt(0)->Enabled, 1);
                 EXPECT_EQ(d.GetList()->topLevelItem(0)->checkState(0), Qt::Checked);
                 EXPECT_EQ(d.GetList()->topLevelItem(0)->text(4), "3");
             });
    // Without a project nothing is built.
    CDialSheetingParts none;
    RunModal(none, [&] { EXPECT_EQ(none.GetList()->topLevelItemCount(), 0); });
}

TEST_F(SheetingPartsDialog, PictureOnTheAngledBox)
{
    // Declared before the dialog, so it is destroyed after it; the dialog receives only a raw
    // pointer. Its formers are computed before SetProject hands it over.
    auto angled = OpenBox("box_angled");
    ASSERT_TRUE(angled);
    ASSERT_TRUE(ComputeFormers(*angled));
    angled->TipoCopertura = 1;
    CDialSheetingParts d;
    d.SetProject(angled.get());
    RunModal(d,
             [&]
             {
                 d.resize(900, 600);
                 QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
                 // Only the saving is checked; the picture itself is meant to be looked at.
                 EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog164.png"));
             });
}
} // namespace
