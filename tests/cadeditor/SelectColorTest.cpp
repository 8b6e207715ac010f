// The "Select Color" dialog: its cells and their hit test, typed colours, the combos of
// named swatches, files, and what Cancel keeps.
#include "CadEditorTestSupport.h"
#include "cadeditor/DialSelectColor.h"
#include "controls/ComboBoxSuper.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/CadColorTable.h"
#include "platform/afx/File.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ModalRun.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

namespace
{
// right and bottom lie just outside a CRect, hence the -1: a cell from 10 to 20 covers the pixels
// 10 to 19 and gives 14. The result is a QPoint, as the simulated mouse events need.
QPoint Centre(const CRect& r)
{
    return QPoint((r.left + r.right - 1) / 2, (r.top + r.bottom - 1) / 2);
}

// Clears the handlers in its destructor, so they are removed even when a failed ASSERT leaves the
// test early. The handlers capture locals of the test by reference and must not be called after
// it.
struct ChooserGuard
{
    ~ChooserGuard()
    {
        SetColorChooserHandler({});
        SetFileChooserHandler({});
        SetSaveFileChooserHandler({});
        SetMessageBoxHandler({});
    }
};
} // namespace

// Every cell's rectangle hits its own index at its corners and centre, no two cells share
// a pixel, and the gap of the hue grid and the background swatch give no cell.
TEST(SelectColor, CellRectanglesAndHitTestAgree)
{
    CCadColorTable table;
    CDialSelectColor dialog(&table);
    // Holds every pixel claimed so far. insert() reports false in second when the pixel is already
    // there, which means that two cells overlap.
    std::set<std::pair<int, int>> owned;
    for (int i = 1; i <= 255; ++i)
    {
        const CRect r = dialog.GetCellRect(i);
        ASSERT_FALSE(r.IsRectEmpty()) << i;
        // The corner points use right - 1 and bottom - 1, the last pixels still inside. An error
        // of one pixel in the hit test would show there first.
        for (CPoint p : {CPoint(r.left, r.top), CPoint(r.right - 1, r.bottom - 1),
                         CPoint(r.left, r.bottom - 1), CPoint(r.right - 1, r.top), r.CenterPoint()})
            EXPECT_EQ(dialog.HitTest(p), i) << "cell " << i << " at " << p.x << "," << p.y;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                EXPECT_TRUE(owned.insert({x, y}).second) << "cells overlap at " << x << "," << y;
    }
    // The gap between the saturated and the pale shades: rows 4 and 5 of a column.
    const CRect above = dialog.GetCellRect(10); // shade 0, row 4
    // From 10 on, each run of ten indices forms one column and the last digit is the shade. Even
    // shades lie above the gap and odd ones below it, so 10 and 11 face each other across it.
    const CRect below = dialog.GetCellRect(11); // shade 1, row 5
    // The gap is 5 pixels high, and the loop that follows probes each of its rows.
    EXPECT_EQ(below.top - above.bottom, 5);
    for (int y = above.bottom; y < below.top; ++y)
        EXPECT_EQ(dialog.HitTest(CPoint(above.left + 1, y)), -1) << y;
    // -1 has two meanings here: GetCellRect takes it as the background swatch and returns a
    // rectangle, while HitTest returns it for "no cell". A hit on the swatch therefore can't be
    // told from a miss by HitTest alone.
    EXPECT_EQ(dialog.HitTest(dialog.GetCellRect(-1).CenterPoint()), -1);
    EXPECT_EQ(dialog.HitTest(CPoint(0, 0)), -1);
    // The brightest shades sit next to the gap.
    EXPECT_LT(dialog.GetCellRect(18).top, dialog.GetCellRect(10).top);
    // Shade 8 is higher up than shade 0, and shade 9 lower down than shade 1: both halves run away
    // from the gap.
    EXPECT_GT(dialog.GetCellRect(19).top, dialog.GetCellRect(11).top);
    // Neighbouring columns are exactly one cell width apart, with no space between them.
    EXPECT_EQ(dialog.GetCellRect(20).left - dialog.GetCellRect(10).left, dialog.GetCellRect(10).Width());
}

