/*
 * Drives the property tree with simulated mouse and key events and checks which row ends up
 * focused, active, expanded or found by its key. The tests build a Panel, which adds a fixed set
 * of rows, makes their controls and shows the window before events are sent. Its helpers turn a
 * row into a point in the list, taking the scroll position and the divider into account. Spies on
 * the tree's signals show when an edit is committed, the focus moves or a row is deleted. Rows go
 * into the tree before their controls are made, and values are set after that.
 */
#include "controls/ComboBoxSuper.h"
#include "controls/KeyedPropertyTree.h"
#include "controls/PropertyItemKinds.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{
// General: Name, Layer, Line width, Position (X, Y); Geometry (collapsed): Length.
struct Panel
{
    // Lives as long as the Panel and takes its child widgets with it; Panel itself deletes none of
    // the pointers below.
    QWidget window;
    // Lies below the tree in the same window, so a test can move the focus out of the tree without
    // leaving the window.
    QLineEdit* outside;
    CKeyedPropertyTree* tree;
    CPropertyItem* general;
    CPropertyItemEdit* name;
    CPropertyItemCombo* layer;
    CPropertyItemEdit* width;
    CPropertyItem* position;
    CPropertyItemEdit* x;
    CPropertyItemEdit* y;
    CPropertyItem* geometry;
    CPropertyItemEdit* length;

    Panel()
    {
        window.resize(330, 420);
        outside = new QLineEdit(&window);
        outside->setGeometry(0, 400, 330, 20);
        tree = new CKeyedPropertyTree;
        tree->Create(QRect(0, 0, 330, 400), &window, 1046, 24 | CPropertyTree::PTS_SHOWINFO);
        tree->SetNotify(TRUE, &window);
        general = tree->AddCategory("General");
        name = Add(new CPropertyItemEdit, general, 1, "Name", "The name of the object.");
        // Added without the Add helper, which handles edit rows only.
        layer = static_cast<CPropertyItemCombo*>(
            tree->AddItem(new CPropertyItemCombo, general, 2, "Layer", "Layer."));
        width = Add(new CPropertyItemEdit, general, 3, "Line width", "Width in mm.");
        position = tree->AddItem(new CPropertyItem, general, 4, "Position", "Where it is.");
        x = Add(new CPropertyItemEdit, position, 5, "X", "");
        y = Add(new CPropertyItemEdit, position, 6, "Y", "");
        geometry = tree->AddCategory("Geometry");
        // The one row with a text key; the other rows have numbers, and Add is a template so that
        // it takes both.
        length = Add(new CPropertyItemEdit, geometry, "len", "Length", "");
        // Geometry is left collapsed, so its heading is the last visible row and Length is hidden.
        // The keyboard and column tests count on this.
        general->Expand(TRUE);
        position->Expand(TRUE);
        name->CreateControl();
        layer->CreateControl();
        layer->GetCombo()->addItems({"0", "Ribs", "Formers"});
        // The kind decides which typed characters are let in and whether the text can be read as a
        // number; Name and Y are made without one.
        width->CreateControl(CPropertyItemEdit::EDIT_DECIMAL);
        x->CreateControl(CPropertyItemEdit::EDIT_INTEGER);
        y->CreateControl();
        length->CreateControl();
        // Comes after CreateControl because an edit row without a control drops the value it is
        // given.
        name->SetText("Rib");
        width->SetValueDouble(0.35, 2);
        tree->UpdateScrollRange();
        window.show();
        // Focus and visibility checks need a window that is really on screen. EXPECT is used
        // because the ASSERT macros return from the function and do not compile in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    template <class K>
    CPropertyItemEdit* Add(CPropertyItemEdit* item, CPropertyItem* parent, K key, const char* n,
                           const char* d)
    {
        // The cast relies on AddItem handing back the very item it was given, as its base type.
        return static_cast<CPropertyItemEdit*>(tree->AddItem(item, parent, key, n, d));
    }
    // A scroll area gets its mouse events on the viewport, so clicks are sent there and points are
    // in viewport coordinates.
    QWidget* List() const { return tree->GetListWnd()->viewport(); }
    // Row positions ignore scrolling, so the scroll offset is taken off: a row at 60 in a list
    // scrolled by 20 is hit at 50. The 10 moves the point from the top edge into the row.
    int RowY(const CPropertyItem* item) const { return item->GetPosition().y() - tree->GetScrollY() + 10; }
    // 40 pixels right of the divider is well clear of the strip where a press would start a drag.
    QPoint Value(const CPropertyItem* item) const { return QPoint(tree->GetColumn() + 40, RowY(item)); }
    // Right of the expand box and left of the divider at its starting place, so the click only
    // focuses the row.
    QPoint Name(const CPropertyItem* item) const { return QPoint(60, RowY(item)); }
    QPoint Box(const CPropertyItem* item) const { return item->GetExpandRect().center(); }
    void Click(QPoint p) { QTest::mouseClick(List(), Qt::LeftButton, {}, p); }
};
} // namespace

