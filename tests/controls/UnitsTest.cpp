// The unit helper's conversions and formats, its dialog, and the units file list.
#include "ModalRun.h"
#include "TempDir.h"

#include "controls/DialUnitaMisuraWnd.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Points the user data folder at a temporary one, so the program INI and the units file that a
// test writes or reads are its own.
class Units : public ::testing::Test
{
protected:
    void SetUp() override { g_strUserDataFolder = dir.path().c_str(); }
    // The message handler captures the fixture, so it has to go before the fixture does; a later
    // message would otherwise write into a destroyed object.
    void TearDown() override
    {
        g_strUserDataFolder.Empty();
        SetMessageBoxHandler({});
    }
    // Answers message boxes with IDOK, so that none waits for a user, and appends their texts to
    // the member messages. Read them there, and clear it between steps.
    std::vector<std::string> CatchMessages()
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
        return {};
    }
    TempDir dir;
    std::vector<std::string> messages;
};

TEST_F(Units, ConversionsAndFormats)
{
    // toMM1 is the expected ToMM(1.0) and fromMM254 the expected FromMM(25.4); the strings are the
    // expected results of the calls below.
    struct Case
    {
        int code;
        double toMM1, fromMM254;
        const char *value10, *number, *withUnit, *name, *abbrev;
    };
    // Millimetres show two decimals and inches three: 10 / 25.4 = 0.3937 gives "0.394", and 12.5 /
    // 25.4 = 0.4921 gives "0.492 in". FormatNumber just rounds, so 3.14159 stays about 3.14 in
    // either unit.
    const Case cases[] = {
        {0, 1.0, 25.4, "10.00", "3.14", "12.50 mm", "mm", "mm"},
        {1, 25.4, 1.0, "0.394", "3.142", "0.492 in", "inches", "in"},
    };
    CDialUnitaMisura unit;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        unit.SetUnitCode(c.code);
        EXPECT_EQ(unit.IsInch(), c.code == 1);
        EXPECT_NEAR(unit.ToMM(1.0), c.toMM1, 1e-12);
        EXPECT_NEAR(unit.FromMM(25.4), c.fromMM254, 1e-12);
        EXPECT_STREQ(unit.FormatValue(10.0).GetString(), c.value10);
        EXPECT_STREQ(unit.FormatNumber(3.14159).GetString(), c.number);
        EXPECT_STREQ(unit.FormatWithUnit(12.5, 2, 3).GetString(), c.withUnit);
        EXPECT_STREQ(unit.GetUnitName().GetString(), c.name);
        EXPECT_STREQ(unit.GetUnitAbbrev().GetString(), c.abbrev);
    }
}

TEST_F(Units, CodeComesFromTheProgramIni)
{
    EXPECT_EQ(CDialUnitaMisura().GetUnitCode(), 0) << "no section: millimetres";
    // An object built after this write picks up the code without a separate load call.
    WriteWholeFile(dir.file(kProgramIniName), "[UnitaMisura]\nCodice=1\n");
    EXPECT_TRUE(CDialUnitaMisura().IsInch());
}

