/*
 * Draws a 3D scene inside a Qt widget and steers it with an arcball. Device callbacks build and
 * free the scene device, FrameMove turns the arcball state into the world matrix, and Render then
 * fits the projection to that matrix and draws, so FrameMove has to come first. Mouse events leave
 * through messageSink and act on the camera only when they return through HandleMessage. Painting
 * draws nothing in 3D; it copies the last presented frame. The scene is a borrowed pointer that
 * may be null, but it must outlive this window, whose destructor still writes to it.
 */
#include "scene3d/ChildView3D.h"

#include "platform/ui/WaitCursor.h"
#include "scene3d/Dati3DView.h"
#include "scene3d/SceneDevice3D.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979323846f;
// The orthographic view height of the last frame that had one; process-wide.
int g_orthoHeight = 0;
// Lets Render seed the height from the scene extents once; later windows and scenes start from the
// height already stored.
bool g_orthoHeightSet = false;

// Builds the held-button flags for a message. Qt leaves the released button out of buttons(), so a
// button-up message does not carry its own flag.
unsigned int Buttons(const QMouseEvent* e)
{
    unsigned int b = 0;
    if (e->buttons() & Qt::LeftButton)
        b |= kMkLButton;
    if (e->buttons() & Qt::RightButton)
        b |= kMkRButton;
    if (e->buttons() & Qt::MiddleButton)
        b |= kMkMButton;
    return b;
}

} // namespace

// Creates no device; that waits for Create3D.
CChildView3D::CChildView3D(CDati3DView* scene, QWidget* parent) : QWidget(parent), m_pScene(scene)
{
    setObjectName(QString::number(IDC_PLACEHOLDER));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and the read-out would not
    // follow a free mouse.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
}

CChildView3D::~CChildView3D()
{
    if (Is3DDisabled())
        return;
    // The base destructor no longer reaches the overrides.
    if (HasDevice() && m_bDeviceObjectsInited)
    {
        // The GL objects can be freed only while their context is current.
        MakeCurrent();
        DeleteDeviceObjects();
        m_bDeviceObjectsInited = false;
    }
    // The callback captures this window, so it must not stay in the scene after the window is
    // gone.
    if (m_pScene)
        m_pScene->makeCurrent = nullptr;
}

// The window and the depth buffer request have to be set before Create runs.
D3DResult CChildView3D::Create3D()
{
    m_hWnd = this;
    m_bAppUsesDepthBuffer = true;
    return Create();
}

// Builds the scene device and puts lights, arcball and camera back to their starting state.
// Callers that want to keep the current view must save it first, as ResizeDevice does.
D3DResult CChildView3D::InitDeviceObjects()
{
    if (Is3DDisabled())
        return 1;
    ++m_deviceCreations;
    m_sceneDevice = std::make_unique<CSceneDevice3D>();
    if (!m_sceneDevice->Create())
    {
        // A null device is the sign of failure that RestoreDeviceObjects and Render test for.
        m_sceneDevice.reset();
        return D3DCode(kD3DAppErrCreateDeviceFailed);
    }
    if (m_pScene)
    {
        m_pScene->InitDeviceObjects(*m_sceneDevice);
        // Gives the scene a way to make this window's context current when it works outside a
        // frame.
        m_pScene->makeCurrent = [this] { return MakeCurrent(); };
    }
    m_arcBall.SetRightHanded(m_bRightHanded);
    m_arcBall.Reset();
    m_arcBall.SetWindowSize(GetBackBufferWidth(), GetBackBufferHeight(), 1.0f);
    // Reapplied from the stored flag, as the arcball has just been reset.
    m_arcBall.SetTurntable(m_bTurntable);

    const float z = m_bRightHanded ? 3.0f : -3.0f;
    InitLight(m_light0, CD3DLight::kDirectional, -3, 3, z);
    m_light0.diffuse = m_light0.specular = QVector4D(1, 1, 1, 1);
    m_light0.attenuation0 = 1;
    InitLight(m_light1, CD3DLight::kDirectional, -6, 6, 2 * z);
    m_light1.diffuse = m_light1.specular = QVector4D(0, 0, 1, 1);
    m_light1.attenuation0 = 1;

    m_matWorld = m_matView = MatrixIdentity();
    float largest = 1000;
    if (m_pScene)
    {
        const auto& e = m_pScene->viewExtents;
        // The longest side of the extents sets the camera distance. Sides of 200, 100 and 40 give
        // 200, so the eye stands at 1.75 x 200 = 350; without a usable size, 1000 gives 1750.
        largest = std::max({e[1] - e[0], e[3] - e[2], e[5] - e[4]});
        if (!std::isfinite(largest) || largest <= 0)
            largest = 1000;
    }
    const float d = 1.75f * largest;
    // The eye stays on the z axis from here on. Orbiting and panning go into the world matrix, not
    // into the view matrix.
    m_vEye = {0, 0, d};
    m_vLookAt = {0, 0, 0};
    m_vUp = {0, -1, 0};
    m_matView = MatrixLookAtLH(m_vEye, m_vLookAt, m_vUp);
    // Row 2 holds what scene z adds to the view coordinates, so negating it mirrors the scene in z
    // and makes the view right-handed.
    if (m_bRightHanded)
        for (float& v : m_matView.m[2])
            v = -v;
    return 0;
}

