// The owner-drawn combo box, the layer pickers and the option-list fillers.
#include "controls/ComboBoxLayer.h"
#include "controls/ComboBoxSuper.h"
#include "controls/ComboFillers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Draws one row into an image without showing a window. The white ground means that a pixel of
// another colour comes from DrawItem(). The fixed font keeps the text from following the
// application's settings.
QImage RenderItem(const CComboBoxSuper& combo, int item, bool selected, int width = 200)
{
    QImage image(width, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QFont("Liberation Sans", 9));
    combo.DrawItem(painter, QRect(0, 0, width, 20), item, selected);
    return image;
}

// The whole column must have exactly the separator grey. A single other pixel rules it out, so the
// grey edges of smoothed letters are not taken for a line.
bool IsSeparator(const QImage& image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) != QColor(192, 192, 192))
            return false;
    return true;
}

// Callers pass a test and not a colour because smoothed text holds few pixels of the exact colour;
// most tests here accept a range.
int CountPixels(const QImage& image, const std::function<bool(QColor)>& test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}
} // namespace

TEST(ComboBoxSuperTest, ItemRecordsAreMadeOnFirstUseAndOnlyForItems)
{
    CComboBoxSuper combo;
    combo.AddString("alpha");
    combo.AddString("beta");
    // FindItemRecord() only looks, while GetItemValue() creates the record. This check has to come
    // before the getter, or there would be no missing record to see.
    EXPECT_EQ(combo.FindItemRecord(0), nullptr);
    EXPECT_EQ(combo.GetItemValue(0), 0);
    ASSERT_NE(combo.FindItemRecord(0), nullptr) << "the getter made the record";
    // -1 stands for no image, since 0 is already a valid position in the image list.
    EXPECT_EQ(combo.FindItemRecord(0)->image, -1);
    EXPECT_EQ(combo.FindItemRecord(0)->textColor, 0u);

    combo.SetItemValue(1, 42);
    EXPECT_EQ(combo.GetItemValue(1), 42);
    // With two items, 2 is the first position past the end. The getters answer 0 or null and the
    // setters must do nothing, so wrong positions need no check by the caller.
    for (int bad : {-1, 2, 100})
    {
        EXPECT_EQ(combo.GetItemValue(bad), 0);
        EXPECT_EQ(combo.GetItemRecord(bad), nullptr);
        combo.SetItemImage(bad, 3);
        combo.SetItemValue(bad, 3);
    }
    // Records follow their items when items go.
    combo.removeItem(0);
    // "beta" moves from position 1 to 0 and brings its 42 along. Records left behind at their old
    // positions would give 0 here.
    EXPECT_EQ(combo.GetItemValue(0), 42);
    combo.clear();
    EXPECT_EQ(combo.count(), 0);
}

TEST(ComboBoxSuperTest, ColumnWidths)
{
    CComboBoxSuper combo;
    // A new combo has 100 columns, each 50 wide until set, so callers are expected to set the
    // count they need.
    EXPECT_EQ(combo.GetColumnCount(), 100);
    EXPECT_EQ(combo.GetColumnWidth(99), 50);
    combo.SetColumnCount(2);
    combo.SetColumnWidth(0, 80);
    // With two columns the valid positions are 0 and 1, so this width is dropped. When the count
    // grows to 3, the new column gets the default 50 and not 999, while column 0 keeps its 80.
    combo.SetColumnWidth(2, 999);
    combo.SetColumnCount(3);
    EXPECT_EQ(combo.GetColumnWidth(0), 80);
    EXPECT_EQ(combo.GetColumnWidth(1), 50);
    EXPECT_EQ(combo.GetColumnWidth(2), 50);
    EXPECT_EQ(combo.MeasureItem(), 20);
}

