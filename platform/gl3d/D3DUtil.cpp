/*
 * Fills in default materials and lights, names surface formats and builds mouse cursors from
 * colour and mask images. The cursor path runs from SetDeviceCursor through MakeDeviceCursorImage,
 * where a null image signals unusable input and becomes a failure code. The format lookup scans a
 * constant table. The helpers keep no changing state between calls.
 */
#include "platform/gl3d/D3DUtil.h"

#include <QPixmap>

#include <cstring>

// Carries over just the direction and the three colours; the light's type, position and range are
// left behind.
CLight3D CD3DLight::ToSceneLight() const
{
    CLight3D l;
    l.direction = direction;
    l.diffuse = diffuse;
    l.specular = specular;
    l.ambient = ambient;
    return l;
}

void InitMaterial(CMaterial3D& material, float r, float g, float b, float a)
{
    // Starts from a default material, so nothing set earlier survives apart from what is assigned
    // next.
    material = CMaterial3D();
    material.diffuse = material.ambient = QVector4D(r, g, b, a);
}

void InitLight(CD3DLight& light, int type, float x, float y, float z)
{
    light = CD3DLight();
    light.type = type;
    light.diffuse = QVector4D(1, 1, 1, 0);
    light.position = QVector3D(x, y, z);
    // The same x, y, z serve as position and as direction, the latter scaled to unit length: (0,
    // 3, 4) gives (0, 0.6, 0.8). A zero vector stays zero.
    light.direction = QVector3D(x, y, z).normalized();
    light.range = 1000;
}

namespace
{
// Packs four characters with the first in the lowest byte, so D, X, T, 1 gives 0x31545844. The
// cast through unsigned char stops a negative char from spreading its sign into the higher bytes.
constexpr unsigned int FourCC(char a, char b, char c, char d)
{
    return static_cast<unsigned int>(static_cast<unsigned char>(a)) |
           static_cast<unsigned int>(static_cast<unsigned char>(b)) << 8 |
           static_cast<unsigned int>(static_cast<unsigned char>(c)) << 16 |
           static_cast<unsigned int>(static_cast<unsigned char>(d)) << 24;
}

struct FormatName
{
    unsigned int value;
    const char* name;
};

// Each name must keep its seven-character D3DFMT_ prefix, because D3DFmtToString cuts that many
// characters off. The order is free as long as the values are unique.
constexpr FormatName kFormats[] = {
    {0, "D3DFMT_UNKNOWN"},
    {20, "D3DFMT_R8G8B8"},
    {21, "D3DFMT_A8R8G8B8"},
    {22, "D3DFMT_X8R8G8B8"},
    {23, "D3DFMT_R5G6B5"},
    {24, "D3DFMT_X1R5G5B5"},
    {25, "D3DFMT_A1R5G5B5"},
    {26, "D3DFMT_A4R4G4B4"},
    {27, "D3DFMT_R3G3B2"},
    {28, "D3DFMT_A8"},
    {29, "D3DFMT_A8R3G3B2"},
    {30, "D3DFMT_X4R4G4B4"},
    {31, "D3DFMT_A2B10G10R10"},
    {32, "D3DFMT_A8B8G8R8"},
    {33, "D3DFMT_X8B8G8R8"},
    {34, "D3DFMT_G16R16"},
    {35, "D3DFMT_A2R10G10B10"},
    {36, "D3DFMT_A16B16G16R16"},
    {40, "D3DFMT_A8P8"},
    {41, "D3DFMT_P8"},
    {50, "D3DFMT_L8"},
    {51, "D3DFMT_A8L8"},
    {52, "D3DFMT_A4L4"},
    {60, "D3DFMT_V8U8"},
    {61, "D3DFMT_L6V5U5"},
    {62, "D3DFMT_X8L8V8U8"},
    {63, "D3DFMT_Q8W8V8U8"},
    {64, "D3DFMT_V16U16"},
    {67, "D3DFMT_A2W10V10U10"},
    {70, "D3DFMT_D16_LOCKABLE"},
    {71, "D3DFMT_D32"},
    {73, "D3DFMT_D15S1"},
    {75, "D3DFMT_D24S8"},
    {77, "D3DFMT_D24X8"},
    {79, "D3DFMT_D24X4S4"},
    {80, "D3DFMT_D16"},
    {81, "D3DFMT_L16"},
    {100, "D3DFMT_VERTEXDATA"},
    {101, "D3DFMT_INDEX16"},
    {102, "D3DFMT_INDEX32"},
    {110, "D3DFMT_Q16W16V16U16"},
    {111, "D3DFMT_R16F"},
    {112, "D3DFMT_G16R16F"},
    {113, "D3DFMT_A16B16G16R16F"},
    {114, "D3DFMT_R32F"},
    {115, "D3DFMT_G32R32F"},
    {116, "D3DFMT_A32B32G32R32F"},
    {117, "D3DFMT_CxV8U8"},
    {FourCC('M', 'E', 'T', '1'), "D3DFMT_MULTI2_ARGB8"},
    {FourCC('D', 'X', 'T', '1'), "D3DFMT_DXT1"},
    {FourCC('D', 'X', 'T', '2'), "D3DFMT_DXT2"},
    {FourCC('Y', 'U', 'Y', '2'), "D3DFMT_YUY2"},
    {FourCC('D', 'X', 'T', '3'), "D3DFMT_DXT3"},
    {FourCC('D', 'X', 'T', '4'), "D3DFMT_DXT4"},
    {FourCC('D', 'X', 'T', '5'), "D3DFMT_DXT5"},
    {FourCC('U', 'Y', 'V', 'Y'), "D3DFMT_UYVY"},
};
} // namespace

