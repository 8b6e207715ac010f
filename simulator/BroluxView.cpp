/*
 * Renders the scene with OpenGL and paints the resulting frame with QPainter. UploadScene builds
 * the CBroluxScene arrays and copies them into buffers; Render picks what to draw from the step
 * and view flags in m_clock. Commands, timer ticks and mouse input change state and then call
 * RequestFrame, which leads to OnRenderFrame. OnInitialUpdate must succeed before mouse input
 * counts, and Restart3DEnvironment sets m_ready, without which no geometry is uploaded. Printing
 * draws one frame on white, captures it and scales that image onto the page.
 */
#include "simulator/BroluxView.h"

#include "platform/ui/ColorDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/win/KnownFolders.h"
#include "simulator/BroluxCommands.h"
#include "simulator/BroluxDoc.h"
#include "simulator/BroluxSettings.h"
#include "simulator/Dib.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <cmath>

namespace
{
QVector4D Colour(float r, float g, float b, float a)
{
    return {r, g, b, a};
}

// The divisor sets the brightness: 255 maps a full channel to 1, while 512 maps it to about 0.5.
QVector4D FromRgb(unsigned int rgb, float divisor, float alpha)
{
    return {float((rgb >> 16) & 0xFF) / divisor, float((rgb >> 8) & 0xFF) / divisor,
            float(rgb & 0xFF) / divisor, alpha};
}

CMaterial3D Material(QVector4D diffuse, QVector4D specular, QVector4D emissive)
{
    CMaterial3D m;
    m.diffuse = m.ambient = diffuse;
    m.specular = specular;
    m.emissive = emissive;
    m.power = 0;
    return m;
}

// Null when no context is current, in which case Render leaves without drawing.
QOpenGLExtraFunctions* Gl()
{
    return QOpenGLContext::currentContext() ? QOpenGLContext::currentContext()->extraFunctions() : nullptr;
}

const char* const kIniSection = "Options";
} // namespace