TEST(ComboBoxSuperTest, ColumnsAreSeparatedByGreyLines)
{
    CComboBoxSuper combo;
    combo.AddString("first");
    // The item text itself is column 0; further columns are stored per item and numbered from 1.
    combo.SetItemColumnText(0, 1, "second");
    combo.SetItemColumnText(0, 2, "third");

    combo.SetColumnCount(3);
    const QImage three = RenderItem(combo, 0, false);
    // The drawing rectangle starts 1 pixel in: lines at 51 and 101, none after the last.
    EXPECT_TRUE(IsSeparator(three, 51));
    // The positions add up from the widths: 1 + 50 = 51, then 51 + 50 = 101.
    EXPECT_TRUE(IsSeparator(three, 101));
    for (int x = 102; x < 200; ++x)
        EXPECT_FALSE(IsSeparator(three, x)) << x;
    // Column texts were drawn in their columns.
    auto dark = [](QColor c) { return c.lightness() < 100; };
    // The areas start right after each line, at 52 and 102. The separator grey has a lightness of
    // 192, well above the limit of 100, so what is counted here is text.
    EXPECT_GT(CountPixels(three.copy(52, 0, 48, 20), dark), 0);
    EXPECT_GT(CountPixels(three.copy(102, 0, 98, 20), dark), 0);

    // The texts of the other columns are still stored, but with one column no line may be drawn.
    combo.SetColumnCount(1);
    const QImage one = RenderItem(combo, 0, false);
    for (int x = 0; x < 200; ++x)
        EXPECT_FALSE(IsSeparator(one, x)) << x;

    // Nothing is drawn for no selection or an empty combo.
    const QImage none = RenderItem(combo, -1, true);
    // The row was asked for as selected, so this also shows that position -1 does not even get the
    // highlight background.
    EXPECT_EQ(CountPixels(none, [](QColor c) { return c != Qt::white; }), 0);
}

TEST(ComboBoxSuperTest, SelectedItemKeepsHighlightTextUnlessItHasAColour)
{
    CComboBoxSuper combo;
    combo.SetColumnCount(1);
    combo.AddString("WWWWWWWW");
    const QColor highlight = combo.palette().color(QPalette::Highlight);
    const QColor highlightText = combo.palette().color(QPalette::HighlightedText);
    // Leaves some room around pure red, because smoothing mixes the letter edges with the
    // background.
    auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };

    QImage plain = RenderItem(combo, 0, true);
    // x = 150 lies to the right of the text, so this pixel shows the bare background of the
    // selected row.
    EXPECT_EQ(plain.pixelColor(150, 10), highlight);
    // Wide letters have strokes thick enough to hold pixels of the exact text colour.
    EXPECT_GT(CountPixels(plain, [&](QColor c) { return c == highlightText; }), 0);
    EXPECT_EQ(CountPixels(plain, red), 0);

    // A colour of its own wins over the palette in both states. The item's earlier drawing had no
    // red, so the red found now comes from this call.
    combo.SetItemTextColor(0, RGB(255, 0, 0));
    EXPECT_GT(CountPixels(RenderItem(combo, 0, true), red), 0);
    EXPECT_GT(CountPixels(RenderItem(combo, 0, false), red), 0);
}

TEST(ComboBoxSuperTest, ImageShiftsTheText)
{
    CComboBoxSuper combo;
    combo.SetColumnCount(1);
    combo.AddString("Text");
    // The sizes make the place easy to work out: 12 pixels in a row of 20 leave (20 - 12) / 2 = 4
    // above, so the picture covers rows 4 to 15 and columns 1 to 16.
    QPixmap green(16, 12);
    green.fill(Qt::green);
    combo.GetImageList().append(green);
    // The record holds a position in the image list, not the picture, so the list has to be filled
    // for the item to show one.
    combo.SetItemImage(0, 0);
    const QImage image = RenderItem(combo, 0, false);
    // Drawn at the left edge of the drawing rectangle, centred vertically.
    EXPECT_EQ(image.pixelColor(1, 4), QColor(Qt::green));
    // The opposite corner of the picture; together with the first one it pins down both place and
    // size.
    EXPECT_EQ(image.pixelColor(16, 15), QColor(Qt::green));
    EXPECT_NE(image.pixelColor(1, 2), QColor(Qt::green));
    auto dark = [](QColor c) { return c.lightness() < 100; };
    // The text may begin only past the picture, at 1 + 16 = 17. The left part must have no dark
    // pixel, the part after it must have some.
    EXPECT_EQ(CountPixels(image.copy(0, 0, 17, 20), dark), 0);
    EXPECT_GT(CountPixels(image.copy(17, 0, 60, 20), dark), 0);

    // The record keeps its image number; the switch only stops the drawing.
    combo.m_bShowImages = FALSE;
    EXPECT_NE(RenderItem(combo, 0, false).pixelColor(1, 4), QColor(Qt::green));
}

