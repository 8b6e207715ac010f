/*
 * Draws a scene's parts, solids, polylines and image planes with OpenGL and keeps their buffers,
 * materials and textures in two maps keyed by the object's address. A call for a scene runs
 * through its own groups, then through those of its sub-scenes, down to an overload for one
 * object. InitMaterials and RestoreDeviceObjects prepare the objects, Render draws them and
 * SetAlpha changes their translucency. Solids and image planes without buffers are built while
 * drawing, whereas parts and polylines are skipped. Create and SetCamera come before drawing, and
 * building or drawing needs a current OpenGL context.
 */
#include "scene3d/SceneDevice3D.h"

#include "core/SceneVertex3D.h"
#include "elements/SceneData3D.h"
#include "platform/ui/MessageBox.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLTexture>

#include <cstring>
#include <vector>

namespace
{
// Goes to the shader from each drawing method here, so that axes, objects and planes share one
// global ambient light.
constexpr unsigned int kAmbient = 0xFF0A0A0A;

// Null when no context is current. The drawing code uses the result without a test, so a current
// context is a precondition there.
QOpenGLExtraFunctions* Gl()
{
    QOpenGLContext* c = QOpenGLContext::currentContext();
    return c ? c->extraFunctions() : nullptr;
}

QVector4D Rgba(float r, float g, float b, float a)
{
    return QVector4D(r, g, b, a);
}

// Cleared, then diffuse = ambient = the colour.
CMaterial3D Material(const QVector4D& colour)
{
    CMaterial3D m;
    m.diffuse = m.ambient = colour;
    return m;
}

// The object's colour enters only the emissive term of the normal material; the diffuse and
// ambient colours are the same for all objects. With the factor 1/510 of parts and solids a
// channel of 255 gives 0.5 and one of 51 gives 0.1. The highlighted material ignores the object's
// colour.
void FillMaterials(CSceneDevice3D::ObjectDevice& d, COLORREF colour, double emissiveFactor)
{
    d.normal = Material(Rgba(0, 1, 1, 1));
    d.normal.specular = Rgba(0.7f, 0.7f, 0.7f, 1);
    d.normal.emissive =
        Rgba(float(GetRValue(colour) * emissiveFactor), float(GetGValue(colour) * emissiveFactor),
             float(GetBValue(colour) * emissiveFactor), 1);
    d.normal.power = 25;
    d.highlighted = Material(Rgba(0, 1, 1, 1));
    d.highlighted.specular = Rgba(0.5f, 0, 0, 1);
    d.highlighted.emissive = Rgba(0.3f, 0, 0, 1);
    d.highlighted.power = 25;
    // Parts and solids keep this black material for their edge lines; InitMaterials for a polyline
    // replaces it.
    d.line = Material(Rgba(0, 0, 0, 0));
    d.line.specular = Rgba(0, 0, 0, 1);
    d.line.emissive = Rgba(0, 0, 0, 1);
    d.line.power = 0;
    d.materials = true;
}

// The cached bytes when they have the size, else built; null when nothing can be had.
template <class Object, class Build>
const std::uint8_t* SurfaceBytes(Object& o, CDataBlock& cached, std::size_t size, Build build)
{
    // The size is the only test of the cache: bytes of the right size are reused even if the
    // object has changed since. InvalidateDeviceObjects has the object free its drawing data.
    if (cached.size() != size && !build(o))
        return nullptr;
    // The size is tested again after a build, so a buffer is never filled from fewer bytes than it
    // was asked to hold.
    return cached.size() == size ? cached.data() : nullptr;
}
} // namespace

// Completes the 3x4 transform with the row 0 0 0 1. QMatrix4x4 takes its values row by row, so the
// fourth column, m[0][3] to m[2][3], is the translation. The doubles are narrowed to float.
QMatrix4x4 TransformMatrix(const CTransform3D& t)
{
    return QMatrix4x4(float(t.m[0][0]), float(t.m[0][1]), float(t.m[0][2]), float(t.m[0][3]),
                      float(t.m[1][0]), float(t.m[1][1]), float(t.m[1][2]), float(t.m[1][3]),
                      float(t.m[2][0]), float(t.m[2][1]), float(t.m[2][2]), float(t.m[2][3]), 0, 0, 0, 1);
}

CSceneDevice3D::CSceneDevice3D() = default;

CSceneDevice3D::~CSceneDevice3D()
{
    // Deleting a texture needs a current context, so the explicit destroy is left out when there
    // is none.
    for (auto& [key, plane] : m_planes)
        if (plane.texture && QOpenGLContext::currentContext())
            plane.texture->destroy();
}

bool CSceneDevice3D::Create()
{
    return m_shader.Create();
}

