// Dialog 364: the text style edited in place, its clamps, the two name refusals and the
// preview that follows every change.
#include "CadEditorTestSupport.h"
#include "cadeditor/DialTextStyle.h"
#include "controls/ComboBoxSuper.h"
#include "styles/StyleLibraries.h"
#include "styles/TextStyle.h"
#include "tests/support/ModalRun.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace
{
// Runs the text style dialog modally on a local style and checks the style, the messages and the
// preview afterwards. The callback given to RunModal acts as the user while the dialog is open: it
// finds controls by their numeric id, changes them and ends the dialog with button 1 (OK) or 2
// (Cancel). The dialog writes into the style it was given, so the tests read results from their
// own variable. The global style library holds an extra style, Roman, during each test to provide
// a name that is taken.
class TextStyleDialogTest : public CadEditorTest
{
protected:
    TextStyleDialogTest()
    {
        CTextStyle roman;
        roman.name = "Roman";
        roman.fontName = "Liberation Serif";
        // Remembers whether the library accepted the style, a negative result meaning it did not,
        // so that the destructor removes just what this fixture added.
        m_added = TextStyleLibrary().Add(roman) >= 0;
    }
    // The library is global and outlives the test; a Roman left behind would be visible to later
    // tests.
    ~TextStyleDialogTest() override
    {
        if (m_added)
            TextStyleLibrary().RemoveByName("Roman");
    }
    // The style is a plain local value and is not put into the library, so its name collides only
    // with what the library already holds.
    static CTextStyle Style(const char* name)
    {
        CTextStyle s;
        s.name = name;
        s.fontName = "Liberation Sans";
        s.height = 2.5f;
        return s;
    }
    // The object name of a control is its id written as decimal text.
    static QLineEdit* Edit(CDialTextStyle& d, int id) { return d.findChild<QLineEdit*>(QString::number(id)); }
    static void ClickOk(CDialTextStyle& d) { d.findChild<QPushButton*>("1")->click(); }

private:
    bool m_added = false;
};
} // namespace

