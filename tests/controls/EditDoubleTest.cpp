// The numeric and name edits driven with keys and paste as a user would.
#include "controls/EditDouble.h"
#include "controls/ControlBeep.h"
#include "controls/DoubleBeep.h"
#include "controls/EditFileName.h"
#include "controls/EditInt.h"

#include "core/DialUnitaMisura.h"
#include "core/Globals.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>

namespace
{
// Shared state for the tests: one unit helper, one parent widget that owns the edits, and a beep
// count. GoogleTest builds a new fixture for each test, so the count starts at 0 and nothing
// carries over from the test before.
class EditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The start-up runs the program in the "C" number locale.
        std::setlocale(LC_ALL, "C");
        m_units = std::make_unique<CDialUnitaMisura>(nullptr);
        m_units->SetUnitCode(CDialUnitaMisura::kMillimetres);
        // The global is a plain pointer to the helper that m_units owns. It has to be set before
        // the first edit is made or stepped, and taken back before m_units is destroyed.
        g_pUnitHelper = m_units.get();
        m_parent = std::make_unique<QWidget>();
        // The handler captures this, so it must not outlive the fixture.
        SetControlBeepHandler([this] { ++m_beeps; });
    }
    void TearDown() override
    {
        // An empty handler replaces the one holding this, since the fixture object is destroyed
        // right after TearDown.
        SetControlBeepHandler({});
        // Deleting the parent deletes the edits still living in it. This happens while
        // g_pUnitHelper still points to a live helper; the helper itself goes later, with the
        // fixture's members.
        m_parent.reset();
        g_pUnitHelper = nullptr;
    }
    void Inches(bool on)
    {
        // The unit is switched in the shared helper, not in an edit, so edits that already exist
        // are affected as well.
        m_units->SetUnitCode(on ? CDialUnitaMisura::kInches : CDialUnitaMisura::kMillimetres);
    }
    template <class Edit> Edit* Make()
    {
        // The parent owns the new edit, so a test need not delete it. A test that does delete it
        // early is also fine, because Qt then takes the child off its parent.
        auto* edit = new Edit(m_parent.get());
        return edit;
    }
    // Key presses carrying each character, as a keyboard layout would give them.
    static void TypeText(QWidget* edit, const QString& text)
    {
        for (QChar ch : text)
        {
            // The key code is 0, so the text is the only thing that tells the edit which character
            // came. That also allows characters such as an accented letter. sendEvent delivers at
            // once and does not take ownership, so the event can live on the stack.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
    }
    static void Paste(QLineEdit* edit, const QString& text)
    {
        // The text goes through the real clipboard and Ctrl+V, so the edit's own key handling
        // runs. It lands at the cursor or replaces the selection; callers wanting a full
        // replacement must clear or select first.
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }

    std::unique_ptr<CDialUnitaMisura> m_units;
    std::unique_ptr<QWidget> m_parent;
    int m_beeps = 0;
};

// Lets the constant case tables name an edit class; MakeReal turns the name into an object for
// each row.
enum class Kind
{
    Double,
    DoublePos,
    UM,
    UMPos
};