CBroluxView::CBroluxView(CBroluxDoc* doc, const CString& iniPath, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_iniPath(iniPath)
{
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setMinimumSize(64, 64);
    m_bAppUsesDepthBuffer = true;
    // The mask drops whatever the settings file holds above the 24 colour bits.
    m_clearColour = static_cast<unsigned int>(
                        BroluxGetIniInt(m_iniPath, kIniSection, "RGBSfondo", kDefaultBackgroundColour)) &
                    0xFFFFFF;
    m_backgroundColour = m_clearColour;
    m_blockColour =
        static_cast<unsigned int>(BroluxGetIniInt(m_iniPath, kIniSection, "RGBBlock", kDefaultBlockColour)) &
        0xFFFFFF;
    // The clock reaches the Qt timer through these two callbacks. Starting a running timer just
    // changes its interval, and the minimum of 1 avoids interval 0, which would fire on every pass
    // of the event loop.
    m_clock.setTimer = [this](int interval)
    {
        m_timer.start(std::max(1, interval));
        return 1;
    };
    m_clock.killTimer = [this] { m_timer.stop(); };
    connect(&m_timer, &QTimer::timeout, this,
            [this]
            {
                // The clock moves first, so the requested frame shows the new step.
                m_clock.OnTimer();
                RequestFrame();
            });
    // One frame per pass of the event loop after a change, none while nothing changes.
    m_frameRequest.setSingleShot(true);
    m_frameRequest.setInterval(0);
    connect(&m_frameRequest, &QTimer::timeout, this, &CBroluxView::OnRenderFrame);
    // Has to follow the reading of m_blockColour, from which the wire and mesh materials are made.
    InitMaterials();
}

// The two colours are saved here and not when they are chosen, and a failed write goes unreported.
// The timer is stopped before the device goes, so no tick arrives during the release.
CBroluxView::~CBroluxView()
{
    BroluxWriteIniInt(m_iniPath, kIniSection, "RGBSfondo", static_cast<int>(m_clearColour));
    BroluxWriteIniInt(m_iniPath, kIniSection, "RGBBlock", static_cast<int>(m_blockColour));
    m_timer.stop();
    if (HasDevice())
        ReleaseDevice();
}

void CBroluxView::InitMaterials()
{
    m_axisMaterial = Material(Colour(0, 1, 1, 1), Colour(0, 1, 1, 1), Colour(0, 1, 1, 1));
    m_boxMaterial = Material(Colour(1, 1, 1, 0.25f), Colour(0, 0, 0, 1), Colour(0.5f, 0.4f, 0, 1));
    m_rapidMaterial = Material(Colour(0, 1, 0, 1), Colour(0, 1, 0, 1), Colour(0, 1, 0, 1));
    m_feedMaterial = Material(Colour(1, 0, 0, 1), Colour(1, 0, 0, 1), Colour(1, 0, 0, 1));
    m_wireMaterial = Material(Colour(1, 1, 0, 1), Colour(0, 0, 0, 0), FromRgb(m_blockColour, 255, 0));
    m_meshMaterial =
        Material(FromRgb(m_blockColour, 512, 0.25f), Colour(1, 1, 1, 1), FromRgb(m_blockColour, 512, 1));
    // Replaces the ambient colour that Material copied from the diffuse one.
    m_meshMaterial.ambient = Colour(1, 1, 1, 0.25f);
}

// Requests made before the event loop comes round again share one frame.
void CBroluxView::RequestFrame()
{
    if (!m_frameRequest.isActive())
        m_frameRequest.start();
}

void CBroluxView::OnInitialUpdate()
{
    if (Create3DEnvironment() < 0)
    {
        // The framework said why; the program ends with code 1.
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        return;
    }
    if (setPaneText)
        setPaneText(kPaneDevice, GetDeviceStats());
    // Stays unset after a failed creation, which keeps mouse input and resizing from touching a
    // device that does not exist.
    m_initialised = 1;
}

D3DResult CBroluxView::Create3DEnvironment()
{
    m_hWnd = this;
    return Create();
}

// m_ready is set before the device is rebuilt, because RestoreDeviceObjects uploads the scene only
// once it is set. Noting the size afterwards spares a second rebuild when a resize event reports
// that same size.
D3DResult CBroluxView::Restart3DEnvironment()
{
    m_ready = 1;
    const D3DResult hr = RecreateDevice();
    m_lastRebuildSize = size();
    RequestFrame();
    return hr;
}

// The clock is brought in line with the record even when there is no device to upload to.
void CBroluxView::RebuildGeometry()
{
    m_clock.stepCount = CBroluxScene::StepCount(m_doc->Data());
    // Step 25 of a record that now has 10 becomes 9. With no steps the inner minimum is -1, and
    // the outer maximum brings it back to 0.
    m_clock.current = std::max(0, std::min(m_clock.current, m_clock.stepCount - 1));
    if (!m_ready || !MakeCurrent())
        return;
    UploadScene();
    RequestFrame();
}

// Renders at once, without waiting for the event loop; printing depends on this.
void CBroluxView::OnRenderFrame()
{
    if (!HasDevice())
        return;
    Render3DEnvironment();
    if (setPaneText)
        setPaneText(kPaneFps, GetFrameStats());
}

// --- Scene operations ---

D3DResult CBroluxView::InitDeviceObjects()
{
    InitMaterials();
    m_camera.SetWindowSize(GetBackBufferWidth(), GetBackBufferHeight(), 1.0f);
    m_light = CLight3D();
    const D3DVector3 d = Normalize({-6, 6, 6});
    m_light.direction = QVector3D(d.x, d.y, d.z);
    m_world = MatrixIdentity();
    const CSimulationData& data = m_doc->Data();
    const float s = float(CBroluxScene::Scale(data));
    // The eye sits 5 units above the top of the block, up being -z. A height of 10 at scale 0.02
    // puts it at z = -5.2, looking at the origin.
    m_view = MatrixLookAtLH({0, 0, -s * data.sizeZ - 5}, {0, 0, 0}, {0, 1, 0});
    if (!m_shader.Create())
        return D3DCode(kD3DAppErrCreateDeviceFailed);
    return 0;
}

// Needs a current context. The arrays in m_scene are kept after the copy, because Render takes its
// vertex counts and strip ends from them.
void CBroluxView::UploadScene()
{
    const CSimulationData& data = m_doc->Data();
    m_scene.BuildAxes(data);
    m_scene.BuildBlockBox(data, m_blockColour);
    m_scene.BuildPath(data);
    m_scene.BuildMachinedWireframe(data);
    m_scene.BuildBlockWireframe(data);
    double factor = 1;
    const bool meshBuilt = m_scene.BuildMoldedMesh(data, {}, &factor);
    // An empty array leaves its buffer released, and Render skips a buffer that is not created.
    auto upload = [](CGlBuffer3D& buffer, CGlBuffer3D::Layout layout, const void* bytes, std::size_t size)
    {
        buffer.Release();
        if (size)
            buffer.Create(layout, static_cast<const std::uint8_t*>(bytes), size);
    };
    upload(m_axes, CGlBuffer3D::kPosition12, m_scene.axes.data(), m_scene.axes.size() * sizeof(BroluxVec3));
    upload(m_box, CGlBuffer3D::kSurface28, m_scene.box.data(),
           m_scene.box.size() * sizeof(BroluxSurfaceVertex));
    upload(m_path, CGlBuffer3D::kPosition12, m_scene.path.data(), m_scene.path.size() * sizeof(BroluxVec3));
    upload(m_machinedWire, CGlBuffer3D::kPosition12, m_scene.machinedWire.data(),
           m_scene.machinedWire.size() * sizeof(BroluxVec3));
    upload(m_blockWire, CGlBuffer3D::kPosition12, m_scene.blockWire.data(),
           m_scene.blockWire.size() * sizeof(BroluxVec3));
    m_mesh.Release();
    if (!m_scene.mesh.empty())
    {
        // The card may refuse a large buffer: coarsen and try again, as the builder does.
        auto bytes = [this] { return m_scene.mesh.size() * sizeof(BroluxSurfaceVertex); };
        if (!m_mesh.Create(CGlBuffer3D::kSurface28,
                           reinterpret_cast<const std::uint8_t*>(m_scene.mesh.data()), bytes()))
        {
            // The retry accepts only a grid whose upper bound is below the refused triangle count,
            // so it cannot come back with the same mesh. If no step fits, the mesh is empty and
            // the buffer stays released.
            std::int64_t refused = static_cast<std::int64_t>(m_scene.mesh.size() / 3);
            m_scene.BuildMoldedMesh(
                data, [&](std::int64_t t) { return t < refused; }, &factor);
            if (!m_scene.mesh.empty())
                m_mesh.Create(CGlBuffer3D::kSurface28,
                              reinterpret_cast<const std::uint8_t*>(m_scene.mesh.data()), bytes());
        }
    }
    if (meshBuilt && factor > 1 && !m_meshMessageShown)
    {
        // Set before the box opens, so an upload that happens while it is showing does not open
        // another. The message appears once per view.
        m_meshMessageShown = true;
        AfxMessageBox(FormatString(LoadResString(61449).GetString(), factor), MB_ICONINFORMATION);
    }
    m_boxMaterial.emissive = FromRgb(m_blockColour, 255, 1);
    // Render and the commands work from the clock, so its step count has to match the record just
    // uploaded.
    m_clock.stepCount = CBroluxScene::StepCount(data);
    // The view looks from above the block's top.
    const float s = float(CBroluxScene::Scale(data));
    m_view = MatrixLookAtLH({0, 0, -s * data.sizeZ - 5}, {0, 0, 0}, {0, 1, 0});
}

D3DResult CBroluxView::RestoreDeviceObjects()
{
    if (m_ready)
        UploadScene();
    const int w = GetBackBufferWidth(), h = GetBackBufferHeight();
    // A 45 degree vertical field of view; an 800 x 600 buffer gives an aspect of 1.33, and a
    // height of 0 falls back to 1 instead of dividing by it.
    m_projection =
        MatrixPerspectiveFovLH(float(M_PI) / 4, h > 0 ? float(w) / float(h) : 1.0f, 0.001f, 100.0f);
    m_camera.SetWindowSize(w, h, 1.0f);
    m_ambient = 0x00FFFFFF;
    m_specular = true;
    return 0;
}

// In the row-vector convention the left factor applies first, so the scene turns about its own
// origin before it is moved. The opposite order would swing it around the viewer's axis.
D3DResult CBroluxView::FrameMove()
{
    m_world = MatrixTranslation(0, 0, 0) * m_camera.GetRotationMatrix() * m_camera.GetTranslationMatrix();
    return 0;
}

D3DResult CBroluxView::InvalidateDeviceObjects()
{
    return 0;
}

D3DResult CBroluxView::DeleteDeviceObjects()
{
    for (CGlBuffer3D* b : {&m_axes, &m_box, &m_path, &m_machinedWire, &m_blockWire, &m_mesh})
        b->Release();
    return 0;
}

// On the last step the machined wireframe and the molded mesh are shown, on earlier steps the
// block's wireframe and the translucent box. The box is drawn last because it is blended over what
// is already in the frame.
D3DResult CBroluxView::Render()
{
    QOpenGLExtraFunctions* f = Gl();
    if (!f || !m_shader.IsCreated())
        return 0;
    ++m_framesRendered;
    const CSimulationData& data = m_doc->Data();
    const int n = CBroluxScene::StepCount(data), k = m_clock.current;
    // With no steps this is false, so an empty program shows the uncut block.
    const bool last = n > 0 && k == n - 1;
    f->glViewport(0, 0, GetBackBufferWidth(), GetBackBufferHeight());
    f->glClearColor(float((m_clearColour >> 16) & 0xFF) / 255, float((m_clearColour >> 8) & 0xFF) / 255,
                    float(m_clearColour & 0xFF) / 255, 1);
    f->glClearDepthf(1.0f);
    f->glClearStencil(0);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    f->glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a later line or face cover an earlier one at the same depth.
    f->glDepthFunc(GL_LEQUAL);
    // Both sides of every face are drawn, which keeps the far walls visible through the
    // translucent box.
    f->glDisable(GL_CULL_FACE);
    f->glDisable(GL_BLEND);

    m_shader.Bind();
    const D3DMatrix viewProjection = m_view * m_projection;
    m_shader.SetMatrices(ToGlMatrix(m_world), ToGlMatrix(viewProjection, true), QVector3D(0, 0, 0));
    m_shader.SetLight(m_light);
    m_shader.SetTexture(false);
    m_shader.SetLighting(true);
    m_shader.SetVertexColour(false);
    // Changing m_ambient or m_specular has no effect on the shader until this is called again, as
    // the mesh and the box do below.
    auto states = [&]
    {
        m_shader.SetGlobalAmbient(m_ambient);
        m_shader.SetSpecular(m_specular);
    };
    states();

    if (m_axes.IsCreated() && m_clock.showAxis)
    {
        m_shader.SetMaterial(m_axisMaterial);
        m_axes.Bind();
        f->glDrawArrays(GL_LINES, 0, static_cast<int>(m_scene.axes.size()));
        m_axes.Unbind();
    }
    if (m_path.IsCreated() && m_clock.showPaths)
    {
        m_path.Bind();
        for (const BroluxPathRun& run : CBroluxScene::PathRuns(data, k))
        {
            // The runs come from the record while the buffer holds the points of the last upload.
            // Stopping here avoids drawing past its end if the record has grown in between.
            if (run.first + run.count > static_cast<int>(m_scene.path.size()))
                break;
            m_shader.SetMaterial(run.rapid ? m_rapidMaterial : m_feedMaterial);
            f->glDrawArrays(GL_LINE_STRIP, run.first, run.count);
        }
        m_path.Unbind();
    }
    // Refreshed in each frame, so a new block colour reaches the wires without a rebuild.
    m_wireMaterial.emissive = FromRgb(m_blockColour, 255, 0);
    auto wire = [&](CGlBuffer3D& buffer, const std::vector<int>& ends)
    {
        m_shader.SetMaterial(m_wireMaterial);
        buffer.Bind();
        int start = 0;
        // Ends of 4 and 9 draw vertices 0 to 3 and then 4 to 8.
        for (int end : ends)
        {
            if (end > start)
                f->glDrawArrays(GL_LINE_STRIP, start, end - start);
            start = end;
        }
        buffer.Unbind();
    };
    if (m_machinedWire.IsCreated() && m_clock.showWireframe && last)
        wire(m_machinedWire, m_scene.machinedEnds);
    if (m_blockWire.IsCreated() && m_clock.showWireframe && !last)
        wire(m_blockWire, m_scene.blockEnds);
    if (m_mesh.IsCreated() && m_clock.showMolded && last)
    {
        // The mesh vertices carry colour 0 and vertex colours are off, so the block colour has to
        // come from the material.
        m_meshMaterial.diffuse = FromRgb(m_blockColour, 512, 0.25f);
        m_meshMaterial.emissive = FromRgb(m_blockColour, 512, 1);
        m_shader.SetMaterial(m_meshMaterial);
        m_ambient = 0xFF0A0A0A;
        m_specular = false;
        states();
        m_mesh.Bind();
        f->glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(m_scene.mesh.size()));
        m_mesh.Unbind();
    }
    if (m_box.IsCreated() && m_clock.showMolded && !last)
    {
        m_shader.SetMaterial(m_boxMaterial);
        m_ambient = 0xFF0A0A0A;
        m_specular = false;
        states();
        // The box takes its colour and its left-to-right alpha from the vertices, which blending
        // then uses.
        m_shader.SetVertexColour(true);
        f->glEnable(GL_BLEND);
        f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        m_box.Bind();
        // The six faces are separate strips of 4 vertices, in the layout that the scene's
        // BuildBlockBox writes.
        for (int q = 0; q < 6; ++q)
            f->glDrawArrays(GL_TRIANGLE_STRIP, q * 4, 4);
        m_box.Unbind();
        f->glDisable(GL_BLEND);
        m_shader.SetVertexColour(false);
    }
    m_shader.Release();
    return 0;
}