std::string D3DFmtToString(unsigned int format, bool withPrefix)
{
    for (const FormatName& f : kFormats)
        if (f.value == format)
        {
            const std::string name = f.name;
            // Format 22 gives D3DFMT_X8R8G8B8 with the prefix and X8R8G8B8 without it.
            return withPrefix ? name : name.substr(7);
        }
    return "Unknown format";
}

QImage MakeDeviceCursorImage(const QImage& colour, const QImage& mask, bool watermark)
{
    if (mask.isNull())
        return QImage();
    // Without a colour image the mask holds two stacked halves, transparency above and colour
    // below, so a 32x64 mask makes a 32x32 cursor.
    const bool mono = colour.isNull();
    const int w = mask.width();
    const int h = mono ? mask.height() / 2 : mask.height();
    if (w <= 0 || h <= 0 || (!mono && colour.size() != mask.size()))
        return QImage();
    const QImage m = mask.convertToFormat(QImage::Format_RGB32);
    const QImage c = mono ? m : colour.convertToFormat(QImage::Format_RGB32);
    // In the stacked case row 5 of a 32-row cursor takes its colour from mask row 37.
    const int colourRow = mono ? h : 0;
    QImage out(w, h, QImage::Format_ARGB32);
    static const unsigned int kMark[5] = {0xCCC0, 0xA2A0, 0xA4A0, 0xA2A0, 0xCCC0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // A pixel starts fully transparent and becomes opaque with its colour only where the
            // mask is black.
            unsigned int p = 0;
            if ((m.pixel(x, y) & 0xFFFFFF) == 0)
                p = (c.pixel(x, y + colourRow) & 0xFFFFFF) | 0xFF000000u;
            // The highest of the 16 bits is the leftmost pixel: x 0 tests bit 15 and x 11 tests
            // bit 4. A smaller cursor just clips the mark.
            if (watermark && y < 5 && x < 12 && (kMark[y] & (1u << (15 - x))))
                p |= 0xFF808080u;
            out.setPixel(x, y, p);
        }
    return out;
}

std::int32_t SetDeviceCursor(QCursor& device, const QImage& colour, const QImage& mask, QPoint hotSpot,
                             bool watermark)
{
    const QImage image = MakeDeviceCursorImage(colour, mask, watermark);
    // On failure the caller's cursor is left as it was.
    if (image.isNull())
        return static_cast<std::int32_t>(0x80004005u);
    // QPixmap needs a running GUI application, so this must not be called before one exists.
    device = QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
    return 0;
}