// The result belongs to the parent, but the loops delete it after each row so that edits don't
// pile up.
CEditReal* MakeReal(Kind kind, QWidget* parent)
{
    switch (kind)
    {
    case Kind::Double:
        return new CEditDouble(parent);
    case Kind::DoublePos:
        return new CEditDoublePos(parent);
    case Kind::UM:
        return new CEditDoubleUM(parent);
    case Kind::UMPos:
        return new CEditDoubleUMPos(parent);
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new Kind is not handled.
    return nullptr;
}

// One key press from a start text. In millimetres 100 moves by 1 (Page 10) but 10 by 0.5 (Page
// 2.5). The size goes by the signed value: -100 moves by 0.5, not 1. An empty or nearly zero start
// moves by 1 even with Page, and the positive kinds stop at 0, as in 0.3 down to 0.00.
struct StepCase
{
    Kind kind;
    bool inch;
    bool unitSteps;
    const char* start;
    Qt::Key key;
    const char* shown;
};

// The stepping table of the real-number edits.
const StepCase kSteps[] = {
    {Kind::Double, false, false, "", Qt::Key_Up, "1.00"},
    {Kind::Double, false, false, "", Qt::Key_Down, "-1.00"},
    {Kind::DoublePos, false, false, "", Qt::Key_Down, "0.00"},
    {Kind::Double, false, false, "0.00005", Qt::Key_Up, "1.00"},
    {Kind::Double, false, false, "100", Qt::Key_Up, "101.00"},
    {Kind::Double, false, false, "10", Qt::Key_Up, "10.50"},
    {Kind::Double, false, false, "100", Qt::Key_PageUp, "110.00"},
    {Kind::Double, false, false, "10", Qt::Key_PageUp, "12.50"},
    {Kind::Double, false, false, "-100", Qt::Key_Up, "-99.50"},
    {Kind::Double, false, false, "-100", Qt::Key_PageUp, "-97.50"},
    {Kind::Double, false, false, "-100", Qt::Key_Down, "-100.50"},
    {Kind::Double, false, false, "100", Qt::Key_Down, "99.00"},
    {Kind::Double, false, false, "10", Qt::Key_PageDown, "7.50"},
    {Kind::Double, false, false, "", Qt::Key_PageDown, "-1.00"},
    {Kind::DoublePos, false, false, "0.3", Qt::Key_Down, "0.00"},
    {Kind::Double, false, false, "1,5", Qt::Key_Up, "2.00"},
    // Inch steps only with the unit-steps flag and inches shown.
    {Kind::Double, true, true, "", Qt::Key_Up, "0.05"},
    {Kind::Double, true, true, "1", Qt::Key_Down, "0.97"},
    {Kind::Double, true, false, "", Qt::Key_Up, "1.00"},
    {Kind::Double, false, true, "", Qt::Key_Up, "1.00"},
    // The unit edits step the number as shown and write the unit helper's formatting.
    {Kind::UM, false, false, "10", Qt::Key_Up, "10.50"},
    {Kind::UM, true, false, "1", Qt::Key_Up, "1.025"},
    {Kind::UM, true, false, "", Qt::Key_PageDown, "-0.050"},
    {Kind::UM, true, false, "2", Qt::Key_PageUp, "2.200"},
    {Kind::UM, true, false, "0.5", Qt::Key_PageUp, "0.600"},
    {Kind::UMPos, true, false, "0.01", Qt::Key_Down, "0.000"},
    {Kind::UMPos, false, false, "", Qt::Key_Down, "0.00"},
};
} // namespace

TEST_F(EditTest, ArrowAndPageKeysStepTheValue)
{
    for (const StepCase& c : kSteps)
    {
        Inches(c.inch);
        CEditReal* edit = MakeReal(c.kind, m_parent.get());
        // Only the plain edits have the flag; for the unit edits the cast gives null and the row's
        // unitSteps is ignored.
        if (auto* plain = dynamic_cast<CEditDouble*>(edit))
            plain->m_bUnitSteps = c.unitSteps;
        edit->setText(c.start);
        // The spy is attached after setText, so a notification caused by loading the start text is
        // not counted.
        QSignalSpy spy(edit, &CNotifyEdit::Notify1031);
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(edit->text().toStdString(), c.shown) << "start '" << c.start << "' key " << c.key;
        // A lower bound, because one key may notify more than once, for the change of text and for
        // the key itself.
        EXPECT_GE(spy.count(), 1);
        delete edit;
    }
}

