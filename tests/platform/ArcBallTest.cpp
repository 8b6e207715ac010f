// The 3D camera without a device: the left-handed matrices against OpenGL's, the arcball's
// sphere mapping, presets, wheel, pans, lock and plane-view flag in both variants, the
// format names, and the framework's switch, pauses, messages and statistics texts.
#include "platform/gl3d/ArcBall.h"
#include "platform/gl3d/D3DFramework.h"
#include "platform/gl3d/D3DMath.h"
#include "platform/gl3d/D3DUtil.h"
#include "platform/ui/MessageBox.h"

#include <QVector4D>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

namespace
{
// A parent of 400 x 300 at (100, 50) on the screen; the window fills it.
CArcBallArea Area()
{
    // The two rectangles place the same window in two coordinate systems. Wheel points are checked
    // against the first, in screen coordinates: (300, 200) lies inside 100..499 x 50..349 and (50,
    // 40) does not. Button and move points are relative to the window, so (2, 100) is accepted
    // although it lies outside the screen rectangle.
    return {QRect(100, 50, 400, 300), QRect(0, 0, 400, 300)};
}

// Comparing bit patterns is stricter than comparing floats: 0 and -0 are equal as floats but
// differ here in the sign bit, and a difference in the last binary digit shows as well.
std::uint32_t Bits(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}

TEST(D3DMath, GlMatrixMapsPointsAsTheRowVectorProduct)
{
    // A perspective view of an asymmetric point: the same screen position and the depth
    // moved from 0..1 to -1..1.
    const D3DMatrix view = MatrixLookAtLH({0, 0, -500}, {0, 0, 0}, {0, 1, 0});
    // The field of view is pi/4, 45 degrees, and the near plane lies 2 units in front of the eye.
    // With the eye at z = -500 it cuts the axis at z = -498.
    const D3DMatrix proj = MatrixPerspectiveFovLH(0.785398f, 1.5f, 2, 10000);
    const D3DMatrix world = MatrixTranslation(10, -20, 30);
    const D3DVector3 p = {50, 80, -40};
    const D3DVector3 d3d = TransformCoord(p, world * view * proj);
    // The Direct3D product reads left to right, p * world * view * proj, while QMatrix4x4
    // multiplies a column vector from the right, so the world matrix moves to the right-hand end.
    // The depth flag goes with the product that contains the projection. Passing it for the world
    // matrix as well would remap the depth a second time.
    const QMatrix4x4 gl = ToGlMatrix(view * proj, true) * ToGlMatrix(world);
    const QVector4D c = gl * QVector4D(p.x, p.y, p.z, 1);
    // Multiplying a QVector4D gives clip coordinates without the perspective division, so the test
    // divides by w itself. TransformCoord has already divided.
    EXPECT_NEAR(c.x() / c.w(), d3d.x, 1e-5);
    EXPECT_NEAR(c.y() / c.w(), d3d.y, 1e-5);
    // Depth 0 must become -1 and depth 1 must become 1, hence 2 * z - 1.
    EXPECT_NEAR(c.z() / c.w(), 2 * d3d.z - 1, 1e-5);
    // The near plane is depth 0 in the scene's convention.
    EXPECT_NEAR(TransformCoord({0, 0, -498}, view * proj).z, 0, 1e-4);
}

TEST(D3DMath, ProjectAndUnprojectAreInverse)
{
    // The viewport has the same size as the orthographic volume below, so one world unit is one
    // pixel and the view axis meets the screen at (320, 240).
    D3DViewport vp;
    vp.width = 640, vp.height = 480;
    // The eye looks along -z with y pointing down. The left-handed right axis is up x forward =
    // (0, -1, 0) x (0, 0, -1) = (1, 0, 0), so world x still runs to the right on the screen.
    const D3DMatrix view = MatrixLookAtLH({0, 0, 800}, {0, 0, 0}, {0, -1, 0});
    const D3DMatrix proj = MatrixOrthoLH(640, 480, 2, 10000);
    const D3DMatrix world = MatrixTranslation(-30, 12, 0);
    const D3DVector3 p = {100, 50, 0};
    const D3DVector3 s = Project(p, vp, proj, view, world);
    // Up (0, -1, 0) and a 1:1 orthographic view: x 100 - 30 lands right of the centre,
    // y 50 + 12 below it (screen y grows downwards).
    EXPECT_NEAR(s.x, 320 + 70, 1e-3);
    // The translated y is 62, which is -62 along the view's up axis. The viewport flips that once
    // more, giving row 302.
    EXPECT_NEAR(s.y, 240 + 62, 1e-3);
    // The depth in s.z is needed as well as the pixel. Without it the screen point would stand for
    // a whole line of world points.
    const D3DVector3 back = Unproject(s, vp, proj, view, world);
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    // Depth gets ten times the tolerance because the 9998 units between the planes are squeezed
    // into 0..1. A rounding error in s.z comes back multiplied by 9998.
    EXPECT_NEAR(back.z, p.z, 1e-2);
}

TEST(ArcBall, SphereMapping)
{
    // The window is scaled to -1..1 on both axes, with y growing downwards, and z is lifted onto
    // the unit sphere. For (300, 150) x is (300 - 200) / 200 = 0.5 and z is sqrt(1 - 0.25) =
    // 0.8660254. The corner maps to (-1, -1), which lies outside the unit circle, so it is
    // shortened to length 1 and gets z = 0.
    CArcBall ball;
    ball.SetWindowSize(400, 300, 1.0f);
    struct Case
    {
        float x, y, ex, ey, ez;
    } cases[] = {
        {200, 150, 0, 0, 1},                   // centre
        {400, 150, 1, 0, 0},                   // right border
        {0, 0, -0.70710677f, -0.70710677f, 0}, // corner: on the rim
        {300, 150, 0.5f, 0, 0.8660254f},       // half way
    };
    for (const Case& c : cases)
    {
        const D3DVector3 v = ball.ScreenToSphere(c.x, c.y);
        EXPECT_NEAR(v.x, c.ex, 1e-6) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.ey, 1e-6) << c.x << "," << c.y;
        EXPECT_NEAR(v.z, c.ez, 1e-6) << c.x << "," << c.y;
    }
    // Right-handed mode mirrors x, so the point half way to the right border gives -0.5.
    ball.SetRightHanded(true);
    EXPECT_NEAR(ball.ScreenToSphere(300, 150).x, -0.5f, 1e-6);
    // The simulator variant mirrors x without SetRightHanded being called.
    CArcBall simulator(CArcBall::Variant::Brolux);
    simulator.SetWindowSize(400, 300, 1.0f);
    EXPECT_NEAR(simulator.ScreenToSphere(300, 150).x, -0.5f, 1e-6);
}

