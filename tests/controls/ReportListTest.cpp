/*
 * Exercises a list control's text ordering, column layout, check boxes, row states and cell
 * editing. The ordering tests need no window: they build an order from a set of texts and compare
 * positions in it. Tests that use the mouse go through a shown window, turn rows and columns into
 * viewport points and send real Qt events there, then read the outcome back from the list and from
 * signal spies. The remaining tests drive a bare list through its methods. Spies count from where
 * they are constructed, so rows are filled in first.
 */
#include "controls/EditableListCtrl.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Reads one column from top to bottom in the list's present row order, so comparing the result
// with a literal checks both the texts and the sorting. An empty list gives an empty vector.
std::vector<CString> Column(const CEditableListCtrl& list, int column)
{
    std::vector<CString> out;
    for (int r = 0; r < list.GetItemCount(); ++r)
        out.push_back(list.GetItemText(r, column));
    return out;
}

// Holds a list in a real window, because clicks need cells and header sections that have been laid
// out. The struct never deletes the list; its lifetime is left to the window given to Create.
struct ShownList
{
    QWidget window;
    CEditableListCtrl* list;
    ShownList()
    {
        window.resize(500, 300);
        list = new CEditableListCtrl;
        list->Create(&window, 1234);
        // Three columns of 150 pixels take 450 of the window's 500, so each cell can be clicked
        // without scrolling. The third number is the alignment, which the editing test later finds
        // on the edit control: centred for column 1, right for column 2.
        list->SetColumns("Command,150;Alias,150,1;Description,150,2;");
        window.show();
        // Waits until the window is on screen, since positions taken earlier could be stale. It
        // has to be an EXPECT: the fatal ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Numbers the other two columns by the row's original index, so row 1 carries "a1" and "d1"
    // and can still be recognised after sorting. Insertion starts at index 0, so it is meant for
    // an empty list.
    void Fill(std::initializer_list<const char*> rows)
    {
        int r = 0;
        for (const char* text : rows)
        {
            list->InsertItem(r, text);
            list->SetItemText(r, 1, FormatString("a%d", r));
            list->SetItemText(r, 2, FormatString("d%d", r));
            ++r;
        }
    }
    // The point is in viewport coordinates, so clicks have to be sent to list->viewport() and not
    // to the list itself.
    QPoint Cell(int row, int column) const
    {
        return list->visualRect(list->model()->index(row, column)).center();
    }
    // Aims 10 pixels in from the left edge of the first cell, at mid height, where the box is
    // expected. A change of indentation or box size would make the check style test miss it.
    QPoint CheckBox(int row) const
    {
        const QRect r = list->visualRect(list->model()->index(row, 0));
        return QPoint(r.left() + 10, r.center().y());
    }
    // Clicks the middle of the section, well away from its edges, where a press would start a
    // column resize instead of a sort. The viewport position already allows for horizontal
    // scrolling.
    void ClickHeader(int column)
    {
        QHeaderView* h = list->GetHeaderCtrl();
        const int x = h->sectionViewportPosition(column) + h->sectionSize(column) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    }
};
} // namespace

// The order is built from the whole set of texts, because how one text is read depends on the
// others: "10" counts as 16 beside "9" and "A0", but as ten beside "12.5" and "nan".
TEST(CListSortOrder, SortTable)
{
    struct Case
    {
        std::vector<CString> texts;
        std::vector<CString> ascending;
    } cases[] = {
        {{"10", "9", "A0"}, {"9", "10", "A0"}},             // all hexadecimal: 16, 9, 160
        {{"A0", "9F", "100"}, {"9F", "A0", "100"}},         // all hexadecimal
        {{"1.5", "12%", "3"}, {"1.5", "3", "12%"}},         // all decimal
        {{"dog", "cat", "Zebra"}, {"Zebra", "cat", "dog"}}, // bytes
        {{"b", "Bee", "a"}, {"a", "b", "Bee"}},             // hexadecimal digits: 10, 11, 3054
        {{"2024-03-01", "2023-12-31", "2024-01-15"}, {"2023-12-31", "2024-01-15", "2024-03-01"}},
        // Mixed: decimals, then hexadecimal-only texts, then the rest by bytes.
        {{"x", "A", "12.5", "10", "nan", ""}, {"10", "12.5", "A", "", "nan", "x"}},
    };
    for (const Case& c : cases)
    {
        const CListSortOrder order(c.texts);
        std::vector<size_t> idx(c.texts.size());
        for (size_t i = 0; i < idx.size(); ++i)
            idx[i] = i;
        // Less takes positions in the texts the order was built from, so indices are sorted and
        // the texts stay put. In the first case {0, 1, 2} becomes {1, 0, 2}, which reads back as
        // "9", "10", "A0".
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return order.Less(a, b); });
        std::vector<CString> got;
        for (size_t i : idx)
            got.push_back(c.texts[i]);
        EXPECT_EQ(got, c.ascending) << c.texts[0].GetString();
    }
}

