// The linetype pictures, the preview list, the combo and the symbol-element list.
#include "controls/LineTypePickers.h"
#include "controls/ComboBoxSuper.h"
#include "styles/LineType.h"
#include "styles/StylePreviews.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
// A dashed linetype: 6 units down, 4 up.
std::unique_ptr<CLineType> Dashed(const char* name)
{
    auto lt = std::make_unique<CLineType>(name);
    lt->solid = 0;
    // The third argument is 1 for the drawn part and 0 for the gap.
    lt->AddDash(6, 0, 1);
    lt->AddDash(4, 0, 0);
    // Must follow the AddDash calls, since the length comes from the dashes: 6 + 4 = 10 units.
    lt->CalcPatternLength();
    lt->description = CString("about ") + name;
    return lt;
}

// The order matters to the tests: Dash gets index 0, Hidden 1 and Center 2. The linetype made here
// is destroyed at the end of its statement, so the table must not keep its address.
void AddThree(CLineTypeTable& table)
{
    for (const char* name : {"Dash", "Hidden", "Center"})
        table.Add(*Dashed(name));
}

bool SameImage(const QPixmap& a, const QPixmap& b)
{
    // Both are brought to one pixel format first, as QImage compares unequal when the formats
    // differ.
    return a.toImage().convertToFormat(QImage::Format_RGB32) ==
           b.toImage().convertToFormat(QImage::Format_RGB32);
}

// Goes by the selection, not the current item, and gives -1 when nothing is selected.
int SelectedRow(QTreeWidget& list)
{
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.indexOfTopLevelItem(selected.front());
}
} // namespace

TEST(LineTypePreview, DashesShowAsGaps)
{
    QImage solid, dashed;
    ASSERT_TRUE(CLineType("continua").MakePreviewBitmap(solid, 150, 16));
    ASSERT_TRUE(Dashed("Dash")->MakePreviewBitmap(dashed, 150, 16));
    // Counts dark pixels along row 8, the middle of a picture 16 high. With 6 of 10 units drawn,
    // the dashed line should ink about 90 of 150, well inside the limits of 40 and 120.
    auto inked = [](const QImage& image)
    {
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, 8)) < 128 ? 1 : 0;
        return n;
    };
    EXPECT_GT(inked(solid), 140);
    EXPECT_GT(inked(dashed), 40);
    EXPECT_LT(inked(dashed), 120);
    QImage none;
    // A picture of zero width is refused with FALSE instead of an empty success.
    EXPECT_FALSE(CLineType("x").MakePreviewBitmap(none, 0, 16));
}

TEST(LineTypeCombo, LayerOutsideTheTableShowsThePlainLine)
{
    CLineTypeTable table;
    AddThree(table);
    // The table holds indices 0 to 2, so these fall outside on both sides, 3 being the first one
    // past the end.
    for (int layerLinetype : {-3, -1, 3, 99})
    {
        CComboBoxSuper combo;
        FillLineTypeCombo(&combo, table, layerLinetype, 80);
        // Three special entries come before the three linetypes of the table. ByLayer at 0 then
        // has to look like the solid line at 2.
        ASSERT_EQ(combo.count(), 6);
        ASSERT_EQ(combo.GetImageList().size(), 6);
        EXPECT_TRUE(SameImage(combo.GetImageList()[0], combo.GetImageList()[2])) << layerLinetype;
        EXPECT_EQ(combo.GetImageList()[0].size(), QSize(80, 20));
    }
    CComboBoxSuper combo;
    FillLineTypeCombo(&combo, table, 1, 80);
    // The layer uses index 1, Hidden, which sits at entry 1 + 3 = 4.
    EXPECT_TRUE(SameImage(combo.GetImageList()[0], combo.GetImageList()[4])) << "the layer's own linetype";
    // The special entries carry negative values and the others their table index, so a value can
    // be used to look up the table only when it is 0 or more.
    const std::vector<std::pair<const char*, int>> items = {{"  ByLayer", -1},    {"  ByBlock", -2},
                                                            {"  Solid line", -3}, {"  Dash", 0},
                                                            {"  Hidden", 1},      {"  Center", 2}};
    for (int i = 0; i < combo.count(); ++i)
    {
        EXPECT_EQ(combo.itemText(i).toStdString(), items[static_cast<size_t>(i)].first);
        EXPECT_EQ(combo.GetItemValue(i), items[static_cast<size_t>(i)].second);
        EXPECT_EQ(combo.GetItemRecord(i)->image, i);
    }
}

