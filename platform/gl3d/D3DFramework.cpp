/*
 * Runs the life of a 3D window's device: an OpenGL context drawing into a framebuffer whose
 * picture is kept as an image for the widget. Create checks that a context of the minimum version
 * can be had, then Initialize3DEnvironment builds the device and calls the Init and Restore hooks.
 * Render3DEnvironment times, moves and draws a frame and rebuilds a lost context; ReleaseDevice
 * undoes the hooks in reverse order. The pause count, timer, frame counter and fatal-error flag
 * are shared across the process. Results below zero are failures.
 */
#include "platform/gl3d/D3DFramework.h"

#include "platform/gl3d/D3DUtil.h"
#include "platform/ui/MessageBox.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{
// Process-wide, as every 3D window of the program shares them.
const int* g_disable = nullptr;
// Outstanding pauses over all windows; application time runs again when this returns to 0.
int g_pauseCount = 0;
// Once set, DisplayErrorMsg shows no further message until ResetProcessState.
bool g_fatalShown = false;
// Frames since the last rate update, counted over all windows.
int g_frames = 0;
double g_lastStatsTime = 0;
bool g_statsStarted = false;
int g_minMajor = 3;
int g_minMinor = 3;

std::function<double()>& Clock()
{
    static std::function<double()> clock;
    return clock;
}

// Seconds from the replacement clock if one is set, else from the steady clock, which changes of
// the system time do not move. Only differences between two readings mean anything.
double Now()
{
    if (Clock())
        return Clock()();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The application timer: application time runs only while started.
struct AppTimer
{
    bool running = false;
    double base = 0;    // absolute time at which application time was 0
    double stopped = 0; // absolute time of the stop
    double last = 0;    // absolute time of the last elapsed query
    bool used = false;

    // Shifts base and last by the length of the stop, so neither application time nor the next
    // elapsed time includes it. With base 10, a stop at 15 and a start at 20, base becomes 15 and
    // AppTime continues at 5. Starting a running timer changes nothing.
    void Start()
    {
        const double now = Now();
        if (!used)
            base = last = now, used = true;
        else if (!running)
        {
            base += now - stopped;
            last += now - stopped;
        }
        running = true;
    }
    // A second stop keeps the first stop time; otherwise the time between the two would count as
    // run time.
    void Stop()
    {
        if (running)
            stopped = Now();
        running = false;
    }
    double AppTime() const { return (running ? Now() : stopped) - base; }
    // Moves the shared mark, so a call yields the time since the previous call, whichever window
    // made it. While stopped, a second call gives 0.
    double Elapsed()
    {
        const double now = running ? Now() : stopped;
        const double e = now - last;
        last = now;
        return e;
    }
};

AppTimer& Timer()
{
    static AppTimer timer;
    return timer;
}

// Text that does not fit is cut to size - 1 characters and still terminated.
void CopyText(char* dst, std::size_t size, const std::string& s)
{
    std::snprintf(dst, size, "%s", s.c_str());
}

// Decides by case-sensitive substrings of the GL renderer name, among them the names of Mesa's
// software rasterizers.
bool IsSoftwareRenderer(const std::string& renderer)
{
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("swrast") != std::string::npos || renderer.find("Software") != std::string::npos;
}

const char* const kInitProblem =
    "Warning:\nA problem in DirectX9 Initialization was found.\nThe cause can be:\n- DirectX9 not "
    "installed\n- No hardware acceleration is set in your graphic card (see 'Display Properties - "
    "Settings - Advanced - Troubleshooting' and set to max Hardware acceleration\n- Your graphic card is "
    "not DirectX9 compliant.\n";
} // namespace

// With the values Initialize3DEnvironment supplies, a software renderer gives "REF software VP"
// and ends there, while hardware gives "HAL hardware VP on " followed by adapter, size and
// formats.
std::string BuildDeviceStats(const CD3DDeviceDescription& d)
{
    std::string s = d.typeName;
    if (d.vertexProcessing != 0 && !d.hardwareType)
        s += " simulated";
    switch (d.vertexProcessing)
    {
    case 3:
        s += " pure hardware";
        break;
    case 2:
        s += " hardware";
        break;
    case 1:
        s += " mixed";
        break;
    default:
        s += " software";
        break;
    }
    s += " VP";
    if (d.hardwareType)
    {
        const auto add = [&s](const std::string& piece)
        {
            // The size test comes first because 255 - s.size() is unsigned and would wrap for a
            // longer s.
            if (s.size() < 255)
                s += piece.substr(0, 255 - s.size());
        };
        add(" on ");
        add(d.adapter + " @ ");
        char size[64];
        std::snprintf(size, sizeof size, "%dx%d, ", d.width, d.height);
        add(size);
        if (d.backBufferFormat == d.displayFormat)
            add(D3DFmtToString(d.backBufferFormat, false));
        else
            add(D3DFmtToString(d.backBufferFormat, false) + " back, " +
                D3DFmtToString(d.displayFormat, false) + " front");
        if (d.depthBuffer)
            add(" (" + D3DFmtToString(d.depthFormat, false) + ")");
        add(d.multisample);
    }
    return s.substr(0, 255);
}