D3DResult CChildView3D::RestoreDeviceObjects()
{
    if (Is3DDisabled())
        return 1;
    CWaitCursor wait;
    // Read before the rebuild, because the rebuild and the return to the free view below must act
    // on the same answer.
    const bool lost = IsDeviceLost();
    if (lost || !m_sceneDevice)
        InitDeviceObjects();
    if (m_pScene && m_sceneDevice)
        m_pScene->RestoreDeviceObjects(*m_sceneDevice);
    const float w = static_cast<float>(GetBackBufferWidth());
    const float h = static_cast<float>(GetBackBufferHeight());
    // A provisional projection with fixed depth planes; Render replaces it with one fitted to the
    // current distance.
    m_matProj =
        m_bOrthographic ? MatrixOrthoLH(w, h, 2, 10000) : MatrixPerspectiveFovLH(kPi / 4, w / h, 2, 10000);
    if (m_sceneDevice)
    {
        // The light shines along its direction; the shader takes the direction it travels.
        m_sceneDevice->SetLight(m_light0.ToSceneLight());
    }
    if (lost)
        ResetFreeView();
    return 0;
}

D3DResult CChildView3D::FrameMove()
{
    if (Is3DDisabled() || !m_pScene)
        return Is3DDisabled() ? 1 : 0;
    const auto& t = m_pScene->viewTarget;
    // Vectors are rows, so the factors apply from left to right: move the target to the origin,
    // rotate, move back, then pan and zoom. With the target at (100, 50, 0), that point goes to
    // the origin, is left alone by the rotation and returns to (100, 50, 0), so the model turns
    // about it.
    m_matWorld = MatrixTranslation(m_vLookAt.x, m_vLookAt.y, m_vLookAt.z) *
                 MatrixTranslation(-t[0], -t[1], -t[2]) * m_arcBall.GetRotationMatrix() *
                 MatrixTranslation(t[0], t[1], t[2]) * m_arcBall.GetTranslationMatrix();
    m_pScene->world = m_matWorld;
    m_pScene->projection = m_matProj;
    m_pScene->view = m_matView;
    return 0;
}