// Only stores the camera; the draw calls hand it to the shader with each matrix. A change shows
// from the next Render on.
void CSceneDevice3D::SetCamera(const QMatrix4x4& viewProjection, const QVector3D& eye)
{
    m_viewProjection = viewProjection;
    m_eye = eye;
}

bool CSceneDevice3D::HasBuffers(const void* object) const
{
    const auto at = m_objects.find(object);
    // An entry in the map is not enough, since InitMaterials makes one without buffers. Lines
    // alone count, so an object with no surface can still be drawn.
    return at != m_objects.end() && (at->second.triangles.IsCreated() || at->second.lines.IsCreated());
}

// ---- the cascade ----

void CSceneDevice3D::InitMaterials(CSceneData3D& data)
{
    InitMaterials(data.groups);
    for (const auto& s : data.scenes)
        InitMaterials(s->groups);
}

bool CSceneDevice3D::RestoreDeviceObjects(CSceneData3D& data, int alpha)
{
    bool ok = RestoreDeviceObjects(data.groups, alpha);
    // The call stands to the left of "&& ok", so a scene that failed does not keep the later ones
    // from getting their buffers.
    for (const auto& s : data.scenes)
        ok = RestoreDeviceObjects(s->groups, alpha) && ok;
    return ok;
}

void CSceneDevice3D::InvalidateDeviceObjects(CSceneData3D& data)
{
    InvalidateDeviceObjects(data.groups);
    for (const auto& s : data.scenes)
        InvalidateDeviceObjects(s->groups);
}

void CSceneDevice3D::Render(CSceneData3D& data, const QMatrix4x4& world, int alpha, int transparentPlanes,
                            int pass)
{
    Render(data.groups, world, alpha, transparentPlanes, pass, false);
    for (const auto& s : data.scenes)
        Render(s->groups, world, alpha, transparentPlanes, pass, false);
}

// Reverses the sub-scenes, and the groups and lists inside them, but the scene's own groups still
// come first. With sub-scenes A and B, Render draws own, A, B and this draws own, B, A.
void CSceneDevice3D::RenderReverse(CSceneData3D& data, const QMatrix4x4& world, int alpha,
                                   int transparentPlanes, int pass)
{
    Render(data.groups, world, alpha, transparentPlanes, pass, true);
    for (auto s = data.scenes.rbegin(); s != data.scenes.rend(); ++s)
        Render((*s)->groups, world, alpha, transparentPlanes, pass, true);
}

void CSceneDevice3D::SetAlpha(CSceneData3D& data, int alpha, int transparentPlanes)
{
    SetAlpha(data.groups, alpha, transparentPlanes);
    for (const auto& s : data.scenes)
        SetAlpha(s->groups, alpha, transparentPlanes);
}

// Image planes are left out because they have no stored material; their Render builds one for each
// draw.
void CSceneDevice3D::InitMaterials(CGroupList3D& groups)
{
    for (const auto& g : groups)
    {
        for (const auto& o : g->parts)
            InitMaterials(*o);
        for (const auto& o : g->polylines)
            InitMaterials(*o);
        for (const auto& o : g->solids)
            InitMaterials(*o);
    }
}

bool CSceneDevice3D::RestoreDeviceObjects(CGroupList3D& groups, int alpha)
{
    bool ok = true;
    // A list stops at its first failure; the group fails when any of its lists does.
    const auto list = [&](const auto& objects)
    {
        for (const auto& o : objects)
            if (!RestoreDeviceObjects(*o, alpha))
                return false;
        return true;
    };
    for (const auto& g : groups)
    {
        bool group = list(g->parts);
        // As above, the list is built before the earlier result is looked at, so polylines get
        // buffers even when a part failed.
        group = list(g->polylines) && group;
        for (const auto& set : g->imagePlaneSets)
            group = list(set->planes) && group;
        group = list(g->solids) && group;
        ok = ok && group;
    }
    return ok;
}

void CSceneDevice3D::InvalidateDeviceObjects(CGroupList3D& groups)
{
    for (const auto& g : groups)
    {
        for (const auto& o : g->parts)
            InvalidateDeviceObjects(*o);
        for (const auto& o : g->polylines)
            InvalidateDeviceObjects(*o);
        for (const auto& set : g->imagePlaneSets)
            for (const auto& p : set->planes)
                InvalidateDeviceObjects(*p);
        for (const auto& o : g->solids)
            InvalidateDeviceObjects(*o);
    }
}

void CSceneDevice3D::Render(CGroupList3D& groups, const QMatrix4x4& world, int alpha, int transparentPlanes,
                            int pass, bool reverse)
{
    if (reverse)
        for (auto g = groups.rbegin(); g != groups.rend(); ++g)
            RenderGroup(**g, world, alpha, transparentPlanes, pass, true);
    else
        for (const auto& g : groups)
            RenderGroup(*g, world, alpha, transparentPlanes, pass, false);
}

