// The snap bar (its buttons follow the view's switches, typed or clicked), the in-place
// list picker, and pictures of snapping in a drawing of lines and arcs.
#include "cadeditor/SnapBar.h"
#include "SnapFixture.h"
#include "cadeditor/InPlaceListPicker.h"
#include "controls/GradientButton.h"
#include "drawgeom/OsMarkers.h"
#include "drawing/CadObjectKinds.h"
#include "platform/ui/StringTable.h"

#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
// Owns the window the bar sits in. Tests that need a differently prepared view build the bar
// themselves into the same two members.
class SnapBarTest : public SnapFixture
{
protected:
    // The view has to exist before the bar, whose constructor takes it. The host is passed as the
    // parent and must stay alive while the bar is used; bar itself is a plain pointer that the
    // fixture does not delete.
    CSnapBar* MakeBar()
    {
        MakeView();
        InstallCadSnapSeams();
        host = std::make_unique<QWidget>();
        bar = new CSnapBar(view, host.get());
        // Links the view back to the bar, so that a switch changed by a typed command can reach
        // the buttons without a click.
        view->m_pSnapBar = bar;
        host->resize(bar->size());
        host->show();
        return bar;
    }
    struct State
    {
        bool checked;
        COLORREF colour;
    };
    // Reads check state and text colour together, since the two can differ after a quick refresh.
    // The control must be one of the bar's own: GetButton gives null for an unknown number and the
    // result is used unchecked here.
    State StateOf(int control) const
    {
        CGradientButton* b = bar->GetButton(control);
        return {b->GetCheck() != FALSE, b->GetTextColour()};
    }
    std::unique_ptr<QWidget> host;
    CSnapBar* bar = nullptr;
};

// A COLORREF holds blue in its high byte, so this is pure blue, not red.
constexpr COLORREF kOn = 0xFF0000;
} // namespace

TEST_F(SnapBarTest, SixButtonsWithTheirTextsPlacesAndToolTips)
{
    MakeBar();
    // The four arrays run in parallel: entry i of each describes the same button.
    const int controls[] = {1877, 1457, 1464, 1458, 1459, 1461};
    const char* texts[] = {"SNAP", "GRID", "SMART", "ORTHO", "POLAR", "OSNAP"};
    const int lefts[] = {0, 45, 90, 140, 190, 240};
    const UINT commands[] = {33210, 33156, 33882, 33756, 33211, 33757};
    for (int i = 0; i < 6; ++i)
    {
        CGradientButton* b = bar->GetButton(controls[i]);
        ASSERT_NE(b, nullptr) << texts[i];
        EXPECT_EQ(b->text().toStdString(), texts[i]);
        EXPECT_EQ(b->GetButtonType(), CGradientButton::kCheckPushButton) << texts[i];
        // The multiplication comes first, in whole numbers: 45 * 3 / 2 is 67, and 190 gives 285.
        // Written as 3 / 2 first, the factor would be 1.
        EXPECT_EQ(b->geometry().left(), lefts[i] * 3 / 2) << texts[i];
        // The string resource of a command may hold several parts split by a line break; the tool
        // tip is the part before the first one.
        CString tip = LoadResString(commands[i]);
        if (tip.Find('\n') >= 0)
            tip = tip.Left(tip.Find('\n'));
        EXPECT_EQ(CString::FromQString(b->toolTip()), tip) << texts[i];
    }
    EXPECT_EQ(bar->GetButton(1), nullptr);
}

TEST_F(SnapBarTest, TypedOrthoOnTurnsTheButtonOnWithoutAClick)
{
    MakeBar();
    EXPECT_FALSE(StateOf(1458).checked);
    // The command and its answer are two separate words; the switch changes with the second.
    view->RunWord("ORTHO");
    view->RunWord("ON");
    ASSERT_TRUE(view->m_snap.m_bOrthoSnap);
    EXPECT_TRUE(StateOf(1458).checked);
    EXPECT_EQ(StateOf(1458).colour, kOn);
    view->RunWord("ORTHO");
    view->RunWord("OFF");
    EXPECT_FALSE(StateOf(1458).checked);
    EXPECT_EQ(StateOf(1458).colour, 0u);
}

