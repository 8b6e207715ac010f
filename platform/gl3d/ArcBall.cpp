/*
 * Turns mouse drags and wheel steps into the rotation and translation matrices of a 3D view.
 * HandleMessages filters a message by position, then handles it itself or hands it to
 * HandleBrolux; presses go through HandleButton, which records the point that later moves are
 * measured from. Ball drags derive the orientation from the press, while turntable drags, pans and
 * zooms multiply small steps onto the stored matrices. The presets start with Reset and replace
 * both matrices. The last position and the press vector are process-wide, so the arcballs rely on
 * one drag at a time.
 */
#include "platform/gl3d/ArcBall.h"

#include <bit>
#include <cmath>

namespace
{
// Shared by every arcball of the process, as the camera has always kept them.
int g_lastX = 0;
int g_lastY = 0;
D3DVector3 g_down;

// Builds a float from its exact bit pattern, so no decimal rounding enters the preset
// orientations.
float Bits(std::uint32_t b)
{
    return std::bit_cast<float>(b);
}
} // namespace

void CArcBall::ResetSharedState()
{
    g_lastX = g_lastY = 0;
    g_down = D3DVector3();
}

// Reset leaves the turntable and plane-view flags as they are, so the constructor sets them
// itself.
CArcBall::CArcBall(Variant variant) : m_variant(variant)
{
    Reset();
    m_bTurntable = true;
    m_bPlaneView = false;
}

// Hollam keeps its handedness through a reset, while Brolux falls back to left-handed. The window
// size, ball radius and shared mouse state are untouched.
void CArcBall::Reset()
{
    m_fRadiusTranslation = 1.0f;
    m_qDown = m_qNow = D3DQuaternion();
    m_mRotation = m_mRotationDelta = m_mTranslation = m_mTranslationDelta = MatrixIdentity();
    m_bDrag = false;
    m_bRotationLocked = false;
    if (m_variant == Variant::Brolux)
        m_bRightHanded = false;
}

// HandleMessages overwrites width and height from the parent rectangle, so only the radius lasts
// beyond the next mouse message.
void CArcBall::SetWindowSize(int width, int height, float radius)
{
    m_iWidth = width;
    m_iHeight = height;
    m_fRadius = radius;
}

// Maps a window point to a unit vector on a ball that fills m_fRadius of each half side. With
// width 200 and radius 0.9, x = 190 gives (190 - 100) / 90 = 1, the rim; the centre gives (0, 0,
// 1). Width, height and radius must not be 0.
D3DVector3 CArcBall::ScreenToSphere(float x, float y) const
{
    const int hw = m_iWidth / 2;
    const int hh = m_iHeight / 2;
    float vx = (x - hw) / (m_fRadius * m_iWidth * 0.5f);
    if (m_variant == Variant::Brolux)
        vx = (hw - x) / (m_fRadius * m_iWidth * 0.5f);
    float vy = (y - hh) / (m_fRadius * m_iHeight * 0.5f);
    if (m_bRightHanded)
        vx = -vx, vy = -vy;
    const float m = vx * vx + vy * vy;
    // Points outside the ball are pulled to its rim with z = 0, which also keeps the root below
    // from a negative argument: (3, 4) has m = 25 and becomes (0.6, 0.8, 0).
    if (m > 1)
    {
        const float s = 1 / std::sqrt(m);
        return {vx * s, vy * s, 0};
    }
    return {vx, vy, std::sqrt(1 - m)};
}

bool CArcBall::HandleButton(unsigned int msg, int x, int y)
{
    switch (msg)
    {
    case kMsgLButtonDown:
        m_bDrag = true;
        g_down = ScreenToSphere(static_cast<float>(x), static_cast<float>(y));
        // Ball drags are composed onto this orientation, so it must be fixed at the press.
        m_qDown = m_qNow;
        g_lastX = x, g_lastY = y;
        return true;
    case kMsgLButtonUp:
        m_bDrag = false;
        return true;
    case kMsgRButtonDown:
    case kMsgMButtonDown:
        g_lastX = x, g_lastY = y;
        return true;
    default:
        return false;
    }
}

// q spans the whole drag since the press, not the last move, so rounding does not pile up and
// returning to the press point brings m_qDown back. The delta matrix likewise covers the whole
// drag.
void CArcBall::DragRotation(int x, int y)
{
    const D3DVector3 now = ScreenToSphere(static_cast<float>(x), static_cast<float>(y));
    const D3DQuaternion q = QuaternionFromBallPoints(Normalize(g_down), Normalize(now));
    m_qNow = QuaternionMultiply(m_qDown, q);
    m_mRotationDelta = MatrixRotationQuaternion(q);
}