std::string BuildFrameStats(float fps)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.02f fps", static_cast<double>(fps));
    return text;
}

// Keeps the pointer, not the value: the int is read at each check, so it must outlive its use
// here, and changing it takes effect at once. Null leaves 3D enabled.
void CD3DFramework::SetDisableSwitch(const int* flag)
{
    g_disable = flag;
}

bool CD3DFramework::Is3DDisabled()
{
    return g_disable && *g_disable != 0;
}

int CD3DFramework::GetPauseCount()
{
    return g_pauseCount;
}

// An empty function brings the steady clock back. Switching clocks while the timer is in use mixes
// two time origins.
void CD3DFramework::SetClock(std::function<double()> clock)
{
    Clock() = std::move(clock);
}

// Create and ChooseDeviceSettings read these numbers, so they must be set before Create.
void CD3DFramework::SetMinimumGlVersion(int major, int minor)
{
    g_minMajor = major;
    g_minMinor = minor;
}

// The disable switch, the clock and the minimum version survive this. Pauses held by living
// objects are forgotten with the count.
void CD3DFramework::ResetProcessState()
{
    g_pauseCount = 0;
    g_fatalShown = false;
    g_frames = 0;
    g_lastStatsTime = 0;
    g_statsStarted = false;
    Timer() = AppTimer();
}

bool CD3DFramework::FatalShown()
{
    return g_fatalShown;
}

// Each object starts with one pause of its own, taken back at the end of a successful Create.
CD3DFramework::CD3DFramework()
{
    Pause(true);
}

CD3DFramework::~CD3DFramework()
{
    if (Is3DDisabled())
        return;
    // The derived class has released its objects already; only the device goes here.
    if (m_pDevice)
        ReleaseDevice();
    // The surface goes last, because ReleaseDevice makes the context current on it for the
    // clean-up.
    m_pD3D.reset();
}

// The client size becomes the framebuffer size in CreateContext, so this must run before a device
// is built.
void CD3DFramework::ReadWindowRects()
{
    if (!m_hWnd)
        return;
    m_rcWindowBounds = QRect(m_hWnd->mapToGlobal(QPoint(0, 0)), m_hWnd->size());
    m_rcWindowClient = QRect(QPoint(0, 0), m_hWnd->size());
}

D3DResult CD3DFramework::Create()
{
    if (Is3DDisabled())
        return 1;
    if (!m_hWnd)
        return DisplayErrorMsg(D3DCode(kD3DAppErrNoWindow), 1);
    m_pD3D = std::make_unique<QOffscreenSurface>();
    QSurfaceFormat format;
    format.setVersion(g_minMajor, g_minMinor);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    m_pD3D->setFormat(format);
    m_pD3D->create();
    if (!m_pD3D->isValid())
    {
        // Without the surface, Render3DEnvironment and RecreateDevice return early, so a failed
        // Create leaves an object that draws nothing.
        m_pD3D.reset();
        return DisplayErrorMsg(D3DCode(kD3DAppErrNoDirect3D), 1);
    }
    if (!m_hWndFocus)
        m_hWndFocus = m_hWnd;
    ReadWindowRects();
    D3DResult hr = ChooseDeviceSettings();
    if (hr < 0)
    {
        m_pD3D.reset();
        return DisplayErrorMsg(hr, 1);
    }
    // Started here although the constructor's pause still counts, so application time already runs
    // during the scene set-up.
    Timer().Start();
    hr = OneTimeSceneInit();
    if (hr < 0)
    {
        m_pD3D.reset();
        return DisplayErrorMsg(hr, 1);
    }
    hr = Initialize3DEnvironment();
    if (hr < 0)
    {
        m_pD3D.reset();
        return DisplayErrorMsg(hr, 1);
    }
    Pause(false);
    return 0;
}

