/*
 * Uploads vertex bytes to an OpenGL buffer and records in a vertex array how the shader inputs
 * read them. Create needs a current context and sets up the attributes once; from then on Bind
 * alone prepares a draw, and Update replaces the contents without touching the layout. Release
 * leaves the object empty: Bind and Unbind then do nothing and Update fails.
 */
#include "platform/gl3d/GlBuffer3D.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

CGlBuffer3D::~CGlBuffer3D()
{
    Release();
}

bool CGlBuffer3D::Create(Layout layout, const std::uint8_t* bytes, std::size_t size)
{
    Release();
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // allocate() takes an int, so a size above 0x7FFFFFFF would turn negative in the cast below.
    if (!context || size == 0 || size > std::size_t(0x7FFFFFFF))
        return false;
    m_array = std::make_unique<QOpenGLVertexArrayObject>();
    m_buffer = std::make_unique<QOpenGLBuffer>(QOpenGLBuffer::VertexBuffer);
    if (!m_array->create() || !m_buffer->create())
    {
        Release();
        return false;
    }
    // The array comes first because it stores the attribute calls below; each pointer call also
    // captures the buffer bound at that moment, so both stay bound until the layout is described.
    m_array->bind();
    m_buffer->bind();
    m_buffer->setUsagePattern(QOpenGLBuffer::DynamicDraw);
    m_buffer->allocate(bytes, static_cast<int>(size));
    QOpenGLExtraFunctions* f = context->extraFunctions();
    const auto attribute =
        [f](GLuint at, GLint n, GLenum type, GLboolean normalise, GLsizei stride, int offset)
    {
        f->glEnableVertexAttribArray(at);
        f->glVertexAttribPointer(at, n, type, normalise, stride,
                                 reinterpret_cast<const void*>(std::intptr_t(offset)));
    };
    switch (layout)
    {
    case kSurface28:
    case kSurface32:
    {
        const GLsizei stride = layout == kSurface28 ? 28 : 32;
        attribute(0, 3, GL_FLOAT, GL_FALSE, stride, 0);
        attribute(1, 3, GL_FLOAT, GL_FALSE, stride, 12);
        // Four bytes scaled to 0..1, after two vectors of 12 bytes; in the 32-byte layout the
        // stride skips bytes 28 to 31.
        attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, 24);
        break;
    }
    case kPosition12:
        attribute(0, 3, GL_FLOAT, GL_FALSE, 12, 0);
        break;
    case kTextured24:
        attribute(0, 3, GL_FLOAT, GL_FALSE, 24, 0);
        attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, 12);
        attribute(3, 2, GL_FLOAT, GL_FALSE, 24, 16);
        break;
    }
    m_array->release();
    m_buffer->release();
    m_size = size;
    return true;
}

bool CGlBuffer3D::Update(const std::uint8_t* bytes, std::size_t size)
{
    // Writing does not resize the store, so another size needs Create.
    if (!IsCreated() || size != m_size || !m_buffer->bind())
        return false;
    m_buffer->write(0, bytes, static_cast<int>(size));
    m_buffer->release();
    return true;
}

void CGlBuffer3D::Release()
{
    if (m_array)
        m_array->destroy();
    if (m_buffer)
        m_buffer->destroy();
    m_array.reset();
    m_buffer.reset();
    m_size = 0;
}

void CGlBuffer3D::Bind()
{
    if (m_array)
        m_array->bind();
}

void CGlBuffer3D::Unbind()
{
    if (m_array)
        m_array->release();
}
