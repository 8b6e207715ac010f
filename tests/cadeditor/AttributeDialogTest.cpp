// Dialog 463: the attribute values of a new block insert, ten to a page, the inputs of the
// four kinds, how the values are stored, and Cancel.
#include "CadEditorTestSupport.h"
#include "cadeditor/DialInputAttributes.h"
#include "controls/EditFiltered.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CadTextData.h"
#include "styles/TextStyle.h"
#include "tests/support/ModalRun.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace
{
// The part of SetAttribute's arguments that the tests vary; Make fills in the rest. The strings
// are only pointed at and must live until Make returns.
struct Attribute
{
    const char* prompt;
    const char* value;
    // As the tests use it: 0 text, 1 whole number, 2 decimal number, 3 date.
    short kind;
    BYTE preset;
    // 0 sets no limit; 4 cuts "abcdefgh" to "abcd".
    short maxLength;
};

class AttributeDialogTest : public CadEditorTest
{
protected:
    // Clears the insert entry, so a dialog installed by one test is not still in place for the
    // next.
    ~AttributeDialogTest() override { SetInsertAttributeEntry({}); }
    std::vector<CCadObject*> Make(const std::vector<Attribute>& list)
    {
        std::vector<CCadObject*> out;
        CTextStyle style;
        style.name = "Standard";
        for (const Attribute& a : list)
        {
            // The objects live in m_container and the returned list only points at them. Repeated
            // calls add to the container, but each list holds just its own objects.
            CCadObject* o = m_container.AddNew();
            o->SetAttribute("TAG", a.prompt, a.value, 0, a.preset, 0, a.kind, a.maxLength, VERTEX{}, 0, 0, 0,
                            2.5, style);
            out.push_back(o);
        }
        return out;
    }
    // n text attributes "P<i>" with values "v<i>", the first `preset` of them preset.
    std::vector<CCadObject*> MakeTexts(int n, int preset)
    {
        std::vector<Attribute> list;
        // All strings are in place before the second loop takes their c_str(): a push_back that
        // moves the vector's storage could leave earlier pointers dangling.
        m_texts.clear();
        for (int i = 0; i < n; ++i)
            m_texts.push_back({"P" + std::to_string(i), "v" + std::to_string(i)});
        for (int i = 0; i < n; ++i)
            list.push_back(
                {m_texts[i].first.c_str(), m_texts[i].second.c_str(), 0, BYTE(i < preset ? 1 : 0), 0});
        return Make(list);
    }
    static CCadAttributeData* Data(CCadObject* o) { return o->GetAttributeData(); }
    static CEditFiltered* Edit(CDialInputAttributes& d, int row)
    {
        // Child widgets are found by control number, three to a row: label 2063, input 2064 and
        // date picker 2065 in row 0, and 2090 to 2092 in row 9. Row's part 0, 1 or 2 picks among
        // them, so part 1 is the same widget as Edit.
        return d.findChild<CEditFiltered*>(QString::number(2064 + 3 * row));
    }
    static QWidget* Row(CDialInputAttributes& d, int row, int part)
    {
        return d.findChild<QWidget*>(QString::number(2063 + 3 * row + part));
    }
    static void Click(CDialInputAttributes& d, int id)
    {
        d.findChild<QPushButton*>(QString::number(id))->click();
    }

    CGVKCurves m_container;
    std::vector<std::pair<std::string, std::string>> m_texts;
};
} // namespace