D3DResult CD3DFramework::ChooseDeviceSettings()
{
    // One windowed device: a context of the wanted version on the surface.
    QOpenGLContext probe;
    probe.setFormat(m_pD3D->format());
    // A driver may grant less than was asked, so the resulting format is checked. The minor number
    // counts only when the majors match: against a minimum of 3.3, 4.0 passes and 3.2 fails.
    const bool ok =
        probe.create() &&
        (probe.format().majorVersion() > g_minMajor ||
         (probe.format().majorVersion() == g_minMajor && probe.format().minorVersion() >= g_minMinor));
    m_bSettingsValid = ok;
    m_bWindowed = true;
    return ok ? 0 : D3DCode(kD3DAppErrNoCompatibleDevices);
}

// On success the new context is current with its framebuffer bound, so the hooks called next can
// issue GL calls; on failure neither object is left behind.
D3DResult CD3DFramework::CreateContext()
{
    m_pDevice = std::make_unique<QOpenGLContext>();
    m_pDevice->setFormat(m_pD3D->format());
    if (!m_pDevice->create() || !m_pDevice->makeCurrent(m_pD3D.get()))
    {
        m_pDevice.reset();
        return D3DCode(kD3DAppErrCreateDeviceFailed);
    }
    // A window of zero size still needs a framebuffer of at least one pixel.
    m_backBufferWidth = std::max(1, m_rcWindowClient.width());
    m_backBufferHeight = std::max(1, m_rcWindowClient.height());
    QOpenGLFramebufferObjectFormat f;
    f.setAttachment(m_bAppUsesDepthBuffer ? QOpenGLFramebufferObject::CombinedDepthStencil
                                          : QOpenGLFramebufferObject::NoAttachment);
    m_pBackBuffer = std::make_unique<QOpenGLFramebufferObject>(m_backBufferWidth, m_backBufferHeight, f);
    if (!m_pBackBuffer->isValid())
    {
        // The framebuffer is freed while its context is still current.
        m_pBackBuffer.reset();
        m_pDevice->doneCurrent();
        m_pDevice.reset();
        return D3DCode(kD3DErrOutOfVideoMemory);
    }
    m_pBackBuffer->bind();
    return 0;
}

D3DResult CD3DFramework::Initialize3DEnvironment()
{
    if (!m_bSettingsValid)
    {
        // No usable device: one message, and the window goes on without its 3D view.
        if (!g_fatalShown)
        {
            // Set before the message, so a DisplayErrorMsg for the returned code stays silent and
            // does not hide the window.
            g_fatalShown = true;
            AfxMessageBox(kInitProblem, MB_OK);
        }
        return D3DCode(kD3DAppErrNoCompatibleDevices);
    }
    D3DResult hr = CreateContext();
    if (hr >= 0)
    {
        auto* f = m_pDevice->functions();
        const char* renderer = reinterpret_cast<const char*>(f->glGetString(GL_RENDERER));
        CD3DDeviceDescription d;
        d.adapter = renderer ? renderer : "";
        d.hardwareType = !IsSoftwareRenderer(d.adapter);
        d.typeName = d.hardwareType ? "HAL" : "REF";
        d.vertexProcessing = d.hardwareType ? 2 : 0;
        d.width = m_backBufferWidth;
        d.height = m_backBufferHeight;
        d.backBufferFormat = d.displayFormat =
            m_pDevice->format().alphaBufferSize() > 0 ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
        d.depthBuffer = m_bAppUsesDepthBuffer;
        d.depthFormat = kFmtD24S8;
        CopyText(m_strDeviceStats, sizeof m_strDeviceStats, BuildDeviceStats(d));
        // A failed init is cleaned up on the spot, because m_bDeviceObjectsInited is still false
        // and ReleaseDevice would skip DeleteDeviceObjects.
        hr = InitDeviceObjects();
        if (hr < 0)
            DeleteDeviceObjects();
        else
        {
            m_bDeviceObjectsInited = true;
            // A failed restore is likewise invalidated here; ReleaseDevice then does the deleting,
            // since the init flag is set by now.
            hr = RestoreDeviceObjects();
            if (hr >= 0)
            {
                m_bDeviceObjectsRestored = true;
                return 0;
            }
            InvalidateDeviceObjects();
        }
        ReleaseDevice();
    }
    // There is one device type; no reference device to fall back on.
    return hr;
}

// Binds the framebuffer as well, so that drawing lands in it and not on the offscreen surface.
bool CD3DFramework::MakeCurrent()
{
    if (!m_pDevice || !m_pD3D || !m_pDevice->makeCurrent(m_pD3D.get()))
        return false;
    if (m_pBackBuffer)
        m_pBackBuffer->bind();
    return true;
}