// ---- Layer pickers ----

namespace
{
// Stands in for the drawing view. It logs each request by name so tests can compare the order, and
// changes data only where the picker relies on the result: the chosen colour and the refilled
// list.
class FakeView : public ILayerPickerView
{
public:
    CCadLayers* GetLayers() override { return &layers; }
    CLayerColorPainter GetLayerColorPainter() override
    {
        return [](QPainter& p, const QRect& box, int color)
        { p.fillRect(box.adjusted(2, 2, -2, -2), color == 1 ? QColor(255, 0, 0) : QColor(0, 0, 0)); };
    }
    void ChooseLayerColor(int layer) override
    {
        // Sets a fixed colour at once where a user would be asked, so that a test can run through
        // the click without a dialog.
        calls.push_back("ChooseLayerColor");
        layers.GetAt(layer)->color = 1;
    }
    void UpdateColorCombo() override { calls.push_back("UpdateColorCombo"); }
    void UpdatePropertyCombos(BOOL all) override
    {
        calls.push_back(all ? "UpdatePropertyCombos(TRUE)" : "UpdatePropertyCombos(FALSE)");
    }
    void UpdateLayerCombo() override
    {
        // Logged before the refill, so the call shows up even if there is no picker yet. The
        // picker asks for this in the middle of a click, which means its items are replaced while
        // it is still handling the mouse.
        calls.push_back("UpdateLayerCombo");
        if (picker)
        {
            FillLayerCombo(layers, picker, GetLayerColorPainter());
            picker->SelectCurrentLayer();
        }
    }
    void DeselectHidden() override { calls.push_back("DeselectHidden"); }
    void IncrementModified() override { calls.push_back("IncrementModified"); }
    void Ridisegna() override { calls.push_back("Ridisegna"); }

    CCadLayers layers;
    // Not owned; the fixture sets it before the first refill.
    CComboBoxLayerBase* picker = nullptr;
    std::vector<std::string> calls;
};

// Sets up a shown picker over three layers: the list starts with layer 0, and Walls and Doors
// become 1 and 2. Tests start with layer 0 current and an empty call log.
class LayerPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_view.layers.Add(CCadLayer("Walls"), FALSE);
        m_view.layers.Add(CCadLayer("Doors"), FALSE);
        // The window is the Qt parent and deletes the picker, so TearDown() must not.
        m_picker = new CComboBoxLayer(&m_window);
        m_picker->setGeometry(10, 10, 260, 24);
        m_view.picker = m_picker;
        m_picker->SetView(&m_view);
        m_view.layers.SetCurrent(0);
        m_view.UpdateLayerCombo();
        // The first fill logs a call of its own, which would otherwise be counted in every
        // comparison.
        m_view.calls.clear();
        m_window.resize(300, 200);
        m_window.show();
        // Clicks and the drop-down list need a window that is really on screen. ASSERT ends the
        // set-up if it never gets there.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void TearDown() override
    {
        // An open list is a window of its own and would take the mouse input of whatever runs
        // next.
        if (m_picker->view()->isVisible())
            m_picker->hidePopup();
    }
    // Searches by the stored layer number and not by row, because removed layers get no row and
    // the two can differ. If no item matches, the selection stays.
    void ShowLayer(int index)
    {
        for (int i = 0; i < m_picker->count(); ++i)
            if (m_picker->GetItemValue(i) == index)
                m_picker->setCurrentIndex(i);
    }
    // The picker is 24 pixels high, so y = 12 is its middle and x alone chooses the icon.
    void Click(int x) { QTest::mouseClick(m_picker, Qt::LeftButton, Qt::NoModifier, QPoint(x, 12)); }

    QWidget m_window;
    FakeView m_view;
    CComboBoxLayer* m_picker = nullptr;
};
} // namespace

