// Texts, path texts, attributes and smart shapes: control codes, fitting by alignment, the
// box and anchor from font metrics (a fake font of fixed ascent, descent and advance, so
// every number is known), path text layout, attribute values and smart-shape corners.
#include "CadTestSupport.h"

#include "drawgeom/RegionTextDraw.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// At font height n: ascent 0.8 n, descent 0.2 n, every character 0.5 n wide.
class FakeFont : public CTextMeasurer
{
public:
    // The style argument is ignored, so width depends only on character count and the height n.
    // Characters are counted after decoding from UTF-8, so a degree sign stored as two bytes is
    // one character, 5 wide at height 10.
    CTextExtent Measure(const CTextStyle&, const CString& text, int n) override
    {
        CTextExtent e;
        e.height = n;
        e.metrics.ascent = 0.8 * n;
        e.metrics.descent = 0.2 * n;
        e.width = 0.5 * n * QString::fromUtf8(text.GetString()).size();
        return e;
    }
};

class TextTest : public CadTest
{
protected:
    // The measurer is set through a free function and so outlives a single test. The member font
    // is already constructed when this body runs, and the destructor body unsets the pointer
    // before font is destroyed, so it never points at a dead object.
    TextTest() { SetTextMeasurer(&font); }
    ~TextTest() override { SetTextMeasurer(nullptr); }

    static CTextStyle Style(float height = 10.0f)
    {
        CTextStyle s;
        s.name = "Standard";
        s.height = height;
        return s;
    }
    static VERTEX At(double x, double y)
    {
        VERTEX v;
        v.x = x;
        v.y = y;
        return v;
    }
    FakeFont font;
};

TEST_F(TextTest, ControlCodesBecomeSignsAndTheUnderlineSwitchStays)
{
    // Replacement ignores case, and an underline switch is kept but comes out in lower case. The
    // expected text for "5%%p0.1" is split into two literals because a hex escape takes in every
    // hex digit that follows it, so \xB1 would swallow the 0.
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"10%%d", "10\xC2\xB0"},
        {"%%D%%P%%C", "\xC2\xB0\xC2\xB1\xC3\xB8"},
        {"%%%", "%"},
        {"a%%Ub%%uc", "a%%ub%%uc"},
        {"5%%p0.1", "5\xC2\xB1"
                    "0.1"},
        {"plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceTextCodes(c.in), c.out) << c.in;
    CCadObject t;
    t.SetText("10%%d", At(0, 0), 0, 0, 2, 10, Style());
    EXPECT_EQ(t.GetText(), "10\xC2\xB0");
}

TEST_F(TextTest, UnderlineCodesDoNotCountInTheWidth)
{
    CCadObject plain, underlined;
    plain.SetText("abc", At(0, 0), 0, 0, 2, 10, Style());
    underlined.SetText("a%%ub%%uc", At(0, 0), 0, 0, 2, 10, Style());
    // Three visible characters at 5 each give 15. Counting the two switches as text would make
    // nine characters and 45.
    EXPECT_NEAR(plain.GetTextData()->width, 15, 1e-9);
    EXPECT_NEAR(underlined.GetTextData()->width, 15, 1e-9);
}

TEST_F(TextTest, AlignmentTwoRecomputesTheWidthAndSixKeepsIt)
{
    CCadObject two, six;
    // Both calls pass 99 as the width. Alignment 2 replaces it with the measured 4 * 5 = 20, while
    // alignment 6 takes it as given.
    two.SetText("abcd", At(0, 0), 0, 99, 2, 10, Style());
    six.SetText("abcd", At(0, 0), 0, 99, 6, 10, Style());
    EXPECT_NEAR(two.GetTextData()->width, 20, 1e-9);
    EXPECT_NEAR(six.GetTextData()->width, 99, 1e-9);
    // Changing only the string measures again under alignment 2: two characters, width 10. A width
    // left over from the earlier text would still be 20.
    two.SetTextString("ab");
    EXPECT_NEAR(two.GetTextData()->width, 10, 1e-9);
    EXPECT_NEAR(two.GetLength(), 10, 1e-9) << "a text measures its width";
}