TEST(ArcBall, PresetsBitForBit)
{
    // The expected values are IEEE 754 single patterns: 0x3F800000 is 1, 0x3F000000 is 0.5,
    // 0x3F3504F3 is 0.70710677, and a leading B in place of 3 makes the value negative. Preset 1
    // is thus (0.7071, 0, 0, 0.7071), a quarter turn about x. Where the table has both hands, the
    // right-handed row is the left-handed one read backwards, w, z, y, x. Presets 2 and 5
    // therefore trade places, as do 0 and 3.
    struct Case
    {
        int preset;
        bool right;
        std::uint32_t x, y, z, w;
    } cases[] = {
        {0, false, 0, 0, 0, 0x3F800000},
        {0, true, 0x3F800000, 0, 0, 0},
        {1, false, 0x3F3504F3, 0, 0, 0x3F3504F3},
        {2, false, 0x3F000000, 0x3F000000, 0xBF000000, 0x3F000000},
        {2, true, 0x3F000000, 0xBF000000, 0x3F000000, 0x3F000000},
        {3, false, 0x3F800000, 0, 0, 0},
        {3, true, 0, 0, 0, 0x3F800000},
        {4, false, 0, 0x3F3504F3, 0xBF3504F3, 0},
        {5, false, 0x3F000000, 0xBF000000, 0x3F000000, 0x3F000000},
        {5, true, 0x3F000000, 0x3F000000, 0xBF000000, 0x3F000000},
        {6, false, 0x3F0D819D, 0x3E96BCE8, 0xBEC348D4, 0x3F2E0FC3},
        {6, true, 0x3F2E0FC3, 0xBEC348D4, 0x3E96BCE8, 0x3F0D819D},
    };
    for (const Case& c : cases)
    {
        // The preset is a static function of its number and the handedness, so no camera has to be
        // built to check the table.
        const D3DQuaternion q = CArcBall::PresetOrientation(c.preset, c.right);
        EXPECT_EQ(Bits(q.x), c.x) << c.preset << c.right;
        EXPECT_EQ(Bits(q.y), c.y) << c.preset << c.right;
        EXPECT_EQ(Bits(q.z), c.z) << c.preset << c.right;
        EXPECT_EQ(Bits(q.w), c.w) << c.preset << c.right;
    }
    // A preset sets the orientation, moves the centre to the origin and raises the flag.
    CArcBall ball;
    // The first three arguments are the point to look at and the last one locks the rotation.
    ball.SetViewFront(10, 20, 30, true);
    EXPECT_TRUE(ball.IsPlaneView());
    EXPECT_TRUE(ball.IsRotationLocked());
    // The front view is preset 2. Exact equality holds because the same quaternion goes through
    // the same conversion on both sides.
    EXPECT_EQ(ball.GetRotationMatrix(), MatrixRotationQuaternion(CArcBall::PresetOrientation(2, false)));
    // Vectors are rows here, so the translation sits in the fourth row, m[3][0..2]. It holds the
    // negated centre: 10 becomes -10.
    EXPECT_EQ(ball.GetTranslationMatrix().m[3][0], -10);
    EXPECT_EQ(ball.GetTranslationMatrix().m[3][2], -30);
    // The free view must undo both flags that the front view raised. Its fourth argument is added
    // to the negated centre along z: -30 + 250 = 220.
    ball.SetViewFree(10, 20, 30, 250);
    EXPECT_FALSE(ball.IsPlaneView());
    EXPECT_FALSE(ball.IsRotationLocked());
    EXPECT_EQ(ball.GetTranslationMatrix().m[3][2], 220);
}