TEST(CPropertyTree, DividerDragClampsTheColumn)
{
    Panel p;
    const int w = p.List()->width();
    // The column follows the release point but stays between 41 and 25 pixels short of the list's
    // width. 40 is one pixel under the lower limit and gives 41; 120 is inside and is kept.
    struct Case
    {
        int release;
        int column;
    } cases[] = {{30, 41}, {40, 41}, {120, 120}, {2000, w - 25}};
    for (const Case& c : cases)
    {
        const int y = p.RowY(p.name);
        // Pressed 3 pixels beside the divider, which still grabs it. That offset is not carried
        // into the result: a release at 120 gives a column of 120.
        QTest::mousePress(p.List(), Qt::LeftButton, {}, QPoint(p.tree->GetColumn() + 3, y));
        EXPECT_TRUE(p.tree->GetListWnd()->IsDragging());
        QTest::mouseMove(p.List(), QPoint(c.release, y));
        QTest::mouseRelease(p.List(), Qt::LeftButton, {}, QPoint(c.release, y));
        EXPECT_EQ(p.tree->GetColumn(), c.column) << c.release;
        // The value control moves with the divider, 5 pixels to its right.
        EXPECT_EQ(p.name->GetControl()->geometry().left(), c.column + 5);
    }
    // A double click on the divider fits the widest visible name.
    EXPECT_EQ(Panel().tree->GetColumn(), 150);
    // Length is hidden and does not count. The 1 is added because QRect's right() is the last
    // pixel inside: a name ending at pixel 99 gives 100, and the column lands on 105.
    const int widest = std::max({p.name->GetNameRect().right(), p.width->GetNameRect().right(),
                                 p.x->GetNameRect().right(), p.position->GetNameRect().right()}) +
                       1;
    QTest::mouseDClick(p.List(), Qt::LeftButton, {}, QPoint(p.tree->GetColumn(), p.RowY(p.x)));
    EXPECT_EQ(p.tree->GetColumn(), widest + 5);
}

TEST(CPropertyTree, ListenersCanRefuseDragExpandAndActivation)
{
    Panel p;
    bool refuse = true;
    // The signal passes cancel by reference and the listener runs inside the emit, so the tree can
    // read the answer as soon as the signal returns. All three listeners share the one refuse
    // switch.
    QObject::connect(p.tree, &CPropertyTree::columnDragStarting,
                     [&](CPropertyItem*, bool& cancel) { cancel = refuse; });
    QObject::connect(p.tree, &CPropertyTree::itemExpanding,
                     [&](CPropertyItem*, bool& cancel) { cancel = refuse; });
    QObject::connect(p.tree, &CPropertyTree::itemActivating,
                     [&](CPropertyItem*, bool& cancel) { cancel = refuse; });

    QTest::mousePress(p.List(), Qt::LeftButton, {}, QPoint(p.tree->GetColumn(), p.RowY(p.name)));
    EXPECT_FALSE(p.tree->GetListWnd()->IsDragging());
    // Released away from the divider: had the drag begun, the column would now be 90.
    QTest::mouseRelease(p.List(), Qt::LeftButton, {}, QPoint(90, p.RowY(p.name)));
    EXPECT_EQ(p.tree->GetColumn(), 150);

    p.Click(p.Box(p.position));
    EXPECT_TRUE(p.position->IsExpanded());
    p.tree->setFocus();
    p.tree->SetFocusedItem(p.position);
    // Left would collapse the expanded Position. As this is refused, the key moves up instead, to
    // Line width.
    QTest::keyClick(p.tree->GetListWnd(), Qt::Key_Left);
    EXPECT_TRUE(p.position->IsExpanded());
    EXPECT_EQ(p.tree->GetFocusedItem(), p.width); // refused: as Up

    // A refused activation still moves the focus to the row; only its control stays hidden.
    p.Click(p.Value(p.name));
    EXPECT_FALSE(p.name->IsActive());
    EXPECT_FALSE(p.name->GetControl()->isVisible());
    EXPECT_EQ(p.tree->GetFocusedItem(), p.name);

    refuse = false;
    // The same click with refuse switched off, so the earlier result came from the listener alone.
    p.Click(p.Value(p.name));
    EXPECT_TRUE(p.name->IsActive());
    EXPECT_TRUE(p.name->GetControl()->isVisible());
    EXPECT_TRUE(p.name->GetControl()->hasFocus());
}