TEST_F(TextTest, FittingAlignmentsScaleHeightOrWidthFactor)
{
    CCadObject zero, one;
    // "abcd" is 20 wide at height 10, so a width of 40 asks for a factor of 2. Alignment 0 puts
    // that factor into the height, and alignment 1 puts it into the width factor and leaves the
    // height at 10.
    zero.SetText("abcd", At(0, 0), 0, 40, 0, 10, Style());
    one.SetText("abcd", At(0, 0), 0, 40, 1, 10, Style());
    EXPECT_NEAR(zero.GetTextStyle()->height, 20, 1e-5) << "height doubled to fill 40";
    EXPECT_NEAR(one.GetTextStyle()->widthFactor, 2, 1e-6) << "width factor doubled to fill 40";
    EXPECT_NEAR(one.GetTextStyle()->height, 10, 1e-6);
}

// Lower-left box corner (x0, y0) per alignment for "abcd", H 10: W 20, A 0.8, D 0.2.
struct BoxCase
{
    int alignment;
    double x0, y0;
    // Offsets from the insertion point, like x0 and y0. The anchor differs from that point only
    // for alignment 4 and for 10 to 12, where it lies 2 (the descent) above the lower edge of the
    // box: -5.2 + 2 = -3.2 and -6 + 2 = -4.
    double anchorX, anchorY;
};

TEST_F(TextTest, BoxCornersAndAnchorPerAlignment)
{
    const BoxCase cases[] = {
        {2, 0, -2, 0, 0},   {3, -10, -2, 0, 0},   {4, -10, -5.2, 0, -3.2}, {5, -20, -2, 0, 0},
        {6, 0, -2, 0, 0},   {7, 0, -10, 0, 0},    {8, -10, -10, 0, 0},     {9, -20, -10, 0, 0},
        {10, 0, -6, 0, -4}, {11, -10, -6, 0, -4}, {12, -20, -6, 0, -4},    {13, 0, 0, 0, 0},
        {14, -10, 0, 0, 0}, {15, -20, 0, 0, 0},   {0, 0, -2, 0, 0},        {1, 0, -2, 0, 0},
    };
    for (const BoxCase& c : cases)
    {
        SCOPED_TRACE(c.alignment);
        CCadObject t;
        // The width passed is the natural width of four characters, so the fitting alignments 0
        // and 1 have nothing to scale and all rows share one box size, 20 by 12. The 12 is the
        // height of 10 plus the descent of 2.
        t.SetText("abcd", At(100, 50), 0, 20, c.alignment, 10, Style());
        ExpectVertices(t,
                       {{100 + c.x0, 50 + c.y0},
                        {120 + c.x0, 50 + c.y0},
                        {120 + c.x0, 62 + c.y0},
                        {100 + c.x0, 62 + c.y0},
                        {100 + c.x0, 50 + c.y0}},
                       1e-6);
        EXPECT_NEAR(t.GetTextData()->anchor.x, 100 + c.anchorX, 1e-9);
        EXPECT_NEAR(t.GetTextData()->anchor.y, 50 + c.anchorY, 1e-9);
    }
}

TEST_F(TextTest, UnderlineCodesMoveTheAnchorInsteadOfTheOutputAlignment)
{
    CCadObject t;
    // Only "abcd" is visible, so the width is 20. The table above gives alignment 5 an anchor
    // offset of 0 for plain text; with underline codes the anchor itself moves left by the full
    // width, to -20.
    t.SetText("a%%ubc%%ud", At(0, 0), 0, 0, 5, 10, Style());
    EXPECT_NEAR(t.GetTextData()->anchor.x, -20, 1e-9);
}

TEST_F(TextTest, RotationAndMirrorBytesTurnTheBox)
{
    CCadObject t;
    CTextStyle s = Style();
    s.backwards = 1;
    // Before the turn the box spans x 0 to -20 and y -2 to 10. A quarter turn maps (x, y) to (-y,
    // x), so the first corner (0, -2) lands on (2, 0) and (-20, 10) lands on (-10, -20).
    t.SetText("abcd", At(0, 0), kPi / 2, 0, 2, 10, s);
    // Backwards: x0 0, width -20; turned a quarter: along -y.
    ExpectVertices(t, {{2, 0}, {2, -20}, {-10, -20}, {-10, 0}, {2, 0}}, 1e-6);
}

