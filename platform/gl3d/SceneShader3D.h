#pragma once
// CSceneShader3D: the one program that draws the 3D scene with the fixed-function lighting
// the scene sets: the vertex colour as diffuse (or the material's when the vertices have
// none), the material's ambient, specular and emissive, one directional light and a global
// ambient; optionally a texture in place of the lit colour.
#include <QMatrix4x4>
#include <QOpenGLShaderProgram>
#include <QVector3D>
#include <QVector4D>

#include <memory>

struct CMaterial3D
{
    QVector4D diffuse, ambient, specular, emissive;
    float power = 0;
};

struct CLight3D
{
    // The direction the light travels, in world coordinates.
    QVector3D direction = QVector3D(0, 0, -1);
    QVector4D diffuse = QVector4D(1, 1, 1, 1);
    QVector4D specular = QVector4D(1, 1, 1, 1);
    QVector4D ambient = QVector4D(0, 0, 0, 0);
};

class CSceneShader3D
{
public:
    // Compiled and linked on the current context; false (and a log) when it cannot be.
    bool Create();
    bool IsCreated() const { return m_program && m_program->isLinked(); }
    QString Log() const { return m_log; }
    void Bind();
    void Release();

    void SetMatrices(const QMatrix4x4& world, const QMatrix4x4& viewProjection, const QVector3D& eye);
    void SetMaterial(const CMaterial3D& material);
    void SetLight(const CLight3D& light);
    // 0xAARRGGBB, as the scene's ambient render state.
    void SetGlobalAmbient(unsigned int argb);
    void SetLighting(bool on);
    void SetSpecular(bool on);
    // Whether the vertices carry the diffuse colour.
    void SetVertexColour(bool on);
    void SetTexture(bool on);

private:
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    QString m_log;
};