TEST(CPropertyTree, CollapsingTheFocusedRowsParentClearsTheFocus)
{
    Panel p;
    QSignalSpy focus(p.tree, &CPropertyTree::focusChanged);
    p.Click(p.Name(p.x));
    ASSERT_EQ(p.tree->GetFocusedItem(), p.x);
    ASSERT_EQ(focus.count(), 1);
    EXPECT_TRUE(p.x->IsSelected());
    // X disappears with the collapse. The focus is cleared rather than passed to Position, and the
    // signal is sent a second time with a null row.
    p.Click(p.Box(p.position));
    EXPECT_FALSE(p.position->IsExpanded());
    EXPECT_EQ(p.tree->GetFocusedItem(), nullptr);
    ASSERT_EQ(focus.count(), 2);
    // Second emission, first argument.
    EXPECT_EQ(focus[1][0].value<CPropertyItem*>(), nullptr);
    // Below the last row: nothing focused.
    p.Click(p.Name(p.name));
    // Name is focused just before, so there is a focus for this click on empty space to clear.
    p.Click(QPoint(60, 380));
    EXPECT_EQ(p.tree->GetFocusedItem(), nullptr);
}

TEST(CPropertyTree, KeyboardMovesTheFocus)
{
    Panel p;
    QWidget* list = p.tree->GetListWnd();
    list->setFocus();
    // The steps build on one another, both in focus and in what is expanded. Once Right has opened
    // Geometry, End reaches Length; after Left has closed it, the next Left goes up to Y, the
    // nearest visible row above.
    struct Step
    {
        Qt::Key key;
        CPropertyItem* focused;
    };
    const Step steps[] = {
        {Qt::Key_Up, p.geometry},    // no focus: the last row
        {Qt::Key_Right, p.geometry}, // expands
        {Qt::Key_Right, p.length},   // already expanded: as Down
        {Qt::Key_Home, p.general},   {Qt::Key_Down, p.name},     {Qt::Key_End, p.length},
        {Qt::Key_Up, p.geometry},    {Qt::Key_Left, p.geometry}, // collapses
        {Qt::Key_Left, p.y},                                     // nothing to collapse: as Up
    };
    for (const Step& s : steps)
    {
        QTest::keyClick(list, s.key);
        EXPECT_EQ(p.tree->GetFocusedItem(), s.focused) << s.key;
    }
    EXPECT_FALSE(p.geometry->IsExpanded());
    // Tab from a property focuses the next row and activates it.
    p.tree->SetFocusedItem(p.name);
    // The list must hold the keyboard focus for its Tab handling to be the one under test.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(p.tree->GetFocusedItem(), p.layer);
    EXPECT_TRUE(p.layer->IsActive());
}

