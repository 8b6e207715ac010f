/*
 * Checks the 2D and 3D transforms: how steps combine, what the queries answer, and how the
 * matrices are stored and read back. Most tests build a matrix step by step, send a point through
 * it and compare with a result worked out by hand. The 2D class appends each step to the earlier
 * ones; the 3D class takes a last argument that can put the step in front instead. The record
 * tests run on memory files, which have to be rewound between writing and reading. The message box
 * handler and the string table language are global, so the tests that change them set them back.
 */
#include "core/FileHelpers.h"
#include "core/Transform2D.h"
#include "core/Transform3D.h"
#include "core/VertexList.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr double kPi = std::numbers::pi;

// x and y are taken by value because TransformPoint changes them in place.
void ExpectPoint(const CTransform2D& t, double x, double y, double ex, double ey)
{
    t.TransformPoint(x, y);
    EXPECT_NEAR(x, ex, 1e-12);
    EXPECT_NEAR(y, ey, 1e-12);
}

TEST(Transform2D, OperationsApplyInCallOrder)
{
    CTransform2D t;
    // The origin moves to (1, 0) and is then turned to (0, 1). In the opposite order it would end
    // at (1, 0).
    t.Translate(1, 0);
    t.Rotate(kPi / 2);
    ExpectPoint(t, 0, 0, 0, 1);

    CTransform2D u;
    // The half turn about (1, 1) takes the origin to (2, 2), and the scale then gives (4, 6).
    u.RotateAbout(1, 1, kPi);
    u.ScaleAbout(0, 0, 2, 3);
    ExpectPoint(u, 0, 0, 4, 6);

    CTransform2D m;
    // Multiply appends as well: t takes the origin to (0, 1), the half turn of u takes that to (2,
    // 1), and its scale gives (4, 3).
    m.Multiply(t);
    m.Multiply(u);
    ExpectPoint(m, 0, 0, 4, 3);
}

TEST(Transform2D, MirrorLineReflectsAboutTheLine)
{
    CTransform2D t;
    // Reflection about the diagonal swaps x and y.
    t.MirrorLine(0, 0, 1, 1);
    ExpectPoint(t, 2, 0, 0, 2);
    CTransform2D h;
    h.MirrorLine(0, 1, 5, 1);
    ExpectPoint(h, 3, 4, 3, -2);
    EXPECT_FALSE(h.PreservesOrientation());
    // A mirror about a horizontal line counts as a scale without rotation; the one about a
    // vertical line in the Queries test does not.
    EXPECT_TRUE(h.IsScaleWithoutRotation());
}

TEST(Transform2D, ShearIsLimitedShortOfARightAngle)
{
    CTransform2D t;
    // The return value is the angle actually applied. It stays short of pi/2, where the tangent
    // grows without bound, and -pi is held at the same limit with a minus sign.
    EXPECT_EQ(t.ShearXAbout(0, kPi / 2), 1.5393804002589986);
    EXPECT_EQ(t.ShearXAbout(0, -kPi), -1.5393804002589986);
    CTransform2D s;
    EXPECT_EQ(s.ShearXAbout(2, kPi / 4), kPi / 4);
    // The line y = 2 stays fixed. A point 1 above it moves by tan(pi/4) = 1 towards negative x.
    ExpectPoint(s, 0, 3, -1, 3);
}

TEST(Transform2D, ElementAccessOutsideTheMatrix)
{
    CTransform2D t;
    // Reading outside the two rows and three columns gives 1.0, and writing there is ignored.
    EXPECT_EQ(t.GetElement(2, 0), 1.0);
    EXPECT_EQ(t.GetElement(0, 3), 1.0);
    t.SetElement(2, 0, 5);
    t.SetElement(-1, 1, 5);
    EXPECT_TRUE(t.IsIdentity());
    EXPECT_EQ(t.m_bDirect, 1);
    // Row 1, column 2 is f, the shift in y. A write that is accepted also sets m_bDirect to 255,
    // which the ignored ones above did not.
    t.SetElement(1, 2, 5);
    EXPECT_EQ(t.f, 5);
    EXPECT_EQ(t.m_bDirect, 255);
}