TEST(ArcBall, WheelPansAndBorder)
{
    // One wheel step of 120 moves the program's camera by 60 units, with the sign following the
    // handedness. The simulator moves by -0.25 for either hand, because its scene uses far smaller
    // distances.
    struct Case
    {
        CArcBall::Variant variant;
        bool right;
        float dz;
    } wheels[] = {{CArcBall::Variant::Hollam, false, 60},
                  {CArcBall::Variant::Hollam, true, -60},
                  {CArcBall::Variant::Brolux, false, -0.25f},
                  {CArcBall::Variant::Brolux, true, -0.25f}};
    for (const Case& c : wheels)
    {
        // A new ball for each case starts without a translation, so m[3][2] holds this one step
        // and nothing from the case before.
        CArcBall ball(c.variant);
        ball.SetRightHanded(c.right);
        // The wheel position is a screen point, unlike the positions of the button messages. The
        // result 1 tells the caller that the message was used.
        EXPECT_EQ(ball.HandleMessages(Area(), kMsgMouseWheel, MakeWheelParam(120), MakePointParam(300, 200)),
                  1);
        EXPECT_FLOAT_EQ(ball.GetTranslationMatrix().m[3][2], c.dz);
    }
    // The wheel outside the parent on the screen, a click in the 2-pixel border: unused.
    CArcBall ball;
    EXPECT_EQ(ball.HandleMessages(Area(), kMsgMouseWheel, MakeWheelParam(120), MakePointParam(50, 40)), 0);
    // Column 1 is still border and column 2 is the first one accepted, so this line and the next
    // pin both sides of the limit.
    EXPECT_EQ(ball.HandleMessages(Area(), kMsgLButtonDown, kMkLButton, MakePointParam(1, 100)), 0);
    EXPECT_EQ(ball.HandleMessages(Area(), kMsgLButtonDown, kMkLButton, MakePointParam(2, 100)), 1);
    // A right-button release is reported as unused, and so is a message number the ball does not
    // handle.
    EXPECT_EQ(ball.HandleMessages(Area(), kMsgRButtonUp, 0, MakePointParam(100, 100)), 0);
    EXPECT_EQ(ball.HandleMessages(Area(), 0x100, 0, MakePointParam(100, 100)), 0);

    // Right pan 40 px left and 30 px down on a 400 x 300 parent: (-1000 * 0.1, 1000 * 0.1).
    CArcBall pan;
    // The press has to come before the move, since it sets the point from which the drag is
    // measured.
    pan.HandleMessages(Area(), kMsgRButtonDown, kMkRButton, MakePointParam(200, 150));
    pan.HandleMessages(Area(), kMsgMouseMove, kMkRButton, MakePointParam(160, 180));
    EXPECT_FLOAT_EQ(pan.GetTranslationMatrix().m[3][0], -100);
    EXPECT_FLOAT_EQ(pan.GetTranslationMatrix().m[3][1], 100);
    // Middle button: 500 * dy along the view axis.
    CArcBall dolly;
    // The distance is taken relative to the height of the parent: 30 px of 300 is 0.1, and 500 *
    // 0.1 = 50. Dragging down gives a positive step here.
    dolly.HandleMessages(Area(), kMsgMButtonDown, kMkMButton, MakePointParam(200, 150));
    dolly.HandleMessages(Area(), kMsgMouseMove, kMkMButton, MakePointParam(200, 180));
    EXPECT_FLOAT_EQ(dolly.GetTranslationMatrix().m[3][2], 50);
    // The simulator's pans: 2 * dx / width to the right, 5 * -dy / height along the axis.
    CArcBall sim(CArcBall::Variant::Brolux);
    // 40 px of 400 to the right gives 2 * 0.1 = 0.2 in x.
    sim.HandleMessages(Area(), kMsgRButtonDown, kMkRButton, MakePointParam(200, 150));
    sim.HandleMessages(Area(), kMsgMouseMove, kMkRButton, MakePointParam(240, 120));
    EXPECT_FLOAT_EQ(sim.GetTranslationMatrix().m[3][0], 0.2f);
    // The vertical direction is opposite to the program's: here 30 px upwards raise y, while in
    // the program 30 px downwards do.
    EXPECT_FLOAT_EQ(sim.GetTranslationMatrix().m[3][1], 0.2f);
    // The new press restarts the drag at (200, 150) although no release came in between. The 30 px
    // upwards then give 5 * 0.1 = 0.5 along the axis.
    sim.HandleMessages(Area(), kMsgMButtonDown, kMkMButton, MakePointParam(200, 150));
    sim.HandleMessages(Area(), kMsgMouseMove, kMkMButton, MakePointParam(200, 120));
    EXPECT_FLOAT_EQ(sim.GetTranslationMatrix().m[3][2], 0.5f);
}