TEST_F(TextTest, PathTextOnAClosedCircleSpreadsItsCharactersEvenly)
{
    CCadObject circle;
    circle.SetCircle({0, 0}, 10);
    CCadObject t;
    t.SetPathText("abcd", 2, 0, Style(2), circle);
    ASSERT_EQ(t.type, CAD_OBJ_PATH_TEXT);
    // The circumference, about 62.83. The four characters are only 1 wide each at height 2, so
    // even spreading puts them about 15.71 apart.
    const double P = 2 * kPi * 10;
    EXPECT_NEAR(t.GetTextData()->width, P, 1e-3);
    std::vector<CPathTextCharacter> chars = LayOutPathText(&t);
    ASSERT_EQ(chars.size(), 4u);
    for (size_t i = 1; i < chars.size(); ++i)
        EXPECT_NEAR(chars[i].distance - chars[i - 1].distance, P / 4, 1e-6);
    // Distance from the last character past the start of the circle to the first one. Equal steps
    // between neighbours alone would not show a gap of another size at this seam.
    EXPECT_NEAR(P - chars.back().distance + chars.front().distance, P / 4, 1e-6) << "the wrap gap too";
    for (const CPathTextCharacter& c : chars)
        EXPECT_NEAR(std::hypot(c.x, c.y), 10, 1e-3);
}

TEST_F(TextTest, PathTextLongerThanItsPathIsPushedTogether)
{
    CCadObject line;
    line.type = CAD_OBJ_LINE;
    line.SetLineSegment(0, 0, 4, 0);
    CCadObject t;
    // Eight characters of width 1 need 8 units, but the line is 4 long, so the gaps between them
    // have to become negative.
    t.SetPathText("abcdefgh", 2, 2, Style(2), line);
    EXPECT_NEAR(t.GetTextData()->width, 4, 1e-9) << "W = P";
    std::vector<CPathTextCharacter> chars = LayOutPathText(&t);
    ASSERT_GE(chars.size(), 2u);
    EXPECT_LT(chars[1].distance - chars[0].distance, 1.0) << "advance 1 minus a negative gap";
    // No character may start beyond the end of the line, however many of them are laid out.
    for (const CPathTextCharacter& c : chars)
        EXPECT_LE(c.distance, 4 + 1e-9);
}

TEST_F(TextTest, SmallHeightsTakeTheDefaultTextHeight)
{
    CCadObject t;
    // The height argument is 0 while the style carries 10. The result is the global default
    // height, so the style's own height is no fallback here.
    t.SetText("x", At(0, 0), 0, 0, 2, 0, Style());
    EXPECT_FLOAT_EQ(t.GetTextStyle()->height, static_cast<float>(g_DefaultTextHeight));
}

TEST_F(TextTest, AttributeValueFormats)
{
    // With useValue 0 the tag is shown whatever the value. Format 2 trims zeros after the decimal
    // point and then a bare point, so "12.000" becomes "12", but "100" has no point and keeps its
    // zeros.
    struct Case
    {
        const char* value;
        short format;
        BYTE useValue;
        const char* shown;
    } cases[] = {
        {"12.500", 2, 1, "12.5"}, {"12.500", 2, 0, "TAG"}, {"100", 2, 1, "100"}, {"12.000", 2, 1, "12"},
        {"0.0", 2, 1, "0"},       {"abc", 0, 1, "abc"},    {"", 0, 0, "TAG"},
    };
    for (const Case& c : cases)
    {
        CCadAttributeData a;
        a.tag = "TAG";
        a.value = c.value;
        a.valueFormat = c.format;
        a.useValue = c.useValue;
        EXPECT_EQ(GetAttributeDisplayText(a), c.shown) << c.value << " format " << c.format;
    }
    // Invisible wins over the tag, which would otherwise be shown in place of the value.
    CCadAttributeData hidden;
    hidden.tag = "TAG";
    hidden.invisible = 1;
    EXPECT_EQ(GetAttributeDisplayText(hidden), "");
}

