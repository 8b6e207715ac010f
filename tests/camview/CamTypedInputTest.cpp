// Typed points, lengths and angles in the CAM view: the same parsers as the CAD view's,
// read in the project's unit, and bad numbers refused without a point.
#include "CamProjectFixture.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace camfixture;

namespace
{
// Feeds typed text straight into the view's parsers for points, numbers, lengths and angles and
// checks both the accepted values and what a refusal leaves behind. The fixture builds a view on
// the project's document without a frame and collects message boxes as strings. Results come back
// through pointers that the tests fill beforehand, so an untouched value shows that a refused text
// wrote nothing.
const double kDeg = 0.017453292519943295;

class CamTypedInputTest : public ::testing::Test
{
protected:
    CamTypedInputTest()
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
        // The view gets a plain pointer while p keeps the document. The destructor therefore
        // resets the view first, and removes the message handler, which captures this, after that.
        view = std::make_unique<CViewCam>(p.doc.get());
    }
    ~CamTypedInputTest() override
    {
        view.reset();
        SetMessageBoxHandler({});
    }
    CamProject p;
    std::unique_ptr<CViewCam> view;
    std::vector<std::string> messages;
};

TEST_F(CamTypedInputTest, PointsInTheProjectsUnit)
{
    struct Case
    {
        const char* text;
        double unit; // millimetres per project unit
        bool point;
        double x, y;
    };
    // Base point (1, 1), cursor (4, 5).
    const Case cases[] = {
        {"10,20", 1, true, 10, 20},
        {"@5,0", 1, true, 6, 1},
        {"@10<90", 1, true, 1 + 10 * std::cos(90 * kDeg), 11},
        {"10<30D30'36\"", 1, true, 10 * std::cos(30.51 * kDeg), 10 * std::sin(30.51 * kDeg)},
        // Direct distance: 5 towards the cursor.
        {"5", 1, true, 4, 5},
        // Feet and inches: 25.4 in a millimetre project, 12 and 30 in an inch one.
        {"1\"", 1, true, 1 + 25.4 * 0.6, 1 + 25.4 * 0.8},
        {"1'", 25.4, true, 1 + 12 * 0.6, 1 + 12 * 0.8},
        {"2'6\"", 25.4, true, 1 + 30 * 0.6, 1 + 30 * 0.8},
        {"MOVE", 1, false, 4, 5},
        {"", 1, false, 4, 5},
    };
    for (const Case& c : cases)
    {
        p.C().unitFactor = c.unit;
        // The accepted point is the base for relative input and direct distances, while x and y
        // carry the cursor in and the result out. From (1, 1) to (4, 5) the direction is (0.6,
        // 0.8), so 2'6" in an inch project is 30 units and gives (19, 25).
        view->m_ptAccepted = MakeVertex(1, 1);
        double x = 4, y = 5;
        EXPECT_EQ(view->ParseCoordinate(c.text, &x, &y) != FALSE, c.point) << c.text;
        EXPECT_NEAR(x, c.x, 1e-9) << c.text;
        EXPECT_NEAR(y, c.y, 1e-9) << c.text;
    }
    // Words and empty text are no point but no error either: the whole table must pass without a
    // message.
    EXPECT_TRUE(messages.empty());
}

// Numbers that do not make a finite value give no point and leave the cursor's; what the
// calculator reads of the others stays finite.
TEST_F(CamTypedInputTest, TrailingTextAfterANumberIsRefusedWithAMessage)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // Text left after a number is refused, yet "2 3" is accepted and gives 2. The -1 set
    // beforehand must survive a refusal, and each refused row must raise exactly one message.
    for (const Case& c : {Case{"1e400", false, 0}, Case{"4abc", false, 0}, Case{"3)", false, 0},
                          Case{"10^400", false, 0}, Case{"2*(1+1)", true, 4}, Case{"2 3", true, 2}})
    {
        messages.clear();
        double v = -1;
        EXPECT_EQ(view->ParseDouble(c.text, &v, 1.0) != FALSE, c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -1) << c.text;
        EXPECT_EQ(messages.size(), c.ok ? 0u : 1u) << c.text;
    }
    double degrees = 0;
    messages.clear();
    EXPECT_FALSE(view->EvaluateAngle("45D30'x", &degrees));
    EXPECT_EQ(messages.size(), 1u);
    double length = 0;
    EXPECT_TRUE(view->EvaluateLength("1'", &length));
}

TEST_F(CamTypedInputTest, BadNumbersGiveNoPoint)
{
    // 400 nines go far beyond the largest double, about 1.8e308, so the digits are well formed but
    // have no finite value.
    const std::string digits(400, '9');
    const std::string longLine(10000, '9');
    struct Case
    {
        std::string text;
        bool point;
    };
    for (const Case& c : std::vector<Case>{{digits + ",0", false},
                                           {"0,-" + digits, false},
                                           {longLine + "," + longLine, false},
                                           {digits + "<45", false},
                                           {"@" + digits + ",1", false},
                                           {"1/0", false},
                                           {"(1+", false},
                                           {std::string(10000, 'A'), false},
                                           {"nan,1", false},
                                           {"1e400,0", false},
                                           {"5x,1", false}})
    {
        double x = 4, y = 5;
        EXPECT_EQ(view->ParseCoordinate(c.text.c_str(), &x, &y) != FALSE, c.point) << c.text.substr(0, 20);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << c.text.substr(0, 20);
        if (!c.point)
        {
            EXPECT_EQ(x, 4) << c.text.substr(0, 20);
            EXPECT_EQ(y, 5) << c.text.substr(0, 20);
        }
        double v = 7;
        // The same text goes through the number parser too. Whether it is accepted is left open
        // here; the value must merely stay finite.
        view->ParseDouble(c.text.c_str(), &v, 1.0);
        EXPECT_TRUE(std::isfinite(v)) << c.text.substr(0, 20);
    }
    double v = 7;
    // 10^300 alone is a finite double; multiplied by the scale 1e300 it no longer is. The range
    // therefore has to be checked after scaling, and v must keep its 7.
    EXPECT_FALSE(view->ParseDouble("10^300", &v, 1e300)) << "the scale takes it past the range";
    EXPECT_EQ(v, 7);
    double degrees = 0;
    EXPECT_TRUE(view->EvaluateAngle("45D30'", &degrees));
    EXPECT_NEAR(degrees, 45.5, 1e-12);
}
} // namespace