TEST(ArcBall, LockAndPlaneView)
{
    CArcBall ball;
    // The last argument locks the rotation. A locked view must ignore the left drag altogether,
    // and so the matrix is compared exactly and the plane-view flag must survive.
    ball.SetViewTop(0, 0, 0, true);
    const D3DMatrix before = ball.GetRotationMatrix();
    ball.HandleMessages(Area(), kMsgLButtonDown, kMkLButton, MakePointParam(200, 150));
    ball.HandleMessages(Area(), kMsgMouseMove, kMkLButton, MakePointParam(260, 190));
    EXPECT_EQ(ball.GetRotationMatrix(), before);
    EXPECT_TRUE(ball.IsPlaneView());
    // The lock covers rotation alone, so panning still has to move the scene.
    ball.HandleMessages(Area(), kMsgRButtonDown, kMkRButton, MakePointParam(200, 150));
    ball.HandleMessages(Area(), kMsgMouseMove, kMkRButton, MakePointParam(240, 150));
    EXPECT_NE(ball.GetTranslationMatrix().m[3][0], 0);
    // Unlocked, both the turntable and the trackball turn and end the plane view.
    for (const bool turntable : {true, false})
    {
        CArcBall free;
        free.SetTurntable(turntable);
        // The same preset without the lock. The flag starts raised, and so a false value after the
        // drag shows that the rotation cleared it.
        free.SetViewTop(0, 0, 0, false);
        free.HandleMessages(Area(), kMsgLButtonDown, kMkLButton, MakePointParam(200, 150));
        free.HandleMessages(Area(), kMsgMouseMove, kMkLButton, MakePointParam(260, 190));
        EXPECT_FALSE(free.IsPlaneView()) << turntable;
        EXPECT_FALSE(free.GetRotationMatrix() == MatrixIdentity()) << turntable;
        // A rotation stays a rotation: the rows keep unit length.
        const auto& m = free.GetRotationMatrix().m;
        // The rotation occupies the upper 3 x 3 block. If the quaternion lost its unit length, the
        // rows would grow or shrink and the scene would be scaled with each drag.
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(m[r][0] * m[r][0] + m[r][1] * m[r][1] + m[r][2] * m[r][2], 1, 1e-5) << turntable;
    }
    // Reset keeps the handedness in the program and clears it in the simulator.
    CArcBall program, simulator(CArcBall::Variant::Brolux);
    // Both balls are set to the same hand first, so any difference after Reset comes from the
    // variant.
    program.SetRightHanded(true), simulator.SetRightHanded(true);
    program.Reset(), simulator.Reset();
    EXPECT_TRUE(program.IsRightHanded());
    EXPECT_FALSE(simulator.IsRightHanded());
}