// --- Window ---

void CBroluxView::paintEvent(QPaintEvent*)
{
    // The area below the top 40 pixels, 800 x 560 for an 800 x 600 widget. DrawPage takes its
    // proportions from it.
    m_captureRect = rect().adjusted(0, 40, 0, 0);
    QPainter p(this);
    const QImage& frame = GetPresentedFrame();
    const QColor background(QRgb(0xFF000000u | m_clearColour));
    if (frame.isNull())
    {
        p.fillRect(rect(), background);
        return;
    }
    p.drawImage(0, 0, frame);
    // While the widget is larger than the last frame, the strips to the right and below are filled
    // with the background colour.
    if (frame.width() < width())
        p.fillRect(frame.width(), 0, width() - frame.width(), height(), background);
    if (frame.height() < height())
        p.fillRect(0, frame.height(), frame.width(), height() - frame.height(), background);
}

void CBroluxView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool printing = m_printing || m_previewing;
    // Rebuilds only for a real change of size on a running device, and not while printing, where a
    // new device would disturb the frame being captured.
    if (m_initialised && m_ready && !printing && !m_sizeDuringPrint && size() != m_lastRebuildSize)
    {
        // The camera stays; the projection follows the new aspect.
        const D3DMatrix world = m_world, view = m_view;
        // Recreating the device runs InitDeviceObjects, which resets the world and view matrices,
        // so these and the camera are saved first.
        const CArcBall camera = m_camera;
        RecreateDevice();
        m_world = world;
        m_view = view;
        m_camera = camera;
        // The restored camera still has the old window size, so the new one is set after the copy.
        m_camera.SetWindowSize(GetBackBufferWidth(), GetBackBufferHeight(), 1.0f);
        m_lastRebuildSize = size();
        RequestFrame();
    }
    // Remembers a resize that came during printing; the next resize after it is then passed over
    // once and clears the flag.
    m_sizeDuringPrint = printing;
}