TEST(CPropertyTree, HitTestCodes)
{
    Panel p;
    const int col = p.tree->GetColumn();
    // The first two points lie on both sides of the edge of the divider's grip: 4 pixels beside it
    // still counts as the column, 6 pixels is already the value.
    struct Case
    {
        QPoint pt;
        int code;
    } cases[] = {
        {QPoint(col + 4, p.RowY(p.name)), CPropertyTree::HTCOLUMN},
        {QPoint(col + 6, p.RowY(p.name)), CPropertyTree::HTATTRIBUTE},
        {QPoint(60, p.RowY(p.name)), CPropertyTree::HTLABEL},
        {p.Box(p.position), CPropertyTree::HTEXPAND},
        {QPoint(8, p.RowY(p.name)), CPropertyTree::HTLABEL},      // no children, no box
        {QPoint(col, p.RowY(p.general)), CPropertyTree::HTLABEL}, // categories have no divider
        {QPoint(60, 390), CPropertyTree::HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.tree->HitTest(c.pt), c.code) << c.pt.x() << "," << c.pt.y();
    EXPECT_EQ(p.tree->ItemAt(QPoint(60, p.RowY(p.x))), p.x);
    // Empty space below the rows gives null, not the last row.
    EXPECT_EQ(p.tree->ItemAt(QPoint(60, 390)), nullptr);
}

TEST(CPropertyTree, EditCommitsOnEnterEscAndFocusInsideTheTree)
{
    Panel p;
    QSignalSpy committed(p.tree, &CPropertyTree::itemCommitted);
    auto* edit = static_cast<QLineEdit*>(p.name->GetControl());

    // Esc puts back the text of the activation and still commits.
    p.Click(p.Value(p.name));
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, "Former");
    // Esc restores the text but still counts as the end of the edit, so listeners get a commit
    // even though nothing changed.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(p.name->GetText(), "Rib");
    EXPECT_FALSE(p.name->IsActive());
    EXPECT_FALSE(edit->isVisible());
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed[0][0].value<CPropertyItem*>(), p.name);

    p.Click(p.Value(p.name));
    // The result is "Spar", not "RibSpar": typing right after activation replaces the old text.
    QTest::keyClicks(edit, "Spar");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(p.name->GetText(), "Spar");
    EXPECT_EQ(committed.count(), 2);

    // Focus leaving the tree keeps the edit open; another row of the tree commits it.
    p.Click(p.Value(p.name));
    QTest::keyClicks(edit, "Wing");
    p.outside->setFocus();
    // Losing the focus is not enough to commit. The open edit survives a visit to another widget,
    // and its typed text is taken when a row of the tree is clicked.
    EXPECT_TRUE(p.name->IsActive());
    EXPECT_EQ(committed.count(), 2);
    p.Click(p.Name(p.width));
    EXPECT_FALSE(p.name->IsActive());
    EXPECT_EQ(p.name->GetText(), "Wing");
    EXPECT_EQ(committed.count(), 3);

    // A drop-down list commits its final choice.
    p.Click(p.Value(p.layer));
    ASSERT_TRUE(p.layer->IsActive());
    // One key press moves from "0", the first entry, to "Ribs", and this both commits and closes
    // the list without Enter.
    QTest::keyClick(p.layer->GetCombo(), Qt::Key_Down);
    EXPECT_FALSE(p.layer->IsActive());
    EXPECT_EQ(p.layer->GetCombo()->currentText(), "Ribs");
    EXPECT_EQ(committed.count(), 4);
}

TEST(CPropertyItemEdit, DecimalInputFilter)
{
    Panel p;
    auto* edit = static_cast<QLineEdit*>(p.width->GetControl());
    // Cases give the text, the cursor, the key and the result. A minus is taken only at the start
    // and only once: "12" with the cursor at 0 becomes "-12", at 2 it stays "12". A point is taken
    // once. A lone "-" or "." is allowed, since a number may be typed from there.
    struct Case
    {
        const char* text;
        int cursor;
        char typed;
        const char* result;
    } cases[] = {
        {"12", 2, '-', "12"},  {"12", 0, '-', "-12"}, {"-12", 0, '-', "-12"}, {"1.5", 3, '.', "1.5"},
        {"15", 1, '.', "1.5"}, {"", 0, '.', "."},     {"", 0, '-', "-"},      {"12", 2, 'a', "12"},
        {"12", 2, '7', "127"}, {"12", 2, '+', "12"},
    };
    p.Click(p.Value(p.width));
    for (const Case& c : cases)
    {
        // Start text and cursor are set from code, so the single key press is the only typed input
        // in a case.
        edit->setText(c.text);
        edit->setCursorPosition(c.cursor);
        QTest::keyClick(edit, c.typed);
        EXPECT_EQ(edit->text().toStdString(), c.result) << c.text << " + " << c.typed;
    }
    // Tab characters are swallowed.
    QTest::keyClick(edit, Qt::Key_Tab);
    // In an open edit Tab does not move on, unlike Tab in the list, which activates the next row.
    EXPECT_TRUE(edit->hasFocus());
    // The integer edit takes digits only.
    p.Click(p.Value(p.x));
    auto* xEdit = static_cast<QLineEdit*>(p.x->GetControl());
    // Refused characters are dropped one by one while the digits around them stay, so "-4.2"
    // leaves "42".
    QTest::keyClicks(xEdit, "-4.2");
    EXPECT_EQ(xEdit->text(), "42");
}