// Numbers are limited to 0 to 255, so 300 becomes 255 and -5 becomes 0, and text that is no number
// counts as 0. ByLayer and ByBoundary both give -1; only the mode of the dialog tells them apart.
// ByBoundary is understood even though the dialog isn't in fill mode here.
TEST(SelectColor, TypedNumbersAndNames)
{
    struct Case
    {
        const char* typed;
        int result;
    };
    for (const Case& c : {Case{"17", 17}, Case{"300", 255}, Case{"-5", 0}, Case{"abc", 0}, Case{"", 0},
                          Case{"ByBlock", -2}, Case{"ByLayer", -1}, Case{"ByBoundary", -1}})
    {
        // Several cases give 0, so each one needs a new table; a mark left by an earlier case
        // would hide a missing one.
        CCadColorTable table;
        CDialSelectColor dialog(&table);
        const INT_PTR r = RunModal(dialog,
                                   [&]
                                   {
                                       // The controls are found by their object names, which are
                                       // the control numbers as text: "1831" is the edit, "1" is
                                       // OK and "2" is Cancel.
                                       dialog.findChild<QLineEdit*>("1831")->setText(c.typed);
                                       dialog.findChild<QPushButton*>("1")->click();
                                   });
        EXPECT_EQ(r, IDOK);
        EXPECT_EQ(dialog.m_nResultColor, c.result) << c.typed;
        // OK marks a real colour as in use.
        EXPECT_EQ(table.IsColorUsed(c.result), c.result >= 0 ? TRUE : FALSE) << c.typed;
    }
}

// The initial text, the buttons shown per mode and the click on a cell.
TEST(SelectColor, ButtonsAndClicksFillTheEdit)
{
    struct Case
    {
        int initial;
        BOOL byLayer, byBlock, fill;
        const char* shown;
    };
    // The second and third rows start with the same -1 and differ in the fill mode, which alone
    // decides between "ByLayer" and "ByBoundary".
    for (const Case& c : {Case{-2, TRUE, TRUE, FALSE, "ByBlock"}, Case{-1, TRUE, TRUE, FALSE, "ByLayer"},
                          Case{-1, FALSE, FALSE, TRUE, "ByBoundary"}, Case{42, TRUE, FALSE, FALSE, "42"}})
    {
        CCadColorTable table;
        CDialSelectColor dialog(&table);
        // The start colour and the mode flags are set before the dialog runs, because the first
        // text and the visible buttons are read as soon as it is up.
        dialog.m_nInitialColor = c.initial;
        dialog.m_bShowByLayer = c.byLayer;
        dialog.m_bShowByBlock = c.byBlock;
        dialog.m_bFillColorMode = c.fill;
        QString shown, afterClick, afterButton;
        bool layerShown = false, blockShown = false, boundaryShown = false;
        RunModal(dialog,
                 [&]
                 {
                     auto* edit = dialog.findChild<QLineEdit*>("1831");
                     shown = edit->text();
                     // isVisible() is true only while the dialog itself is on screen, so the three
                     // states are taken inside the steps and compared afterwards.
                     layerShown = dialog.findChild<QPushButton*>("1827")->isVisible();
                     blockShown = dialog.findChild<QPushButton*>("1828")->isVisible();
                     boundaryShown = dialog.findChild<QPushButton*>("1830")->isVisible();
                     // The click is sent to the dialog and not to a child: the cells are areas of
                     // its own surface, in the coordinates that GetCellRect returns.
                     QTest::mouseClick(&dialog, Qt::LeftButton, {}, Centre(dialog.GetCellRect(123)));
                     afterClick = edit->text();
                     // Picks a special button that the case shows: ByBoundary in fill mode, else
                     // ByBlock if offered, else ByLayer. The row with 42 is the one that reaches
                     // ByLayer.
                     const char* button = c.fill ? "1830" : (c.byBlock ? "1828" : "1827");
                     dialog.findChild<QPushButton*>(button)->click();
                     afterButton = edit->text();
                     dialog.findChild<QPushButton*>("2")->click();
                 });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(layerShown, bool(c.byLayer));
        EXPECT_EQ(blockShown, bool(c.byBlock));
        EXPECT_EQ(boundaryShown, bool(c.fill));
        EXPECT_EQ(afterClick, "123");
        EXPECT_EQ(afterButton, c.fill ? "ByBoundary" : (c.byBlock ? "ByBlock" : "ByLayer"));
    }
}