// Needs the frame's GL context to be current and m_matWorld to be up to date. The projection is
// worked out anew for each frame because zooming changes the distance to the model.
D3DResult CChildView3D::Render()
{
    if (Is3DDisabled())
        return 1;
    const D3DVector3 d = m_vEye - m_vLookAt;
    const float dist = std::sqrt(Dot(d, d));
    // The depth planes scale with this length. An eye distance of 350 and a z shift of -50 give
    // 400, so the perspective planes lie at 4 and 800.
    const float s = std::fabs(m_matWorld.m[3][2]) + dist;
    const float w = static_cast<float>(GetBackBufferWidth());
    const float h = static_cast<float>(GetBackBufferHeight());
    const float aspect = w / h;
    if (m_bOrthographic)
    {
        if (!g_orthoHeightSet && m_pScene)
        {
            const auto& e = m_pScene->viewExtents;
            const float sum = (e[1] - e[0]) + (e[3] - e[2]) + (e[5] - e[4]);
            // Starts from the mean side of the extents: (200 + 100 + 40) / 3 is stored as 113.
            // Extents that are not finite give 1000.
            g_orthoHeight = std::isfinite(sum) ? static_cast<int>(sum / 3) : 1000;
            g_orthoHeightSet = true;
        }
        // The depth of the world origin in front of the eye. Using it as the view height makes
        // zooming work without perspective: distance 350 and z shift 50 show a height of 300, and
        // a closer model shows less.
        const float t = m_bRightHanded ? dist + m_matWorld.m[3][2] : dist - m_matWorld.m[3][2];
        float height = static_cast<float>(g_orthoHeight);
        // With the origin at or behind the eye there is no usable depth, so the last stored height
        // is kept.
        if (t > 0)
        {
            height = t;
            g_orthoHeight = static_cast<int>(t);
        }
        // The stored height is a whole number, so a depth of 0.6 is kept as 0; this keeps a zero
        // height out of the projection.
        if (!(height > 0))
            height = 1;
        m_matProj = MatrixOrthoLH(height * aspect, height, 0.001f * s, 10 * s);
    }
    else
        m_matProj = MatrixPerspectiveFovLH(kPi / 4, aspect, 0.01f * s, 2 * s);
    // FrameMove handed the scene the projection from before this fit, so it has to be replaced
    // before drawing.
    if (m_pScene)
        m_pScene->projection = m_matProj;
    QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
    f->glViewport(0, 0, GetBackBufferWidth(), GetBackBufferHeight());
    // The colour is packed as 0xRRGGBB: 0xEBFFFF gives red 235, green 255 and blue 255.
    const unsigned int c = m_backgroundColour;
    f->glClearColor(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1.0f);
    f->glClearDepthf(1.0f);
    // glClear obeys the depth mask; if earlier drawing had left it off, the old depths would
    // remain.
    f->glDepthMask(GL_TRUE);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    auto* gl = QOpenGLContext::currentContext()->functions();
    (void)gl;
    // Fill mode: the core profile keeps glPolygonMode.
    using PolygonMode = void (*)(GLenum, GLenum);
    static PolygonMode polygonMode = nullptr;
    // Looked up until it is found and then kept for all windows. If the driver lacks it, the scene
    // is drawn filled.
    if (!polygonMode)
        polygonMode =
            reinterpret_cast<PolygonMode>(QOpenGLContext::currentContext()->getProcAddress("glPolygonMode"));
    if (polygonMode)
        polygonMode(GL_FRONT_AND_BACK, m_bWireframe ? GL_LINE : GL_FILL);
    if (m_pScene && m_sceneDevice)
        m_pScene->Render(*m_sceneDevice, GetBackBufferWidth(), GetBackBufferHeight());
    // Set back so that wireframe does not carry over to whatever is drawn next in this context.
    if (polygonMode)
        polygonMode(GL_FRONT_AND_BACK, GL_FILL);
    return 0;
}

D3DResult CChildView3D::DeleteDeviceObjects()
{
    if (Is3DDisabled())
        return 1;
    // The scene frees its objects while the device they were made with still exists.
    if (m_pScene)
        m_pScene->DeleteDeviceObjects();
    m_sceneDevice.reset();
    InvalidateDeviceObjects();
    return 0;
}

