/*
 * Fills combo boxes and lists from tables of dimension styles, text styles, hatches and symbols,
 * then reads back their texts, values, images and selection. The fill functions take the selection
 * to keep from the widget itself, so what is current just before a call decides what is current
 * after it. That is why some tests fill the same widget twice.
 */
#include "controls/StyleCombos.h"
#include "controls/ComboBoxSuper.h"
#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/Symbol.h"
#include "styles/TextStyle.h"

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

namespace
{

TEST(StyleCombos, DimStyleComboListsNamedStylesAndKeepsASpecialSelection)
{
    CDimStyleTable styles;
    CDimStyle plan;
    plan.name = "Plan";
    styles.Add(plan);
    CDimStyle unnamed;
    unnamed.name = "";
    styles.Add(unnamed);
    QComboBox combo;
    combo.addItem("Plan (varies)", -2);
    combo.addItem("Other", 5);
    combo.setCurrentIndex(0);
    // Data of -2 marks the current entry as special, so its text is remembered. Neither "Standard"
    // nor "Plan" begins with the longer "Plan (varies)", which leaves the index at -1.
    FillDimStyleCombo(&combo, styles);
    ASSERT_EQ(combo.count(), 2) << "the unnamed style is left out";
    EXPECT_EQ(combo.itemText(0), "Standard");
    EXPECT_EQ(combo.itemData(1).toInt(), 1);
    EXPECT_EQ(combo.currentIndex(), -1) << "no entry begins with the remembered text";

    combo.clear();
    combo.addItem("Pl", -1);
    combo.setCurrentIndex(0);
    // The remembered text is now the shorter "Pl", and "Plan" begins with it.
    FillDimStyleCombo(&combo, styles);
    EXPECT_EQ(combo.currentText(), "Plan");
    combo.setCurrentIndex(0);
    FillDimStyleCombo(&combo, styles);
    EXPECT_EQ(combo.currentIndex(), 0) << "an ordinary selection is not remembered";
}

TEST(StyleCombos, RefillKeepsTheSelection)
{
    CTextStyleTable table;
    auto mk = [&](const char* name)
    {
        auto s = std::make_unique<CTextStyle>();
        s->name = name;
        table.AddOwned(s);
    };
    mk("Alpha");
    mk("Beta");
    CComboBoxSuper combo;
    FillTextStyleCombo(&combo, table);
    ASSERT_EQ(combo.count(), 3);
    // Entries carry two leading blanks. findText compares whole texts by default, so a search for
    // "Beta" would return -1.
    combo.setCurrentIndex(combo.findText("  Beta"));
    mk("Gamma");
    FillTextStyleCombo(&combo, table);
    EXPECT_EQ(combo.currentText(), QString("  Beta"));
    EXPECT_EQ(combo.GetItemValue(combo.currentIndex()), table.FindIndex("Beta"));

    CHatchTable hatches;
    auto p = std::make_unique<CHatchPattern>();
    p->name = "Brick";
    hatches.AddOwned(p);
    CComboBoxSuper hc;
    FillHatchCombo(&hc, hatches, nullptr);
    ASSERT_EQ(hc.count(), 2);
    // Row 0 is no hatch of the table, hence the value -1; "Brick" follows in row 1.
    EXPECT_EQ(hc.GetItemValue(0), -1);
    hc.setCurrentIndex(1);
    FillHatchCombo(&hc, hatches, nullptr);
    EXPECT_EQ(hc.currentIndex(), 1);
}

TEST(StyleCombos, SymbolPreviewListInTableOrder)
{
    CSymbolTable table;
    for (const char* name : {"b", "A", "c"})
    {
        CSymbol s;
        s.name = name;
        table.AddCopy(s);
    }
    QListWidget list;
    FillSymbolPreviewList(&list, table);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QString("A"));
    // Row 2 carries its table index, not the order in which the names were added.
    EXPECT_EQ(list.item(2)->data(Qt::UserRole).toInt(), 2);
    EXPECT_FALSE(list.item(1)->icon().isNull());
}

TEST(StyleCombos, PickersGetTheirImages)
{
    CTextStyleTable styles;
    auto s = std::make_unique<CTextStyle>();
    s->name = "Alpha";
    styles.AddOwned(s);
    CComboBoxSuper combo;
    FillTextStyleCombo(&combo, styles);
    ASSERT_EQ(combo.GetImageList().size(), combo.count()) << "one image for every named style";
    for (const QPixmap& image : combo.GetImageList())
        EXPECT_EQ(image.size(), QSize(40, 20));

    CHatchTable hatches;
    auto p = std::make_unique<CHatchPattern>();
    p->name = "Brick";
    hatches.AddOwned(p);
    CComboBoxSuper hc;
    FillHatchCombo(&hc, hatches, nullptr);
    // Two rows but one image: the row with value -1 has none, so row and image numbers differ by
    // one.
    ASSERT_EQ(hc.GetImageList().size(), 1);
    EXPECT_EQ(hc.GetImageList()[0].size(), QSize(40, 40));
}

} // namespace
