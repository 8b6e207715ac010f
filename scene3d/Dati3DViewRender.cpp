// The drawing side of CDati3DView: grids, axes, labels, read-out and the device objects of
// the content, on the 3D window's current context.
#include "elements/SceneData3D.h"
#include "platform/gdi/Font.h"
#include "platform/gl3d/D3DUtil.h"
#include "platform/gl3d/GlBuffer3D.h"
#include "platform/ui/MessageBox.h"
#include "scene3d/Dati3DView.h"
#include "scene3d/SceneDevice3D.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{
// Both flags are shared by all previews of the process, so a failure message shown for one keeps
// the others quiet until ResetLabelFontMessage.
bool g_failLabelFont = false;
bool g_labelFontMessageShown = false;

QString Qt8(const char* s)
{
    return QString::fromUtf8(s);
}

// Line positions along one axis: offset + k * step upwards from k 0, then downwards.
std::vector<double> Positions(double lo, double hi, double offset, double step)
{
    std::vector<double> out;
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(offset))
        return out;
    // A bound against absurd extents: a grid of more than this many lines is not drawn.
    constexpr int kMaxLines = 20000;
    // A tenth of a step of tolerance keeps a last line that rounding puts just past hi. With
    // offset 0, step 50 and hi 100 the lines are 0, 50 and 100, as 150 is not below 105.
    for (int k = 0; offset + k * step < hi + 0.1 * step && k < kMaxLines; ++k)
        out.push_back(offset + k * step);
    // Starts at -1 because the line at the offset is already in the list, which is therefore not
    // sorted.
    for (int k = -1; offset + k * step > lo - 0.1 * step && -k < kMaxLines; --k)
        out.push_back(offset + k * step);
    return out;
}

// Moves e towards the offset onto the nearest grid line, since trunc rounds towards zero on both
// sides. With offset 0 and step 50, 130 becomes 100 and -130 becomes -100. The step must not be
// zero.
double Snap(double e, double offset, double step)
{
    const double n = std::trunc((e - offset) / step);
    return offset + n * step;
}
} // namespace

// Without the axis buffer Render returns at once, so nothing is drawn until RestoreDeviceObjects
// has run again.
void CDati3DView::ResetRenderState()
{
    m_axisBuffer.reset();
    m_axisVertexCount = m_axisLineCount = 0;
    m_bGridScaleResetDone = false;
    world = projection = view = MatrixIdentity();
    readOut.Empty();
}

void CDati3DView::ResetScaleOnce()
{
    if (m_bGridScaleResetDone)
        return;
    const auto& e = viewExtents;
    const double largest = std::max({e[1] - e[0], e[3] - e[2], e[5] - e[4]});
    if (largest < 1e-7)
        return;
    scaleOffset = {1, 1, 1, 0, 0, 0};
    // The reset only counts as done once there are own groups; with none, the next call sets the
    // scale again.
    m_bGridScaleResetDone = m_data->groups.GetSize() > 0;
}

void CDati3DView::PrepareGrids()
{
    ResetScaleOnce();
    BuildGrids();
}

// Can be called at any time, with or without a device. The old lines go first, with their buffers;
// Render makes new buffers when it finds none, so a change of settings shows at the next frame.
void CDati3DView::BuildGrids()
{
    for (auto& g : m_gridObjects)
    {
        // Buffers can only be released with their context current. Without a makeCurrent callback
        // the caller's context is taken to be the right one.
        if (m_pDevice && (!makeCurrent || makeCurrent()))
            m_pDevice->InvalidateDeviceObjects(*g);
        else
            g->FreeDrawingData();
        g->lineStarts.RemoveAll();
        g->lineEnds.RemoveAll();
    }
    const auto& e = viewExtents;
    // With an extent that is not finite the grids stay empty, as their old lines are already gone.
    for (const float v : e)
        if (!std::isfinite(v))
            return;
    // Works on copies, so the fields keep what was set: a step of -30 is drawn as 30, 5 as 10, 900
    // as 500 and NaN as 10.
    std::array<double, 3> step = steps;
    for (double& s : step)
        s = std::isfinite(s) ? std::clamp(std::fabs(s), kMinStep, kMaxStep) : kMinStep;
    std::array<double, 3> off = offsets;
    off[2] = GetZOffset();
    for (double& o : off)
        if (!std::isfinite(o))
            o = 0;
    // Margin around the content: a tenth of width plus depth, so 1000 by 1000 gives 200 and y runs
    // from -200 to 1200.
    const double b = 0.1 * ((e[1] - e[0]) + (e[3] - e[2]));
    double lo[3] = {-step[0], e[2] - b, e[4] - b};
    double hi[3] = {e[1] + b, e[3] + b, e[5] + b};
    std::vector<double> pos[3];
    for (int a = 0; a < 3; ++a)
    {
        // Taking the offset into the range keeps the line through it even when it lies outside the
        // extents. Snapping then puts both limits on grid lines, so the crossing lines end exactly
        // on the outermost ones.
        lo[a] = Snap(std::min(lo[a], off[a]), off[a], step[a]);
        hi[a] = Snap(std::max(hi[a], off[a]), off[a], step[a]);
        pos[a] = Positions(lo[a], hi[a], off[a], step[a]);
    }
    // Plane of axes u, v at the fixed coordinate w = offset.
    const auto fill = [&](int plane, int u, int v, int w)
    {
        CPolyline3D& g = *m_gridObjects[static_cast<size_t>(plane)];
        g.color = colours[static_cast<size_t>(plane)];
        g.edgesColoured = 1;
        if (m_pDevice)
            m_pDevice->InitMaterials(g);
        const auto add = [&](double a1, double b1, double a2, double b2)
        {
            double p[3], q[3];
            // Start and end share the fixed coordinate, which keeps the line in its plane. Both
            // arrays grow together, so equal indexes belong to one line.
            p[w] = q[w] = off[w];
            p[u] = a1, p[v] = b1, q[u] = a2, q[v] = b2;
            g.lineStarts.Add(p[0], p[1], p[2]);
            g.lineEnds.Add(q[0], q[1], q[2]);
        };
        for (double x : pos[u])
            add(x, lo[v], x, hi[v]);
        for (double y : pos[v])
            add(lo[u], y, hi[u], y);
    };
    fill(kXY, 0, 1, 2);
    fill(kXZ, 0, 2, 1);
    fill(kYZ, 1, 2, 0);
}