TEST(SelectColor, HoverShowsIndexAndRgb)
{
    CCadColorTable table;
    CDialSelectColor dialog(&table);
    QString index, rgb, indexOff;
    RunModal(dialog,
             [&]
             {
                 QTest::mouseMove(&dialog, Centre(dialog.GetCellRect(11)));
                 // The move event is built by hand and sent directly, so the result doesn't depend
                 // on where the real pointer is. sendEvent returns after the dialog has handled
                 // it, and the labels can be read at once.
                 QMouseEvent move(QEvent::MouseMove, QPointF(Centre(dialog.GetCellRect(11))),
                                  QPointF(dialog.mapToGlobal(Centre(dialog.GetCellRect(11)))), Qt::NoButton,
                                  Qt::NoButton, Qt::NoModifier);
                 QApplication::sendEvent(&dialog, &move);
                 index = dialog.findChild<QLabel*>("1829")->text();
                 rgb = dialog.findChild<QLabel*>("1022")->text();
                 // Paints immediately while a cell is highlighted, so the drawing of the highlight
                 // runs as well.
                 dialog.repaint();
                 EXPECT_EQ(dialog.GetHighlightedCell(), 11);
                 // The point (1, 1) lies outside the cells; leaving them has to empty the index
                 // label.
                 QMouseEvent off(QEvent::MouseMove, QPointF(1, 1), QPointF(dialog.mapToGlobal(QPoint(1, 1))),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                 QApplication::sendEvent(&dialog, &off);
                 indexOff = dialog.findChild<QLabel*>("1829")->text();
             });
    EXPECT_EQ(index, "Color index: 11");
    EXPECT_EQ(rgb, "Red, Green, Blue:    255, 127, 127");
    EXPECT_EQ(indexOff, "");
}

// Palette edits belong to the table at once and stay after Cancel; the background is a
// working copy stored only on OK.
TEST(SelectColor, CancelKeepsPaletteEditsAndRevertsTheBackground)
{
    ChooserGuard guard;
    // Both ways out run the same steps. The palette result must be equal in both, and only the
    // background may differ.
    for (bool ok : {false, true})
    {
        CCadColorTable table;
        // Set before the dialog exists, so its working copy starts from a known value that can be
        // recognised in offered[1].
        g_Opzioni.m_crCadBGColor = RGB(1, 2, 3);
        CDialSelectColor dialog(&table);
        std::vector<COLORREF> offered;
        SetColorChooserHandler(
            [&](COLORREF* c)
            {
                // Stores the colour the chooser was opened with before it is overwritten. The size
                // then tells the calls apart: the first, for cell 50, gets (10, 20, 30) and the
                // second, for the background, (200, 100, 50).
                offered.push_back(*c);
                *c = offered.size() == 1 ? RGB(10, 20, 30) : RGB(200, 100, 50);
                return true;
            });
        RunModal(dialog,
                 [&]
                 {
                     QTest::mouseDClick(&dialog, Qt::LeftButton, {}, Centre(dialog.GetCellRect(50)));
                     QTest::mouseDClick(&dialog, Qt::LeftButton, {}, Centre(dialog.GetCellRect(-1)));
                     // Cells 1 to 9 are fixed: no chooser.
                     QTest::mouseDClick(&dialog, Qt::LeftButton, {}, Centre(dialog.GetCellRect(3)));
                     dialog.findChild<QPushButton*>(ok ? "1" : "2")->click();
                 });
        // Three double clicks but two choosers: the one on cell 3 must not open any.
        ASSERT_EQ(offered.size(), 2u);
        EXPECT_EQ(offered[0], CCadColorTable::DefaultRGB(50));
        EXPECT_EQ(offered[1], RGB(1, 2, 3));
        EXPECT_EQ(table.GetRGB(50), RGB(10, 20, 30));
        EXPECT_EQ(table.GetRGB(3), CCadColorTable::DefaultRGB(3));
        EXPECT_EQ(g_Opzioni.m_crCadBGColor, ok ? RGB(200, 100, 50) : RGB(1, 2, 3));
    }
    // The option is global and outlives the test, so it is set to white for the tests that follow.
    g_Opzioni.m_crCadBGColor = RGB(255, 255, 255);
}

// Save writes the 1024 bytes; a short file replaces only its entries; a folder or a
// missing file is reported and changes nothing; Reset brings the defaults back.
TEST(SelectColor, FilesAndReset)
{
    ChooserGuard guard;
    TempDir dir;
    std::vector<CString> messages;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            messages.push_back(text);
            return IDOK;
        });
    CCadColorTable table;
    // Gives entry 5 a value unlike its default, so it can be followed through the save, the
    // partial load and the reset.
    table.SetRGB(5, RGB(9, 8, 7));
    const CString saved(dir.file("mine.cco").c_str());
    SetSaveFileChooserHandler(
        [&](CString* path, const CString&)
        {
            *path = saved;
            return true;
        });
    // Captured by reference by the open handler. Each step puts its path here just before pressing
    // the button.
    CString loadFrom;
    SetFileChooserHandler(
        [&](CString* path, const CString& filter)
        {
            EXPECT_EQ(filter, "Cad Colors file (*.cco)|*.cco||");
            *path = loadFrom;
            return true;
        });
    // The length 8 is given because the data contains zero bytes, at which a plain C string would
    // end. Each entry takes four bytes, red, green, blue and a zero, so this file covers just
    // entries 0 and 1.
    WriteWholeFile(dir.file("short.cco"), std::string("\x11\x22\x33\x00\x44\x55\x66\x00", 8));
    const std::string before = ReadWholeFile(saved.GetString());
    struct Step
    {
        const char* button;
        std::string load;
        COLORREF c0, c1, c5;
        // The running total of messages, not the number for this step: the folder brings it to 1,
        // the missing file to 2, and Reset adds none.
        size_t messages;
    };
    CDialSelectColor dialog(&table);
    RunModal(dialog,
             [&]
             {
                 // Saving comes first, while only entry 5 differs from the defaults. The file is
                 // checked after the loads and the reset, which must not have touched it.
                 dialog.findChild<QPushButton*>("1208")->click();
                 for (const Step& s : {Step{"1209", dir.file("short.cco"), RGB(0x11, 0x22, 0x33),
                                            RGB(0x44, 0x55, 0x66), RGB(9, 8, 7), 0},
                                       Step{"1209", dir.path(), RGB(0x11, 0x22, 0x33), RGB(0x44, 0x55, 0x66),
                                            RGB(9, 8, 7), 1},
                                       Step{"1209", dir.file("none.cco"), RGB(0x11, 0x22, 0x33),
                                            RGB(0x44, 0x55, 0x66), RGB(9, 8, 7), 2},
                                       Step{"1336", "", 0, RGB(255, 0, 0), RGB(0, 0, 255), 2}})
                 {
                     // Reset has no path of its own, and the empty text is simply never asked for.
                     loadFrom = CString(s.load.c_str());
                     dialog.findChild<QPushButton*>(s.button)->click();
                     EXPECT_EQ(table.GetRGB(0), s.c0) << s.load;
                     EXPECT_EQ(table.GetRGB(1), s.c1) << s.load;
                     EXPECT_EQ(table.GetRGB(5), s.c5) << s.load;
                     EXPECT_EQ(messages.size(), s.messages) << s.load;
                 }
                 dialog.findChild<QPushButton*>("2")->click();
             });
    const std::string bytes = ReadWholeFile(saved.GetString());
    ASSERT_EQ(bytes.size(), 1024u);
    // Entry 5 starts at byte 5 * 4 = 20, and the whole table is 256 * 4 = 1024 bytes. Entry 1
    // still holds the default red, as the short file was loaded after the save.
    EXPECT_EQ(bytes.substr(20, 4), std::string("\x09\x08\x07\x00", 4));
    EXPECT_EQ(bytes.substr(4, 4), std::string("\xFF\x00\x00\x00", 4));
}