D3DResult CD3DFramework::RestartDevice()
{
    if (!m_pD3D || !m_pDevice)
        return 0;
    // The flag is cleared before the hook runs, so a later ReleaseDevice does not invalidate a
    // second time.
    if (m_bDeviceObjectsRestored)
    {
        m_bDeviceObjectsRestored = false;
        MakeCurrent();
        InvalidateDeviceObjects();
    }
    // A lost context cannot be reset: a new one takes its place.
    m_pBackBuffer.reset();
    // The framebuffer belongs to the context and goes before it. Only RestoreDeviceObjects runs
    // for the new context, so GL objects that must survive a restart belong in that hook.
    m_pDevice.reset();
    D3DResult hr = CreateContext();
    // No device is left after this failure, so later frames return 0 without another try.
    if (hr < 0)
        return D3DCode(kD3DAppErrResetFailed);
    hr = RestoreDeviceObjects();
    if (hr < 0)
    {
        // Here the new context stays. Render3DEnvironment leaves m_bDeviceLost set, so its next
        // call tries the restart again.
        InvalidateDeviceObjects();
        return hr;
    }
    m_bDeviceObjectsRestored = true;
    return 0;
}

// Tears down in the reverse order of the set-up, with the context made current so the hooks can
// free GL objects. The flags keep a hook from running when its counterpart did not succeed.
void CD3DFramework::ReleaseDevice()
{
    if (!m_pDevice)
        return;
    MakeCurrent();
    if (m_bDeviceObjectsRestored)
    {
        m_bDeviceObjectsRestored = false;
        InvalidateDeviceObjects();
    }
    if (m_bDeviceObjectsInited)
    {
        m_bDeviceObjectsInited = false;
        DeleteDeviceObjects();
    }
    m_pBackBuffer.reset();
    m_pDevice->doneCurrent();
    m_pDevice.reset();
}

D3DResult CD3DFramework::Render3DEnvironment()
{
    if (Is3DDisabled())
        return 1;
    if (!m_pD3D || !m_pDevice)
        return 0;
    if (m_bDeviceLost || !m_pDevice->isValid())
    {
        m_bDeviceLost = true;
        const D3DResult hr = RestartDevice();
        if (hr < 0 || !m_pDevice)
            return hr;
        m_bDeviceLost = false;
    }
    m_fTime = static_cast<float>(Timer().AppTime());
    m_fElapsedTime = static_cast<float>(Timer().Elapsed());
    // No time has passed, as while the timer is stopped, so nothing is moved or drawn and the last
    // picture stays.
    if (m_fElapsedTime == 0.0f)
        return 0;
    if (!MakeCurrent())
    {
        // The restart is left to the next call.
        m_bDeviceLost = true;
        return 0;
    }
    D3DResult hr = FrameMove();
    if (hr < 0)
        return hr;
    hr = Render();
    if (hr < 0)
        return hr;
    UpdateStats();
    // The context can be lost while drawing; such a frame is not presented.
    if (!m_pDevice->isValid())
    {
        m_bDeviceLost = true;
        return 0;
    }
    // Reads the frame back into an image. update() only schedules a repaint, so the widget is not
    // painted inside this call.
    m_presented = m_pBackBuffer->toImage();
    if (m_hWnd)
        m_hWnd->update();
    return 0;
}

// Averages over spans of just over a second: 90 frames in 1.5 s give "60.00 fps". Now() is used
// rather than application time, so a pause lowers the next figure.
void CD3DFramework::UpdateStats()
{
    ++g_frames;
    const double now = Now();
    if (!g_statsStarted)
    {
        g_statsStarted = true;
        g_lastStatsTime = now;
    }
    if (now - g_lastStatsTime > 1.0)
    {
        m_fFPS = static_cast<float>(g_frames / (now - g_lastStatsTime));
        g_lastStatsTime = now;
        g_frames = 0;
        CopyText(m_strFrameStats, sizeof m_strFrameStats, BuildFrameStats(m_fFPS));
    }
}

// Pauses nest: the first stops the timer and the return to 0 starts it, so each true needs a
// matching false. m_bActive is updated just in the object that makes the call.
void CD3DFramework::Pause(bool pause)
{
    if (Is3DDisabled())
        return;
    g_pauseCount += pause ? 1 : -1;
    m_bActive = g_pauseCount == 0;
    if (pause && g_pauseCount == 1)
        Timer().Stop();
    if (g_pauseCount == 0)
        Timer().Start();
}

