#pragma once
// CArcBall: turns mouse messages into a rotation and a translation of the model and knows
// the fixed views of the 3D preview. The simulator's camera is the reduced variant: its own
// mouse mapping and panning, no lock, turntable, plane-view flag or preset views.
#include "platform/gl3d/D3DMath.h"

#include <QRect>

#include <cstdint>

// The mouse messages the arcball reads, numbered as the window system numbers them.
enum : unsigned int
{
    kMsgMouseMove = 0x200,
    kMsgLButtonDown = 0x201,
    kMsgLButtonUp = 0x202,
    kMsgLButtonDblClk = 0x203,
    kMsgRButtonDown = 0x204,
    kMsgRButtonUp = 0x205,
    kMsgRButtonDblClk = 0x206,
    kMsgMButtonDown = 0x207,
    kMsgMButtonUp = 0x208,
    kMsgMButtonDblClk = 0x209,
    kMsgMouseWheel = 0x20A,
    kMkLButton = 0x1,
    kMkRButton = 0x2,
    kMkMButton = 0x10,
};

// The point of a mouse message's lParam (signed low and high words).
inline std::int64_t MakePointParam(int x, int y)
{
    return static_cast<std::int64_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                     static_cast<std::uint32_t>(x & 0xFFFF));
}
// A wheel's wParam: the signed delta in the high word, the button flags in the low.
inline std::uint64_t MakeWheelParam(int delta, unsigned int buttons = 0)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(delta)) << 16) | (buttons & 0xFFFF);
}

// Where the arcball window sits: its parent's rectangle in screen coordinates (the size
// maps the mouse; a wheel point must lie in it) and the window's own rectangle relative to
// the parent's top-left corner (the other messages must lie in it, 2 pixels in).
struct CArcBallArea
{
    QRect parentScreen;
    QRect window;
};

class CArcBall
{
public:
    enum class Variant
    {
        Hollam,
        Brolux,
    };
    explicit CArcBall(Variant variant = Variant::Hollam);

    void Reset();
    void SetWindowSize(int width, int height, float radius = 0.9f);
    void SetRightHanded(bool flag) { m_bRightHanded = flag; }
    void SetTurntable(bool flag) { m_bTurntable = flag; }
    void SetRotationLocked(bool flag) { m_bRotationLocked = flag; }
    bool IsRotationLocked() const { return m_bRotationLocked; }
    bool IsRightHanded() const { return m_bRightHanded; }
    bool IsTurntable() const { return m_bTurntable; }
    bool IsPlaneView() const { return m_bPlaneView; }
    bool IsDragging() const { return m_bDrag; }
    Variant GetVariant() const { return m_variant; }

    // 1 when the message was used.
    int HandleMessages(const CArcBallArea& area, unsigned int msg, std::uint64_t wParam, std::int64_t lParam);

    const D3DMatrix& GetRotationMatrix() const { return m_mRotation; }
    const D3DMatrix& GetTranslationMatrix() const { return m_mTranslation; }
    const D3DMatrix& GetRotationDeltaMatrix() const { return m_mRotationDelta; }
    const D3DMatrix& GetTranslationDeltaMatrix() const { return m_mTranslationDelta; }
    const D3DQuaternion& GetOrientation() const { return m_qNow; }
    float GetTranslationRadius() const { return m_fRadiusTranslation; }

    D3DVector3 ScreenToSphere(float x, float y) const;

    void SetViewTop(double cx, double cy, double cz, bool lock);
    void SetViewLeft(double cx, double cy, double cz, bool lock);
    void SetViewFront(double cx, double cy, double cz, bool lock);
    void SetViewBottom(double cx, double cy, double cz, bool lock);
    void SetViewRight(double cx, double cy, double cz, bool lock);
    void SetViewRear(double cx, double cy, double cz, bool lock);
    void SetViewFree(double cx, double cy, double cz, double distance);

    // The preset orientations, 0 top ... 5 rear, 6 free, of either handedness.
    static D3DQuaternion PresetOrientation(int preset, bool rightHanded);

    // The last mouse position and the press vector are shared by every arcball.
    static void ResetSharedState();

private:
    void SetPreset(int preset, double cx, double cy, double cz, bool lock);
    int HandleBrolux(const CArcBallArea& area, unsigned int msg, std::uint64_t wParam, int x, int y);
    // The button presses and the release both variants take alike; true when msg was one.
    bool HandleButton(unsigned int msg, int x, int y);
    // The drag from the press point to (x, y): the orientation and the rotation delta.
    void DragRotation(int x, int y);

    Variant m_variant;
    int m_iWidth = 0;
    int m_iHeight = 0;
    float m_fRadius = 0.9f;
    float m_fRadiusTranslation = 1.0f;
    D3DQuaternion m_qDown, m_qNow;
    D3DMatrix m_mRotation, m_mRotationDelta, m_mTranslation, m_mTranslationDelta;
    bool m_bDrag = false;
    bool m_bRightHanded = false;
    bool m_bRotationLocked = false;
    bool m_bTurntable = true;
    bool m_bPlaneView = false;
};
