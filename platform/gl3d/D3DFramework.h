#pragma once
// CD3DFramework: the base of every window that renders 3D. It owns the device (an OpenGL
// 3.3 core context on an offscreen surface with a back buffer of the window's client size),
// runs the frame cycle (lost device, timing, FrameMove, Render, statistics, present) and
// reports failures in message boxes. Present copies the back buffer into the frame the
// window paints, so a frame is complete when Render3DEnvironment returns. A derived class
// gives the scene through the eight virtual operations.
//
// While the process-wide disable switch is set every operation does nothing and those with
// a result return 1. The pause count, the application timer, the statistics counter and
// the fatal-message flag are process-wide.
#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QWidget;

using D3DResult = std::int32_t;

enum : std::uint32_t
{
    kD3DAppErrNoDirect3D = 0x82000001,
    kD3DAppErrNoWindow = 0x82000002,
    kD3DAppErrNoCompatibleDevices = 0x82000003,
    kD3DAppErrNoWindowableDevices = 0x82000004,
    kD3DAppErrNoHardwareDevice = 0x82000005,
    kD3DAppErrHalNotCompatible = 0x82000006,
    kD3DAppErrNoWindowedHal = 0x82000007,
    kD3DAppErrNoDesktopHal = 0x82000008,
    kD3DAppErrNoHalThisMode = 0x82000009,
    kD3DAppErrNonZeroRefCount = 0x8200000A,
    kD3DAppErrMediaNotFound = 0x8200000B,
    kD3DAppErrResetFailed = 0x8200000C,
    kD3DAppErrNullRefDevice = 0x8200000D,
    kD3DAppErrCreateDeviceFailed = 0x8200000E,
    kD3DErrFileNotFound = 0x80070002,
    kD3DErrOutOfMemory = 0x8007000E,
    kD3DErrOutOfVideoMemory = 0x8876017C,
    kD3DErrFail = 0x80004005,
};

constexpr D3DResult D3DCode(std::uint32_t c)
{
    return static_cast<D3DResult>(c);
}

// What the statistics text is made of.
struct CD3DDeviceDescription
{
    std::string typeName = "HAL";
    bool hardwareType = true;
    // 0 software, 1 mixed, 2 hardware, 3 pure hardware.
    int vertexProcessing = 2;
    std::string adapter;
    int width = 0, height = 0;
    unsigned int backBufferFormat = 22;
    unsigned int displayFormat = 22;
    bool depthBuffer = true;
    unsigned int depthFormat = 75;
    std::string multisample = "NONE";
};
// The device statistics text, within 255 characters.
std::string BuildDeviceStats(const CD3DDeviceDescription& d);
// "%.02f fps", within 15 characters.
std::string BuildFrameStats(float fps);

class CD3DFramework
{
public:
    CD3DFramework();
    virtual ~CD3DFramework();
    CD3DFramework(const CD3DFramework&) = delete;
    CD3DFramework& operator=(const CD3DFramework&) = delete;

    virtual D3DResult OneTimeSceneInit() { return 0; }
    virtual D3DResult InitDeviceObjects() { return 0; }
    virtual D3DResult RestoreDeviceObjects() { return 0; }
    virtual D3DResult FrameMove() { return 0; }
    virtual D3DResult InvalidateDeviceObjects() { return 0; }
    virtual D3DResult DeleteDeviceObjects() { return 0; }
    virtual D3DResult FinalCleanup() { return 0; }
    virtual D3DResult Render() { return 0; }

    virtual D3DResult Create();
    virtual void Pause(bool pause);
    D3DResult Render3DEnvironment();
    D3DResult RecreateDevice();
    // kind 0 warning, 1 fatal, 2 switched to the reference device; returns the code.
    D3DResult DisplayErrorMsg(D3DResult code, int kind);
    // The text DisplayErrorMsg shows for the code and kind.
    static std::string ErrorText(D3DResult code, int kind);

    bool IsActive() const { return m_bActive; }
    bool IsDeviceLost() const { return m_bDeviceLost; }
    bool HasDevice() const { return m_pDevice != nullptr; }
    const char* GetDeviceStats() const { return m_strDeviceStats; }
    const char* GetFrameStats() const { return m_strFrameStats; }
    float GetTime() const { return m_fTime; }
    float GetElapsedTime() const { return m_fElapsedTime; }
    // The frame presented last.
    const QImage& GetPresentedFrame() const { return m_presented; }
    int GetBackBufferWidth() const { return m_backBufferWidth; }
    int GetBackBufferHeight() const { return m_backBufferHeight; }
    // Makes the device current with the back buffer bound (for the derived class's work
    // outside a frame); false without a device.
    bool MakeCurrent();

    // The process-wide switch (the program's setting); none: 3D is always on.
    static void SetDisableSwitch(const int* flag);
    static bool Is3DDisabled();
    static int GetPauseCount();
    // Seconds of a monotonic clock; empty restores the real one.
    static void SetClock(std::function<double()> clock);
    // The smallest OpenGL version the device must give (3.3).
    static void SetMinimumGlVersion(int major, int minor);
    // Pause count, timer, statistics and the fatal flag back to their start (tests).
    static void ResetProcessState();
    static bool FatalShown();

protected:
    D3DResult ChooseDeviceSettings();
    D3DResult Initialize3DEnvironment();
    D3DResult RestartDevice();
    void ReleaseDevice();
    void UpdateStats();
    // The window's rectangles, read by Create and RecreateDevice.
    void ReadWindowRects();

    bool m_bActive = false;
    bool m_bStartFullscreen = false;
    bool m_bShowCursorWhenFullscreen = true;
    bool m_bClipCursorWhenFullscreen = true;
    bool m_bWindowed = true;
    bool m_bDeviceLost = false;
    bool m_bDeviceObjectsInited = false;
    bool m_bDeviceObjectsRestored = false;
    float m_fTime = 0;
    float m_fElapsedTime = 0;
    float m_fFPS = 0;
    char m_strDeviceStats[256] = {};
    char m_strFrameStats[16] = {};
    QWidget* m_hWnd = nullptr;
    QWidget* m_hWndFocus = nullptr;
    QRect m_rcWindowBounds;
    QRect m_rcWindowClient;
    // The enumeration's flag: the application uses a depth buffer.
    bool m_bAppUsesDepthBuffer = false;

private:
    D3DResult CreateContext();

    std::unique_ptr<QOffscreenSurface> m_pD3D;
    std::unique_ptr<QOpenGLContext> m_pDevice;
    std::unique_ptr<QOpenGLFramebufferObject> m_pBackBuffer;
    bool m_bSettingsValid = false;
    int m_backBufferWidth = 0;
    int m_backBufferHeight = 0;
    QImage m_presented;
};