void CSceneDevice3D::RenderGroup(CGroup3D& group, const QMatrix4x4& world, int alpha, int transparentPlanes,
                                 int pass, bool reverse)
{
    // A hidden group hides all that it contains, whatever the objects' own flags say.
    if (!group.visible)
        return;
    // The alpha goes to one side only and the other stays opaque. With alpha 100,
    // transparentPlanes 1 gives objects 255 and planes 100, and transparentPlanes 0 gives objects
    // 100 and planes 255.
    const int objectAlpha = transparentPlanes ? 255 : alpha;
    const int planeAlpha = transparentPlanes ? alpha : 255;
    // Draws just the objects that belong to this pass, so the caller needs one Render for each
    // pass in use; an object whose pass is not asked for does not appear.
    const auto draw = [&](const auto& list, int a)
    {
        if (reverse)
        {
            for (auto o = list.rbegin(); o != list.rend(); ++o)
                if ((*o)->drawPass == pass)
                    Render(**o, world, a);
        }
        else
            for (const auto& o : list)
                if (o->drawPass == pass)
                    Render(*o, world, a);
    };
    const auto planes = [&](const CImagePlaneSet3D& set)
    {
        // Visibility and pass belong to the set, not to its planes. Inside the set the planes keep
        // their forward order in the reverse drawing too.
        if (!set.visible || set.drawPass != pass)
            return;
        for (const auto& p : set.planes)
            Render(*p, world, planeAlpha);
    };
    // Reverse order turns round the object types as well as each list, yet the image planes come
    // last in both directions. With blending the order changes the picture, so keep the two
    // branches in step.
    if (reverse)
    {
        draw(group.solids, objectAlpha);
        draw(group.polylines, objectAlpha);
        draw(group.parts, objectAlpha);
        for (auto s = group.imagePlaneSets.rbegin(); s != group.imagePlaneSets.rend(); ++s)
            planes(**s);
    }
    else
    {
        draw(group.parts, objectAlpha);
        draw(group.polylines, objectAlpha);
        draw(group.solids, objectAlpha);
        for (const auto& s : group.imagePlaneSets)
            planes(*s);
    }
}

void CSceneDevice3D::SetAlpha(CGroupList3D& groups, int alpha, int transparentPlanes)
{
    // Must split the alpha just as RenderGroup does: the vertex colours set here and the blending
    // switched on there have to come from the same value. Hidden groups are updated too, so they
    // are right when shown again.
    const int objectAlpha = transparentPlanes ? 255 : alpha;
    const int planeAlpha = transparentPlanes ? alpha : 255;
    for (const auto& g : groups)
    {
        for (const auto& o : g->parts)
            SetAlpha(*o, objectAlpha);
        for (const auto& o : g->polylines)
            SetAlpha(*o, objectAlpha);
        for (const auto& o : g->solids)
            SetAlpha(*o, objectAlpha);
        // The planes take the alpha when their buffers are made again.
        for (const auto& set : g->imagePlaneSets)
            for (const auto& p : set->planes)
                if (m_planes.count(p.get()))
                    RestoreDeviceObjects(*p, planeAlpha);
    }
}

// ---- materials ----

void CSceneDevice3D::InitMaterials(CPart3D& part)
{
    // The map entry is created here if needed. Render for a part looks the entry up and does not
    // create it.
    FillMaterials(m_objects[&part], part.color, 1.0 / 510.0);
}

void CSceneDevice3D::InitMaterials(CSolid3D& solid)
{
    FillMaterials(m_objects[&solid], solid.color, 1.0 / 510.0);
}

void CSceneDevice3D::InitMaterials(CPolyline3D& line)
{
    // A full channel of 255 gives an emissive value of 0.4, against 0.5 for parts and solids.
    const double factor = 0.4 / 255.0;
    ObjectDevice& d = m_objects[&line];
    // Has to run first, because it resets the highlighted and line materials that are changed
    // below.
    FillMaterials(d, line.color, factor);
    d.highlighted.specular = Rgba(1, 0, 0, 1);
    d.highlighted.emissive = Rgba(1, 0, 0, 1);
    // The lines take the polyline's own colour, or opaque black when its edges are not coloured.
    if (line.edgesColoured)
    {
        const float r = GetRValue(line.color) / 255.0f, g = GetGValue(line.color) / 255.0f,
                    b = GetBValue(line.color) / 255.0f;
        d.line = Material(Rgba(r, g, b, 1));
        d.line.emissive = Rgba(r, g, b, 1);
        d.line.specular = Rgba(float(GetRValue(line.color) * factor), float(GetGValue(line.color) * factor),
                               float(GetBValue(line.color) * factor), 1);
    }
    else
    {
        d.line = Material(Rgba(0, 0, 0, 1));
        d.line.specular = d.line.emissive = Rgba(0, 0, 0, 1);
    }
}