// The view numbers also tell WriteReadOut which plane is shown, so both must change together. A
// number outside 1 to 5 gives the rear view.
void CChildView3D::ShowView(int view, bool lock)
{
    if (Is3DDisabled() || !m_pScene)
        return;
    m_view = view;
    const auto& t = m_pScene->viewTarget;
    switch (view)
    {
    case 1:
        m_arcBall.SetViewTop(t[0], t[1], t[2], lock);
        break;
    case 2:
        m_arcBall.SetViewLeft(t[0], t[1], t[2], lock);
        break;
    case 3:
        m_arcBall.SetViewFront(t[0], t[1], t[2], lock);
        break;
    case 4:
        m_arcBall.SetViewBottom(t[0], t[1], t[2], lock);
        break;
    case 5:
        m_arcBall.SetViewRight(t[0], t[1], t[2], lock);
        break;
    default:
        m_arcBall.SetViewRear(t[0], t[1], t[2], lock);
        break;
    }
    // The old text and anchor were measured in the previous plane and mean nothing in the new one.
    m_pScene->readOut.Empty();
    m_bAnchorSet = false;
    Render3DEnvironment();
}

void CChildView3D::ShowTopView(bool lock)
{
    ShowView(1, lock);
}
void CChildView3D::ShowLeftView(bool lock)
{
    ShowView(2, lock);
}
void CChildView3D::ShowFrontView(bool lock)
{
    ShowView(3, lock);
}
void CChildView3D::ShowBottomView(bool lock)
{
    ShowView(4, lock);
}
void CChildView3D::ShowRightView(bool lock)
{
    ShowView(5, lock);
}
void CChildView3D::ShowRearView(bool lock)
{
    ShowView(6, lock);
}

void CChildView3D::ResetFreeView()
{
    if (Is3DDisabled() || !m_pScene)
        return;
    // View 0 is the free view; HandleMessage writes no read-out for it.
    m_view = 0;
    const auto& t = m_pScene->viewTarget;
    m_arcBall.SetViewFree(t[0], t[1], t[2], 0.5 * m_pScene->viewExtents[1]);
    m_pScene->readOut.Empty();
    m_bAnchorSet = false;
    Render3DEnvironment();
}

void CChildView3D::SetTurntable(bool flag)
{
    if (Is3DDisabled())
        return;
    // The flag is kept here as well because InitDeviceObjects resets the arcball and sets it
    // again.
    m_bTurntable = flag;
    m_arcBall.SetTurntable(flag);
}

// Changes only the flag; the picture follows with the next Render.
void CChildView3D::SetOrthographic(bool flag)
{
    if (Is3DDisabled())
        return;
    m_bOrthographic = flag;
}

// Gives the arcball the top-level window in screen coordinates and this widget in that window's
// coordinates, matching the two kinds of position the messages carry.
CArcBallArea CChildView3D::Area() const
{
    const QWidget* parent = window();
    CArcBallArea a;
    a.parentScreen = QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    a.window = QRect(mapTo(parent, QPoint(0, 0)), size());
    return a;
}

D3DVector3 CChildView3D::ScenePointAt(int x, int y) const
{
    D3DViewport vp;
    vp.width = GetBackBufferWidth(), vp.height = GetBackBufferHeight();
    // A pixel alone has no depth, so the scene origin is projected to borrow its depth. In an
    // orthographic plane view the choice does not affect the two coordinates that are read out.
    // The matrices are those of the last frame.
    const D3DVector3 origin = Project({0, 0, 0}, vp, m_matProj, m_matView, m_matWorld);
    return Unproject({static_cast<float>(x), static_cast<float>(y), origin.z}, vp, m_matProj, m_matView,
                     m_matWorld);
}

// Needs m_view in 1 to 6 and a scene, which HandleMessage checks. View 5 gives (5 - 1) % 3 = 1, so
// a is x and b is z.
void CChildView3D::WriteReadOut(const D3DVector3& p)
{
    // The two coordinates of the plane: views 1, 4 x y; 2, 5 x z; 3, 6 y z.
    const int plane = (m_view - 1) % 3;
    const double pt[3] = {p.x, p.y, p.z};
    const int a = plane == 2 ? 1 : 0;
    const int b = plane == 0 ? 1 : 2;
    const char names[3] = {'x', 'y', 'z'};
    // Until a click fixes it, the anchor follows the mouse, so the click keeps the last point
    // shown.
    if (!m_bAnchorSet)
    {
        m_anchor[a] = pt[a];
        m_anchor[b] = pt[b];
    }
    CString text;
    text.Format("%c: %.2lfmm - %c: %.2lfmm", names[a], pt[a], names[b], pt[b]);
    if (m_bAnchorSet)
    {
        // Offsets of 30 and 40 from the anchor read as distance 50 and angle 53.13 degrees.
        const double da = pt[a] - m_anchor[a], db = pt[b] - m_anchor[b];
        CString more;
        more.Format(" - Dist: %.2lfmm d%c: %.2lfmm - d%c: %.2lfmm - Angle %.2lf\xC2\xB0",
                    std::sqrt(da * da + db * db), names[a], da, names[b], db,
                    std::atan2(db, da) * 57.29577951308232);
        text += more;
    }
    m_pScene->readOut = text;
}