TEST(Transform2D, Queries)
{
    CTransform2D near;
    // Each of the six values is off by 1e-8, which the identity test still tolerates.
    for (double* v : {&near.a, &near.b, &near.c, &near.d, &near.e, &near.f})
        *v += 1e-8;
    EXPECT_TRUE(near.IsIdentity());

    struct Case
    {
        const char* name;
        CTransform2D t;
        bool scaleOnly, direct, translationOnly;
    };
    std::vector<Case> cases(5);
    cases[0].name = "uniform scale";
    cases[0].t.ScaleAbout(1, 1, 2, 2);
    cases[0].scaleOnly = true, cases[0].direct = true, cases[0].translationOnly = false;
    cases[1].name = "rotation";
    cases[1].t.Rotate(0.3);
    cases[1].scaleOnly = false, cases[1].direct = true, cases[1].translationOnly = false;
    cases[2].name = "mirror about a vertical line";
    cases[2].t.ScaleAbout(0, 0, -1, 1);
    cases[2].scaleOnly = false, cases[2].direct = false, cases[2].translationOnly = false;
    cases[3].name = "translation";
    cases[3].t.Translate(4, -2);
    cases[3].scaleOnly = true, cases[3].direct = true, cases[3].translationOnly = true;
    cases[4].name = "half turn";
    // A half turn has -1 on both diagonal places, just as a scale by (-1, -1) would. It must still
    // not pass as a plain scale, although it keeps the orientation.
    cases[4].t.Rotate(kPi);
    cases[4].scaleOnly = false, cases[4].direct = true, cases[4].translationOnly = false;
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.t.IsScaleWithoutRotation(), c.scaleOnly);
        EXPECT_EQ(c.t.PreservesOrientation(), c.direct);
        EXPECT_EQ(c.t.IsTranslationOnly(), c.translationOnly);
    }
}

TEST(Transform2D, AnglesVectorsAndVertices)
{
    CTransform2D t;
    // y is doubled before the shift. Angles and vectors ignore the shift, so direction (1, 1)
    // becomes (1, 2), while the vertex (1, 1) ends at (11, 12).
    t.ScaleAbout(0, 0, 1, 2);
    t.Translate(10, 10);
    double angle = kPi / 4;
    t.TransformAngle(angle);
    EXPECT_NEAR(angle, std::atan2(2, 1), 1e-12);
    double a = 0, len = 3;
    // Along the x axis nothing is stretched, so both the angle and the length 3 stay.
    t.TransformPolar(a, len);
    EXPECT_NEAR(a, 0, 1e-12);
    EXPECT_NEAR(len, 3, 1e-12);
    double vx = 1, vy = 1;
    t.TransformVector(vx, vy);
    EXPECT_EQ(vx, 1);
    EXPECT_EQ(vy, 2);
    VERTEX v;
    v.x = 1, v.y = 1, v.flag = 0;
    t.TransformVertex(v);
    EXPECT_EQ(v.x, 11);
    EXPECT_EQ(v.y, 12);
    EXPECT_EQ(v.flag, 1);
}

TEST(Transform2D, CurvesGoThroughTheKernelWithTheSameSixValues)
{
    CTransform2D t;
    t.Translate(1, 2);
    t.Rotate(kPi / 2);
    GeoCurve* line = GeoLineNew({1, 0}, {3, 0});
    ASSERT_NE(line, nullptr);
    // The curve is changed in place and the same pointer comes back, so it is freed once, through
    // line.
    EXPECT_EQ(t.TransformCurve(line), line);
    GeoPoint start{}, end{};
    ASSERT_TRUE(GeoCurveStartPoint(line, &start));
    ASSERT_TRUE(GeoCurveEndPoint(line, &end));
    double x = 1, y = 0;
    // TransformPoint serves as the reference: (1, 0) shifts to (2, 2) and turns to (-2, 2), and
    // the kernel has to reach the same place.
    t.TransformPoint(x, y);
    EXPECT_NEAR(start.x, x, 1e-12);
    EXPECT_NEAR(start.y, y, 1e-12);
    x = 3, y = 0;
    t.TransformPoint(x, y);
    EXPECT_NEAR(end.x, x, 1e-12);
    EXPECT_NEAR(end.y, y, 1e-12);
    GeoCurveFree(line);
    EXPECT_EQ(t.TransformCurve(nullptr), nullptr);
}

TEST(Transform2D, RecordIsOneByteForTheIdentity)
{
    CMemFile file;
    CTransform2D identity;
    identity.Write(file);
    EXPECT_EQ(file.GetLength(), 1u);
    CTransform2D t;
    t.RotateAbout(3, 4, 0.5);
    t.Write(file);
    // The identity took 1 byte, so this matrix takes 49: one byte and six doubles.
    EXPECT_EQ(file.GetLength(), 50u);

    file.SeekToBegin();
    CTransform2D r1, r2;
    // Starts with a shift, so reading the short record is seen to reset the matrix.
    r1.Translate(1, 1);
    r1.Read(file);
    EXPECT_TRUE(r1.IsIdentity());
    EXPECT_EQ(r1.m_bScaleOnly, 1);
    // Continues right behind the first record, which works only if reading the identity consumed
    // exactly its one byte.
    r2.Read(file);
    EXPECT_EQ(r2.m_bScaleOnly, 255);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(r2.GetElement(row, col), t.GetElement(row, col));
}

// TransformPoint accepts this local type, so what it needs of a point is x, y, z and a flag.
struct Point3
{
    double x, y, z;
    BYTE flag;
};

Point3 Apply(const CTransform3D& t, double x, double y, double z)
{
    // The flag starts at 1, so the 0 checked later shows that transforming clears it. The 2D
    // TransformVertex sets its flag to 1 instead.
    Point3 p{x, y, z, 1};
    t.TransformPoint(p);
    return p;
}