TEST(D3DUtil, FormatNamesMaterialLightCursor)
{
    // The second argument decides whether the D3DFMT_ prefix is kept. For an unknown number both
    // forms give the same text.
    EXPECT_EQ(D3DFmtToString(22, false), "X8R8G8B8");
    EXPECT_EQ(D3DFmtToString(22, true), "D3DFMT_X8R8G8B8");
    EXPECT_EQ(D3DFmtToString(75, false), "D24S8");
    // This format number is a four-character code: from the lowest byte up, 0x44, 0x58, 0x54 and
    // 0x31 are the letters D, X, T and 1.
    EXPECT_EQ(D3DFmtToString(0x31545844, false), "DXT1");
    EXPECT_EQ(D3DFmtToString(99, false), "Unknown format");
    EXPECT_EQ(D3DFmtToString(99, true), "Unknown format");
    CMaterial3D m;
    // The emissive colour is filled beforehand so that the check below proves InitMaterial clears
    // old contents and does not merely leave them alone.
    m.emissive = QVector4D(1, 1, 1, 1);
    InitMaterial(m, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(m.diffuse, QVector4D(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.ambient, m.diffuse);
    EXPECT_EQ(m.emissive, QVector4D());
    CD3DLight l;
    // The direction is passed unnormalised with length sqrt(27), about 5.2, and must be stored
    // with length 1.
    InitLight(l, CD3DLight::kDirectional, -3, 3, -3);
    EXPECT_EQ(l.diffuse, QVector4D(1, 1, 1, 0));
    EXPECT_NEAR(l.direction.length(), 1, 1e-6);
    EXPECT_EQ(l.range, 1000);
    // A monochrome cursor: mask above, colour below; the mark lightens the top-left pixels.
    QImage mask(16, 32, QImage::Format_RGB32);
    // The upper 16 rows are the mask: black keeps a pixel and white makes it transparent. The
    // colour of pixel (x, y) comes from row y + 16.
    mask.fill(Qt::black);
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            mask.setPixel(x, y, 0xFF202020);
    // One white mask pixel gives the single transparent pixel that is checked below.
    mask.setPixel(15, 15, 0xFFFFFFFF);
    // A null colour image selects the monochrome path, in which both halves come from the mask.
    // The result is therefore half as high as the mask.
    const QImage plain = MakeDeviceCursorImage(QImage(), mask, false);
    ASSERT_EQ(plain.size(), QSize(16, 16));
    EXPECT_EQ(plain.pixel(3, 3), 0xFF202020u);
    EXPECT_EQ(plain.pixel(15, 15), 0u);
    const QImage marked = MakeDeviceCursorImage(QImage(), mask, true);
    // The mark's row pattern is read from the top bit, so pixel x looks at bit 15 - x. 0xCCC0
    // begins 1100, which lightens pixels 0 and 1 and leaves 2 and 3. A lightened channel goes from
    // 0x20 to 0xA0.
    EXPECT_EQ(marked.pixel(0, 0), 0xFFA0A0A0u); // bit 15 of 0xCCC0
    EXPECT_EQ(marked.pixel(2, 0), 0xFF202020u); // bit 13 clear
    QCursor cursor;
    // An 8 x 8 colour image does not fit a 16 x 32 mask, and the call answers with an error code.
    EXPECT_EQ(SetDeviceCursor(cursor, QImage(8, 8, QImage::Format_RGB32), mask, QPoint(0, 0), false),
              D3DCode(kD3DErrFail));
}

// A framework that records which of its operations ran.
class Recorder : public CD3DFramework
{
public:
    // The comma operator runs the push_back and then yields 0, the success code, so each recorded
    // step lets the framework carry on.
    D3DResult InitDeviceObjects() override { return log.push_back("init"), 0; }
    D3DResult RestoreDeviceObjects() override { return log.push_back("restore"), 0; }
    D3DResult FrameMove() override { return log.push_back("move"), 0; }
    D3DResult Render() override { return log.push_back("render"), 0; }
    D3DResult OneTimeSceneInit() override { return log.push_back("once"), 0; }
    std::vector<std::string> log;
};

// The pause count, the fatal-message flag and the disable switch belong to the process, not to one
// framework object. The fixture resets them around each test so that no test depends on the one
// before it.
class Framework : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CD3DFramework::ResetProcessState();
        // Messages are collected instead of shown, since a real modal box would wait for a user.
        // Answering IDOK lets the code under test continue.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                boxes.push_back(text.GetString());
                return IDOK;
            });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be removed before the fixture is
        // destroyed.
        SetMessageBoxHandler({});
        // The switch may point to a local variable of the test body, which no longer exists at
        // this point. The pointer has to be dropped before another framework reads it.
        CD3DFramework::SetDisableSwitch(nullptr);
        CD3DFramework::ResetProcessState();
    }
    std::vector<std::string> boxes;
};