D3DResult CD3DFramework::RecreateDevice()
{
    if (Is3DDisabled())
        return 1;
    if (!m_pD3D || !m_pDevice)
        return 0;
    // Holds application time still during the rebuild and a possible message; both ways out below
    // take this pause back.
    Pause(true);
    // The new size must be read before Initialize3DEnvironment builds the framebuffer from it.
    ReadWindowRects();
    ReleaseDevice();
    D3DResult hr = ChooseDeviceSettings();
    if (hr >= 0)
        hr = Initialize3DEnvironment();
    if (hr < 0)
    {
        // Device and surface are both gone now, so rendering stays off until another Create.
        m_pD3D.reset();
        const D3DResult r = DisplayErrorMsg(hr, 1);
        Pause(false);
        return r;
    }
    Pause(false);
    return 0;
}

std::string CD3DFramework::ErrorText(D3DResult code, int kind)
{
    std::string text;
    // Failure results are negative, so the code is converted to match the unsigned case labels.
    switch (static_cast<std::uint32_t>(code))
    {
    case kD3DErrFileNotFound:
    case kD3DAppErrMediaNotFound:
        text = "Could not load required media.";
        break;
    case kD3DErrOutOfMemory:
        text = "Not enough memory.";
        break;
    case kD3DAppErrNoDirect3D:
        text = "Could not initialize Direct3D; check that the\nlatest version of DirectX is correctly "
               "installed\non your system.";
        break;
    case kD3DAppErrNoWindow:
        text = "No window to render to was supplied.\n";
        break;
    case kD3DAppErrNoCompatibleDevices:
        text = "Could not find any compatible Direct3D devices.";
        break;
    case kD3DAppErrNoWindowableDevices:
        text = "Cannot run in a desktop window with the current\ndisplay settings; change your desktop "
               "settings\nto a 16- or 32-bit display mode and retry.";
        break;
    case kD3DAppErrNoHardwareDevice:
        text = "No hardware-accelerated Direct3D devices found.";
        break;
    case kD3DAppErrHalNotCompatible:
        text = "This application requires functionality not\navailable on your Direct3D hardware "
               "accelerator.";
        break;
    case kD3DAppErrNoWindowedHal:
        text = "Your Direct3D hardware accelerator cannot render\ninto a window.\n";
        break;
    case kD3DAppErrNoDesktopHal:
        text = "Your Direct3D hardware accelerator cannot render\ninto a window with the current "
               "desktop display\nsettings.";
        break;
    case kD3DAppErrNoHalThisMode:
        text = "This application requires functionality that is\nnot available on your Direct3D "
               "hardware accelerator\nwith the current desktop display settings.\n";
        break;
    case kD3DAppErrNonZeroRefCount:
        text = "A D3D object has a non-zero reference count\n(meaning things were not properly cleaned up).";
        break;
    case kD3DAppErrResetFailed:
        text = "Could not reset the Direct3D device.";
        break;
    case kD3DAppErrNullRefDevice:
        text = "Warning: Nothing will be rendered.\nThe reference rendering device was selected, but\nyour "
               "computer only has a reduced-functionality\nreference device installed. Install the "
               "DirectX\nSDK to get the full reference device.\n";
        break;
    case kD3DAppErrCreateDeviceFailed:
        text = "Could not initialize the Direct3D device.";
        break;
    case kD3DErrOutOfVideoMemory:
        text = "Not enough video memory.";
        break;
    default:
        text = "Unknown Direct3D error.";
        break;
    }
    // Kind 2 announces a fallback and kind 1 a fatal end; other values add nothing.
    if (kind == 2)
        text += "\n\nSwitching to the reference rasterizer, a\nsoftware device that implements the "
                "entire\nDirect3D feature set, but runs very slowly.";
    else if (kind == 1)
        text += "\n\nDirect3D cannot continue.";
    return text.substr(0, 511);
}

// Returns the code unchanged, so a caller can show the message and pass the failure on in one
// statement.
D3DResult CD3DFramework::DisplayErrorMsg(D3DResult code, int kind)
{
    if (Is3DDisabled())
        return 1;
    if (g_fatalShown)
        return code;
    const std::string text = ErrorText(code, kind);
    // Set before the box opens, so a failure raised while it is up does not open a second one.
    if (kind == 1)
        g_fatalShown = true;
    // The caption is a shared setting, so the old one is put back after this box.
    const CString caption = GetMessageBoxCaption();
    SetMessageBoxCaption("Direct3D");
    AfxMessageBox(text.c_str(), MB_ICONWARNING);
    SetMessageBoxCaption(caption);
    // The close request: the window goes, its dialog stays.
    if (kind == 1 && m_hWnd)
        m_hWnd->hide();
    return code;
}
