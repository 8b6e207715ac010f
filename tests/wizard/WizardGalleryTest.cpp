// Pictures of the wizard's pages and first dialogs on the box project, for looking at:
// written to the gallery folder of the build.
#include "WizardTestSupport.h"

#include "core/DialUnitaMisura.h"
#include "partdialogs/DialInitialFormers.h"
#include "partdialogs/DialPreviewCustomization.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

namespace
{
// Creates the gallery folder on demand, so a shot also works in a fresh build tree. The folder
// macro and the name are joined as they stand, so the macro has to end with a separator. A null
// grab or a failed save gives false, which callers report with EXPECT_TRUE and go on.
bool SaveShot(QWidget* w, const char* name)
{
    QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
    const QPixmap shot = w->grab();
    return !shot.isNull() && shot.save(QString(HOLLAM_GALLERY_OUTPUT) + name);
}

class WizardGallery : public WizardTest
{
};

TEST_F(WizardGallery, PagesOfTheBoxProject)
{
    ASSERT_TRUE(OpenWizard());
    project->ExpertMode = 1;
    Run(
        [&]
        {
            sheet->resize(1100, 640);
            EXPECT_TRUE(SaveShot(sheet.get(), "wizard_page1.png"));
            NextUntil(CPageState::kImages);
            EXPECT_TRUE(SaveShot(sheet.get(), "wizard_page2.png"));
            NextUntil(CPageState::kOutlines);
            EXPECT_TRUE(SaveShot(sheet.get(), "wizard_page3.png"));
            NextUntil(CPageState::kFormers);
            EXPECT_TRUE(SaveShot(sheet.get(), "wizard_page4.png"));
            // The unit reaches the page through SaveUnit, not through an argument. Page 4 is
            // already showing its texts in the old unit, so it is left for page 3 and entered
            // again before the second shot is taken.
            CDialUnitaMisura unit;
            unit.SetUnitCode(CDialUnitaMisura::kInches);
            unit.SaveUnit();
            sheet->SetActivePage(CPageState::kOutlines);
            sheet->SetActivePage(CPageState::kFormers);
            EXPECT_TRUE(SaveShot(sheet.get(), "wizard_page4_inches.png"));
            // Millimetres are stored again before moving on, because the saved unit outlives this
            // local object.
            unit.SetUnitCode(CDialUnitaMisura::kMillimetres);
            unit.SaveUnit();
            NextUntil(CPageState::kLast);
            EXPECT_TRUE(SaveShot(sheet.get(), "wizard_page20.png"));
        });
}

TEST_F(WizardGallery, InitialFormersAndPreviewOptions)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    ASSERT_TRUE(ComputeFormers(*project));
    CDialInitialFormers formers(project.get());
    RunModal(formers, [&] { EXPECT_TRUE(SaveShot(&formers, "dialog137.png")); });
    CPreviewCustomization record;
    CDialPreviewCustomization options(record);
    RunModal(options, [&] { EXPECT_TRUE(SaveShot(&options, "dialog192.png")); });
}
} // namespace