TEST_F(AttributeDialogTest, FirstIndexPagesAndHiddenRows)
{
    struct Case
    {
        int count, preset, first, pages;
    };
    // Pages count from the first attribute that is not preset: 25 with 3 preset leave 22, so three
    // pages, and 11 need a second page for one row. With all 4 preset there is no first index (-1)
    // and no page.
    for (const Case& c : {Case{25, 3, 3, 3}, Case{10, 0, 0, 1}, Case{11, 0, 0, 2}, Case{4, 4, -1, 0}})
    {
        CDialInputAttributes dialog("Frame", MakeTexts(c.count, c.preset));
        EXPECT_EQ(dialog.GetFirstIndex(), c.first) << c.count << "/" << c.preset;
        EXPECT_EQ(dialog.GetPageCount(), c.pages) << c.count << "/" << c.preset;
    }
    CDialInputAttributes dialog("Frame", MakeTexts(25, 3));
    RunModal(dialog,
             [&]
             {
                 EXPECT_EQ(dialog.findChild<QLabel*>("2037")->text(), "Frame");
                 QWidget* previous = dialog.findChild<QWidget*>("2062");
                 QWidget* next = dialog.findChild<QWidget*>("1008");
                 EXPECT_FALSE(previous->isEnabled());
                 EXPECT_TRUE(next->isEnabled());
                 EXPECT_EQ(static_cast<QLabel*>(Row(dialog, 0, 0))->text(), "P3:")
                     << "rows start at the first asked";
                 // Two steps lead to the last page, number 2 as pages count from 0. It starts at
                 // attribute 3 + 20 = 23, so only rows 0 and 1 are filled, with P23 and P24.
                 Click(dialog, 1008);
                 Click(dialog, 1008);
                 EXPECT_EQ(dialog.GetPage(), 2);
                 EXPECT_TRUE(previous->isEnabled());
                 EXPECT_FALSE(next->isEnabled());
                 for (int r = 0; r < 10; ++r)
                     for (int part : {0, 1})
                         EXPECT_EQ(Row(dialog, r, part)->isVisible(), r < 2) << r;
                 EXPECT_EQ(static_cast<QLabel*>(Row(dialog, 1, 0))->text(), "P24:");
                 EXPECT_EQ(Edit(dialog, 1)->text(), "v24");
                 EXPECT_TRUE(
                     dialog.grab().save(QString::fromStdString(ArtifactsFolder() + "attributes_page3.png")));
                 Click(dialog, IDCANCEL);
             });
    // One page: no page buttons.
    CDialInputAttributes single("One", MakeTexts(3, 0));
    RunModal(single,
             [&]
             {
                 // With a single page the buttons are hidden, not just disabled as they are at the
                 // ends of a longer list.
                 EXPECT_FALSE(single.findChild<QWidget*>("2062")->isVisible());
                 EXPECT_FALSE(single.findChild<QWidget*>("1008")->isVisible());
                 Click(single, IDCANCEL);
             });
}

