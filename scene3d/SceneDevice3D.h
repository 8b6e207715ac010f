#pragma once
// CSceneDevice3D: the drawing side of a 3D scene on the current OpenGL context. It keeps,
// beside the scene records (which hold no GL), each object's materials and vertex buffers,
// and walks the content in the scene's cascade: own groups, then the loaded scenes, each
// group's parts, polylines, solids and image planes, pass by pass.
#include "platform/gl3d/GlBuffer3D.h"
#include "platform/gl3d/SceneShader3D.h"

#include <QMatrix4x4>

#include <memory>
#include <unordered_map>

class CGroup3D;
class CGroupList3D;
class CImagePlane3D;
class CImagePlaneSet3D;
class CPart3D;
class CPolyline3D;
class CSceneData3D;
class CSolid3D;
class QOpenGLTexture;

class CSceneDevice3D
{
public:
    CSceneDevice3D();
    ~CSceneDevice3D();
    CSceneDevice3D(const CSceneDevice3D&) = delete;
    CSceneDevice3D& operator=(const CSceneDevice3D&) = delete;

    // The shader on the current context; false when it cannot be built.
    bool Create();
    // The camera: the view-projection and the eye (for the highlights).
    void SetCamera(const QMatrix4x4& viewProjection, const QVector3D& eye);
    void SetLight(const CLight3D& light) { m_light = light; }

    // The cascade over the own groups and every loaded scene.
    void InitMaterials(CSceneData3D& data);
    bool RestoreDeviceObjects(CSceneData3D& data, int alpha);
    void InvalidateDeviceObjects(CSceneData3D& data);
    void Render(CSceneData3D& data, const QMatrix4x4& world, int alpha, int transparentPlanes, int pass);
    void RenderReverse(CSceneData3D& data, const QMatrix4x4& world, int alpha, int transparentPlanes,
                       int pass);
    void SetAlpha(CSceneData3D& data, int alpha, int transparentPlanes);

    // One group list, as the cascade does it.
    bool RestoreDeviceObjects(CGroupList3D& groups, int alpha);
    void InvalidateDeviceObjects(CGroupList3D& groups);
    void Render(CGroupList3D& groups, const QMatrix4x4& world, int alpha, int transparentPlanes, int pass,
                bool reverse);
    void SetAlpha(CGroupList3D& groups, int alpha, int transparentPlanes);
    void InitMaterials(CGroupList3D& groups);

    // The objects.
    void InitMaterials(CPart3D& part);
    void InitMaterials(CSolid3D& solid);
    void InitMaterials(CPolyline3D& line);
    bool RestoreDeviceObjects(CPart3D& part, int alpha);
    bool RestoreDeviceObjects(CSolid3D& solid, int alpha);
    bool RestoreDeviceObjects(CPolyline3D& line, int alpha);
    bool RestoreDeviceObjects(CImagePlane3D& plane, int alpha);
    void InvalidateDeviceObjects(CPart3D& part);
    void InvalidateDeviceObjects(CSolid3D& solid);
    void InvalidateDeviceObjects(CPolyline3D& line);
    void InvalidateDeviceObjects(CImagePlane3D& plane);
    void Render(CPart3D& part, const QMatrix4x4& world, int alpha);
    void Render(CSolid3D& solid, const QMatrix4x4& world, int alpha);
    void Render(CPolyline3D& line, const QMatrix4x4& world, int alpha);
    void Render(CImagePlane3D& plane, const QMatrix4x4& world, int alpha);
    void SetAlpha(CPart3D& part, int alpha);
    void SetAlpha(CSolid3D& solid, int alpha);
    void SetAlpha(CPolyline3D& line, int alpha);

    // The axis tripod: a line list drawn lit in its material over everything (depth test
    // off), the global ambient 0xFF0A0A0A.
    void RenderAxes(CGlBuffer3D& lines, int lineCount, const CMaterial3D& material, const QMatrix4x4& world);
    // A context whose textures stay below this size gets no picture planes (tests fake it;
    // 0 asks the context).
    static void SetMaxTextureSizeForTest(int size);
    static void ResetTextureSizeMessage();

    // Whether an object has a surface buffer now.
    bool HasBuffers(const void* object) const;

    struct ObjectDevice
    {
        CGlBuffer3D triangles, lines;
        CMaterial3D normal, highlighted, line;
        bool materials = false;
    };
    struct PlaneDevice
    {
        CGlBuffer3D vertices;
        std::unique_ptr<QOpenGLTexture> texture;
    };

private:
    enum class Cull
    {
        None,
        CounterClockwise,
        Clockwise,
    };
    void SetCull(Cull cull);
    void DrawCopies(CGlBuffer3D& buffer, unsigned int primitive, int count, const QMatrix4x4& world,
                    const QMatrix4x4& object, int mirrorX, int mirrorY, Cull normal, Cull mirrored);
    void DrawLines(ObjectDevice& device, int lineCount, const QMatrix4x4& world, const QMatrix4x4& object,
                   int mirrorX, int mirrorY);
    void RenderGroup(CGroup3D& group, const QMatrix4x4& world, int alpha, int transparentPlanes, int pass,
                     bool reverse);

    CSceneShader3D m_shader;
    CLight3D m_light;
    QMatrix4x4 m_viewProjection;
    QVector3D m_eye = QVector3D(0, 0, 1000);
    std::unordered_map<const void*, ObjectDevice> m_objects;
    std::unordered_map<const void*, PlaneDevice> m_planes;
};

// The placement of a scene transform as a matrix (three rows of four, last row 0 0 0 1).
class CTransform3D;
QMatrix4x4 TransformMatrix(const CTransform3D& t);