int CArcBall::HandleMessages(const CArcBallArea& area, unsigned int msg, std::uint64_t wParam,
                             std::int64_t lParam)
{
    if (msg < kMsgMouseMove || msg > kMsgMouseWheel)
        return 0;
    m_iWidth = area.parentScreen.width();
    m_iHeight = area.parentScreen.height();
    // The words are signed, since a screen left of or above the primary one has negative
    // coordinates: 0xFFFF reads as -1.
    const int x = static_cast<std::int16_t>(lParam & 0xFFFF);
    const int y = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
    if (msg == kMsgMouseWheel)
    {
        if (!area.parentScreen.contains(x, y))
            return 0;
    }
    else if (!area.window.adjusted(2, 2, -2, -2).contains(x, y))
        return 0;
    if (m_variant == Variant::Brolux)
        return HandleBrolux(area, msg, wParam, x, y);

    if (HandleButton(msg, x, y))
        return 1;
    switch (msg)
    {
    case kMsgMouseWheel:
    {
        int d = static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
        if (m_bRightHanded)
            d = -d;
        // A wheel notch of 120 moves 60 units along z, the other way when right-handed.
        m_mTranslationDelta = MatrixTranslation(0, 0, 0.5f * d);
        m_mTranslation = m_mTranslation * m_mTranslationDelta;
        return 1;
    }
    case kMsgMouseMove:
        break;
    default:
        return 0;
    }

    if (wParam & kMkLButton)
    {
        // A locked view still consumes the drag, but neither matrix changes.
        if (m_bRotationLocked)
        {
            m_bDrag = true;
            return 1;
        }
        if (m_bTurntable)
        {
            float fx = (g_lastX - x) * m_fRadiusTranslation / m_iWidth;
            float fy = (g_lastY - y) * m_fRadiusTranslation / m_iHeight;
            if (m_bRightHanded)
                fx = -fx, fy = -fy;
            // The vertical share of the move becomes a tilt about x and the horizontal share a
            // spin about z. m_qNow is not updated on this path.
            const D3DQuaternion q1 = QuaternionFromBallPoints(Normalize({0, 1, -2 * fy}), {0, 1, 0});
            const D3DQuaternion q2 = QuaternionFromBallPoints(Normalize({1, -2 * fx, 0}), {1, 0, 0});
            // Order matters: the tilt multiplies from the right and the spin from the left. Only
            // the spin is kept as the rotation delta.
            m_mRotation = m_mRotation * MatrixRotationQuaternion(q1);
            m_mRotationDelta = MatrixRotationQuaternion(q2);
            m_mRotation = m_mRotationDelta * m_mRotation;
            g_lastX = x, g_lastY = y;
        }
        else if (m_bDrag)
        {
            DragRotation(x, y);
            m_mRotation = MatrixRotationQuaternion(m_qNow);
        }
        else
        {
            // m_bDrag is clear when the press was missed or a Reset came mid-drag. The matrix is
            // then just rebuilt from the stored orientation.
            m_mRotationDelta = MatrixIdentity();
            m_mRotation = MatrixRotationQuaternion(m_qNow);
        }
        m_bPlaneView = false;
        m_bDrag = true;
        return 1;
    }
    if (wParam & (kMkRButton | kMkMButton))
    {
        const float fy = (y - g_lastY) * m_fRadiusTranslation / m_iHeight;
        if (wParam & kMkRButton)
        {
            // Moving right makes fx negative and the factor turns it back, so at radius 1 a tenth
            // of the width pans by +100.
            const float fx = (g_lastX - x) * m_fRadiusTranslation / m_iWidth;
            m_mTranslationDelta = MatrixTranslation(-1000 * fx, 1000 * fy, 0);
        }
        else
            m_mTranslationDelta = MatrixTranslation(0, 0, 500 * fy);
        m_mTranslation = m_mTranslation * m_mTranslationDelta;
        g_lastX = x, g_lastY = y;
        return 1;
    }
    // A move without buttons inside the area still counts as used.
    return 1;
}