// Passes Qt mouse input to the arc ball in the form of window messages. A frame is requested only
// when the arc ball reports that it used the message, so idle mouse movement costs no rendering.
void CBroluxView::SendMouse(unsigned int msg, std::uint64_t buttons, const QPoint& at)
{
    if (!m_initialised)
        return;
    CArcBallArea area;
    area.parentScreen = QRect(QPoint(0, 0), size());
    area.window = area.parentScreen.adjusted(-2, -2, 2, 2);
    if (m_camera.HandleMessages(area, msg, buttons, MakePointParam(at.x(), at.y())))
        RequestFrame();
}

namespace
{
// Left and right held together give kMkLButton | kMkRButton; other buttons are left out.
std::uint64_t ButtonFlags(Qt::MouseButtons b)
{
    std::uint64_t f = 0;
    if (b & Qt::LeftButton)
        f |= kMkLButton;
    if (b & Qt::RightButton)
        f |= kMkRButton;
    if (b & Qt::MiddleButton)
        f |= kMkMButton;
    return f;
}
} // namespace

void CBroluxView::mousePressEvent(QMouseEvent* event)
{
    // Any other button gives 0 and is ignored.
    const unsigned int msg = event->button() == Qt::LeftButton     ? kMsgLButtonDown
                             : event->button() == Qt::RightButton  ? kMsgRButtonDown
                             : event->button() == Qt::MiddleButton ? kMsgMButtonDown
                                                                   : 0u;
    if (msg)
        SendMouse(msg, ButtonFlags(event->buttons()), event->position().toPoint());
}