TEST(Transform3D, ApplyFirstPutsTheStepInFront)
{
    CTransform3D t;
    t.Translate(1, 0, 0, false);
    // With true the rotation runs before the shift: the origin stays put and then moves to (1, 0,
    // 0). With false below, the shifted point is turned to (0, 1, 0).
    t.RotateZ(kPi / 2, true);
    Point3 p = Apply(t, 0, 0, 0);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 0, 1e-12);
    EXPECT_EQ(p.flag, 0);

    CTransform3D u;
    u.Translate(1, 0, 0, false);
    u.RotateZ(kPi / 2, false);
    p = Apply(u, 0, 0, 0);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
}

TEST(Transform3D, ElementaryStepsAboutAPoint)
{
    CTransform3D r;
    // Relative to the centre the point is (y, z) = (1, 0). A quarter turn makes it (0, 1), which
    // is (1, 2) once the centre is added back.
    r.RotateXAbout(kPi / 2, 0, 1, 1, false);
    Point3 p = Apply(r, 0, 2, 1);
    EXPECT_NEAR(p.y, 1, 1e-12);
    EXPECT_NEAR(p.z, 2, 1e-12);

    CTransform3D s;
    // The point is 1 away from the centre on each axis, so the results are 1 + 2, 1 + 3 and 1 + 4.
    s.ScaleAbout(2, 3, 4, 1, 1, 1, false);
    p = Apply(s, 2, 2, 2);
    EXPECT_NEAR(p.x, 3, 1e-12);
    EXPECT_NEAR(p.y, 4, 1e-12);
    EXPECT_NEAR(p.z, 5, 1e-12);

    CTransform3D m;
    // The mirror at y = 1 takes y from 0 to 2, and the one at z = -1 takes z from 0 to -2. The
    // shear then lowers y by x × tan(pi/4) = 1.
    m.MirrorYAbout(1, false);
    m.MirrorZAbout(-1, false);
    m.ShearYByX(kPi / 4, false);
    p = Apply(m, 1, 0, 0);
    EXPECT_NEAR(p.y, 1, 1e-12);
    EXPECT_NEAR(p.z, -2, 1e-12);
}

// Writes a version and three rows of four values, then rewinds. Places 5 and 10 are the other two
// diagonal elements, so with 1 as the first value the matrix would be the identity.
void Record(CMemFile& file, const char* version, double first)
{
    WriteCFileString(&file, version);
    WriteDouble(file, first);
    for (int i = 1; i < 12; ++i)
        WriteDouble(file, i == 5 || i == 10 ? 1.0 : 0.0);
    file.SeekToBegin();
}

TEST(Transform3D, RecordVersionGate)
{
    // The handler refers to this vector, so it is removed before the vector goes out of scope.
    std::vector<std::string> shown;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            shown.push_back(text.str());
            return IDOK;
        });
    // Versions up to v1.00 are read, and anything above is refused with one message.
    struct Case
    {
        const char* version;
        bool accepted;
    } cases[] = {{"v1.00", true}, {"v0.90", true}, {"v1.01", false}, {"v2", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        shown.clear();
        CTransform3D t;
        // The earlier shift shows what a refused read does to the matrix: element [0][3] stays 5,
        // while an accepted read overwrites it with 0.
        t.Translate(5, 0, 0, false);
        CMemFile file;
        Record(file, c.version, 2.0);
        EXPECT_EQ(t.Read(&file), c.accepted);
        EXPECT_EQ(t.m[0][0], c.accepted ? 2.0 : 1.0);
        EXPECT_EQ(t.m[0][3], c.accepted ? 0.0 : 5.0);
        ASSERT_EQ(shown.size(), c.accepted ? 0u : 1u);
        if (!c.accepted)
        {
            EXPECT_NE(shown[0].find("has an invalid format version"), std::string::npos);
        }
    }
    CTransform3D t;
    // A null file is answered with false.
    EXPECT_FALSE(t.Read(nullptr));
    SetMessageBoxHandler({});
}

// A translation whose message asks for more texts than the reader passes is not used.
TEST(Transform3D, TranslatedVersionMessageWithExtraArgumentsStaysEnglish)
{
    TempDir dir;
    // The Italian text has three placeholders. Formatting it with fewer arguments would read
    // values that were not passed, so the English text has to be used.
    WriteWholeFile(dir.file("it.txt"), "61450=Il file '%s' (%s, %s) ha una versione non valida\n");
    ASSERT_TRUE(SelectStringTableLanguage(kLanguageItalian, dir.path().c_str()));
    std::vector<std::string> shown;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            shown.push_back(text.str());
            return IDOK;
        });
    CTransform3D t;
    CMemFile file;
    Record(file, "v9.99", 2.0);
    EXPECT_FALSE(t.Read(&file));
    // The handler and the language are set back before the assertions, because a failing ASSERT
    // leaves the test at once.
    SetMessageBoxHandler({});
    SelectStringTableLanguage(kLanguageEnglish);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("has an invalid format version"), std::string::npos) << shown[0];
}
} // namespace