// ---- buffers ----

bool CSceneDevice3D::RestoreDeviceObjects(CPart3D& part, int alpha)
{
    ObjectDevice& d = m_objects[&part];
    // The old buffers go first, so that a failure below does not leave outdated geometry to be
    // drawn.
    d.triangles.Release();
    d.lines.Release();
    const std::size_t size = part.GetVertexDataSize();
    // A part without triangles counts as restored, and its lines are not built either.
    if (size == 0)
        return true;
    // The alpha matters only when the bytes are built now; cached bytes keep the colours they have
    // until SetAlpha rewrites them.
    const std::uint8_t* bytes =
        SurfaceBytes(part, part.vertexData, size, [alpha](CPart3D& o) { return o.BuildVertexData(alpha); });
    if (!bytes || !d.triangles.Create(CGlBuffer3D::kSurface28, bytes, size))
        return false;
    const std::size_t lineSize = part.GetLineDataSize();
    if (lineSize == 0)
        return true;
    const std::uint8_t* lines =
        SurfaceBytes(part, part.lineData, lineSize, [](CPart3D& o) { return o.BuildLineData(); });
    // When only the lines fail the result is false, but the triangles stay and the part can still
    // be drawn without edges.
    if (!lines || !d.lines.Create(CGlBuffer3D::kPosition12, lines, lineSize))
    {
        d.lines.Release();
        return false;
    }
    return true;
}

bool CSceneDevice3D::RestoreDeviceObjects(CSolid3D& solid, int alpha)
{
    ObjectDevice& d = m_objects[&solid];
    d.triangles.Release();
    d.lines.Release();
    const std::size_t size = solid.GetVertexDataSize();
    if (size == 0)
        return true;
    const std::uint8_t* bytes = SurfaceBytes(solid, solid.vertexData, size,
                                             [alpha](CSolid3D& o) { return o.BuildVertexData(alpha); });
    if (!bytes)
        return false;
    InitMaterials(solid);
    // Cached bytes may hold the colours of an earlier alpha, so they are rewritten before the
    // upload. The upload below then reads vertexData itself.
    solid.SetAlphaColours(alpha);
    if (!d.triangles.Create(CGlBuffer3D::kSurface32, solid.vertexData.data(), size))
        return false;
    // Without a line buffer Render draws no edges and leaves the depth offset of the surface off.
    if (!solid.edgeLines)
        return true;
    const std::size_t lineSize = solid.GetLineDataSize();
    if (lineSize == 0)
        return true;
    const std::uint8_t* lines =
        SurfaceBytes(solid, solid.lineData, lineSize, [](CSolid3D& o) { return o.BuildLineData(); });
    if (!lines || !d.lines.Create(CGlBuffer3D::kPosition12, lines, lineSize))
    {
        d.lines.Release();
        return false;
    }
    return true;
}

bool CSceneDevice3D::RestoreDeviceObjects(CPolyline3D& line, int alpha)
{
    ObjectDevice& d = m_objects[&line];
    d.triangles.Release();
    d.lines.Release();
    // Unlike a part or solid, a polyline without surface bytes goes on to its lines, as it may
    // consist of lines alone.
    if (const std::size_t size = line.GetVertexDataSize())
    {
        const std::uint8_t* bytes = SurfaceBytes(
            line, line.vertexData, size, [alpha](CPolyline3D& o) { return o.BuildVertexData(alpha); });
        if (!bytes || !d.triangles.Create(CGlBuffer3D::kSurface28, bytes, size))
            return false;
    }
    const std::size_t lineSize = line.GetLineDataSize();
    if (lineSize == 0)
        return true;
    const std::uint8_t* lines =
        SurfaceBytes(line, line.lineData, lineSize, [](CPolyline3D& o) { return o.BuildLineData(); });
    if (!lines || !d.lines.Create(CGlBuffer3D::kPosition12, lines, lineSize))
    {
        d.lines.Release();
        return false;
    }
    return true;
}

namespace
{
// 0 or less means that the driver is asked for its limit.
int g_maxTextureForTest = 0;
// Shared by all devices, so the message comes once until ResetTextureSizeMessage. Without it the
// message would return with each frame, as a plane that has no texture is tried again whenever it
// is drawn.
bool g_textureMessageShown = false;
} // namespace

void CSceneDevice3D::SetMaxTextureSizeForTest(int size)
{
    g_maxTextureForTest = size;
}

void CSceneDevice3D::ResetTextureSizeMessage()
{
    g_textureMessageShown = false;
}