TEST_F(Units, DialogStoresTheChoiceOnlyOnOK)
{
    struct Case
    {
        const char* name;
        int start;
        int click; // radio clicked
        bool ok;   // OK, else Esc
        int expected;
    };
    const Case cases[] = {
        {"mm to inches, OK", 0, CDialUnitaMisuraWnd::IDC_INCHES, true, 1},
        {"inches to mm, OK", 1, CDialUnitaMisuraWnd::IDC_MILLIMETERS, true, 0},
        {"mm to inches, Esc", 0, CDialUnitaMisuraWnd::IDC_INCHES, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDialUnitaMisura unit;
        unit.SetUnitCode(c.start);
        // The cases share one folder, so the start code is stored first. After Esc the INI must
        // still hold this code and not a leftover of the case before.
        unit.SaveUnit();
        CDialUnitaMisuraWnd dialog(unit);
        // The lambda plays the user while the dialog is up. It must end with OK or Esc, or the
        // modal run would not return.
        INT_PTR r = RunModal(dialog,
                             [&]
                             {
                                 auto* shown = dialog.GetDlgItemAs<QRadioButton>(
                                     c.start ? CDialUnitaMisuraWnd::IDC_INCHES
                                             : CDialUnitaMisuraWnd::IDC_MILLIMETERS);
                                 EXPECT_TRUE(shown->isChecked());
                                 QWidget* radio = dialog.GetDlgItem(c.click);
                                 // On the indicator: a wide radio button is not hit at its centre.
                                 QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
                                 if (c.ok)
                                     QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
                                 else
                                     QTest::keyClick(&dialog, Qt::Key_Escape);
                             });
        EXPECT_EQ(r, c.ok ? IDOK : IDCANCEL);
        EXPECT_EQ(unit.GetUnitCode(), c.expected);
        // A fresh object reads the stored code, whereas the check before it looks at the object
        // that the dialog edited.
        EXPECT_EQ(CDialUnitaMisura().GetUnitCode(), c.expected) << "stored in the INI";
    }
}

TEST_F(Units, UnitListOffersOnlyMillimetresAndInches)
{
    // A record holds name, abbreviation, millimetres per unit and a 1 or 0. The list keeps the
    // four records, but the combo gets two: centimetres are left out in spite of their 1.
    WriteWholeFile(dir.file(kUnitsFileName), "\"millimeters\",\"mm\",1.0,1\n"
                                             "\"centimeters\",\"cm\",10.0,1\n"
                                             "\"inches\",\"in\",25.4,1\n"
                                             "\"hidden mm\",\"hm\",2.0,0\n");
    CUnitList list;
    ASSERT_EQ(list.GetCount(), 4);
    QComboBox combo;
    // Gives the fill a selection to remember; "inches" then comes back as current though it is now
    // the second entry.
    combo.addItem("inches");
    combo.setCurrentIndex(0);
    FillUnitsCombo(list, &combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0).toStdString(), "millimeters");
    EXPECT_EQ(combo.itemText(1).toStdString(), "inches");
    EXPECT_EQ(combo.currentText().toStdString(), "inches") << "the remembered selection";
    CString name, abbrev;
    double factor = 0;
    ASSERT_TRUE(GetSelectedUnit(list, &combo, name, abbrev, factor));
    EXPECT_STREQ(name.GetString(), "inches");
    EXPECT_STREQ(abbrev.GetString(), "in");
    EXPECT_DOUBLE_EQ(factor, 25.4);

    // The outputs are written on a match alone. Factor 2.0 sets them and 3.0 leaves them as they
    // were, so a caller has to initialise them.
    list.FindUnitByFactor(2.0, name, abbrev);
    EXPECT_STREQ(name.GetString(), "hidden mm") << "an unlisted unit is still found";
    list.FindUnitByFactor(3.0, name, abbrev);
    EXPECT_STREQ(name.GetString(), "hidden mm") << "no match leaves the outputs";

    combo.clear();
    // An entry added to an empty QComboBox becomes current. No unit is called "gone", so the fill
    // falls back to the first entry.
    combo.addItem("gone");
    FillUnitsCombo(list, &combo);
    EXPECT_EQ(combo.currentIndex(), 0);
    // Without a current entry there is no unit to return, and the call reports false.
    combo.setCurrentIndex(-1);
    EXPECT_FALSE(GetSelectedUnit(list, &combo, name, abbrev, factor));
}

TEST_F(Units, DamagedOrMissingFileIsReported)
{
    // Has to come before the lists are built, since constructing a CUnitList already reads the
    // file and reports failures.
    CatchMessages();
    {
        CUnitList missing;
        EXPECT_EQ(missing.GetCount(), 0);
        ASSERT_EQ(messages.size(), 1u);
        // rfind with position 0 tests for a prefix, so whatever follows the path in the message is
        // left open.
        EXPECT_EQ(messages[0].rfind("Failure on " + dir.file(kUnitsFileName), 0), 0u) << messages[0];
    }
    messages.clear();
    // The first name has no closing quote of its own. It runs on to the next quote and takes the
    // comma along, which gives "broken,". The second record stops after its abbreviation.
    WriteWholeFile(dir.file(kUnitsFileName), "\"broken,\"x\",1,1\n"
                                             "\"feet\",\"ft\"\n");
    CUnitList list;
    ASSERT_EQ(list.GetCount(), 2) << "damaged units are kept with defaults";
    EXPECT_STREQ(list.Names()[0].GetString(), "broken,");
    EXPECT_DOUBLE_EQ(list.Factors()[0]->x, 1.0);
    EXPECT_DOUBLE_EQ(list.Factors()[0]->y, -1.0);
    EXPECT_STREQ(list.Names()[1].GetString(), "feet");
    EXPECT_STREQ(list.Abbreviations()[1].GetString(), "ft");
    EXPECT_DOUBLE_EQ(list.Factors()[1]->x, -1.0);
    EXPECT_DOUBLE_EQ(list.Factors()[1]->y, -1.0);
    // The messages match the values left at -1: one in the first record and two in the second.
    EXPECT_EQ(messages, (std::vector<std::string>{"Record empty", "Record empty", "Record empty"}));
}
} // namespace