int CArcBall::HandleBrolux(const CArcBallArea&, unsigned int msg, std::uint64_t wParam, int x, int y)
{
    if (HandleButton(msg, x, y))
        return 1;
    switch (msg)
    {
    case kMsgMouseWheel:
    {
        const int d = static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
        // A notch of 120 gives -0.25 here.
        m_mTranslationDelta = MatrixTranslation(0, 0, -d / 480.0f);
        m_mTranslation = m_mTranslation * m_mTranslationDelta;
        return 1;
    }
    case kMsgMouseMove:
        break;
    default:
        return 0;
    }
    if (wParam & kMkLButton)
    {
        if (m_bDrag)
            DragRotation(x, y);
        else
            m_mRotationDelta = MatrixIdentity();
        m_mRotation = MatrixRotationQuaternion(m_qNow);
        m_bDrag = true;
        return 1;
    }
    if (wParam & kMkRButton)
    {
        // At radius 1 a drag across the full width moves by 2. The y difference is flipped, so
        // dragging up is positive.
        m_mTranslationDelta = MatrixTranslation(2.0f * (x - g_lastX) * m_fRadiusTranslation / m_iWidth,
                                                2.0f * (g_lastY - y) * m_fRadiusTranslation / m_iHeight, 0);
        m_mTranslation = m_mTranslation * m_mTranslationDelta;
        g_lastX = x, g_lastY = y;
        return 1;
    }
    if (wParam & kMkMButton)
    {
        m_mTranslationDelta =
            MatrixTranslation(0, 0, 5.0f * (g_lastY - y) * m_fRadiusTranslation / m_iHeight);
        m_mTranslation = m_mTranslation * m_mTranslationDelta;
        g_lastX = x, g_lastY = y;
        return 1;
    }
    return 1;
}

D3DQuaternion CArcBall::PresetOrientation(int preset, bool rightHanded)
{
    const float s = Bits(0x3F3504F3);
    const D3DQuaternion free = {Bits(0x3F0D819D), Bits(0x3E96BCE8), Bits(0xBEC348D4), Bits(0x3F2E0FC3)};
    const D3DQuaternion freeRight = {free.w, free.z, free.y, free.x};
    const D3DQuaternion left[7] = {{0, 0, 0, 1}, {s, 0, 0, s},  {0.5f, 0.5f, -0.5f, 0.5f},
                                   {1, 0, 0, 0}, {0, s, -s, 0}, {0.5f, -0.5f, 0.5f, 0.5f},
                                   free};
    const D3DQuaternion right[7] = {{1, 0, 0, 0}, {s, 0, 0, s},  {0.5f, -0.5f, 0.5f, 0.5f},
                                    {0, 0, 0, 1}, {0, s, -s, 0}, {0.5f, 0.5f, -0.5f, 0.5f},
                                    freeRight};
    // An out-of-range preset gets the default quaternion instead of reading past the tables.
    if (preset < 0 || preset > 6)
        return D3DQuaternion();
    return rightHanded ? right[preset] : left[preset];
}

void CArcBall::SetPreset(int preset, double cx, double cy, double cz, bool lock)
{
    // Reset must come first: it clears the translation, so the centre offset does not add to an
    // earlier one, and it clears the lock that is set at the end.
    Reset();
    // Both quaternions take the preset, so a ball drag starts from it.
    m_qDown = m_qNow = PresetOrientation(preset, m_bRightHanded);
    m_mRotation = MatrixRotationQuaternion(m_qNow);
    m_mTranslationDelta =
        MatrixTranslation(static_cast<float>(-cx), static_cast<float>(-cy), static_cast<float>(-cz));
    m_mTranslation = m_mTranslation * m_mTranslationDelta;
    m_bPlaneView = true;
    m_bRotationLocked = lock;
}

void CArcBall::SetViewTop(double cx, double cy, double cz, bool lock)
{
    SetPreset(0, cx, cy, cz, lock);
}
void CArcBall::SetViewLeft(double cx, double cy, double cz, bool lock)
{
    SetPreset(1, cx, cy, cz, lock);
}
void CArcBall::SetViewFront(double cx, double cy, double cz, bool lock)
{
    SetPreset(2, cx, cy, cz, lock);
}
void CArcBall::SetViewBottom(double cx, double cy, double cz, bool lock)
{
    SetPreset(3, cx, cy, cz, lock);
}
void CArcBall::SetViewRight(double cx, double cy, double cz, bool lock)
{
    SetPreset(4, cx, cy, cz, lock);
}
void CArcBall::SetViewRear(double cx, double cy, double cz, bool lock)
{
    SetPreset(5, cx, cy, cz, lock);
}

void CArcBall::SetViewFree(double cx, double cy, double cz, double distance)
{
    SetPreset(6, cx, cy, cz, false);
    // The distance is added after the centring: centre z 30 and distance 50 leave z = 20. The
    // delta matrix then holds only the distance.
    m_mTranslationDelta = MatrixTranslation(0, 0, static_cast<float>(distance));
    m_mTranslation = m_mTranslation * m_mTranslationDelta;
    m_bPlaneView = false;
}