TEST_F(LayerPickerTest, FillShowsNamedLayersAndTheManagerEntry)
{
    m_view.layers.Add(CCadLayer("Gone"), FALSE);
    // The fourth layer has number 3. Once removed it must get neither a row nor a strip, so the
    // count of 4 is three layers plus the manager entry.
    m_view.layers.RemoveLayer(3);
    m_view.UpdateLayerCombo();
    ASSERT_EQ(m_picker->count(), 4);
    EXPECT_EQ(m_picker->itemText(0), "  0");
    EXPECT_EQ(m_picker->itemText(1), "  Walls");
    EXPECT_EQ(m_picker->itemText(2), "  Doors");
    EXPECT_EQ(m_picker->itemText(3), "  Layer manager....");
    EXPECT_EQ(m_picker->GetItemValue(2), 2);
    // -1 marks the manager entry, since 0 and up are layer numbers.
    EXPECT_EQ(m_picker->GetItemValue(3), -1);
    EXPECT_EQ(m_picker->GetImageList().size(), 3);
    // Eight cells of 20 pixels each: six switches, the colour box and the current mark.
    EXPECT_EQ(m_picker->GetImageList()[0].size(), QSize(160, 20));
    EXPECT_EQ(m_picker->FindItemRecord(3)->image, -1);
    EXPECT_EQ(m_picker->currentIndex(), 0);
}

TEST_F(LayerPickerTest, ClickOnAnIconSwitchesThatState)
{
    struct ClickCase
    {
        int x;
        std::function<int(const CCadLayer&)> state;
    };
    // Each x falls in a cell of 20 pixels: 5 in the first, 25 in the second, and so on. 105 and
    // 119 share the sixth, which shows that the print cell reaches to its last pixel.
    const ClickCase cases[] = {
        {5, [](const CCadLayer& l) { return l.on; }},      {25, [](const CCadLayer& l) { return l.add; }},
        {45, [](const CCadLayer& l) { return l.lock; }},   {65, [](const CCadLayer& l) { return l.select; }},
        {85, [](const CCadLayer& l) { return l.snap; }},   {105, [](const CCadLayer& l) { return l.print; }},
        {119, [](const CCadLayer& l) { return l.print; }},
    };
    for (const ClickCase& c : cases)
    {
        ShowLayer(1);
        CCadLayer& walls = *m_view.layers.GetAt(1);
        // Set again on each pass because the first case switches the layer off. It comes before
        // the state is read, so "before" is the value that the click will find.
        walls.on = 1;
        const int before = c.state(walls);
        // Taken before the click, as the strip in the image list is replaced by it.
        const QImage iconBefore = m_picker->GetImageList()[1].toImage();
        m_view.calls.clear();
        Click(c.x);
        EXPECT_EQ(c.state(walls), before ? 0 : 1) << "x = " << c.x;
        EXPECT_FALSE(m_picker->view()->isVisible()) << "the list stays closed, x = " << c.x;
        EXPECT_NE(m_picker->GetImageList()[1].toImage(), iconBefore)
            << "the strip is drawn again, x = " << c.x;
        const std::vector<std::string> expected = {"DeselectHidden", "IncrementModified", "Ridisegna"};
        // Only the last three calls are compared, since some switches log more before them. The
        // min() keeps the iterator inside the vector when fewer than three calls came, so the test
        // then fails in the comparison.
        const std::vector<std::string> tail(m_view.calls.end() - std::min<size_t>(3, m_view.calls.size()),
                                            m_view.calls.end());
        EXPECT_EQ(tail, expected) << "x = " << c.x;
    }
}

TEST_F(LayerPickerTest, SelectAndSnapSwitchTheLayerOn)
{
    ShowLayer(2);
    CCadLayer& doors = *m_view.layers.GetAt(2);
    // Both are cleared so that one click has to set two fields: a layer that can be selected or
    // snapped to must also be visible.
    doors.on = 0;
    doors.select = 0;
    Click(65);
    EXPECT_EQ(doors.select, 1);
    EXPECT_EQ(doors.on, 1);

    // Switched off again, because the click on select has just turned the layer on and would hide
    // whether snap does it too.
    doors.on = 0;
    doors.snap = 0;
    Click(85);
    EXPECT_EQ(doors.snap, 1);
    EXPECT_EQ(doors.on, 1);

    // Switching select off deselects the objects no longer shown before the common steps.
    m_view.calls.clear();
    Click(65);
    EXPECT_EQ(doors.select, 0);
    // The first DeselectHidden belongs to switching select off, the second to the steps shared by
    // all switches.
    const std::vector<std::string> expected = {"DeselectHidden", "DeselectHidden", "IncrementModified",
                                               "Ridisegna"};
    EXPECT_EQ(m_view.calls, expected);
}