TEST_F(SnapBarTest, ClickingSnapSwitchesTheTrackingSnapsOffAtOnce)
{
    MakeBar();
    // The switches are written directly, so the bar must be refreshed before the click. Otherwise
    // the buttons would already be off and the checks below would pass without the click having
    // done anything.
    view->m_snap.m_bPolarSnap = view->m_snap.m_bSmartPolarSnap = view->m_snap.m_bOrthoSnap = 1;
    view->m_snap.m_bReserved = 1;
    bar->Refresh(0);
    QTest::mouseClick(bar->GetButton(1877), Qt::LeftButton);
    // Lets queued events run before the switches and buttons are read.
    QApplication::processEvents();
    EXPECT_TRUE(view->m_snap.m_bGridSnap);
    EXPECT_FALSE(view->m_snap.m_bReserved) << "the radial snap too";
    struct Case
    {
        int control;
        bool on;
    };
    for (const Case c : {Case{1877, true}, Case{1464, false}, Case{1458, false}, Case{1459, false}})
    {
        EXPECT_EQ(StateOf(c.control).checked, c.on) << c.control;
        EXPECT_EQ(StateOf(c.control).colour, c.on ? kOn : 0u) << c.control;
    }
    // OSNAP and GRID toggle their switches.
    const int osnap = view->m_snap.m_bObjectSnap;
    QTest::mouseClick(bar->GetButton(1461), Qt::LeftButton);
    QApplication::processEvents();
    // Compared with the value saved before the click, so the test does not depend on which state
    // OSNAP starts in.
    EXPECT_NE(view->m_snap.m_bObjectSnap, osnap);
    EXPECT_EQ(StateOf(1461).checked, view->m_snap.m_bObjectSnap != 0);
    QTest::mouseClick(bar->GetButton(1457), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(view->m_bShowGrid);
    EXPECT_TRUE(StateOf(1457).checked);
}

TEST_F(SnapBarTest, ASwitchChangedElsewhereShowsAtTheNextMessageWithoutItsColour)
{
    MakeBar();
    // Writing the field tells the bar nothing, so the button stays off until the bar receives its
    // next message.
    view->m_snap.m_bPolarSnap = 1;
    EXPECT_FALSE(StateOf(1459).checked);
    // A right press on another button is enough of a message, and it does not click SNAP.
    QTest::mousePress(bar->GetButton(1877), Qt::RightButton);
    EXPECT_TRUE(StateOf(1459).checked);
    EXPECT_EQ(StateOf(1459).colour, 0u) << "the quick refresh leaves the colour";
}

TEST_F(SnapBarTest, TheListPickerCoversTheCellAndClosesWithTheInitialText)
{
    CStringArray texts;
    for (const char* t : {"Continuous", "Dashed", "Dotted"})
        texts.Add(t);
    struct Case
    {
        const char* name;
        bool pick;
        const char* result;
    };
    for (const Case c : {Case{"closed without a pick", false, "Dashed"}, Case{"picked", true, "Dotted"}})
    {
        CInPlaceListPicker picker;
        // The cell is 220 - 100 = 120 wide and 138 - 120 = 18 high. The list is expected at 120 x
        // 16, the full width and two less in height.
        picker.m_rcCell = CRect(100, 120, 220, 138);
        picker.m_pTexts = &texts;
        picker.m_strChosen = "Dashed";
        QSize list;
        int count = 0;
        // DoModal does not return until the picker closes, so the action is queued beforehand and
        // runs inside its event loop. The size and count are copied there, while the list is open,
        // and checked afterwards.
        QTimer::singleShot(0,
                           [&]
                           {
                               list = picker.GetList()->size();
                               count = picker.GetList()->count();
                               if (c.pick)
                                   picker.GetList()->activated(2);
                               else
                                   QTest::keyClick(&picker, Qt::Key_Escape);
                           });
        // Both ways of closing return IDOK, so a caller cannot tell a pick from Escape by the
        // result; without a pick the text simply stays "Dashed".
        EXPECT_EQ(picker.DoModal(), IDOK) << c.name;
        EXPECT_EQ(list, QSize(120, 16)) << c.name;
        EXPECT_EQ(count, 3) << c.name;
        EXPECT_EQ(picker.m_strChosen, CString(c.result)) << c.name;
    }
}

TEST_F(SnapBarTest, PicturesOfSnappingInADrawingOfLinesAndArcs)
{
    // Without the variable the path starts with an empty prefix. The result of loading is not
    // checked, so the test goes on even if no marker file is found there.
    const char* source = std::getenv("HOLLAM_SOURCE_DIR");
    LoadOsMarkers(CString((std::string(source ? source : "") + "/resources/OSMarkers.dxf").c_str()));
    auto doc = DocumentWithLines({{-250, -100, 250, -100}, {-200, -200, -200, 200}, {-100, 50, 200, 150}});
    CGVKCurves* c = doc->GetDrawing()->GetCurves();
    // The arc is added before the document is moved into the view; doc must not be used after
    // that. Its right end is at x = 50 + 80 = 130, where the end point candidate is placed below.
    c->AddNew()->SetArc(GeoPoint{50, -100}, 80, 0, 3.14159, 1);
    c->GetAt(c->GetSize() - 1)->type = CAD_OBJ_ARC;
    MakeView(std::move(doc));
    InstallCadSnapSeams();
    // The markers of a few candidates, an ortho tracking ray and the radial circle.
    view->m_snap.m_bObjectSnap = 1;
    view->m_snap.m_bOrthoSnap = 1;
    view->m_snap.m_bReserved = 1;
    // The base is the point where the first two lines cross, (-200,-100), which is also the
    // intersection candidate.
    view->m_ptReference = view->m_ptBase = Pt(-200, -100);
    view->m_pRubberLine = std::make_unique<CCadObject>();
    view->m_pRubberLine->SetLine(Pt(-200, -100), Pt(0, -90), CAD_OBJ_LINE);
    view->m_nCommand = 3;
    view->m_nStep = 100;
    Candidates()->AddCandidate(0, 0, 130, -100, SNAP_END_POINT, 4);
    Candidates()->AddCandidate(0, 0, -200, -100, SNAP_INTERSECTION, 1);
    Candidates()->AddCandidate(0, 0, 50, 150, SNAP_MID_POINT, 3);
    const VERTEX p = SnapAt(38, 5);
    view->m_ptCursorWorld = p;
    // SnapAt leaves the pixel of the snapped point here, so the cursor and the world point
    // describe the same place when the feedback is drawn.
    view->m_cursor = lastPixel;
    view->m_bCursorValid = TRUE;
    view->ShowCursorFeedback();
    ASSERT_FALSE(view->m_balloonTips.empty());
    view->viewport()->repaint();
    const QImage picture = view->viewport()->grab().toImage();
    // Nothing compares the picture; the test only checks that it could be written. The same holds
    // for the bar's picture below.
    EXPECT_TRUE(picture.save(QString::fromStdString(ArtifactsFolder() + "cad_snapping.png")));

    // Built by hand because MakeBar would also make a new view and lose the one prepared above.
    host = std::make_unique<QWidget>();
    bar = new CSnapBar(view, host.get());
    view->m_snap.m_bGridSnap = 1;
    // The grid switch was set directly, so the button has to be brought up to date before the
    // picture.
    bar->Refresh(0);
    host->resize(bar->size());
    host->show();
    QApplication::processEvents();
    EXPECT_TRUE(host->grab().save(QString::fromStdString(ArtifactsFolder() + "cad_snap_bar.png")));
}