void CSceneDevice3D::RenderAxes(CGlBuffer3D& lines, int lineCount, const CMaterial3D& material,
                                const QMatrix4x4& world)
{
    if (!lines.IsCreated() || lineCount <= 0 || !m_shader.IsCreated())
        return;
    QOpenGLExtraFunctions* f = Gl();
    m_shader.Bind();
    m_shader.SetLight(m_light);
    m_shader.SetMaterial(material);
    m_shader.SetLighting(true);
    m_shader.SetGlobalAmbient(kAmbient);
    m_shader.SetSpecular(false);
    m_shader.SetTexture(false);
    m_shader.SetVertexColour(false);
    m_shader.SetMatrices(world, m_viewProjection, m_eye);
    // Without the depth test the axes cover what is already in the frame. They write no depth
    // either, so whatever is drawn later can cover them.
    f->glDisable(GL_DEPTH_TEST);
    f->glDisable(GL_BLEND);
    lines.Bind();
    // Each line has two vertices, so 3 lines draw 6.
    f->glDrawArrays(GL_LINES, 0, lineCount * 2);
    lines.Unbind();
    // The object drawing does not switch the depth test on itself and relies on finding it
    // enabled.
    f->glEnable(GL_DEPTH_TEST);
    m_shader.Release();
}