TEST_F(LayerPickerTest, ColourSwatchAndCurrentMark)
{
    ShowLayer(2);
    // 125 is in the seventh cell, which runs from 120 to 139.
    Click(125);
    // The order matters: the colour is chosen first, then the combos that display it are
    // refreshed, and the three common steps come last.
    const std::vector<std::string> colour = {
        "ChooseLayerColor", "UpdateColorCombo",  "UpdatePropertyCombos(FALSE)",
        "DeselectHidden",   "IncrementModified", "Ridisegna"};
    EXPECT_EQ(m_view.calls, colour);
    EXPECT_EQ(m_view.layers.GetAt(2)->color, 1);

    m_view.calls.clear();
    // 145 is in the eighth cell, from 140 to 159.
    Click(145);
    EXPECT_EQ(m_view.layers.GetCurrent(), 2);
    const std::vector<std::string> current = {"UpdateLayerCombo"};
    EXPECT_EQ(m_view.calls, current) << "making a layer current ends after the refill";
    // The refill has replaced all items, so the selection has to be found again through the
    // current layer.
    EXPECT_EQ(m_picker->GetItemValue(m_picker->currentIndex()), 2);
    EXPECT_FALSE(m_picker->view()->isVisible());
}

TEST_F(LayerPickerTest, ClicksPastTheStripOrWithoutAViewOpenTheList)
{
    // The strip is 160 pixels wide, so 165 is on the layer's name, where the click acts as on a
    // plain combo box.
    Click(165);
    EXPECT_TRUE(m_picker->view()->isVisible());
    EXPECT_TRUE(m_view.calls.empty());
    m_picker->hidePopup();

    // The manager entry has no icon strip: its icons area opens the list too.
    m_picker->setCurrentIndex(m_picker->count() - 1);
    // GetAt() also answers for -1, the value of the manager entry. A click treated as an icon
    // click would therefore switch that layer without any visible sign, which is why its state is
    // compared.
    const int defaultOn = m_view.layers.GetAt(-1)->on;
    Click(5);
    EXPECT_TRUE(m_picker->view()->isVisible());
    EXPECT_EQ(m_view.layers.GetAt(-1)->on, defaultOn);
    EXPECT_TRUE(m_view.calls.empty());
    m_picker->hidePopup();
    m_picker->setCurrentIndex(0);

    // Without a view there is nothing to switch layers in, so even a click on the first icon just
    // opens the list and leaves the layer alone.
    m_picker->SetView(nullptr);
    const int on = m_view.layers.GetAt(0)->on;
    Click(5);
    EXPECT_TRUE(m_picker->view()->isVisible());
    EXPECT_EQ(m_view.layers.GetAt(0)->on, on);
}

// ---- Option-list fillers ----