// std::stable_sort has undefined behaviour unless its comparison is a strict weak order. The test
// tries the 22 texts in every combination of three, 10648 in all, so a clash between two ways of
// reading a text shows up wherever it lies.
TEST(CListSortOrder, IsAStrictWeakOrderOnAwkwardTexts)
{
    // Texts whose pairwise readings differ: hexadecimal against decimal, a percent sign,
    // signs, "nan" and "inf", dates, blanks, duplicates.
    const std::vector<CString> texts = {"10",  "A",    "12.5", "9",  "-5",  "1e3", "12%", "inf",
                                        "nan", "0x1F", "",     "FF", "9.5", "cat", "Cat", "2024-01-02",
                                        "10",  " 7",   "7 ",   "-",  "%",   "1.5%"};
    const CListSortOrder order(texts);
    const size_t n = texts.size();
    for (size_t a = 0; a < n; ++a)
    {
        // A text must not come before itself; the check below adds that two texts cannot each come
        // before the other.
        EXPECT_FALSE(order.Less(a, a)) << texts[a].GetString();
        for (size_t b = 0; b < n; ++b)
        {
            if (order.Less(a, b))
            {
                EXPECT_FALSE(order.Less(b, a));
            }
            for (size_t c = 0; c < n; ++c)
            {
                // Transitivity: texts read in different ways must still form one chain, without a
                // cycle such as "10" < "A" < "12.5" < "10".
                if (order.Less(a, b) && order.Less(b, c))
                {
                    EXPECT_TRUE(order.Less(a, c)) << texts[a].GetString() << " " << texts[c].GetString();
                }
                // Two texts are equivalent when neither comes before the other, as with the two
                // entries "10". Equivalence must carry over from a to c through b; otherwise the
                // sorted result would depend on the starting order.
                const bool ab = !order.Less(a, b) && !order.Less(b, a);
                const bool bc = !order.Less(b, c) && !order.Less(c, b);
                const bool ac = !order.Less(a, c) && !order.Less(c, a);
                if (ab && bc)
                {
                    EXPECT_TRUE(ac) << texts[a].GetString() << " ~ " << texts[c].GetString();
                }
            }
        }
    }
}

// A layout is a list of entries separated by semicolons, each with a name, an optional width and
// an optional alignment code. Empty entries are skipped, a missing width becomes 100, and code 7
// falls back to left. So "A;;B,50,1;C,70,2;D,,7" gives four columns, with A and D 100 wide and
// left aligned. One list serves all cases, so each layout must also replace the columns of the
// previous one.
TEST(CEditableListCtrl, ColumnSetUp)
{
    struct Case
    {
        const char* layout;
        BOOL result;
        std::vector<QString> names;
        std::vector<int> widths;
        std::vector<Qt::Alignment> aligns;
    } cases[] = {
        {"Command,150;Alias,150;Description,350;",
         TRUE,
         {"Command", "Alias", "Description"},
         {150, 150, 350},
         {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft}},
        {"A;;B,50,1;C,70,2;D,,7",
         TRUE,
         {"A", "B", "C", "D"},
         {100, 50, 70, 100},
         {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft}},
        {"", FALSE, {}, {}, {}},
        {";;", FALSE, {}, {}, {}},
    };
    CEditableListCtrl list;
    for (const Case& c : cases)
    {
        // Gives SetColumns a row to throw away. The list must end up empty even when the layout
        // names no column and the call returns FALSE.
        list.InsertItem(0, "old row");
        EXPECT_EQ(list.SetColumns(c.layout), c.result) << c.layout;
        EXPECT_EQ(list.GetItemCount(), 0);
        // Fatal on purpose, because the loop below indexes header columns by the expected count.
        ASSERT_EQ(list.GetColumnCount(), static_cast<int>(c.names.size())) << c.layout;
        for (size_t i = 0; i < c.names.size(); ++i)
        {
            const int col = static_cast<int>(i);
            EXPECT_EQ(list.headerItem()->text(col), c.names[i]);
            EXPECT_EQ(list.columnWidth(col), c.widths[i]);
            // The mask drops vertical alignment bits, so the comparison concerns the horizontal
            // part alone.
            EXPECT_EQ(Qt::Alignment(list.headerItem()->textAlignment(col)) & Qt::AlignHorizontal_Mask,
                      c.aligns[i]);
        }
    }
}