TEST_F(TextStyleDialogTest, StandardIsLockedAndKeepsItsName)
{
    CTextStyle style = Style("Standard");
    CDialTextStyle dialog(&style);
    // Starts as true, the opposite of what is expected, so the check fails if the callback never
    // reads the real state.
    bool nameEnabled = true;
    const INT_PTR result = RunModal(dialog,
                                    [&]
                                    {
                                        nameEnabled = Edit(dialog, 1002)->isEnabled();
                                        // Numbers appear with two decimals: the height 2.5 as 2.50
                                        // and the untouched width factor as 1.00.
                                        EXPECT_EQ(Edit(dialog, 1897)->text(), "2.50");
                                        EXPECT_EQ(Edit(dialog, 1898)->text(), "1.00");
                                        EXPECT_EQ(Edit(dialog, 1900)->text(), "Aa%%uBcCc%%uDdEeFf 012");
                                        ClickOk(dialog);
                                    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(nameEnabled);
    EXPECT_EQ(style.name, "Standard");
    // The unchanged name Standard must pass the name checks without a message.
    EXPECT_TRUE(messages.empty());
}

TEST_F(TextStyleDialogTest, WidthFactorAndObliqueAngleAreClamped)
{
    struct Case
    {
        const char* width;
        const char* oblique;
        double storedWidth;
        double storedDegrees;
    };
    // The width factor is held to 0.1 through 20 and the angle to -60 through 60 degrees. So 0 and
    // -3 become 0.1, 25 becomes 20, 75 becomes 60 and -90 becomes -60, while values on a limit,
    // such as 0.1 and -60, are kept.
    const Case cases[] = {{"0", "75", 0.1, 60},     {"-3", "-90", 0.1, -60}, {"25", "30", 20, 30},
                          {"0.1", "-60", 0.1, -60}, {"1.5", "0", 1.5, 0},    {"20", "12.5", 20, 12.5}};
    for (const Case& c : cases)
    {
        CTextStyle style = Style("Narrow");
        CDialTextStyle dialog(&style);
        const INT_PTR result = RunModal(dialog,
                                        [&]
                                        {
                                            Edit(dialog, 1898)->setText(c.width);
                                            Edit(dialog, 1899)->setText(c.oblique);
                                            ClickOk(dialog);
                                        });
        EXPECT_EQ(result, IDOK);
        EXPECT_NEAR(style.widthFactor, c.storedWidth, 1e-6) << c.width;
        // The style stores the angle in radians while the edit takes degrees, so 30 typed is
        // stored as about 0.5236.
        EXPECT_NEAR(style.obliqueAngle * 180 / M_PI, c.storedDegrees, 1e-4) << c.oblique;
    }
}

TEST_F(TextStyleDialogTest, NamesThatAreRefused)
{
    struct Case
    {
        const char* starting;
        const char* typed;
        const char* message; // null: accepted
    };
    // Names are compared without regard to case, so ROMAN and roman both collide with the
    // library's Roman. A style that started as Roman may keep that name or change its case, since
    // its own entry does not count as a duplicate.
    const Case cases[] = {
        {"Narrow", "", "Text Style name required"},
        {"Narrow", "ROMAN", "A Text Style with this name already exists."},
        {"Narrow", "roman", "A Text Style with this name already exists."},
        {"Roman", "roman", nullptr}, // its own name in other case
        {"Roman", "Roman", nullptr},
        {"Narrow", "Wide", nullptr},
    };
    for (const Case& c : cases)
    {
        // The message list belongs to the fixture and would otherwise carry a refusal into the
        // next case.
        messages.clear();
        CTextStyle style = Style(c.starting);
        CDialTextStyle dialog(&style);
        bool stayed = false, nameFocused = false;
        const INT_PTR result = RunModal(dialog,
                                        [&]
                                        {
                                            Edit(dialog, 1002)->setText(c.typed);
                                            // Focus is moved off the name edit first, so finding
                                            // it there later proves that the refusal put it back.
                                            dialog.findChild<QPushButton*>("1")->setFocus();
                                            ClickOk(dialog);
                                            stayed = dialog.isVisible();
                                            nameFocused = dialog.focusWidget() == Edit(dialog, 1002);
                                            // A refusal leaves the dialog open, and Cancel is then
                                            // what ends the modal run; this is why refused cases
                                            // return IDCANCEL.
                                            if (stayed)
                                                dialog.findChild<QPushButton*>("2")->click();
                                        });
        if (c.message)
        {
            EXPECT_TRUE(stayed) << c.typed;
            EXPECT_TRUE(nameFocused) << c.typed;
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(messages, (std::vector<std::string>{c.message})) << c.typed;
        }
        else
        {
            EXPECT_EQ(result, IDOK) << c.typed;
            EXPECT_TRUE(messages.empty()) << c.typed;
            // The accepted name is stored exactly as typed, so roman replaces Roman in the style.
            EXPECT_EQ(style.name, c.typed);
        }
    }
}

TEST_F(TextStyleDialogTest, PreviewRepaintsAndAppliesEveryChange)
{
    CTextStyle style = Style("Narrow");
    // A face that should not be installed, to show that the font list still displays the name the
    // style came with.
    style.fontName = "Missing Face 99";
    CDialTextStyle dialog(&style);
    RunModal(dialog,
             [&]
             {
                 auto* font = dialog.findChild<CComboBoxSuper*>("1895");
                 EXPECT_EQ(font->currentText(), "Missing Face 99") << "an absent font still shows";
                 // Lets pending first paints happen before the count is taken, so they cannot pass
                 // for a reaction to the first change.
                 QApplication::processEvents();
                 int paints = dialog.GetPreviewPaints();
                 // Requires at least one new paint since the last check, then moves the baseline
                 // on so that every step must cause its own. No events are processed here in
                 // between, so the repaint has to happen within the change itself.
                 auto changed = [&](const char* what)
                 {
                     EXPECT_GT(dialog.GetPreviewPaints(), paints) << what;
                     paints = dialog.GetPreviewPaints();
                 };
                 dialog.findChild<QComboBox*>("1896")->setCurrentIndex(2);
                 changed("font style");
                 EXPECT_EQ(style.fontStyle, 2);
                 font->setCurrentIndex(font->findText("Liberation Serif"));
                 changed("font name");
                 EXPECT_EQ(style.fontName, "Liberation Serif");
                 dialog.findChild<QCheckBox*>("1141")->click();
                 changed("upside down");
                 EXPECT_EQ(style.upsideDown, 1);
                 dialog.findChild<QCheckBox*>("1142")->click();
                 changed("backwards");
                 EXPECT_EQ(style.backwards, 1);
                 Edit(dialog, 1898)->setText("2");
                 changed("width factor");
                 EXPECT_FLOAT_EQ(style.widthFactor, 2.0f);
                 Edit(dialog, 1899)->setText("15");
                 changed("oblique angle");
                 // Height and sample text are checked after the update button is pressed, and a
                 // single press must apply both.
                 Edit(dialog, 1897)->setText("4");
                 Edit(dialog, 1900)->setText("Hollam");
                 dialog.findChild<QPushButton*>("1003")->click();
                 changed("update button");
                 EXPECT_FLOAT_EQ(style.height, 4.0f);
                 EXPECT_EQ(dialog.m_strSample, "Hollam");
                 dialog.findChild<QPushButton*>("2")->click();
             });
    // Cancel does not undo what the preview applied.
    EXPECT_EQ(style.fontName, "Liberation Serif");
}

TEST_F(TextStyleDialogTest, PreviewDrawsTheSampleText)
{
    CTextStyle style = Style("Preview");
    CDialTextStyle dialog(&style);
    RunModal(dialog,
             [&]
             {
                 // Pending layout and paint events are handled first, so that the frame has its
                 // final size when it is grabbed.
                 QApplication::processEvents();
                 QWidget* frame = dialog.findChild<QWidget*>("1010");
                 ASSERT_TRUE(frame);
                 // Inside the frame's border: the sample text spans most of the width.
                 const QImage preview = frame->grab().toImage();
                 // The start values are reversed so that the first dark pixel sets both ends.
                 // Without any ink, right - left stays negative and the width check fails as well.
                 int left = preview.width(), right = -1, ink = 0;
                 // Two pixels are skipped on each side, because the dark border would otherwise
                 // count as ink and stretch the span to the full width.
                 for (int y = 2; y < preview.height() - 2; ++y)
                     for (int x = 2; x < preview.width() - 2; ++x)
                         if (qGray(preview.pixel(x, y)) < 128)
                         {
                             ++ink;
                             left = std::min(left, x);
                             right = std::max(right, x);
                         }
                 EXPECT_GT(ink, 200) << "the sample text is drawn";
                 // For a frame 300 pixels wide the text must span more than 200, which a tiny or
                 // clipped sample would not reach.
                 EXPECT_GT(right - left, preview.width() * 2 / 3);
                 // The picture shows the whole dialog, not just the frame, and a failed save fails
                 // the test.
                 EXPECT_TRUE(
                     dialog.grab().save(QString::fromStdString(ArtifactsFolder() + "text_style.png")));
                 dialog.findChild<QPushButton*>("2")->click();
             });
}