void CDati3DView::InitDeviceObjects(CSceneDevice3D& device)
{
    m_pDevice = &device;
    for (auto& g : m_gridObjects)
        device.InitMaterials(*g);
    device.InitMaterials(*m_data);
    InitMaterial(m_axisMaterial, 0, 1, 1, 1);
    m_axisMaterial.specular = QVector4D(1, 1, 0, 1);
    m_axisMaterial.emissive = QVector4D(1, 1, 0, 1);
    m_axisMaterial.power = 0;
}

bool CDati3DView::RestoreDeviceObjects(CSceneDevice3D& device)
{
    m_pDevice = &device;
    // The axes: nine lines, each axis L long with two strokes at its tip.
    m_axisBuffer = std::make_unique<CGlBuffer3D>();
    const auto& e = viewExtents;
    const float largest = std::max({e[1] - e[0], e[3] - e[2], e[5] - e[4]});
    // A fifteenth of the largest extent, at least 20: extents of 1000 give about 66.7, extents of
    // 150 give 20. The lower bound also serves when the extents are not finite.
    m_fAxisLength = std::max(std::isfinite(largest) ? largest / 15.0f : 0.0f, 20.0f);
    static const float kAxes[18][3] = {
        {0, 0, 0},    {0.5f, 0, 0},       {0, 0, 0},    {0, 0.5f, 0},       {0, 0, 0},    {0, 0, 0.5f},
        {0.5f, 0, 0}, {0.45f, -0.05f, 0}, {0.5f, 0, 0}, {0.45f, 0.05f, 0},  {0, 0.5f, 0}, {0.05f, 0.45f, 0},
        {0, 0.5f, 0}, {-0.05f, 0.45f, 0}, {0, 0, 0.5f}, {-0.05f, 0, 0.45f}, {0, 0, 0.5f}, {0.05f, 0, 0.45f},
    };
    float bytes[18][3];
    // The table is made for a length of 0.5, hence the factor 2: the tip at 0.5 lands at L and the
    // strokes start at 0.9 L.
    for (int i = 0; i < 18; ++i)
        for (int c = 0; c < 3; ++c)
            bytes[i][c] = kAxes[i][c] * 2 * m_fAxisLength;
    bool axes = m_axisBuffer->Create(CGlBuffer3D::kPosition12, reinterpret_cast<const std::uint8_t*>(bytes),
                                     sizeof bytes);
    if (axes)
        m_axisVertexCount = 18, m_axisLineCount = 9;
    else
        m_axisBuffer.reset(), m_axisVertexCount = m_axisLineCount = 0;
    // Built before the result for the axes is looked at, so the grid lines exist even when this
    // method then returns false.
    BuildGrids();
    if (!axes)
        return false;
    if (!device.RestoreDeviceObjects(m_data->groups, alpha))
        return false;
    bool scenes = true;
    for (const auto& s : m_data->scenes)
        scenes = device.RestoreDeviceObjects(s->groups, alpha) && scenes;
    return scenes;
}

// The context must already be current, as makeCurrent is not called here. The device is used
// before its pointer is cleared; after that the setters only store their values.
void CDati3DView::DeleteDeviceObjects()
{
    if (m_pDevice)
    {
        for (auto& g : m_gridObjects)
            m_pDevice->InvalidateDeviceObjects(*g);
        m_pDevice->InvalidateDeviceObjects(*m_data);
    }
    m_pDevice = nullptr;
    ResetRenderState();
}

bool CDati3DView::CreateLabelFont(QFont& font)
{
    if (g_failLabelFont)
    {
        if (!g_labelFontMessageShown)
        {
            // Set before the box opens, so that a repaint while it is open does not bring up a
            // second one.
            g_labelFontMessageShown = true;
            const CString caption = GetMessageBoxCaption();
            SetMessageBoxCaption("ERROR");
            AfxMessageBox("Call to D3DXCreateFont failed!", MB_ICONWARNING);
            SetMessageBoxCaption(caption);
        }
        return false;
    }
    CFont f;
    f.CreateFont(15, 0, "Verdana");
    font = f.ToQFont();
    return true;
}