// A first click on a header sorts ascending, a second on the same header descending, and a click
// on another header starts ascending again. Data, states and the texts of other columns must
// travel with their row.
TEST(CEditableListCtrl, HeaderClicksSortAndResetAfterChanges)
{
    ShownList s;
    s.Fill({"10", "9", "A0"});
    QSignalSpy sorted(s.list, &CEditableListCtrl::sorted);
    // Marks the row holding "9", which the first sort moves from index 1 to index 0. The checks
    // after the click look for data, states and "a1" there.
    s.list->SetItemData(1, 99);
    s.list->SetItemStates(1, CEditableListCtrl::LIS_SELECTED | CEditableListCtrl::LIS_FOCUSED);

    s.ClickHeader(0);
    EXPECT_EQ(Column(*s.list, 0), std::vector<CString>({"9", "10", "A0"}));
    EXPECT_EQ(s.list->GetItemData(0), 99u);
    EXPECT_EQ(s.list->GetItemState(0) & (CEditableListCtrl::LIS_SELECTED | CEditableListCtrl::LIS_FOCUSED),
              CEditableListCtrl::LIS_SELECTED | CEditableListCtrl::LIS_FOCUSED);
    EXPECT_EQ(s.list->GetItemText(0, 1), "a1");
    s.ClickHeader(0);
    EXPECT_EQ(Column(*s.list, 0), std::vector<CString>({"A0", "10", "9"}));
    s.ClickHeader(1);
    EXPECT_EQ(s.list->GetSortColumn(), 1);
    EXPECT_TRUE(s.list->GetSortAscending());
    ASSERT_EQ(sorted.count(), 3);
    // The signal carries the column and the direction. Entry 1 belongs to the second click, which
    // sorted column 0 descending.
    EXPECT_EQ(sorted[1][0].toInt(), 0);
    EXPECT_FALSE(sorted[1][1].toBool());

    // A changed text resets the sort, so the former sort column sorts ascending again.
    s.ClickHeader(0);
    // The click before this one moved the sort from column 1 to column 0, ascending; this one
    // turns it to descending.
    s.ClickHeader(0);
    EXPECT_FALSE(s.list->GetSortAscending());
    // The changed text is in column 2 while column 0 is the sorted one, so a change in any of
    // these columns ends the sort. A sort column of -1 means none.
    s.list->SetItemText(0, 2, "changed");
    EXPECT_EQ(s.list->GetSortColumn(), -1);
    s.ClickHeader(0);
    EXPECT_TRUE(s.list->GetSortAscending());
    // Index 3 is just past the last of the three rows, so this appends; a new row ends the sort as
    // a changed text does.
    s.list->InsertItem(3, "1");
    EXPECT_EQ(s.list->GetSortColumn(), -1);
}