// The combos list ByLayer and ByBlock (or ByBoundary), colours 1 to 9, the colours in use
// and "more Colors...."; with the all flag every colour and no "more Colors....". The
// special item selected before a refill is found again.
TEST(SelectColor, ColourCombos)
{
    CCadColorTable table;
    CGVKCurves curves;
    CCadObject* a = curves.AddNew();
    a->color = 40;
    CCadObject outline;
    MakePolyline(&outline, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    CCadObject* region = curves.AddNew();
    ASSERT_TRUE(region->SetRegionFrom(outline, TRUE, FALSE, FALSE));
    region->color = 200;
    region->SetRegionFillColor(77);
    // The region brings in two colours: its own 200 among the entity colours and its fill 77 among
    // the fill colours. The two sets are kept apart, so 77 shows up only in the fill combo and 40
    // and 200 only in the other.
    table.MarkUsedColors({a, region});
    EXPECT_TRUE(table.IsFillColorUsed(77));
    EXPECT_FALSE(table.IsColorUsed(77));

    struct Case
    {
        bool fill;
        BOOL all;
        std::vector<int> values; // -99: the rest of 1..255
    };
    // -1 stands for ByLayer or ByBoundary, -2 for ByBlock and -4 for "more Colors....". The fill
    // lists have no ByBlock, so their colours begin one item earlier.
    for (const Case& c :
         {Case{false, FALSE, {-1, -2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 40, 200, -4}},
          Case{false, TRUE, {-1, -2, -99}}, Case{true, FALSE, {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 77, -4}},
          Case{true, TRUE, {-1, -99}}})
    {
        CComboBoxSuper combo;
        if (c.fill)
            CDialSelectColor::FillFillColorCombo(table, &combo, c.all);
        else
            CDialSelectColor::FillColorCombo(table, &combo, 3, c.all);
        std::vector<int> values;
        for (int i = 0; i < combo.count(); ++i)
            values.push_back(combo.GetItemValue(i));
        std::vector<int> expected;
        // Expands the -99 mark into all colours. The else belongs to the test for -99, not to the
        // inner loop, so every other value is copied as it stands.
        for (int v : c.values)
            if (v == -99)
                for (int i = 1; i <= 255; ++i)
                    expected.push_back(i);
            else
                expected.push_back(v);
        EXPECT_EQ(values, expected) << c.fill << c.all;
        EXPECT_EQ(combo.currentIndex(), 0);
        // Names with two blanks before them; images of the colour items run from 0.
        const int first = c.fill ? 1 : 2;
        EXPECT_EQ(combo.GetLBText(first), "  Red");
        EXPECT_EQ(combo.FindItemRecord(first)->image, 0);
        // The colours 1 to 9 follow each other without a gap in every list, so colour 7 is six
        // items after Red.
        EXPECT_EQ(combo.GetLBText(first + 6), "  White/Black");
        if (!c.fill)
        {
            EXPECT_EQ(combo.GetLBText(0), "  ByLayer");
            // Item 1 is ByBlock. It shares image 6, the swatch of colour 7, because the images
            // start at 0 with colour 1.
            EXPECT_EQ(combo.FindItemRecord(1)->image, 6);
            // The ByLayer image is the layer colour's swatch.
            const QImage img = combo.GetImageList()[combo.FindItemRecord(0)->image].toImage();
            // The 3 passed to the fill function is the layer's colour, whose default is green. The
            // pixel is taken well inside the swatch, away from its margin and outline.
            EXPECT_EQ(img.pixelColor(10, 10), QColor(0, 255, 0)); // colour 3
            // ByBlock is selected and the combo is filled again with the same arguments; the
            // selection must not fall back to the first item.
            combo.setCurrentIndex(1);
            CDialSelectColor::FillColorCombo(table, &combo, 3, c.all);
            EXPECT_EQ(combo.currentIndex(), 1);
        }
        if (!c.all)
        {
            EXPECT_EQ(combo.GetLBText(combo.count() - 1), "  more Colors....");
        }
    }
    CComboBoxSuper all;
    CDialSelectColor::FillAllColorsCombo(table, &all);
    ASSERT_EQ(all.count(), 255);
    // Items count from 0, so the last of the 255 holds colour 255. Colour 0 isn't listed, nor are
    // the special items.
    EXPECT_EQ(all.GetItemValue(254), 255);
    EXPECT_EQ(all.GetImageList().size(), 255);
}

TEST(SelectColor, SwatchBitmap)
{
    CCadColorTable table;
    QPixmap p;
    ASSERT_TRUE(CDialSelectColor::MakeSwatchBitmap(table, p, 1, 20, 20, 3, FALSE));
    const QImage img = p.toImage();
    EXPECT_EQ(img.size(), QSize(20, 20));
    // With a margin of 3 the outline starts at pixel 3: (1, 1) is still outside it, (3, 3) is its
    // corner and (10, 10) lies in the coloured middle.
    EXPECT_EQ(img.pixelColor(3, 3), QColor(0, 0, 0)); // outline
    EXPECT_EQ(img.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_NE(img.pixelColor(1, 1), QColor(255, 0, 0)); // margin
    // With the last argument TRUE colour 7 is drawn in two halves along the diagonal from top left
    // to bottom right, black above it and white below.
    ASSERT_TRUE(CDialSelectColor::MakeSwatchBitmap(table, p, 7, 20, 20, 3, TRUE));
    const QImage split = p.toImage();
    EXPECT_EQ(split.pixelColor(14, 5), QColor(0, 0, 0));
    EXPECT_EQ(split.pixelColor(5, 14), QColor(255, 255, 255));
    // A width of 0 must be refused with FALSE.
    EXPECT_FALSE(CDialSelectColor::MakeSwatchBitmap(table, p, 1, 0, 20, 3, FALSE));
}

TEST(SelectColor, Screenshot)
{
    CCadColorTable table;
    table.MarkColorUsed(1, FALSE);
    table.MarkColorUsed(45, FALSE);
    table.MarkColorUsed(252, FALSE);
    CDialSelectColor dialog(&table);
    dialog.m_nInitialColor = 45;
    RunModal(dialog,
             [&]
             {
                 QMouseEvent move(QEvent::MouseMove, QPointF(Centre(dialog.GetCellRect(120))),
                                  QPointF(dialog.mapToGlobal(Centre(dialog.GetCellRect(120)))), Qt::NoButton,
                                  Qt::NoButton, Qt::NoModifier);
                 QApplication::sendEvent(&dialog, &move);
                 // Typed over the initial 45 while the pointer rests on 120, so the picture shows
                 // the used marks, the highlighted cell and a typed colour together.
                 dialog.findChild<QLineEdit*>("1831")->setText("7");
                 dialog.grab().save(QString::fromStdString(ArtifactsFolder() + "select_color.png"));
                 dialog.findChild<QPushButton*>("2")->click();
             });
}

namespace
{
class CurrentColorTest : public CadEditorTest
{
};

// Answers the colour dialog that the view opens: types the text and presses the button.
void AnswerColorDialog(const char* typed, const char* button, QString* shown, bool* layerShown)
{
    // SelectCurrentColor blocks until its dialog closes, so the answer has to be queued before
    // that call; the timer then fires inside the dialog's own event loop. The capture by value
    // copies only pointers, so the strings and the two results must still exist at that moment.
    QTimer::singleShot(0,
                       [=]
                       {
                           auto* dialog = qobject_cast<CDialSelectColor*>(QApplication::activeModalWidget());
                           ASSERT_NE(dialog, nullptr);
                           // The text is read before setText replaces it: it is what the dialog
                           // proposed when it opened.
                           auto* edit = dialog->findChild<QLineEdit*>("1831");
                           *shown = edit->text();
                           *layerShown = dialog->findChild<QPushButton*>("1827")->isVisible();
                           edit->setText(typed);
                           dialog->findChild<QPushButton*>(button)->click();
                       });
}
} // namespace

// Colour 0 is the current entity colour with ByLayer offered, colour 1 the region fill
// colour with ByBoundary; the drawing's table gets the mark; Cancel changes nothing.
TEST_F(CurrentColorTest, TheViewsColourDialog)
{
    CChildFrameCad* frame = Show(NewDocument());
    CViewCad* view = frame->GetView();
    CCadDrawing* drawing = view->GetDrawing();
    QString shown;
    bool layerShown = false;
    // -1 makes the dialog open with "ByLayer". The later Cancel step relies on the 12 chosen here,
    // as it must find "12" proposed.
    view->m_dc.newColor = -1;
    AnswerColorDialog("12", "1", &shown, &layerShown);
    EXPECT_TRUE(view->SelectCurrentColor(0));
    EXPECT_EQ(shown, "ByLayer");
    EXPECT_TRUE(layerShown);
    EXPECT_EQ(view->m_dc.newColor, 12);
    EXPECT_TRUE(drawing->colorTable.IsColorUsed(12));

    // The region fill colour is held in editorShort. Choosing 33 for it must leave newColor at 12
    // and set only the fill mark in the drawing's table.
    view->m_dc.editorShort = -1;
    AnswerColorDialog("33", "1", &shown, &layerShown);
    EXPECT_TRUE(view->SelectCurrentColor(1));
    EXPECT_EQ(shown, "ByBoundary");
    EXPECT_FALSE(layerShown);
    EXPECT_EQ(view->m_dc.editorShort, 33);
    EXPECT_EQ(view->m_dc.newColor, 12);
    EXPECT_TRUE(drawing->colorTable.IsFillColorUsed(33));
    EXPECT_FALSE(drawing->colorTable.IsColorUsed(33));

    // 99 is typed but Cancel is pressed, so the call returns false and the colour stays 12.
    AnswerColorDialog("99", "2", &shown, &layerShown);
    EXPECT_FALSE(view->SelectCurrentColor(0));
    EXPECT_EQ(shown, "12");
    EXPECT_EQ(view->m_dc.newColor, 12);
}