namespace
{
// One filler, called with the dialog and the number of the control, and the texts it must give in
// list order.
struct FillerCase
{
    BOOL (*fill)(QWidget*, int);
    std::vector<const char*> texts;
};
// The order counts as much as the wording, because the position becomes the item's data. Texts are
// compared exactly: the double blank in "Triangle:  Left-Bottom" and the one at the end of "(c)
// Apply Slots to both " belong to them.
const FillerCase kFillers[] = {
    {FillComboFormerInterpolation,
     {"Control former!", "Linear Interpolation", "Constant Interpolation", "Proportional Interpolation"}},
    {FillComboLineInterpolation, {"Control former!", "Linear Interpolation", "Spline Interpolation"}},
    {FillComboElementAlignment,
     {"Free - Specify X,Y coordinates for start and end formers",
      "Align on the Upper part - Specify the % position on the Upper part length",
      "Align on the Lower part - Specify the % position on the Lower part length",
      "Align on the Left side - Specify the % position on the Left side length",
      "Align on the Right side - Specify the % position on the Right side length",
      "Align on the Outer contour - Specify the % pos. on the contour length, from TOP point",
      "Align on the Outer contour - Specify the % pos. on the contour length, from DOWN point",
      "Align on the Left side - Specify the y position - Straight as seen from side",
      "Align on the Right side - Specify the y position - Straight as seen from side"}},
    {FillComboSectionShape,
     {"Rectangle - Square", "Triangle:  Left-Bottom 90° vertex", "Triangle:  Right-Bottom 90° vertex",
      "Triangle:  Left-Top 90° vertex", "Triangle:  Right-Top 90° vertex", "Ellipse - Circle"}},
    {FillComboHolePlacement,
     {"placed at Y =", "placed at upper lateral side", "placed at the center of lateral side",
      "placed at lower lateral side"}},
    {FillComboApplyTo, {"none", "only selected elements", "all elements"}},
    {FillComboDrillPaths, {"both Pre Drilling and Main paths", "only Main Path", "only Pre Drilling Path"}},
    {FillComboQuality, {"Low", "Medium", "High", "Very High"}},
    {FillComboSide, {"Bottom side", "Left side", "Top side", "Right side"}},
    {FillComboRegionScope, {"all regions", "selected regions"}},
    {FillComboUpperPlacement, {"ignoring", "On the Upper part of the fuselage"}},
    {FillComboUpperLower, {"On the Upper part of the fuselage", "On the Lower part of the fuselage"}},
    {FillComboPatternType,
     {"Simple", "45°", "135°", "0°", "90°", "Crossed Angled", "Crossed", "Crossed Full", "Diamond"}},
    {FillComboMirrorAxes, {"None", "Horizontal axis", "Vertical axis", "Both axes"}},
    {FillComboAngledJoint,
     {"(a) Split Angled Formers", "(b) Split Normal Formers", "(c) Apply Slots to both Formers",
      "(d) Split Angled with half height slots", "(e) Split Normal with half height slots",
      "(f) Split Angled, alternate slots", "(g) Split Normal, alternate slots",
      "(h) No Split or Slots at all"}},
    {FillComboSlotSize, {"(a) Small", "(b) Medium", "(c) Large"}},
    {FillComboRounding, {"(a) No rounding", "(b) Small", "(c) Medium", "(d) Large"}},
    {FillComboLateralSides, {"Lateral Sides", "Internal lateral Sides"}},
    {FillComboDeckJoint,
     {"(a) Split Deck", "(b) Split Formers", "(c) Apply Slots to both ",
      "(d) Split Deck with half height slots", "(e) Split Formers with half height slots",
      "(f) Split Deck, alternate slots", "(g) Split Formers, alternate slots",
      "(h) No Split or Slots at all"}},
    {FillComboLeftRight, {"On the Left part of the fuselage", "On the Right part of the fuselage"}},
    {FillComboWingFairingRib,
     {"Insert rib from upper", "Insert rib from lower", "Splitted rib", "No slots/No splits on rib"}},
    {FillComboRudderFairingRib,
     {"Insert rib from left", "Insert rib from right", "Splitted rib", "No slots/No splits on rib"}},
    {FillComboCanopySlotView, {"Side view", "Slot Covers", "Cutting Jig elements"}},
    {FillComboWeightUnit, {"Weight/Volume", "Weight/Area", "Weight/Length"}},
    {FillComboQuellix3D,
     {"Don't apply Quellix full 3D to the 3D preview",
      "Apply Quellix full 3D only to this Wing Slot 3D preview",
      "Apply Quellix full 3D only to all next 3D previews"}},
};
} // namespace