void CDati3DView::FailLabelFontForTest(bool fail)
{
    g_failLabelFont = fail;
}

void CDati3DView::ResetLabelFontMessage()
{
    g_labelFontMessageShown = false;
}

D3DVector3 CDati3DView::ProjectAxisLabel(int axis, int width, int height) const
{
    D3DVector3 p;
    const float at = 1.1f * m_fAxisLength;
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = at;
    D3DViewport vp;
    vp.width = width, vp.height = height;
    return Project(p, vp, projection, view, world);
}

void CDati3DView::Render(CSceneDevice3D& device, int width, int height)
{
    if (!m_axisBuffer)
        return;
    QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
    // Set again each frame because the QPainter used for the labels at the end may change the
    // OpenGL state.
    f->glEnable(GL_DEPTH_TEST);
    D3DMatrix viewInverse;
    MatrixInverse(view, viewInverse);
    // The origin of view space taken back through the inverse view matrix is the camera position
    // in world space.
    const D3DVector3 eye = TransformCoord({0, 0, 0}, viewInverse);
    device.SetCamera(ToGlMatrix(view * projection, true), QVector3D(eye.x, eye.y, eye.z));
    const QMatrix4x4 w = ToGlMatrix(world);
    for (int i = 0; i < 3; ++i)
    {
        if (!show[static_cast<size_t>(i)])
            continue;
        CPolyline3D& g = *m_gridObjects[static_cast<size_t>(i)];
        // True after each BuildGrids, which has dropped the buffers; the new ones are made here,
        // where the context is current.
        if (!device.HasBuffers(&g))
            device.RestoreDeviceObjects(g, alpha);
        device.Render(g, w, alpha);
    }
    for (int pass = 0; pass <= m_data->highestOwnDrawPass; ++pass)
        device.Render(m_data->groups, w, alpha, transparentPlanes, pass, transparentPlanes != 0);
    for (int pass = 0; pass <= m_data->highestSceneDrawPass; ++pass)
    {
        // With transparent planes the scenes are drawn last to first, otherwise in their stored
        // order.
        if (transparentPlanes)
            for (auto s = m_data->scenes.rbegin(); s != m_data->scenes.rend(); ++s)
                device.Render((*s)->groups, w, alpha, transparentPlanes, pass, true);
        else
            for (const auto& s : m_data->scenes)
                device.Render(s->groups, w, alpha, transparentPlanes, pass, false);
    }
    device.RenderAxes(*m_axisBuffer, m_axisLineCount, m_axisMaterial, w);

    QFont font;
    if (!CreateLabelFont(font))
        return;
    QOpenGLPaintDevice paintDevice(width, height);
    QPainter painter(&paintDevice);
    painter.setFont(font);
    painter.setPen(QColor(255, 0, 0));
    // The text rectangles have no size and only give the top left corner; TextDontClip lets the
    // text run beyond them.
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    if (!readOut.IsEmpty())
        painter.drawText(QRect(10, 10, 0, 0), flags, readOut.ToQString());
    static const char* const kLabels[3] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a)
    {
        const D3DVector3 p = ProjectAxisLabel(a, width, height);
        // A point the projection throws far away or to infinity gets no label, as converting such
        // a float to int is undefined.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f)
            continue;
        painter.drawText(QRect(static_cast<int>(p.x), static_cast<int>(p.y - 5), 0, 0), flags,
                         Qt8(kLabels[a]));
    }
    painter.end();
}

void CDati3DView::SetTransparency(int opacity)
{
    alpha = std::clamp(opacity, 0, 255);
    // The value is stored in any case, and Render passes it on each frame; objects already on the
    // device are updated only while the context can be made current.
    if (m_pDevice && (!makeCurrent || makeCurrent()))
        m_pDevice->SetAlpha(*m_data, alpha, transparentPlanes);
}

void CDati3DView::SetTransparentPlans(int flag)
{
    transparentPlanes = flag;
    if (m_pDevice && (!makeCurrent || makeCurrent()))
        m_pDevice->SetAlpha(*m_data, alpha, transparentPlanes);
}

// A scene index that finds no scene, such as the -1 the dialog passes, means the own groups.
// Parts, polylines and solids of that name are all marked, since the tree shows them as one item;
// image plane sets are not.
void CDati3DView::SetHighlightByName(int scene, int group, const char* name, int value)
{
    CGroupList3D* groups = &m_data->groups;
    if (CScene3D* s = m_data->scenes.GetAt(scene))
        groups = &s->groups;
    CGroup3D* g = groups->GetAt(group);
    if (!g || !name)
        return;
    for (const auto& o : g->parts)
        if (o->name == name)
            o->highlighted = value;
    for (const auto& o : g->polylines)
        if (o->name == name)
            o->highlighted = value;
    for (const auto& o : g->solids)
        if (o->name == name)
            o->highlighted = value;
}