TEST_F(EditTest, UnitEditValuesAreMillimetres)
{
    Inches(true);
    auto* um = Make<CEditDoubleUM>();
    um->setText("1");
    QTest::keyClick(um, Qt::Key_Up);
    // The text went from 1 to 1.025 inches, and GetValue converts it: 1.025 * 25.4 = 26.035 mm.
    // With TRUE it returns the number as shown.
    EXPECT_NEAR(um->GetValue(), 1.025 * 25.4, 1e-9);
    EXPECT_NEAR(um->GetValue(TRUE), 1.025, 1e-12);

    // With raw TRUE the value is shown unconverted, so 3.14159 in inches gives 3.142; with FALSE
    // it is taken as millimetres, so 25.4 gives 1.000. Decimals of -1 mean the unit's own count, 3
    // for inches and 2 for millimetres. A count of 0 is honoured with raw FALSE ("2") but gives
    // "2.00" with raw TRUE.
    struct SetCase
    {
        bool inch;
        double value;
        int decimals;
        BOOL raw;
        const char* shown;
    };
    const SetCase cases[] = {
        {false, 2.0, 0, TRUE, "2.00"},     {true, 25.4, -1, FALSE, "1.000"},
        {false, 25.4, -1, FALSE, "25.40"}, {true, 25.4, 1, FALSE, "1.0"},
        {false, 2.0, 0, FALSE, "2"},       {true, 3.14159, 3, TRUE, "3.142"},
        {false, -7.5, -1, FALSE, "-7.50"},
    };
    for (const SetCase& c : cases)
    {
        // The same edit serves all rows, so it must follow the unit current at each SetValue, not
        // the one it was created under.
        Inches(c.inch);
        um->SetValue(c.value, c.decimals, c.raw);
        EXPECT_EQ(um->text().toStdString(), c.shown) << c.value << " " << c.decimals << " " << c.raw;
    }

    Inches(false);
    auto* pos = Make<CEditDoubleUMPos>();
    // The two ways in treat a negative number differently: SetValue turns -3 into 0, while text
    // set directly is left alone and GetValue drops its sign, giving 3.
    pos->SetValue(-3.0);
    EXPECT_EQ(pos->text(), "0.00");
    pos->setText("-3");
    EXPECT_DOUBLE_EQ(pos->GetValue(), 3.0);
}

TEST_F(EditTest, PlainEditValueAndDecimals)
{
    auto* edit = Make<CEditDouble>();
    EXPECT_EQ(edit->GetDecimalSeparator(), '.');
    EXPECT_DOUBLE_EQ(edit->GetValue(), 0.0);
    edit->setText("abc");
    // Text without a number reads as 0, the same as an empty edit.
    EXPECT_DOUBLE_EQ(edit->GetValue(), 0.0);
    edit->SetValue(2.5, 3);
    EXPECT_EQ(edit->text(), "2.500");
    // The 3 decimals given to SetValue are remembered: 2.5 steps by 0.5 and is written as 3.000,
    // not 3.00.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "3.000");

    auto* pos = Make<CEditDoublePos>();
    pos->SetValue(-4.0, 1);
    EXPECT_EQ(pos->text(), "0.0");
}

TEST_F(EditTest, TypedCharactersAreFiltered)
{
    // Shown and value are kept apart because typing filters but does not reformat: "1,5" keeps its
    // comma on screen and still reads as 1.5. In "-1e2" the e is refused, so the result is -12 and
    // not -100.
    struct TypeCase
    {
        Kind kind;
        const char* typed;
        const char* shown;
        double value;
    };
    const TypeCase cases[] = {
        {Kind::Double, "1,5", "1,5", 1.5},  {Kind::Double, "-2.25x", "-2.25", -2.25},
        {Kind::DoublePos, "-3a", "3", 3.0}, {Kind::UM, "-1e2", "-12", -12.0},
        {Kind::UMPos, "+4.5", "4.5", 4.5},
    };
    for (const TypeCase& c : cases)
    {
        CEditReal* edit = MakeReal(c.kind, m_parent.get());
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text().toStdString(), c.shown) << c.typed;
        auto* plain = dynamic_cast<CEditDouble*>(edit);
        // The static_cast relies on every Kind being either a CEditDouble or a CEditDoubleUM. A
        // Kind of a third family would need its own branch here.
        const double value = plain ? plain->GetValue() : static_cast<CEditDoubleUM*>(edit)->GetValue();
        EXPECT_DOUBLE_EQ(value, c.value);
        delete edit;
    }
    // The number edits drop a refused character silently, unlike the name edits, which beep.
    EXPECT_EQ(m_beeps, 0);

    // Editing keys work in every filtering edit.
    auto* edit = Make<CEditDoublePos>();
    edit->setText("12.5");
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Home and Delete take the 1, End and Backspace take the 5. The bare separator stays, since
    // editing keys don't reformat the text.
    EXPECT_EQ(edit->text(), "2.");
    auto* integer = Make<CEditIntPos>();
    integer->setText("345");
    integer->setCursorPosition(1);
    QTest::keyClick(integer, Qt::Key_Delete);
    EXPECT_EQ(integer->text(), "35");
    // The X11 keyboard layer gives Delete the text DEL.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    // The cursor is still at 1, between 3 and 5, so this removes the 5. A filter judging the event
    // by its text alone would refuse DEL as a non-digit and Delete would stop working.
    QApplication::sendEvent(integer, &del);
    EXPECT_EQ(integer->text(), "3");
}