TEST(CPropertyItemEdit, NumericReadingAndWriting)
{
    Panel p;
    // Reading depends on the row's kind as well as on its text. Line width reads "-3" as a double
    // but never as an int, and Name, made without a numeric kind, refuses "12". Exponents, decimal
    // commas and empty text fail.
    struct Case
    {
        CPropertyItemEdit* item;
        const char* text;
        BOOL okDouble;
        double value;
        BOOL okInt;
    } cases[] = {
        {p.width, "12.5", TRUE, 12.5, FALSE}, {p.width, "1e5", FALSE, 0, FALSE},
        {p.width, "-3", TRUE, -3, FALSE},     {p.width, "", FALSE, 0, FALSE},
        {p.width, "1,5", FALSE, 0, FALSE},    {p.x, "42", TRUE, 42, TRUE},
        {p.name, "12", FALSE, 0, FALSE},
    };
    for (const Case& c : cases)
    {
        c.item->SetText(c.text);
        // Starts at -1 so that a failed read can be seen to write 0 into the result.
        double d = -1;
        int i = -1;
        EXPECT_EQ(c.item->GetValueDouble(d), c.okDouble) << c.text;
        EXPECT_EQ(d, c.value) << c.text;
        EXPECT_EQ(c.item->GetValueInt(i), c.okInt) << c.text;
    }
    p.width->SetValueDouble(1.23456, 3);
    // The value is rounded to the given decimals, not cut, which would give 1.234.
    EXPECT_EQ(p.width->GetText(), "1.235");
    p.x->SetValueInt(-7);
    // The digits-only rule is for typing; a negative value set from code is kept.
    EXPECT_EQ(p.x->GetText(), "-7");
    p.x->SetValueLong(123456789L);
    EXPECT_EQ(p.x->GetText(), "123456789");
    // Has no control yet, so the value has nowhere to go and the text stays empty.
    CPropertyItemEdit unborn;
    unborn.SetValueInt(3);
    EXPECT_EQ(unborn.GetText(), "");
}