void CBroluxView::mouseReleaseEvent(QMouseEvent* event)
{
    // On release, buttons() no longer contains the button that was let go, so the message has to
    // name it.
    const unsigned int msg = event->button() == Qt::LeftButton     ? kMsgLButtonUp
                             : event->button() == Qt::RightButton  ? kMsgRButtonUp
                             : event->button() == Qt::MiddleButton ? kMsgMButtonUp
                                                                   : 0u;
    if (msg)
        SendMouse(msg, ButtonFlags(event->buttons()), event->position().toPoint());
}

void CBroluxView::mouseMoveEvent(QMouseEvent* event)
{
    SendMouse(kMsgMouseMove, ButtonFlags(event->buttons()), event->position().toPoint());
}

void CBroluxView::wheelEvent(QWheelEvent* event)
{
    // One notch of a usual wheel is 120 in angleDelta, positive when turned away from the user;
    // the held buttons travel in the same parameter.
    SendMouse(kMsgMouseWheel,
              MakeWheelParam(event->angleDelta().y(), static_cast<unsigned>(ButtonFlags(event->buttons()))),
              event->position().toPoint());
}

// --- Commands ---

void CBroluxView::RunCommand(int id)
{
    // Commands that break out of the switch get a new frame, while unknown ids return without one.
    switch (id)
    {
    case kCmdStart:
        m_clock.OnStart();
        break;
    case kCmdStop:
        m_clock.OnStop();
        break;
    case kCmdRunBack:
        m_clock.OnRunBack();
        break;
    case kCmdSlow:
        m_clock.OnSlow();
        break;
    case kCmdFast:
        m_clock.OnFast();
        break;
    case kCmdToBegin:
        m_clock.OnToBegin();
        break;
    case kCmdToEnd:
        m_clock.OnToEnd();
        break;
    case kCmdStepBack:
        m_clock.OnStepBack();
        break;
    case kCmdStepForward:
        m_clock.OnStepForward();
        break;
    case kCmdViewMolded:
        m_clock.showMolded = !m_clock.showMolded;
        break;
    case kCmdViewWireframe:
        m_clock.showWireframe = !m_clock.showWireframe;
        break;
    case kCmdViewPaths:
        m_clock.showPaths = !m_clock.showPaths;
        break;
    case kCmdViewAxis:
        m_clock.showAxis = !m_clock.showAxis;
        break;
    case kCmdBlockColour:
        OnSetBlockColour();
        break;
    case kCmdBackgroundColour:
        OnSetBackgroundColour();
        break;
    case kCmdFilePrint:
        OnFilePrint();
        break;
    case kCmdFilePrintPreview:
        OnFilePrintPreview();
        break;
    case kCmdRenderFrame:
        OnRenderFrame();
        // The frame has just been drawn, so this returns past the request for another.
        return;
    default:
        return;
    }
    RequestFrame();
}

