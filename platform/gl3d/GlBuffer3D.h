#pragma once
// CGlBuffer3D: one vertex buffer of the 3D scene with the vertex array that describes its
// layout, on the current OpenGL 3.3 core context. The layouts are those of the scene's
// vertex data: surfaces of 28 bytes (position, normal, colour 0xAARRGGBB), solid surfaces
// of 32 (a specular colour after it, not read), positions alone (12, lines) and textured
// vertices of 24 (position, colour, texture coordinates).
#include <QOpenGLBuffer>
#include <QOpenGLVertexArrayObject>

#include <cstddef>
#include <cstdint>
#include <memory>

class CGlBuffer3D
{
public:
    enum Layout
    {
        kSurface28,
        kSurface32,
        kPosition12,
        kTextured24,
    };

    CGlBuffer3D() = default;
    ~CGlBuffer3D();
    CGlBuffer3D(const CGlBuffer3D&) = delete;
    CGlBuffer3D& operator=(const CGlBuffer3D&) = delete;

    // Creates the buffer from the bytes; false without a context or when it cannot be made.
    bool Create(Layout layout, const std::uint8_t* bytes, std::size_t size);
    // Rewrites the bytes (same size); false when the buffer cannot be written.
    bool Update(const std::uint8_t* bytes, std::size_t size);
    void Release();
    bool IsCreated() const { return m_buffer && m_buffer->isCreated(); }
    std::size_t GetSize() const { return m_size; }
    // Binds the vertex array for drawing (and unbinds it).
    void Bind();
    void Unbind();

private:
    std::unique_ptr<QOpenGLBuffer> m_buffer;
    std::unique_ptr<QOpenGLVertexArrayObject> m_array;
    std::size_t m_size = 0;
};