TEST(CPropertyTree, WheelScrollsOnlyWhenRowsOverflow)
{
    Panel p;
    // 120 is the usual angle for one wheel notch; a negative delta scrolls down.
    auto wheel = [&](int delta)
    {
        QWheelEvent e(QPointF(60, 60), p.List()->mapToGlobal(QPointF(60, 60)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(p.List(), &e);
    };
    // The Panel's own rows fit into the list, so the wheel must do nothing.
    wheel(-120);
    EXPECT_EQ(p.tree->GetScrollY(), 0);
    // Hung under the collapsed Geometry with keys 100 to 129; they take up room only once it is
    // expanded.
    for (int i = 0; i < 30; ++i)
        p.tree->AddItem(new CPropertyItem, p.geometry, 100 + i, FormatString("Row %d", i).GetString(), "");
    p.geometry->Expand(TRUE);
    // The range has to be worked out again after the expansion, or the list would still count as
    // fitting.
    p.tree->UpdateScrollRange();
    wheel(-120);
    EXPECT_EQ(p.tree->GetScrollY(), CPropertyTree::kLineStep);
    wheel(120);
    EXPECT_EQ(p.tree->GetScrollY(), 0);
    // Focusing a row below the client area scrolls it into view.
    CPropertyItem* last = p.tree->FindItem(129);
    p.tree->SetFocusedItem(last);
    // Row position minus scroll offset, so top is measured from the upper edge of the list.
    const int top = last->GetPosition().y() - p.tree->GetScrollY();
    EXPECT_GE(top, 0);
    // The scroll range is one pixel longer than the client area.
    EXPECT_LE(top + last->GetHeight(), p.List()->height() + 1);
}

TEST(CKeyedPropertyTree, KeysFindRowsUntilTheyAreDeleted)
{
    Panel p;
    QSignalSpy deleting(p.tree, &CPropertyTree::itemDeleting);
    EXPECT_EQ(p.tree->FindItem(5), p.x);
    EXPECT_EQ(p.tree->FindItem("len"), p.length);
    EXPECT_EQ(p.tree->FindItem("nothing"), nullptr);
    // A numeric key is kept as text, and GetItemKeyInt turns it back into a number.
    EXPECT_EQ(p.tree->GetItemKey(p.x), "5");
    EXPECT_EQ(p.tree->GetItemKeyInt(p.x), 5);
    // A category is added without a key, and that reads as -1.
    EXPECT_EQ(p.tree->GetItemKeyInt(p.general), -1);
    EXPECT_EQ(p.general->m_clrCategoryBack, QColor(0, 90, 132));
    EXPECT_TRUE(p.general->IsCategory());
    EXPECT_FALSE(p.x->IsCategory());
    EXPECT_FALSE(p.tree->GetStyle() & CPropertyTree::PTS_MARGINFACE);
    // Ids count up in the order of adding, so neighbours in the constructor have neighbouring ids.
    EXPECT_EQ(p.name->GetId() + 1, p.layer->GetId());

    // Deleting a row deletes its children and forgets their keys.
    p.tree->DeleteItem(p.position);
    // One signal for Position and one each for its children X and Y.
    EXPECT_EQ(deleting.count(), 3);
    EXPECT_EQ(p.tree->FindItem(5), nullptr);
    EXPECT_EQ(p.tree->FindItem(4), nullptr);
    // A neighbour outside the deleted branch keeps its key.
    EXPECT_EQ(p.tree->FindItem(3), p.width);
    p.tree->DeleteAll();
    EXPECT_EQ(p.tree->FindItem(3), nullptr);
    EXPECT_EQ(p.tree->GetRootItem()->GetFirstChild(), nullptr);
    // A parent is announced before its children, so the last signal belongs to Length, under the
    // last category. The pointer is compared by address only and must not be followed after
    // DeleteAll.
    EXPECT_EQ(deleting.last()[0].value<CPropertyItem*>(), p.length);
    // DeleteAll starts the id count over; it does not run on from the deleted rows.
    EXPECT_EQ(p.tree->AddCategory("Again")->GetId(), 2);
}

TEST(CPropertyItemButton, ClickSendsTheCommand)
{
    Panel p;
    auto* button = static_cast<CPropertyItemButton*>(
        p.tree->AddItem(new CPropertyItemButton, p.general, 50, "Pick", "Pick a point."));
    // 77 is the row's own user value and stays apart from the 9 sent with the command.
    ASSERT_TRUE(button->CreateControl(77));
    // Collects the calls, so the test sees that one click sends exactly one command, with both its
    // numbers.
    std::vector<std::pair<UINT, INT_PTR>> sent;
    button->SetCommand([&](UINT id, INT_PTR param) { sent.emplace_back(id, param); }, 32771, 9);
    p.tree->UpdateScrollRange();
    EXPECT_TRUE(button->GetButton()->isVisible());
    QTest::mouseClick(button->GetButton(), Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 32771u);
    EXPECT_EQ(sent[0].second, 9);
    EXPECT_EQ(button->GetUserValue(), 77);
    // Its control follows the parent's expansion.
    p.general->Expand(FALSE);
    EXPECT_FALSE(button->GetButton()->isVisible());
}

TEST(CPropertyItemSuperCombo, OwnerDrawnListCommitsItsChoice)
{
    Panel p;
    QSignalSpy committed(p.tree, &CPropertyTree::itemCommitted);
    auto* item = static_cast<CPropertyItemSuperCombo*>(
        p.tree->AddItem(new CPropertyItemSuperCombo, p.general, 60, "Linetype", "The line's pattern."));
    // Never added to a tree, so CreateControl refuses.
    CPropertyItemSuperCombo unplaced;
    EXPECT_FALSE(unplaced.CreateControl());
    // Both heights are given before the control exists and must be applied when it is made: 24 for
    // the list's lines, 18 for the closed box.
    item->SetLineHeight(24);
    item->SetEditHeight(18);
    ASSERT_TRUE(item->CreateControl());
    // A second call is refused, so a row keeps the one control it has.
    EXPECT_FALSE(item->CreateControl());
    CComboBoxSuper* combo = item->GetCombo();
    EXPECT_EQ(combo->MeasureItem(), 24);
    combo->AddString("Continuous");
    combo->AddString("Dashed");
    // Fills the second column of the second entry; both are counted from 0.
    combo->SetItemColumnText(1, 1, "- - -");
    combo->setCurrentIndex(0);
    p.tree->UpdateScrollRange();
    EXPECT_EQ(combo->geometry().height(), 18);
    // The row is not active, so it has to draw the entry itself; grabbing the window forces that
    // painting.
    EXPECT_FALSE(p.window.grab().isNull()); // the row paints the entry through the combo
    p.Click(p.Value(item));
    ASSERT_TRUE(item->IsActive());
    // As with the plain list, one step commits the new choice and closes the control.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_FALSE(item->IsActive());
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(committed.count(), 1);
}