TEST_F(TextTest, SetAttributeKeepsUseValueAndFlagFour)
{
    CCadObject a;
    a.SetAttribute("T", "P", "V", 0, 1, 0, 0, 0, At(0, 0), 0, 0, 2, 10, Style());
    a.GetAttributeData()->useValue = 1;
    a.GetAttributeData()->flag4 = 3;
    // The second call rewrites the tag but must leave alone the two fields set directly above,
    // which are not among its arguments.
    a.SetAttribute("T2", "P", "V", 0, 0, 0, 0, 0, At(1, 1), 0, 0, 2, 10, Style());
    EXPECT_EQ(a.GetAttributeData()->useValue, 1);
    EXPECT_EQ(a.GetAttributeData()->flag4, 3);
    EXPECT_EQ(a.GetText(), "T2");
    // The width is that of the tag: "T2" has two characters, 2 * 5 = 10. The one-character value
    // would give 5, even though useValue is 1.
    EXPECT_NEAR(a.GetAttributeData()->width, 10, 1e-9);
    EXPECT_FALSE(a.IsConstantAttribute());
}

struct ShapeCase
{
    int symmetric;
    double radius;
    // With symmetric 1 the radius is kept up to the side length, so 5 stays 5 and 50 becomes 10.
    // With symmetric 0 both 5 and 50 come out as 4.
    double expected; // rounding distance from each corner
};

TEST_F(TextTest, SmartShapeCornersOfATenByTenSquare)
{
    for (const ShapeCase& c :
         {ShapeCase{1, 5, 5}, ShapeCase{0, 5, 4}, ShapeCase{1, 50, 10}, ShapeCase{0, 50, 4}})
    {
        SCOPED_TRACE(testing::Message() << "symmetric " << c.symmetric << " radius " << c.radius);
        CCadSmartShapeData s;
        s.corners.AddVertex(0, 0, 1);
        s.corners.AddVertex(10, 0, 1);
        s.corners.AddVertex(10, 10, 1);
        s.corners.AddVertex(0, 10, 1);
        for (int i = 0; i < 4; ++i)
            s.radiusX[i] = s.radiusY[i] = c.radius;
        s.symmetric = c.symmetric;
        s.mode01 = s.mode23 = 1;
        CCadObject o;
        o.SetSmartShape(s);
        VERTEX a[4], b[4];
        // For each corner, a lies on the side that comes from the previous corner and b on the
        // side that leads to the next. At corner 0 that puts a on the left side at (0, e) and b on
        // the bottom side at (e, 0).
        ASSERT_TRUE(o.GetSmartShapeCorners(a, b));
        const double e = c.expected;
        EXPECT_NEAR(a[0].y, e, 1e-9);
        EXPECT_NEAR(b[0].x, e, 1e-9);
        EXPECT_NEAR(a[1].x, 10 - e, 1e-9);
        EXPECT_NEAR(b[1].y, e, 1e-9);
        EXPECT_NEAR(a[2].y, 10 - e, 1e-9);
        EXPECT_NEAR(b[2].x, 10 - e, 1e-9);
        EXPECT_NEAR(a[3].x, e, 1e-9);
        EXPECT_NEAR(b[3].y, 10 - e, 1e-9);
        double cx = 0, cy = 0;
        o.GetSmartShapeCentre(&cx, &cy);
        EXPECT_NEAR(cx, 5, 1e-12);
        EXPECT_NEAR(cy, 5, 1e-12);
        ASSERT_NE(o.GetGeometry(0), nullptr);
        EXPECT_TRUE(o.IsClosed());
        // Each cut removes a triangle of e * e / 2, so e = 5 leaves 50 and e = 4 leaves 68. At e =
        // 10 the triangles overlap and the formula would give -100, so that case is left out.
        if (e < 6)
        {
            EXPECT_NEAR(o.GetArea(), 100 - 2 * e * e, 1e-6) << "a square with straight-cut corners";
        }
    }
}

TEST_F(TextTest, SmartShapeWithoutFourCornersHasNoOutline)
{
    CCadSmartShapeData s;
    s.corners.AddVertex(0, 0, 1);
    s.corners.AddVertex(10, 0, 1);
    s.corners.AddVertex(10, 10, 1);
    CCadObject o;
    o.SetSmartShape(s);
    // With three corners there is no geometry to hand out, and callers must expect null. The
    // length is then 0.
    EXPECT_EQ(o.GetGeometry(0), nullptr);
    EXPECT_EQ(o.GetLength(), 0);
}
} // namespace