TEST(CEditableListCtrl, CheckStylesWithTheMouse)
{
    struct Case
    {
        int style;
        // Tells whether row 0 stays checked once the box of row 1 is clicked. CHECK_SINGLE is the
        // one style here where it does not.
        bool secondKeepsFirst;
        // Number of checkClicked signals expected from the two clicks together: one per click, or
        // none for CHECK_QUIET.
        int notices;
        // Tells whether clicking a box also selects its row. The expected count is then 1 and not
        // 2, since the second click moves the selection.
        bool selects;
    } cases[] = {
        {CEditableListCtrl::CHECK_INDEPENDENT, true, 2, true},
        {CEditableListCtrl::CHECK_SINGLE, false, 2, true},
        {CEditableListCtrl::CHECK_QUIET, true, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        // A new list for each style keeps checks and selection from leaking into the next case.
        ShownList s;
        s.list->SetCheckBoxes(TRUE);
        s.list->SetCheckStyle(c.style);
        s.Fill({"one", "two", "three"});
        QSignalSpy clicked(s.list, &CEditableListCtrl::checkClicked);
        QTest::mouseClick(s.list->viewport(), Qt::LeftButton, {}, s.CheckBox(0));
        QTest::mouseClick(s.list->viewport(), Qt::LeftButton, {}, s.CheckBox(1));
        EXPECT_EQ(s.list->CountItems(CEditableListCtrl::LIS_CHECKED), c.secondKeepsFirst ? 2 : 1);
        EXPECT_TRUE(s.list->GetItemState(1) & CEditableListCtrl::LIS_CHECKED);
        ASSERT_EQ(clicked.count(), c.notices);
        if (c.notices)
        {
            // The signal carries the row and the mouse message; entry 1 comes from the click on
            // the second row.
            EXPECT_EQ(clicked[1][0].toInt(), 1);
            EXPECT_EQ(clicked[1][1].toInt(), CEditableListCtrl::MSG_LBUTTONDOWN);
        }
        EXPECT_EQ(s.list->CountItems(CEditableListCtrl::LIS_SELECTED), c.selects ? 1 : 0);
        // The space bar neither selects nor checks.
        s.list->setFocus();
        // Qt item views by default toggle a checkable current item on Space, so the count must
        // equal the one before the key.
        QTest::keyClick(s.list, Qt::Key_Space);
        EXPECT_EQ(s.list->CountItems(CEditableListCtrl::LIS_CHECKED), c.secondKeepsFirst ? 2 : 1);
    }
}

TEST(CEditableListCtrl, StatesByFilterAndSingleCheckRules)
{
    CEditableListCtrl list;
    list.SetColumns("A");
    list.SetCheckBoxes(TRUE);
    list.SetCheckStyle(CEditableListCtrl::CHECK_SINGLE);
    for (int i = 0; i < 5; ++i)
        list.InsertItem(i, FormatString("%d", i));
    // Under CHECK_SINGLE a request to check all five rows leaves row 0 as the one checked row.
    list.SetAllItemStates(CEditableListCtrl::LIS_ANY, CEditableListCtrl::LIS_CHECKED);
    EXPECT_EQ(list.FindNextItem(CEditableListCtrl::LIS_CHECKED), 0);
    EXPECT_EQ(list.CountItems(CEditableListCtrl::LIS_CHECKED), 1);
    list.SetItemStates(3, CEditableListCtrl::LIS_CHECKED | CEditableListCtrl::LIS_SELECTED);
    // Only rows after the given one are unchecked.
    EXPECT_EQ(list.CountItems(CEditableListCtrl::LIS_CHECKED), 2);
    // Flags in a filter must all hold: rows 0 and 3 are checked, but row 3 alone is also selected.
    EXPECT_EQ(list.CountItems(CEditableListCtrl::LIS_CHECKED | CEditableListCtrl::LIS_SELECTED), 1);
    // The search begins after the given row, so starting from 0 it passes over row 0, itself
    // checked, and finds 3.
    EXPECT_EQ(list.FindNextItem(CEditableListCtrl::LIS_CHECKED, 0), 3);
    // An empty filter matches no row; LIS_ANY is the one that matches every row.
    EXPECT_EQ(list.CountItems(0), 0);
    EXPECT_EQ(list.CountItems(CEditableListCtrl::LIS_UNCHECKED | CEditableListCtrl::LIS_UNSELECTED), 3);
    // Deletes rows 0 and 3 and returns how many went. The second call removes the remaining three.
    EXPECT_EQ(list.DeleteAllItems(CEditableListCtrl::LIS_CHECKED), 2);
    EXPECT_EQ(Column(list, 0), std::vector<CString>({"1", "2", "4"}));
    EXPECT_EQ(list.DeleteAllItems(CEditableListCtrl::LIS_ANY), 3);
    // The list is empty by now, so row 0 does not exist; its data reads as 0.
    EXPECT_EQ(list.GetItemData(0), 0u);
}

TEST(CEditableListCtrl, EditingWithClicksAndKeys)
{
    ShownList s;
    s.Fill({"one", "two", "three"});
    s.list->SetEditable(TRUE);
    QSignalSpy edited(s.list, &CEditableListCtrl::cellEdited);
    // The same edit control serves each cell in turn, so one pointer is enough for the whole test.
    QLineEdit* edit = s.list->GetEditControl();

    // A first click selects, a second edits the clicked cell.
    QTest::mouseClick(s.list->viewport(), Qt::LeftButton, {}, s.Cell(1, 1));
    EXPECT_FALSE(s.list->IsEditing());
    QTest::mouseClick(s.list->viewport(), Qt::LeftButton, {}, s.Cell(1, 1));
    ASSERT_TRUE(s.list->IsEditing());
    EXPECT_EQ(s.list->GetEditRow(), 1);
    EXPECT_EQ(s.list->GetEditColumn(), 1);
    EXPECT_EQ(edit->text(), "a1");
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The old text starts out selected, so typing replaces it: the cell becomes "alias" and not
    // "a1alias".
    EXPECT_TRUE(edit->hasSelectedText());

    QTest::keyClicks(edit, "alias");
    // Tab stores the text, emits cellEdited with row and column, and opens the next column of the
    // same row.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(s.list->GetItemText(1, 1), "alias");
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].toInt(), 1);
    EXPECT_EQ(edited[0][1].toInt(), 1);
    EXPECT_EQ(s.list->GetEditColumn(), 2);
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Tab on the last column goes round to the first one.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(s.list->GetEditColumn(), 0);
    // Still one signal: the edit left column 2 with its text unchanged, and an unchanged text is
    // not reported.
    EXPECT_EQ(edited.count(), 1);

    // Esc drops the text and tells nobody.
    QTest::keyClicks(edit, "zzz");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(s.list->IsEditing());
    EXPECT_EQ(s.list->GetItemText(1, 0), "two");
    EXPECT_EQ(edited.count(), 1);

    // Up and Down move the edit, stopping at the ends; Enter keeps the text.
    s.list->StartEdit(1, 0);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(s.list->GetEditRow(), 0);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(s.list->GetEditRow(), 0);
    // Starts a new edit while the one in cell (0, 0) is still open. That text was not touched, so
    // no signal is added.
    s.list->StartEdit(2, 2);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(s.list->GetEditRow(), 2);
    QTest::keyClicks(edit, "last");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(s.list->IsEditing());
    EXPECT_EQ(s.list->GetItemText(2, 2), "last");
    // Counts "alias" and "last"; the moves between cells with unchanged text added nothing.
    EXPECT_EQ(edited.count(), 2);

    // Structural changes end the edit keeping its text; deleting the edited row drops it.
    s.list->StartEdit(0, 0);
    QTest::keyClicks(edit, "kept");
    s.list->InsertItem(3, "four");
    EXPECT_EQ(s.list->GetItemText(0, 0), "kept");
    s.list->StartEdit(3, 0);
    QTest::keyClicks(edit, "gone");
    // The edited row itself goes, so "gone" has no cell to be stored in. The count below stays at
    // three: "alias", "last" and "kept".
    s.list->DeleteItem(3);
    EXPECT_EQ(s.list->GetItemCount(), 3);
    EXPECT_EQ(edited.count(), 3);
    s.list->SetEditable(FALSE);
    EXPECT_FALSE(s.list->StartEdit(0, 0));
}

TEST(CEditableListCtrl, DeletingAColumnShiftsTextsAndColours)
{
    CEditableListCtrl list;
    list.SetColumns("A;B;C,,2");
    list.InsertItem(0, "a");
    list.SetItemText(0, 1, "b");
    list.SetItemText(0, 2, "c");
    // The record holds one text colour per column. The entry for column 2 must move to index 1
    // when column 1 is deleted, or the colour would end up beside the wrong text.
    list.GetRowRecord(0)->text[2] = Qt::red;
    EXPECT_TRUE(list.DeleteColumn(1));
    // A column that does not exist is refused, and the count checked next shows that nothing was
    // removed.
    EXPECT_FALSE(list.DeleteColumn(5));
    ASSERT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 1), "c");
    EXPECT_EQ(list.headerItem()->text(1), "C");
    EXPECT_EQ(list.GetRowRecord(0)->text.size(), 2u);
    EXPECT_EQ(list.GetRowRecord(0)->text[1], QColor(Qt::red));
}