// Commands not listed here, such as slow, fast and the view switches, count as enabled.
bool CBroluxView::IsCommandEnabled(int id) const
{
    switch (id)
    {
    case kCmdStart:
        return m_clock.CanStart();
    case kCmdStop:
        return m_clock.CanStop();
    case kCmdRunBack:
        return m_clock.CanRunBack();
    case kCmdToBegin:
        return m_clock.CanToBegin();
    case kCmdToEnd:
        return m_clock.CanToEnd();
    case kCmdStepBack:
        return m_clock.CanStepBack();
    case kCmdStepForward:
        return m_clock.CanStepForward();
    default:
        return true;
    }
}

bool CBroluxView::IsCommandChecked(int id) const
{
    switch (id)
    {
    case kCmdViewMolded:
        return m_clock.showMolded;
    case kCmdViewWireframe:
        return m_clock.showWireframe;
    case kCmdViewPaths:
        return m_clock.showPaths;
    case kCmdViewAxis:
        return m_clock.showAxis;
    default:
        return false;
    }
}

// The dialog's colour order is the reverse of the stored one: yellow, 0xFFFF00, goes in as
// 0x00FFFF. Cancelling keeps the old colour. The box is the one part rebuilt, because it alone
// stores the colour in its vertices; wires and mesh pick it up from their materials in the next
// frame.
void CBroluxView::OnSetBlockColour()
{
    COLORREF c = SwapRedBlue(m_blockColour);
    if (!AfxChooseColor(this, &c))
        return;
    m_blockColour = SwapRedBlue(c) & 0xFFFFFF;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BuildBlockBox();
    QApplication::restoreOverrideCursor();
}

