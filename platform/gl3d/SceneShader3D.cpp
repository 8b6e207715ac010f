/*
 * Compiles one vertex and fragment shader pair and feeds it the scene's state through named
 * uniforms. Create must succeed before a setter is called, since the setters use the program
 * without testing it, and Bind must come before them because uniforms go to the bound program. The
 * values stay in the program between draws, so a caller sets again only what changes.
 */
#include "platform/gl3d/SceneShader3D.h"

namespace
{
// Light is computed for each vertex and interpolated over the triangle. Emissive and ambient count
// on either side of a surface, diffuse and specular only where the normal faces the light. A zero
// normal is not divided by its length and so gets neither. Alpha comes from the diffuse colour
// alone. Swizzle example: 0xFF102030 lies in memory as 30 20 10 FF, and zyxw turns it into red 10,
// green 20, blue 30, alpha FF.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec2 texel;
uniform mat4 world;
uniform mat4 worldViewProjection;
uniform mat3 normalMatrix;
uniform vec3 eye;
uniform bool lighting;
uniform bool specularOn;
uniform bool vertexColour;
uniform vec4 matDiffuse;
uniform vec4 matAmbient;
uniform vec4 matSpecular;
uniform vec4 matEmissive;
uniform float matPower;
// Towards the light, normalised.
uniform vec3 lightToward;
uniform vec4 lightDiffuse;
uniform vec4 lightSpecular;
uniform vec4 lightAmbient;
uniform vec4 globalAmbient;
out vec4 shade;
out vec2 uv;
void main()
{
    gl_Position = worldViewProjection * vec4(position, 1.0);
    uv = texel;
    // Stored 0xAARRGGBB: the bytes arrive as blue, green, red, alpha.
    vec4 diffuse = vertexColour ? colour.zyxw : matDiffuse;
    if (!lighting)
    {
        shade = diffuse;
        return;
    }
    vec3 n = normalMatrix * normal;
    float len = length(n);
    n = len > 0.0 ? n / len : n;
    vec3 l = lightToward;
    float nl = dot(n, l);
    vec3 c = matEmissive.rgb + matAmbient.rgb * (globalAmbient.rgb + lightAmbient.rgb);
    if (nl > 0.0)
    {
        c += diffuse.rgb * lightDiffuse.rgb * nl;
        if (specularOn && matPower > 0.0)
        {
            vec3 p = (world * vec4(position, 1.0)).xyz;
            vec3 h = normalize(l + normalize(eye - p));
            c += matSpecular.rgb * lightSpecular.rgb * pow(max(dot(n, h), 0.0), matPower);
        }
    }
    shade = vec4(clamp(c, 0.0, 1.0), diffuse.a);
}
)";

// The texture multiplies the shade, so a white shade shows the picture unchanged; the picture's
// own alpha is not used.
const char* const kFragment = R"(#version 330 core
in vec4 shade;
in vec2 uv;
uniform bool textured;
uniform sampler2D picture;
out vec4 fragment;
void main()
{
    fragment = textured ? vec4(texture(picture, uv).rgb * shade.rgb, shade.a) : shade;
}
)";
} // namespace

bool CSceneShader3D::Create()
{
    m_program = std::make_unique<QOpenGLShaderProgram>();
    const bool ok = m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertex) &&
                    m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragment) &&
                    m_program->link();
    // Copied before a failed program is dropped, because the messages go with it.
    m_log = m_program->log();
    if (!ok)
        m_program.reset();
    return ok;
}

void CSceneShader3D::Bind()
{
    if (m_program)
        m_program->bind();
}

void CSceneShader3D::Release()
{
    if (m_program)
        m_program->release();
}

void CSceneShader3D::SetMatrices(const QMatrix4x4& world, const QMatrix4x4& viewProjection,
                                 const QVector3D& eye)
{
    m_program->setUniformValue("world", world);
    // Vectors stand on the right, so the world matrix acts first and the view and projection after
    // it.
    m_program->setUniformValue("worldViewProjection", viewProjection * world);
    // The inverse transpose keeps normals perpendicular to their surfaces when the world matrix
    // scales the axes unevenly.
    m_program->setUniformValue("normalMatrix", world.normalMatrix());
    m_program->setUniformValue("eye", eye);
}

void CSceneShader3D::SetMaterial(const CMaterial3D& material)
{
    m_program->setUniformValue("matDiffuse", material.diffuse);
    m_program->setUniformValue("matAmbient", material.ambient);
    m_program->setUniformValue("matSpecular", material.specular);
    m_program->setUniformValue("matEmissive", material.emissive);
    m_program->setUniformValue("matPower", material.power);
}

void CSceneShader3D::SetLight(const CLight3D& light)
{
    // The shader wants the way towards the light, so travel along (0, 0, -1) becomes (0, 0, 1).
    m_program->setUniformValue("lightToward", -light.direction.normalized());
    m_program->setUniformValue("lightDiffuse", light.diffuse);
    m_program->setUniformValue("lightSpecular", light.specular);
    m_program->setUniformValue("lightAmbient", light.ambient);
}

void CSceneShader3D::SetGlobalAmbient(unsigned int argb)
{
    // Picks one byte and scales it: for 0xFF804020 a shift of 16 gives 0x80, about 0.502. The
    // vector is then in red, green, blue, alpha order.
    const auto c = [argb](int shift) { return float((argb >> shift) & 0xFF) / 255.0f; };
    m_program->setUniformValue("globalAmbient", QVector4D(c(16), c(8), c(0), c(24)));
}

void CSceneShader3D::SetLighting(bool on)
{
    m_program->setUniformValue("lighting", on);
}

void CSceneShader3D::SetSpecular(bool on)
{
    m_program->setUniformValue("specularOn", on);
}

void CSceneShader3D::SetVertexColour(bool on)
{
    m_program->setUniformValue("vertexColour", on);
}

void CSceneShader3D::SetTexture(bool on)
{
    m_program->setUniformValue("textured", on);
    // The sampler reads texture unit 0, so the picture has to be bound there.
    m_program->setUniformValue("picture", 0);
}