// A refill keeps a named linetype selected, not only the three special entries.
TEST(LineTypeCombo, RefillKeepsTheSelectedEntry)
{
    CLineTypeTable table;
    AddThree(table);
    CComboBoxSuper combo;
    FillLineTypeCombo(&combo, table, -1, 60);
    struct Case
    {
        const char* select;
        const char* after;
    };
    for (const Case& c :
         {Case{"  Hidden", "  Hidden"}, Case{"  ByBlock", "  ByBlock"}, Case{"  Solid line", "  Solid line"}})
    {
        combo.setCurrentIndex(combo.findText(c.select));
        // The table grows before each refill, so the selection has to survive a real change of the
        // list.
        table.Add(*Dashed("Phantom"));
        FillLineTypeCombo(&combo, table, -1, 60);
        EXPECT_EQ(combo.currentText().toStdString(), c.after);
    }
    combo.setCurrentIndex(combo.findText("  Center"));
    table.RemoveAt(table.FindIndex("Center"));
    FillLineTypeCombo(&combo, table, -1, 60);
    // Its name can't be found any more, so the selection falls back to entry 0.
    EXPECT_EQ(combo.currentText().toStdString(), "  ByLayer") << "gone: the first entry";
}

TEST(LineTypeList, EmptyWithoutSolidLineOrNames)
{
    QTreeWidget list;
    CLineTypeTable empty;
    FillLineTypePreviewList(&list, empty, true, true, false);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(SelectedRow(list), -1);
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.headerItem()->text(0), "Preview and name");
    // The last flag asks for the solid line row, which needs no table entry and carries -3 in
    // place of an index.
    FillLineTypePreviewList(&list, empty, false, false, true);
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.topLevelItem(0)->data(0, Qt::UserRole).toInt(), -3);
    EXPECT_EQ(SelectedRow(list), 0);
}

TEST(LineTypeList, RefillAfterTheSelectedEntryWasRemoved)
{
    CLineTypeTable table;
    AddThree(table);
    QTreeWidget list;
    FillLineTypePreviewList(&list, table, true, true, true);
    ASSERT_EQ(list.topLevelItemCount(), 4);
    EXPECT_EQ(SelectedRow(list), 3) << "the last row without a previous selection";
    EXPECT_EQ(list.topLevelItem(2)->text(1), "about Hidden");
    // Row 2 (Hidden) removed: the row that takes its place is selected.
    list.setCurrentItem(list.topLevelItem(2));
    // Clearing the name hides the entry but keeps its slot, so Center still has index 2 below,
    // where RemoveAt would have moved it to 1.
    table.ClearName(table.FindIndex("Hidden"));
    FillLineTypePreviewList(&list, table, false, true, true);
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(SelectedRow(list), 2);
    EXPECT_EQ(list.topLevelItem(2)->text(0), "Center");
    EXPECT_EQ(list.topLevelItem(2)->data(0, Qt::UserRole).toInt(), 2);
    // The last row removed: its position is gone, nothing is selected.
    table.ClearName(table.FindIndex("Center"));
    FillLineTypePreviewList(&list, table, false, true, true);
    EXPECT_EQ(list.topLevelItemCount(), 2);
    // The list now has rows 0 and 1, while the remembered position is 2. No other row is chosen in
    // its place.
    EXPECT_EQ(SelectedRow(list), -1);
}

TEST(LineTypeSymbolList, OneRowPerElement)
{
    CLineType lt("Arrows");
    // The linetype keeps the new element; the pointer is only used to fill it in.
    CLineTypeSymbol* s = lt.AddSymbol();
    s->symbol = std::make_unique<CSymbol>();
    s->symbol->name = "Arrow";
    s->scale = 2;
    s->spacing = 12.5;
    s->offset = 1;
    s->angle = 0.5;
    s->align = 0;
    QTreeWidget list;
    FillLineTypeSymbolList(&list, lt, true, false);
    ASSERT_EQ(list.topLevelItemCount(), 1);
    QTreeWidgetItem* row = list.topLevelItem(0);
    // The angle is held in radians and shown in degrees: 0.5 * 180 / pi = 28.6479. An align of 0
    // reads "No".
    const QStringList expected = {"Arrow", "2.0000", "12.5000", "1.0000", "28.6479", "No"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(row->text(c), expected[c]) << c;
    // The row carries the element's position in the linetype.
    EXPECT_EQ(row->data(0, Qt::UserRole).toInt(), 0);
}