void CBroluxView::BuildBlockBox()
{
    m_scene.BuildBlockBox(m_doc->Data(), m_blockColour);
    m_boxMaterial.emissive = FromRgb(m_blockColour, 255, 1);
    // The array and the material are already updated at this point, so without a context just the
    // copy to the buffer is left out.
    if (!MakeCurrent())
        return;
    m_box.Release();
    if (!m_scene.box.empty())
        m_box.Create(CGlBuffer3D::kSurface28, reinterpret_cast<const std::uint8_t*>(m_scene.box.data()),
                     m_scene.box.size() * sizeof(BroluxSurfaceVertex));
}

void CBroluxView::OnSetBackgroundColour()
{
    COLORREF c = SwapRedBlue(m_backgroundColour);
    if (!AfxChooseColor(this, &c))
        return;
    // Both are set because m_clearColour is what frames are drawn with, while m_backgroundColour
    // is what it returns to after printing.
    m_backgroundColour = m_clearColour = SwapRedBlue(c) & 0xFFFFFF;
}

// --- Printing ---

QRectF CBroluxView::PrintTarget(int pageWidth, int pageHeight, int imageWidth, int imageHeight)
{
    if (pageWidth <= 0 || pageHeight <= 0 || imageWidth <= 0 || imageHeight <= 0)
        return {};
    const double W = pageWidth, H = pageHeight, w = imageWidth, h = imageHeight;
    // The smaller ratio makes the image fit both ways. A 400 x 200 image on a 1000 x 2000 page
    // takes 2.5, not 10, and lands as 1000 x 500 at (0, 750).
    const double f = H / h <= W / w ? H / h : W / w;
    return QRectF((W - f * w) / 2, (H - f * h) / 2, f * w, f * h);
}