// Builds the textured quad of a plane from its picture file. The alpha is baked into the vertex
// colours, so a change of alpha comes through here again and reloads the picture.
bool CSceneDevice3D::RestoreDeviceObjects(CImagePlane3D& plane, int alpha)
{
    PlaneDevice& d = m_planes[&plane];
    d.vertices.Release();
    if (d.texture)
        d.texture->destroy();
    d.texture.reset();
    if (plane.vertexCount == 0)
        return true;
    GLint maxTexture = g_maxTextureForTest;
    if (maxTexture <= 0)
        Gl()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    if (maxTexture < 1024)
    {
        if (!g_textureMessageShown)
        {
            g_textureMessageShown = true;
            AfxMessageBox("This graphic card cannot Handle 1024x1024 raster textures", MB_ICONINFORMATION);
        }
        // Reported as success, like the missing picture below, so that a plane that cannot be
        // shown does not make its group fail. Render sees from the missing texture that there is
        // nothing to draw.
        return true;
    }
    if (plane.vertexCount != 6 || plane.pictureFile.IsEmpty())
        return true;
    QImage picture(plane.pictureFile.ToQString());
    if (picture.isNull())
        return true;
    // Rows go up top first, so that texture v 0 is the picture's top as the planes expect.
    picture = picture.convertToFormat(QImage::Format_RGBA8888);
    d.texture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
    // Size and format must be set before allocateStorage, which fixes them.
    d.texture->setSize(picture.width(), picture.height());
    d.texture->setFormat(QOpenGLTexture::RGBA8_UNorm);
    d.texture->allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
    // At four bytes a pixel the rows have no padding, which fits the way OpenGL reads them by
    // default. The pixels are copied, so the picture may go at the end of the method.
    d.texture->setData(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8, picture.constBits());
    d.texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
    d.texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    // 0.8 * 255 is 204, or 0xCC, so an alpha of 128 gives the vertex colour 0x80CCCCCC.
    const std::uint32_t grey = static_cast<std::uint32_t>(0.8 * 255);
    const std::uint32_t colour =
        (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | grey << 16 | grey << 8 | grey;
    // Two triangles make the quad, so two corners occur twice: entries 0 and 3 are one corner, 2
    // and 4 the other. The plane's triangles must list their points in this order, or the picture
    // is distorted.
    const float uv[6][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
    std::vector<std::uint8_t> bytes(6 * CImagePlane3D::kVertexBytes);
    for (int i = 0; i < 6; ++i)
    {
        std::uint8_t* v = bytes.data() + i * CImagePlane3D::kVertexBytes;
        // Vertex i is point i % 3 of triangle i / 3, so vertex 4 is point 1 of the second
        // triangle. A vertex holds the position in bytes 0 to 11, the colour in 12 to 15 and the
        // texture coordinates from 16 on.
        PutScenePoint(v, plane.triangles[i / 3].p[i % 3]);
        PutSceneColour(v + 12, colour);
        std::memcpy(v + 16, uv[i], sizeof uv[i]);
    }
    return d.vertices.Create(CGlBuffer3D::kTextured24, bytes.data(), bytes.size());
}

void CSceneDevice3D::InvalidateDeviceObjects(CPart3D& part)
{
    // The entry stays in the map with its materials, and only the buffers go. The part is then not
    // drawn until RestoreDeviceObjects has run.
    if (auto at = m_objects.find(&part); at != m_objects.end())
        at->second.triangles.Release(), at->second.lines.Release();
    part.FreeDrawingData();
}

void CSceneDevice3D::InvalidateDeviceObjects(CSolid3D& solid)
{
    // A solid needs no explicit restore after this: its next Render builds materials and buffers
    // again.
    if (auto at = m_objects.find(&solid); at != m_objects.end())
        at->second.triangles.Release(), at->second.lines.Release();
    solid.FreeDrawingData();
}

void CSceneDevice3D::InvalidateDeviceObjects(CPolyline3D& line)
{
    if (auto at = m_objects.find(&line); at != m_objects.end())
        at->second.triangles.Release(), at->second.lines.Release();
    line.FreeDrawingData();
}

void CSceneDevice3D::InvalidateDeviceObjects(CImagePlane3D& plane)
{
    // Here the whole entry goes, since a plane keeps no materials in it. The texture is destroyed
    // first, while its context is still current.
    if (auto at = m_planes.find(&plane); at != m_planes.end())
    {
        if (at->second.texture)
            at->second.texture->destroy();
        m_planes.erase(at);
    }
}

// ---- drawing ----

void CSceneDevice3D::SetCull(Cull cull)
{
    QOpenGLExtraFunctions* f = Gl();
    if (cull == Cull::None)
    {
        f->glDisable(GL_CULL_FACE);
        return;
    }
    // The faces dropped are those that turn the given way on screen.
    f->glEnable(GL_CULL_FACE);
    f->glCullFace(GL_BACK);
    // Back faces are the ones dropped, so the winding to be dropped must not be the front one:
    // Cull::CounterClockwise declares clockwise faces to be the front.
    f->glFrontFace(cull == Cull::CounterClockwise ? GL_CW : GL_CCW);
}

// Draws the object once and once more for each mirror flag, so both flags give three copies and no
// fourth mirrored both ways. A reflection reverses the winding on screen, which is why the copies
// need their own cull mode.
void CSceneDevice3D::DrawCopies(CGlBuffer3D& buffer, unsigned int primitive, int count,
                                const QMatrix4x4& world, const QMatrix4x4& object, int mirrorX, int mirrorY,
                                Cull normal, Cull mirrored)
{
    QOpenGLExtraFunctions* f = Gl();
    buffer.Bind();
    SetCull(normal);
    m_shader.SetMatrices(world * object, m_viewProjection, m_eye);
    f->glDrawArrays(primitive, 0, count);
    QMatrix4x4 flip;
    if (mirrorX)
    {
        SetCull(mirrored);
        flip.setToIdentity();
        flip.scale(-1, 1, 1);
        // The flip stands between world and object, so it acts after the object has been placed: a
        // point at x = 10 in the scene is copied to x = -10, not mirrored about the object's own
        // origin.
        m_shader.SetMatrices(world * flip * object, m_viewProjection, m_eye);
        f->glDrawArrays(primitive, 0, count);
    }
    if (mirrorY)
    {
        SetCull(mirrored);
        flip.setToIdentity();
        flip.scale(1, -1, 1);
        m_shader.SetMatrices(world * flip * object, m_viewProjection, m_eye);
        f->glDrawArrays(primitive, 0, count);
    }
    buffer.Unbind();
}

void CSceneDevice3D::DrawLines(ObjectDevice& d, int lineCount, const QMatrix4x4& world,
                               const QMatrix4x4& object, int mirrorX, int mirrorY)
{
    if (!d.lines.IsCreated() || lineCount <= 0)
        return;
    m_shader.SetMaterial(d.line);
    // The line buffers hold positions alone, so the colour has to come from the material.
    m_shader.SetVertexColour(false);
    // Lines have no faces, so culling is off for the mirrored copies too.
    DrawCopies(d.lines, GL_LINES, lineCount * 2, world, object, mirrorX, mirrorY, Cull::None, Cull::None);
}

namespace
{
struct DrawState
{
    bool blend;
    bool bias;
};

void Begin(const DrawState& s)
{
    QOpenGLExtraFunctions* f = Gl();
    if (s.blend)
    {
        f->glEnable(GL_BLEND);
        f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        f->glBlendEquation(GL_FUNC_ADD);
    }
    if (s.bias)
    {
        // The surface moves behind its edge lines.
        f->glEnable(GL_POLYGON_OFFSET_FILL);
        // The offset grows with the slope of the face against the view; the second value, 0, adds
        // no constant part.
        f->glPolygonOffset(1.0f, 0.0f);
    }
}

// Resets both states whether or not Begin set them, so it can follow any Begin.
void EndSurface()
{
    QOpenGLExtraFunctions* f = Gl();
    f->glPolygonOffset(0.0f, 0.0f);
    f->glDisable(GL_POLYGON_OFFSET_FILL);
    f->glDisable(GL_BLEND);
}

} // namespace

void CSceneDevice3D::Render(CPart3D& part, const QMatrix4x4& world, int alpha)
{
    auto at = m_objects.find(&part);
    // A part without buffers is skipped rather than built here, so RestoreDeviceObjects must have
    // run before.
    if (!part.visible || at == m_objects.end() || !HasBuffers(&part) || !m_shader.IsCreated())
        return;
    ObjectDevice& d = at->second;
    m_shader.Bind();
    m_shader.SetLight(m_light);
    m_shader.SetMaterial(part.highlighted ? d.highlighted : d.normal);
    m_shader.SetLighting(true);
    m_shader.SetGlobalAmbient(kAmbient);
    m_shader.SetSpecular(true);
    m_shader.SetTexture(false);
    const QMatrix4x4 object = TransformMatrix(part.transform);
    if (d.triangles.IsCreated())
    {
        m_shader.SetVertexColour(true);
        // Blending is used only below 255, and the offset only when there are edge lines to keep
        // in front.
        Begin({alpha < 255, d.lines.IsCreated()});
        // Culling is off only for a part that is both double sided and opaque. At alpha 200 even a
        // double sided part loses its back faces, so they do not show through the front ones.
        const bool none = part.doubleSided && alpha == 255;
        DrawCopies(d.triangles, GL_TRIANGLES, part.triangleCount * 3, world, object, part.mirrorX,
                   part.mirrorY, none ? Cull::None : Cull::CounterClockwise,
                   none ? Cull::None : Cull::Clockwise);
        // Blending ends before the lines, so the edges of a translucent part are drawn solid.
        EndSurface();
    }
    DrawLines(d, part.lineCount, world, object, part.mirrorX, part.mirrorY);
    Gl()->glDisable(GL_BLEND);
    m_shader.Release();
}

void CSceneDevice3D::Render(CSolid3D& solid, const QMatrix4x4& world, int alpha)
{
    if (!solid.visible || !m_shader.IsCreated())
        return;
    if (!HasBuffers(&solid))
    {
        InitMaterials(solid);
        // A solid with no vertices restores successfully but has no buffers, hence the second
        // test. After a failure the next frame tries again.
        if (!RestoreDeviceObjects(solid, alpha) || !HasBuffers(&solid))
            return;
    }
    ObjectDevice& d = m_objects[&solid];
    m_shader.Bind();
    m_shader.SetLight(m_light);
    m_shader.SetMaterial(solid.highlighted ? d.highlighted : d.normal);
    m_shader.SetLighting(true);
    m_shader.SetGlobalAmbient(kAmbient);
    m_shader.SetSpecular(true);
    m_shader.SetTexture(false);
    const QMatrix4x4 object = TransformMatrix(solid.transform);
    if (d.triangles.IsCreated())
    {
        m_shader.SetVertexColour(true);
        Begin({alpha < 255, d.lines.IsCreated()});
        const bool none = solid.doubleSided && alpha == 255;
        // The winding to drop is a property of the solid, and the mirrored copies use the opposite
        // one.
        const Cull normal = solid.cullCounterClockwise ? Cull::CounterClockwise : Cull::Clockwise;
        const Cull mirrored = solid.cullCounterClockwise ? Cull::Clockwise : Cull::CounterClockwise;
        // Drops an incomplete last triangle: 8 vertices draw 6.
        DrawCopies(d.triangles, GL_TRIANGLES, solid.vertexCount / 3 * 3, world, object, solid.mirrorX,
                   solid.mirrorY, none ? Cull::None : normal, none ? Cull::None : mirrored);
        EndSurface();
    }
    DrawLines(d, solid.lineCount, world, object, solid.mirrorX, solid.mirrorY);
    Gl()->glDisable(GL_BLEND);
    m_shader.Release();
}

void CSceneDevice3D::Render(CPolyline3D& line, const QMatrix4x4& world, int alpha)
{
    auto at = m_objects.find(&line);
    // Like a part, a polyline must have been restored before it can be drawn.
    if (!line.visible || at == m_objects.end() || !HasBuffers(&line) || !m_shader.IsCreated())
        return;
    ObjectDevice& d = at->second;
    m_shader.Bind();
    m_shader.SetLight(m_light);
    m_shader.SetMaterial(line.highlighted ? d.highlighted : d.normal);
    m_shader.SetLighting(true);
    m_shader.SetGlobalAmbient(kAmbient);
    m_shader.SetSpecular(false);
    m_shader.SetTexture(false);
    const QMatrix4x4 object = TransformMatrix(line.transform);
    if (d.triangles.IsCreated())
    {
        unsigned int primitive = 0;
        int count = 0;
        // The mode decides how the vertices form triangles: 5 vertices give one triangle as a list
        // (mode 0) and three as a strip (1 and 3) or a fan (2). Any other mode leaves the count at
        // 0, so no vertices are drawn.
        switch (line.mode)
        {
        case 0:
            primitive = GL_TRIANGLES, count = line.vertexCount / 3 * 3;
            break;
        case 1:
        case 3:
            primitive = GL_TRIANGLE_STRIP, count = line.vertexCount;
            break;
        case 2:
            primitive = GL_TRIANGLE_FAN, count = line.vertexCount;
            break;
        default:
            break;
        }
        if (line.GetPrimitiveCount() > 0)
        {
            m_shader.SetVertexColour(true);
            Begin({alpha < 255, true});
            // Only a translucent, single sided polyline is culled; an opaque one shows both sides.
            const bool none = line.doubleSided || alpha == 255;
            const Cull normal = line.cullCounterClockwise ? Cull::CounterClockwise : Cull::Clockwise;
            const Cull mirrored = line.cullCounterClockwise ? Cull::Clockwise : Cull::CounterClockwise;
            DrawCopies(d.triangles, primitive, count, world, object, line.mirrorX, line.mirrorY,
                       none ? Cull::None : normal, none ? Cull::None : mirrored);
            EndSurface();
        }
    }
    DrawLines(d, line.lineCount, world, object, line.mirrorX, line.mirrorY);
    Gl()->glDisable(GL_BLEND);
    m_shader.Release();
}

void CSceneDevice3D::Render(CImagePlane3D& plane, const QMatrix4x4& world, int alpha)
{
    if (!m_shader.IsCreated() || plane.vertexCount != 6)
        return;
    auto at = m_planes.find(&plane);
    // Builds the plane on first use, and tries again in later frames as long as the texture or the
    // vertices are missing.
    if (at == m_planes.end() || !at->second.vertices.IsCreated() || !at->second.texture)
    {
        RestoreDeviceObjects(plane, alpha);
        // RestoreDeviceObjects makes the entry before anything else, so this lookup finds one. Its
        // result is not used, since it is also true for a plane without a texture.
        at = m_planes.find(&plane);
        if (!at->second.vertices.IsCreated() || !at->second.texture)
            return;
    }
    PlaneDevice& d = at->second;
    CMaterial3D material = Material(Rgba(1, 1, 1, 1));
    material.specular = Rgba(0.7f, 0.7f, 0.7f, 1);
    material.emissive = Rgba(1, 1, 1, 1);
    material.power = 25;
    m_shader.Bind();
    m_shader.SetLight(m_light);
    m_shader.SetMaterial(material);
    m_shader.SetLighting(true);
    m_shader.SetGlobalAmbient(kAmbient);
    m_shader.SetSpecular(true);
    m_shader.SetVertexColour(true);
    m_shader.SetTexture(true);
    // The alpha only switches blending on here; the translucency itself is in the vertex colours
    // from the time the buffers were built.
    Begin({alpha < 255, false});
    Gl()->glActiveTexture(GL_TEXTURE0);
    d.texture->bind();
    // The points are used without an object transform or mirror copies, and with culling off the
    // picture is visible from both sides.
    DrawCopies(d.vertices, GL_TRIANGLES, 6, world, QMatrix4x4(), 0, 0, Cull::None, Cull::None);
    d.texture->release();
    EndSurface();
    m_shader.SetTexture(false);
    m_shader.Release();
}

// ---- translucency ----

void CSceneDevice3D::SetAlpha(CPart3D& part, int alpha)
{
    auto at = m_objects.find(&part);
    // Needs both the buffer and the bytes it was made from. A part that lacks either is left
    // alone.
    if (at == m_objects.end() || !at->second.triangles.IsCreated() || part.vertexData.empty())
        return;
    part.SetAlphaColours(alpha);
    // The colours are changed in the cached bytes first, then the whole block goes into the
    // existing buffer. The geometry is not built again, and the edge lines are not touched.
    at->second.triangles.Update(part.vertexData.data(), part.vertexData.size());
}

void CSceneDevice3D::SetAlpha(CSolid3D& solid, int alpha)
{
    auto at = m_objects.find(&solid);
    if (at == m_objects.end() || !at->second.triangles.IsCreated() || solid.vertexData.empty())
        return;
    // Keeps the cached bytes and the buffer alike, so a later restore from the cache starts with
    // the current colours.
    solid.SetAlphaColours(alpha);
    at->second.triangles.Update(solid.vertexData.data(), solid.vertexData.size());
}

void CSceneDevice3D::SetAlpha(CPolyline3D& line, int alpha)
{
    // A polyline made of lines alone has no triangle buffer and ends here, so its lines do not
    // become translucent.
    auto at = m_objects.find(&line);
    if (at == m_objects.end() || !at->second.triangles.IsCreated() || line.vertexData.empty())
        return;
    line.SetAlphaColours(alpha);
    at->second.triangles.Update(line.vertexData.data(), line.vertexData.size());
}