TEST_F(EditTest, NotificationsOfTheRealEditsAndTheIntegerEdit)
{
    auto* real = Make<CEditDouble>();
    QSignalSpy spy(real, &CNotifyEdit::Notify1031);
    QTest::keyClick(real, Qt::Key_Q);
    ASSERT_EQ(spy.count(), 1) << "a refused key still notifies";
    // The signal's argument is the edit that sent it.
    EXPECT_EQ(spy[0][0].value<QWidget*>(), real);
    QTest::keyClick(real, Qt::Key_7);
    // The count includes the one from the refused key, so the accepted 7 must have added at least
    // two.
    EXPECT_GE(spy.count(), 3) << "the change and the typed character";

    auto* integer = Make<CEditInt>();
    QSignalSpy intSpy(integer, &CNotifyEdit::Notify1031);
    QTest::keyClick(integer, Qt::Key_Q);
    EXPECT_EQ(intSpy.count(), 0) << "a refused key in an integer edit sends nothing";
    QTest::keyClick(integer, Qt::Key_4);
    EXPECT_EQ(intSpy.count(), 1);

    // Focus: the edit on gaining it, null on losing it.
    auto* other = Make<CEditInt>();
    m_parent->show();
    // Focus events need a window that is really on screen and active; without it the checks below
    // would mean nothing, hence ASSERT.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_parent.get()));
    QApplication::setActiveWindow(m_parent.get());
    other->setFocus();
    // Focus is parked on the other edit first and the spy emptied, so the two signals counted are
    // exactly the gain and the loss that follow.
    spy.clear();
    real->setFocus();
    other->setFocus();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].value<QWidget*>(), real);
    EXPECT_EQ(spy[1][0].value<QWidget*>(), nullptr);
}

TEST_F(EditTest, PasteIsCleanedAndReformatted)
{
    // Pasted text is stripped of what the edit refuses and then written with fixed decimals: "
    // -2.5 mm" becomes -2.5, shown as -2.50. If nothing is left, as with "abc", the edit shows
    // 0.00. A unit edit takes the number in the unit shown, so 1 in inches stays 1.000.
    struct PasteCase
    {
        Kind kind;
        bool inch;
        const char* before;
        const char* pasted;
        const char* shown;
    };
    const PasteCase cases[] = {
        // A pasted decimal comma is the separator, as a typed one is.
        {Kind::Double, false, "", "1,5", "1.50"},
        {Kind::Double, false, "", "12a3", "123.00"},
        {Kind::Double, false, "", " -2.5 mm", "-2.50"},
        {Kind::DoublePos, false, "", "-2.5", "2.50"},
        {Kind::Double, false, "", "abc", "0.00"},
        {Kind::UM, false, "", "25,4", "25.40"},
        {Kind::UM, true, "", "1", "1.000"},
        {Kind::UMPos, true, "", "-0,5", "0.500"},
    };
    for (const PasteCase& c : cases)
    {
        Inches(c.inch);
        CEditReal* edit = MakeReal(c.kind, m_parent.get());
        edit->setText(c.before);
        Paste(edit, c.pasted);
        EXPECT_EQ(edit->text().toStdString(), c.shown) << "pasted '" << c.pasted << "'";
        delete edit;
    }

    // After a paste the plain edits keep 2 decimals, whatever they had.
    Inches(false);
    auto* edit = Make<CEditDouble>();
    edit->SetValue(1.0, 3);
    // Without the selection the 4 would be inserted into 1.000 instead of replacing it.
    edit->selectAll();
    Paste(edit, "4");
    EXPECT_EQ(edit->text(), "4.00");
    QTest::keyClick(edit, Qt::Key_Up);
    // The step also writes 2 decimals, so the paste really reset the remembered count of 3 and not
    // just this one text.
    EXPECT_EQ(edit->text(), "4.50");

    auto* um = Make<CEditDoubleUM>();
    Inches(true);
    Paste(um, "2");
    // This edit was made under millimetres, but the unit at the paste and the reading is inches: 2
    // * 25.4 = 50.8.
    EXPECT_NEAR(um->GetValue(), 50.8, 1e-9);
}