// Sends the presented frame through a BMP file and CDib onto a white image. If any part of that
// fails, m_capture stays null and the widget's own pixels are grabbed instead.
void CBroluxView::CaptureFrame()
{
    m_capture = QImage();
    const CString temp = GetKnownFolder(KnownFolder::Temp);
    if (!temp.IsEmpty())
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A folder of our own: a planted link at a fixed name in the shared folder is never
        // written through.
        QTemporaryDir folder(temp.ToQString() + QStringLiteral("Brolux-XXXXXX"));
        if (folder.isValid())
        {
            const QString path = folder.filePath(QStringLiteral("BackBuffer.bmp"));
            QFile::remove(path);
            const QImage frame = GetPresentedFrame();
            if (!frame.isNull() && frame.save(path, "BMP"))
            {
                CDib dib;
                if (dib.Load(path.toUtf8().constData()) && !dib.IsEmpty())
                {
                    QImage bitmap(frame.width(), frame.height(), QImage::Format_RGB32);
                    bitmap.fill(Qt::white);
                    QPainter p(&bitmap);
                    if (dib.Draw(&p, 0, 0))
                    {
                        // Painting is ended before the image is handed over, so no painter is
                        // still active on the pixels m_capture shares.
                        p.end();
                        m_capture = bitmap;
                    }
                }
            }
            QFile::remove(path);
        }
        QApplication::restoreOverrideCursor();
    }
    if (m_capture.isNull())
    {
        // The window's own pixels of the capture rectangle.
        const QRect r = m_captureRect.isValid() ? m_captureRect : rect().adjusted(0, 40, 0, 0);
        m_capture = grab(r).toImage();
    }
    // The white frame is captured by now, so later frames go back to the user's background.
    m_clearColour = m_backgroundColour;
}

// The first call of a print job makes the capture and later ones reuse it, so the pages of one job
// show the same image.
void CBroluxView::DrawPage(QPainter* painter, int pageWidth, int pageHeight)
{
    if (m_capture.isNull())
        CaptureFrame();
    if (m_capture.isNull())
        return;
    const int w = m_captureRect.isValid() ? m_captureRect.width() : m_capture.width();
    const int h = m_captureRect.isValid() ? m_captureRect.height() : m_capture.height();
    const QRectF target = PrintTarget(pageWidth, pageHeight, w, h);
    if (target.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The source stops 2 pixels short of the right and bottom edges, with a minimum of 1 so that a
    // tiny image still has an area.
    painter->drawImage(target, m_capture, QRectF(0, 0, std::max(1, w - 2), std::max(1, h - 2)));
    painter->restore();
}

void CBroluxView::PrintTo(QPrinter* printer)
{
    QPainter painter(printer);
    // The painter does not start if the printer cannot be opened, and then nothing is drawn.
    if (!painter.isActive())
        return;
    // The printable area in pixels at the printer's own resolution, the unit the painter draws in.
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    DrawPage(&painter, page.width(), page.height());
}

// Has to run before a print dialog opens: the flag it sets keeps resizes from rebuilding the
// device in the meantime.
void CBroluxView::BeginPrintFrame(bool preview)
{
    (preview ? m_previewing : m_printing) = 1;
    m_clearColour = 0xFFFFFF;
    // A new job captures anew.
    m_capture = QImage();
    // Drawn directly and not through RequestFrame, so the white frame exists before CaptureFrame
    // asks for it.
    OnRenderFrame();
}

// Also needed after a cancelled dialog, when CaptureFrame may not have run and the clear colour
// would still be white.
void CBroluxView::EndPrinting()
{
    m_printing = m_previewing = 0;
    m_clearColour = m_backgroundColour;
    RequestFrame();
}

void CBroluxView::OnFilePrint()
{
    BeginPrintFrame(false);
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(&printer);
    EndPrinting();
}

void CBroluxView::OnFilePrintPreview()
{
    BeginPrintFrame(true);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    // The preview asks again whenever its layout changes, and each request draws the same capture
    // on the new page size.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(p); });
    preview.exec();
    // Runs after exec returns, so the flag covers the whole time the preview is open.
    EndPrinting();
}