TEST_F(Framework, DisabledDoesNothing)
{
    int disabled = 1;
    // The framework keeps a pointer and not a copy, so the variable must outlive every framework
    // that consults it.
    CD3DFramework::SetDisableSwitch(&disabled);
    {
        // The inner block destroys the framework before the pause count is read, so the count of 0
        // covers construction and destruction alike. A disabled call answers 1, which differs from
        // both success and the error codes.
        Recorder f;
        EXPECT_EQ(f.Create(), 1);
        EXPECT_EQ(f.Render3DEnvironment(), 1);
        EXPECT_EQ(f.RecreateDevice(), 1);
        EXPECT_EQ(f.DisplayErrorMsg(D3DCode(kD3DAppErrNoWindow), 1), 1);
        EXPECT_FALSE(f.HasDevice());
        EXPECT_TRUE(f.log.empty());
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(CD3DFramework::GetPauseCount(), 0);
}

TEST_F(Framework, NoWindowIsOneFatalMessage)
{
    // Two objects are used to show that the fatal message is shown once per process: both calls
    // return the error, but the second adds no box.
    Recorder a, b;
    EXPECT_EQ(a.Create(), D3DCode(kD3DAppErrNoWindow));
    EXPECT_EQ(b.Create(), D3DCode(kD3DAppErrNoWindow));
    ASSERT_EQ(boxes.size(), 1u);
    // The three line breaks are one that ends the error text itself and two that begin the fatal
    // suffix.
    EXPECT_EQ(boxes[0], "No window to render to was supplied.\n\n\nDirect3D cannot continue.");
    EXPECT_TRUE(CD3DFramework::FatalShown());
    // The missing window is detected before any overridable step runs, so nothing has been created
    // that would need cleaning up.
    EXPECT_TRUE(a.log.empty());
    // After the fatal one, warnings stay silent too.
    a.DisplayErrorMsg(D3DCode(kD3DErrOutOfMemory), 0);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Framework, NestedPauses)
{
    Recorder f; // starts paused
    EXPECT_FALSE(f.IsActive());
    f.Pause(false);
    EXPECT_TRUE(f.IsActive());
    // Pauses are counted: two calls raise the count from 0 to 2, one release leaves 1 and the
    // framework stays inactive, and the second release brings it back to 0.
    f.Pause(true);
    f.Pause(true);
    f.Pause(false);
    EXPECT_FALSE(f.IsActive());
    EXPECT_EQ(CD3DFramework::GetPauseCount(), 1);
    f.Pause(false);
    EXPECT_TRUE(f.IsActive());
}

TEST_F(Framework, ErrorTextsAndKinds)
{
    // Several codes may share one text, as the first two do, and some texts end in a line break
    // that belongs to them. The last row checks the fallback for a code that is not listed.
    struct Case
    {
        std::uint32_t code;
        const char* text;
    } cases[] = {
        {0x80070002, "Could not load required media."},
        {0x8200000B, "Could not load required media."},
        {0x8007000E, "Not enough memory."},
        {0x82000001, "Could not initialize Direct3D; check that the\nlatest version of DirectX is correctly "
                     "installed\non your system."},
        {0x82000002, "No window to render to was supplied.\n"},
        {0x82000003, "Could not find any compatible Direct3D devices."},
        {0x82000004, "Cannot run in a desktop window with the current\ndisplay settings; change your desktop "
                     "settings\nto a 16- or 32-bit display mode and retry."},
        {0x82000005, "No hardware-accelerated Direct3D devices found."},
        {0x82000006, "This application requires functionality not\navailable on your Direct3D hardware "
                     "accelerator."},
        {0x82000007, "Your Direct3D hardware accelerator cannot render\ninto a window.\n"},
        {0x82000008,
         "Your Direct3D hardware accelerator cannot render\ninto a window with the current desktop "
         "display\nsettings."},
        {0x82000009,
         "This application requires functionality that is\nnot available on your Direct3D hardware "
         "accelerator\nwith the current desktop display settings.\n"},
        {0x8200000A,
         "A D3D object has a non-zero reference count\n(meaning things were not properly cleaned up)."},
        {0x8200000C, "Could not reset the Direct3D device."},
        {0x8200000D,
         "Warning: Nothing will be rendered.\nThe reference rendering device was selected, but\nyour "
         "computer only has a reduced-functionality\nreference device installed. Install the "
         "DirectX\nSDK to get the full reference device.\n"},
        {0x8200000E, "Could not initialize the Direct3D device."},
        {0x8876017C, "Not enough video memory."},
        {0x12345678, "Unknown Direct3D error."},
    };
    // Kind 0 returns the bare text, kind 1 adds the fatal ending and kind 2 announces the switch
    // to the reference rasterizer.
    for (const Case& c : cases)
        EXPECT_EQ(CD3DFramework::ErrorText(D3DCode(c.code), 0), c.text) << std::hex << c.code;
    EXPECT_EQ(
        CD3DFramework::ErrorText(D3DCode(0x8007000E), 2),
        "Not enough memory.\n\nSwitching to the reference rasterizer, a\nsoftware device that implements "
        "the entire\nDirect3D feature set, but runs very slowly.");
    EXPECT_EQ(CD3DFramework::ErrorText(D3DCode(0x8007000E), 1),
              "Not enough memory.\n\nDirect3D cannot continue.");
    // Warnings and switch messages do not stop later ones; the fatal one does.
    Recorder f;
    // DisplayErrorMsg hands back the code it was given, so a caller can report and return in one
    // statement.
    EXPECT_EQ(f.DisplayErrorMsg(D3DCode(0x8200000D), 0), D3DCode(0x8200000D));
    f.DisplayErrorMsg(D3DCode(0x8200000E), 2);
    f.DisplayErrorMsg(D3DCode(0x8200000E), 1);
    // Kinds 0, 2 and 1 have each shown a box by now. This fourth message comes after the fatal one
    // and is dropped, which leaves three.
    f.DisplayErrorMsg(D3DCode(0x8200000E), 0);
    EXPECT_EQ(boxes.size(), 3u);
}

TEST_F(Framework, StatisticsTexts)
{
    CD3DDeviceDescription d;
    d.adapter = "Mesa Intel(R) UHD Graphics";
    d.width = 800, d.height = 600;
    EXPECT_EQ(BuildDeviceStats(d),
              "HAL hardware VP on Mesa Intel(R) UHD Graphics @ 800x600, X8R8G8B8 (D24S8)NONE");
    // The front format is named separately once it differs from the back buffer's. While both are
    // the same, a single name is printed.
    d.displayFormat = 21;
    d.vertexProcessing = 3;
    EXPECT_EQ(BuildDeviceStats(d),
              "HAL pure hardware VP on Mesa Intel(R) UHD Graphics @ 800x600, X8R8G8B8 back, A8R8G8B8 front "
              "(D24S8)NONE");
    d.adapter.assign(400, 'A');
    // The text is cut at 255 characters, however long the adapter name is.
    EXPECT_EQ(BuildDeviceStats(d).size(), 255u);
    CD3DDeviceDescription ref;
    // With hardwareType false and no adapter set, the text ends after the vertex processing part.
    // The value 0 reads as software and 2 as simulated hardware, where a hardware device has no
    // such word.
    ref.typeName = "REF", ref.hardwareType = false, ref.vertexProcessing = 0;
    EXPECT_EQ(BuildDeviceStats(ref), "REF software VP");
    ref.vertexProcessing = 2;
    EXPECT_EQ(BuildDeviceStats(ref), "REF simulated hardware VP");
    EXPECT_EQ(BuildFrameStats(59.94f), "59.94 fps");
    // Written out with two decimals this rate would need more than 30 digits, so the length limit
    // is what is being checked.
    EXPECT_LE(BuildFrameStats(1e30f).size(), 15u);
}
} // namespace