TEST_F(AttributeDialogTest, KindsAreStoredInTheirFormats)
{
    struct Case
    {
        Attribute attribute;
        const char* typed; // null: the date picker
        const char* stored;
        const char* label;
    };
    // Whole numbers lose leading zeros, decimals are stored with six places, and an empty number
    // becomes "0". The label gains a colon unless the prompt ends in one or is empty. Dates are
    // month first: 3/7/2021 is 7 March, and one day later is stored as 3/8/2021.
    const Case cases[] = {
        {{"Name", "", 0, 0, 0}, "Wing rib", "Wing rib", "Name:"},
        {{"Count:", "", 1, 0, 0}, "007", "7", "Count:"},
        {{"Length", "", 2, 0, 0}, "2.5", "2.500000", "Length:"},
        {{"", "", 1, 0, 0}, "", "0", ""},
        {{"Short", "", 0, 0, 4}, "abcdefgh", "abcd", "Short:"},
        {{"Day", "3/7/2021", 3, 0, 0}, nullptr, "3/8/2021", "Day:"},
    };
    for (const Case& c : cases)
    {
        std::vector<CCadObject*> list = Make({c.attribute});
        CDialInputAttributes dialog("B", list);
        QString label;
        const INT_PTR result = RunModal(dialog,
                                        [&]
                                        {
                                            // Taken while the dialog is open and compared after it
                                            // has closed.
                                            label = static_cast<QLabel*>(Row(dialog, 0, 0))->text();
                                            if (c.typed)
                                            {
                                                EXPECT_FALSE(Row(dialog, 0, 2)->isVisible());
                                                Edit(dialog, 0)->clear();
                                                // Typed key by key, so the text passes the input's
                                                // own handling of keys as a user's typing would.
                                                QTest::keyClicks(Edit(dialog, 0), c.typed);
                                            }
                                            else
                                            {
                                                EXPECT_FALSE(Edit(dialog, 0)->isVisible());
                                                // The picker must start from the stored text. Moving
                                                // it by a day shows that the new date is written,
                                                // not the old text kept.
                                                auto* date = static_cast<QDateEdit*>(Row(dialog, 0, 2));
                                                EXPECT_EQ(date->date(), QDate(2021, 3, 7));
                                                date->setDate(date->date().addDays(1));
                                            }
                                            Click(dialog, IDOK);
                                        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(Data(list[0])->value, c.stored) << c.attribute.prompt;
        EXPECT_EQ(Data(list[0])->useValue, 1) << "confirmed";
    }
}

TEST_F(AttributeDialogTest, NumberInputsRefuseOtherCharacters)
{
    struct Case
    {
        short kind;
        const char* typed;
        const char* shown;
    };
    // The whole number drops letters, the minus and the point; the decimal keeps its point but
    // refuses the comma and the "e" of an exponent; text takes everything.
    for (const Case& c : {Case{1, "1a2-3.", "123"}, Case{2, "2.5x,e1", "2.51"}, Case{0, "a1.,x", "a1.,x"}})
    {
        std::vector<CCadObject*> list = Make({{"N", "", c.kind, 0, 0}});
        CDialInputAttributes dialog("B", list);
        QString shown;
        RunModal(dialog,
                 [&]
                 {
                     QTest::keyClicks(Edit(dialog, 0), c.typed);
                     // Read before Cancel, since the test is about what the input shows and not
                     // about what is stored.
                     shown = Edit(dialog, 0)->text();
                     Click(dialog, IDCANCEL);
                 });
        EXPECT_EQ(shown, c.shown) << c.kind;
    }
}

TEST_F(AttributeDialogTest, ValuesAreKeptAcrossPagesAndCancelWritesNothing)
{
    for (bool ok : {true, false})
    {
        // With one of 15 preset, the first page shows attributes 1 to 10 and the second 11 to 14.
        // Row 0 is therefore list[1] on the first page and list[11] on the second.
        std::vector<CCadObject*> list = MakeTexts(15, 1);
        CDialInputAttributes dialog("B", list);
        QString back;
        RunModal(dialog,
                 [&]
                 {
                     Edit(dialog, 0)->setText("first page");
                     Click(dialog, 1008);
                     Edit(dialog, 0)->setText("second page");
                     // Going back must show the edited text again, so the dialog has to hold it
                     // while the attributes themselves may still end up unchanged by Cancel.
                     Click(dialog, 2062);
                     back = Edit(dialog, 0)->text();
                     Click(dialog, ok ? IDOK : IDCANCEL);
                 });
        EXPECT_EQ(back, "first page");
        EXPECT_EQ(Data(list[1])->value, ok ? "first page" : "v1");
        EXPECT_EQ(Data(list[11])->value, ok ? "second page" : "v11") << "written when the page was left";
        // list[0] is preset and has no row on either page, yet OK must mark it as well; after
        // Cancel no mark may be set.
        for (CCadObject* o : list)
            EXPECT_EQ(Data(o)->useValue, ok ? 1 : 0) << "every attribute confirmed on OK, the preset one too";
    }
}

TEST_F(AttributeDialogTest, InsertEntryAsksOnlyWhenAnAttributeIsNotPreset)
{
    InstallInsertAttributeDialog();
    // Builds a block insert with its own attribute container, the first `preset` attributes
    // preset. The insert owns its data, and the data owns the container.
    auto insertWith = [this](int count, int preset)
    {
        auto insert = std::make_unique<CCadObject>(1);
        insert->type = CAD_OBJ_BLOCK_INSERT;
        auto data = std::make_unique<CCadBlockInsertData>();
        data->blockName = "Rib";
        data->attributes = std::make_unique<CGVKCurves>();
        CTextStyle style;
        for (int i = 0; i < count; ++i)
            data->attributes->AddNew()->SetAttribute("T", "P", "x", 0, i < preset ? 1 : 0, 0, 0, 0, VERTEX{},
                                                     0, 0, 0, 2.5, style);
        insert->data = std::move(data);
        return insert;
    };
    int shown = 0;
    auto answer = [&](bool ok)
    {
        // Must be queued before EnterInsertAttributes, which does not return while the dialog is
        // open; the timer then fires inside the dialog's event loop. ok is captured by value
        // because answer has returned by that time, while shown outlives the timer.
        QTimer::singleShot(0,
                           [&shown, ok]
                           {
                               auto* d =
                                   qobject_cast<CDialInputAttributes*>(QApplication::activeModalWidget());
                               if (!d)
                                   return;
                               ++shown;
                               // Buttons "1" and "2" are IDOK and IDCANCEL.
                               d->findChild<QPushButton*>(ok ? "1" : "2")->click();
                           });
    };
    auto allPreset = insertWith(3, 3);
    // No answer is queued for this insert, so a dialog opened here would wait for input; the call
    // has to succeed without one.
    EXPECT_TRUE(EnterInsertAttributes(allPreset.get()));
    QApplication::processEvents();
    EXPECT_EQ(shown, 0) << "nothing to ask";
    auto asked = insertWith(3, 1);
    answer(true);
    EXPECT_TRUE(EnterInsertAttributes(asked.get()));
    // The same insert is asked about a second time: values confirmed once do not stop the dialog
    // from opening again, and Cancel makes the entry fail.
    answer(false);
    EXPECT_FALSE(EnterInsertAttributes(asked.get()));
    EXPECT_EQ(shown, 2);
}