// Updates the read-out and anchor first, with the matrices of the frame on screen, and only then
// lets the arcball change the camera.
int CChildView3D::HandleMessage(unsigned int msg, std::uint64_t wParam, std::int64_t lParam)
{
    if (Is3DDisabled() || !m_pScene)
        return 0;
    // The 16-bit cast keeps the sign: 0xFFF6 is -10, a position left of the window, as happens
    // during a drag.
    const int lx = static_cast<std::int16_t>(lParam & 0xFFFF);
    const int ly = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
    const QWidget* parent = window();
    const QPoint client =
        msg == kMsgMouseWheel ? mapFromGlobal(QPoint(lx, ly)) : QPoint(lx, ly) - mapTo(parent, QPoint(0, 0));
    const D3DVector3 p = ScenePointAt(client.x(), client.y());
    if (msg == kMsgMouseMove)
    {
        // Only an orthographic plane view gives true in-plane measures; otherwise the text is
        // cleared so that no old value stays.
        if (m_arcBall.IsPlaneView() && m_bOrthographic && m_view >= 1 && m_view <= 6 && std::isfinite(p.x) &&
            std::isfinite(p.y) && std::isfinite(p.z))
            WriteReadOut(p);
        else
            m_pScene->readOut.Empty();
    }
    else if (msg == kMsgLButtonDown)
        FocusUnlessEdit();
    else if (msg == kMsgLButtonUp)
        m_bAnchorSet = !m_bAnchorSet;
    // The arcball gets the message unconverted, together with the area it needs to place it.
    return m_arcBall.HandleMessages(Area(), msg, wParam, lParam);
}

// Leaves the focus alone while a text field has it, so moving the mouse over the view does not
// interrupt typing.
void CChildView3D::FocusUnlessEdit()
{
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus))
        return;
    if (focus != this)
        setFocus(Qt::MouseFocusReason);
}

void CChildView3D::ResizeDevice()
{
    // InitDeviceObjects resets the matrices and the arcball, so the user's view is carried across
    // the re-creation. The view matrix is rebuilt there and needs no copy.
    const D3DMatrix world = m_matWorld, proj = m_matProj;
    const CArcBall arcBall = m_arcBall;
    RecreateDevice();
    m_matWorld = world;
    m_matProj = proj;
    m_arcBall = arcBall;
}

void CChildView3D::ApplySize(int width, int height)
{
    if (Is3DDisabled())
        return;
    // Skips the costly re-creation when nothing changed. The stored size starts at -1, so the
    // first real size gets through.
    if (width == m_lastWidth && height == m_lastHeight)
        return;
    ResizeDevice();
    m_lastWidth = width;
    m_lastHeight = height;
}

// Needs a parent widget. The geometry and window state are saved before anything moves, since
// ExitFullsize restores from them.
void CChildView3D::EnterFullsize(bool removeCaption, bool removeFrame)
{
    QWidget* parent = window();
    m_bCaptionRemoved = removeCaption;
    m_bFrameRemoved = removeFrame;
    m_savedParent = parent->geometry();
    m_savedParentState = parent->windowState();
    m_savedWindow = geometry();
    // Caption, frame and edges go together with the full-screen state.
    if (removeCaption || removeFrame)
        parent->setWindowState(parent->windowState() | Qt::WindowFullScreen);
    if (QScreen* screen = parent->screen())
        parent->setGeometry(screen->geometry());
    for (QObject* o : parentWidget()->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != this && !w->isWindow())
            w->hide();
    if (parentWidget()->layout())
        parentWidget()->layout()->setContentsMargins(0, 0, 0, 0);
    // Comes after the top-level window has grown, so that the parent's new size is used; the
    // device is then rebuilt to match.
    setGeometry(QRect(QPoint(0, 0), parentWidget()->size()));
    ResizeDevice();
    Render3DEnvironment();
    m_bFullsize = true;
}