TEST_F(EditTest, IntegerEditsStepAndPaste)
{
    // Arrows move by 1 and Page keys by 10, so 5 becomes -5 or 15. The positive edit stops at 0
    // instead of going below, and an empty edit counts from 0.
    struct IntCase
    {
        bool positive;
        const char* start;
        Qt::Key key;
        const char* shown;
    };
    const IntCase cases[] = {
        {false, "", Qt::Key_Up, "1"},       {false, "5", Qt::Key_PageDown, "-5"},
        {true, "5", Qt::Key_PageDown, "0"}, {true, "5", Qt::Key_PageUp, "15"},
        {false, "-3", Qt::Key_Down, "-4"},  {true, "0", Qt::Key_Down, "0"},
    };
    for (const IntCase& c : cases)
    {
        CEditInt* edit = c.positive ? new CEditIntPos(m_parent.get()) : new CEditInt(m_parent.get());
        edit->setText(c.start);
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(edit->text().toStdString(), c.shown) << c.start;
        delete edit;
    }

    auto* integer = Make<CEditInt>();
    QTest::keyClicks(integer, "-1.5x2");
    // The point is refused along with the letter, so the digits close up to -152.
    EXPECT_EQ(integer->text(), "-152");
    // Emptied first, because a paste goes in at the cursor and would join the digits already
    // there. Here a comma is dropped as any non-digit is, not read as a separator.
    integer->clear();
    Paste(integer, "1a2,3");
    EXPECT_EQ(integer->text(), "123");
    EXPECT_EQ(integer->GetValue(), 123);

    auto* positive = Make<CEditIntPos>();
    QTest::keyClicks(positive, "-7");
    EXPECT_EQ(positive->text(), "7");
    positive->clear();
    Paste(positive, "-5");
    EXPECT_EQ(positive->text(), "5");
    positive->SetValue(-9);
    // Typing or pasting a negative number loses only the minus, but SetValue clamps, so -9 becomes
    // 0 and not 9.
    EXPECT_EQ(positive->text(), "0");
}