TEST(ComboFillersTest, EveryFillerGivesItsTextsWithThePositionAsData)
{
    QDialog dialog;
    auto* combo = new QComboBox(&dialog);
    // Controls are found by their number, written as the object name. The same combo serves all
    // fillers in turn.
    combo->setObjectName("1234");
    for (const FillerCase& c : kFillers)
    {
        // An item from before must be gone afterwards, so a filler that only appends would give
        // one item too many.
        combo->addItem("left over");
        ASSERT_TRUE(c.fill(&dialog, 1234));
        // ASSERT, because the loop below indexes the expected texts by the combo's own count.
        ASSERT_EQ(combo->count(), static_cast<int>(c.texts.size())) << c.texts[0];
        for (int i = 0; i < combo->count(); ++i)
        {
            EXPECT_EQ(combo->itemText(i).toStdString(), c.texts[static_cast<size_t>(i)]);
            EXPECT_EQ(combo->itemData(i).toInt(), i);
        }
    }
}

TEST(ComboFillersTest, MissingControlIsRefused)
{
    QDialog dialog;
    auto* edit = new QWidget(&dialog);
    // The number exists but belongs to a plain widget, so finding the name is not enough.
    edit->setObjectName("77");
    // A pointer that is not null and is never followed. It makes the next check mean something: a
    // refusal has to set the caller's pointer to null and not just leave it.
    QComboBox* combo = reinterpret_cast<QComboBox*>(&dialog);
    EXPECT_FALSE(ResetDialogCombo(&dialog, 1234, &combo));
    EXPECT_EQ(combo, nullptr);
    EXPECT_FALSE(ResetDialogCombo(&dialog, 77, &combo)) << "not a combo box";
    EXPECT_FALSE(ResetDialogCombo(nullptr, 77, &combo));
    EXPECT_FALSE(FillComboQuality(&dialog, 1234));

    auto* real = new QComboBox(&dialog);
    real->setObjectName("88");
    // Starting at 5 separates the counter from the row: the item lands in row 0 but gets 5 as its
    // data, and the counter moves on to 6.
    int counter = 5;
    AddComboString(real, counter, 65020);
    EXPECT_EQ(counter, 6);
    EXPECT_EQ(real->itemData(0).toInt(), 5);
    EXPECT_EQ(real->itemText(0), "Low");
}

TEST(LayerIcons, IconStripShowsStatesColourAndCurrentMark)
{
    CCadLayer layer("A");
    layer.color = 1;
    // Fills the whole box, unlike the painter of the fake view, so any pixel inside the box shows
    // the colour.
    auto painter = [](QPainter& p, const QRect& box, int color)
    { p.fillRect(box, color == 1 ? QColor(255, 0, 0) : QColor(0, 0, 255)); };
    QPixmap plain, current, off;
    BuildLayerIcon(layer, &plain, painter, 160, 20, FALSE);
    BuildLayerIcon(layer, &current, painter, 160, 20, TRUE);
    ASSERT_EQ(plain.size(), QSize(160, 20));
    const QImage a = plain.toImage(), b = current.toImage();
    EXPECT_EQ(a.pixelColor(130, 10), QColor(255, 0, 0)) << "the colour box is the seventh cell";
    // The first seven cells, 0 to 139, must be the same; being current may change the last cell
    // and nothing else.
    EXPECT_EQ(a.copy(0, 0, 140, 20), b.copy(0, 0, 140, 20));
    EXPECT_NE(a.copy(140, 0, 20, 20), b.copy(140, 0, 20, 20)) << "the current mark";

    // Each switch has its own cell.
    for (int cell = 0; cell < 6; ++cell)
    {
        // A fresh copy for each pass, so exactly one switch differs from the layer behind the
        // plain strip.
        CCadLayer changed = layer;
        // Listed in the order of the cells, so that position 3, for example, is select and its
        // icon covers 60 to 79.
        std::int32_t* fields[] = {&changed.on,     &changed.add,  &changed.lock,
                                  &changed.select, &changed.snap, &changed.print};
        *fields[cell] = !*fields[cell];
        BuildLayerIcon(changed, &off, painter, 160, 20, FALSE);
        const QImage c = off.toImage();
        EXPECT_NE(a.copy(cell * 20, 0, 20, 20), c.copy(cell * 20, 0, 20, 20)) << cell;
        // Cell 0 is left out because it is the one changed in that pass. For the others it must
        // stay the same, so no switch can alter the icon of "on".
        if (cell != 0)
        {
            EXPECT_EQ(a.copy(0, 0, 20, 20), c.copy(0, 0, 20, 20)) << cell;
        }
    }
}