// Returns 0 for other keys and outside the full-size mode, so the caller can treat the key as its
// own.
int CChildView3D::ExitFullsize(int key)
{
    if (!m_bFullsize || key != Qt::Key_Escape)
        return 0;
    QWidget* parent = window();
    if (m_bCaptionRemoved || m_bFrameRemoved)
        parent->setWindowState(m_savedParentState);
    if (m_bCaptionRemoved)
        parent->setGeometry(m_savedParent);
    if (parentWidget()->layout())
        parentWidget()->layout()->setContentsMargins(-1, -1, -1, -1);
    setGeometry(m_savedWindow);
    Render3DEnvironment();
    for (QObject* o : parentWidget()->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != this && !w->isWindow())
            w->show();
    m_bFullsize = false;
    return 1;
}

void CChildView3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const unsigned int c = m_backgroundColour;
    const QColor background((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    const QImage& frame = GetPresentedFrame();
    // No 3D drawing happens here: without a device the window is black, and with a device but no
    // frame yet it shows the background colour.
    if (frame.isNull() || !HasDevice())
    {
        p.fillRect(rect(), HasDevice() ? background : QColor(0, 0, 0));
        return;
    }
    p.drawImage(0, 0, frame);
    // After a resize the frame can be smaller than the widget. A 600 x 400 frame in 640 x 480
    // leaves a 40 x 480 strip on the right and a 600 x 80 strip below, which together cover the
    // rest without overlap.
    if (frame.width() < width())
        p.fillRect(frame.width(), 0, width() - frame.width(), height(), background);
    if (frame.height() < height())
        p.fillRect(0, frame.height(), frame.width(), height() - frame.height(), background);
}

void CChildView3D::SendMouse(unsigned int msg, QMouseEvent* event)
{
    // Positions are sent relative to the top-level window; HandleMessage takes this offset off
    // again.
    const QPoint p = mapTo(window(), event->position().toPoint());
    if (messageSink)
        messageSink(msg, Buttons(event), MakePointParam(p.x(), p.y()));
}

// Other buttons send no message.
void CChildView3D::mousePressEvent(QMouseEvent* event)
{
    switch (event->button())
    {
    case Qt::LeftButton:
        SendMouse(kMsgLButtonDown, event);
        break;
    case Qt::RightButton:
        SendMouse(kMsgRButtonDown, event);
        break;
    case Qt::MiddleButton:
        SendMouse(kMsgMButtonDown, event);
        break;
    default:
        break;
    }
}

void CChildView3D::mouseReleaseEvent(QMouseEvent* event)
{
    switch (event->button())
    {
    case Qt::LeftButton:
        SendMouse(kMsgLButtonUp, event);
        break;
    case Qt::RightButton:
        SendMouse(kMsgRButtonUp, event);
        break;
    case Qt::MiddleButton:
        SendMouse(kMsgMButtonUp, event);
        break;
    default:
        break;
    }
}

void CChildView3D::mouseMoveEvent(QMouseEvent* event)
{
    SendMouse(kMsgMouseMove, event);
}

void CChildView3D::wheelEvent(QWheelEvent* event)
{
    // The wheel position is sent in screen coordinates, unlike the other messages, and
    // HandleMessage converts it accordingly.
    const QPoint g = event->globalPosition().toPoint();
    if (messageSink)
        messageSink(kMsgMouseWheel, MakeWheelParam(event->angleDelta().y()), MakePointParam(g.x(), g.y()));
}

void CChildView3D::enterEvent(QEnterEvent*)
{
    // Hovering is enough to take the focus, so keys reach the view without a click.
    FocusUnlessEdit();
}