TEST_F(EditTest, NameEditsRefuseWithABeep)
{
    // Each refused character costs one beep. The file name edit keeps the space and refuses * . ?
    // for 3; the style name edit also refuses the space, brackets, hyphen and apostrophe, 5 in
    // all, but keeps the underscore.
    struct NameCase
    {
        std::function<CNotifyEdit*(QWidget*)> make;
        QString typed;
        QString shown;
        int beeps;
    };
    const NameCase cases[] = {
        {[](QWidget* p) { return new CEditFileName(p); }, "a*b.c?d e", "abcd e", 3},
        {[](QWidget* p) { return new CEditFileName(p); }, QString::fromUtf8("caf\xc3\xa9"), "caf", 1},
        {[](QWidget* p) { return new CEditStyleName(p); }, "a b(c)-d_e'f", "abcd_ef", 5},
        {[](QWidget* p) { return new CEditStyleName(p); }, "Dash~2", "Dash2", 1},
    };
    for (const NameCase& c : cases)
    {
        // The fixture's counter runs on through the whole test, so each row must start it from 0.
        m_beeps = 0;
        CNotifyEdit* edit = c.make(m_parent.get());
        TypeText(edit, c.typed);
        EXPECT_EQ(edit->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(m_beeps, c.beeps) << c.typed.toStdString();
        delete edit;
    }
}

TEST_F(EditTest, CharacterFilterAllowedAndForbiddenSets)
{
    auto* edit = Make<CEditCharFilter>();
    edit->setText("12a3");
    edit->SetAllowedChars("0123456789");
    // Setting the allowed characters also cleans the text already in the edit.
    EXPECT_EQ(edit->text(), "123");
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(edit->text(), "123");
    // Backspace must pass although its character is not in the allowed set.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "12");
    QTest::keyClick(edit, Qt::Key_9);
    EXPECT_EQ(edit->text(), "129");

    // The digits-only set is still active here, yet the letters stay: text set by the program is
    // not filtered, only typed keys and a change of the set are.
    edit->setText("banana");
    edit->SetForbiddenChars("n");
    EXPECT_EQ(edit->text(), "baaa");
    QTest::keyClicks(edit, "xnz");
    EXPECT_EQ(edit->text(), "baaaxz");
    EXPECT_EQ(m_beeps, 2);
    // The forbidden set replaced the allowed one.
    QTest::keyClick(edit, Qt::Key_Q);
    EXPECT_EQ(edit->text(), "baaaxzq");
}

TEST_F(EditTest, ColourTypeTintsOnlyAnEnabledEdit)
{
    auto* edit = Make<CEditDouble>();
    CColorCtrl* colour = edit;
    EXPECT_EQ(colour->GetColorType(), 0);
    EXPECT_TRUE(colour->GetRedText());
    // Type 0 leaves the palette alone, so the red-text flag, on from the start, has no effect
    // until a type is chosen.
    EXPECT_EQ(edit->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text))
        << "type 0 keeps the system's colours even with the red-text flag";

    // The last row covers a type outside 1 to 4, which gets a white background.
    struct TypeCase
    {
        int type;
        QColor colour;
    };
    const TypeCase types[] = {{1, QColor(255, 255, 192)},
                              {2, QColor(220, 255, 220)},
                              {3, QColor(192, 255, 255)},
                              {4, QColor(235, 235, 255)},
                              {9, QColor(255, 255, 255)}};
    for (const TypeCase& t : types)
    {
        colour->SetColorType(t.type);
        EXPECT_EQ(colour->GetBkColor(), RefFromColor(t.colour)) << t.type;
        EXPECT_EQ(edit->palette().color(QPalette::Base), t.colour) << t.type;
    }
    colour->SetColorType(2);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(255, 0, 0));
    edit->SetRedText(FALSE);
    // With a type set, switching red off gives plain black, not the palette's text colour.
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 0, 0));
    edit->SetRedText(TRUE);
    edit->setEnabled(false);
    EXPECT_EQ(edit->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Disabled, QPalette::Base));
    EXPECT_EQ(edit->palette().color(QPalette::Text),
              QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    edit->setEnabled(true);
    // The type survives being disabled: enabling the edit brings its tint back without another
    // SetColorType.
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(220, 255, 220));

    // The kind test finds the colour part of every real-number edit and of no other edit.
    for (Kind k : {Kind::Double, Kind::DoublePos, Kind::UM, Kind::UMPos})
    {
        QWidget* w = MakeReal(k, m_parent.get());
        // The cast goes sideways from QWidget to the second base class, so it works at run time
        // without knowing the edit's class.
        EXPECT_NE(dynamic_cast<CColorCtrl*>(w), nullptr);
        delete w;
    }
    QWidget* integer = Make<CEditInt>();
    EXPECT_EQ(dynamic_cast<CColorCtrl*>(integer), nullptr);
}

TEST(DoubleBeepTest, SoundsTwoBeeps)
{
    int beeps = 0;
    SetControlBeepHandler([&beeps] { ++beeps; });
    DoubleBeep();
    // The handler refers to a local variable, so it is taken out before that variable goes out of
    // scope. The count can be read right after DoubleBeep because both beeps are made before it
    // returns.
    SetControlBeepHandler({});
    EXPECT_EQ(beeps, 2);
}
