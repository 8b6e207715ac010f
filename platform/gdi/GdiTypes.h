#pragma once
// The graphics interface's records, with the layouts and values of the window system, so
// that the code above keeps its bitmap headers, palettes, fonts and glyph outlines.
#include "platform/afx/AfxTypes.h"

#include <cstdint>

enum : DWORD
{
    BI_RGB = 0,
    BI_BITFIELDS = 3,
};

struct BITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    // Positive: bottom-up rows.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct PALETTEENTRY
{
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// Device capability indexes of GetDeviceCaps.
enum : int
{
    BITSPIXEL = 12,
};

enum : LONG
{
    FW_DONTCARE = 0,
    FW_THIN = 100,
    FW_NORMAL = 400,
    FW_BOLD = 700,
};

enum : BYTE
{
    DEFAULT_CHARSET = 1,
    NONANTIALIASED_QUALITY = 3,
};

struct LOGFONT
{
    // Negative: character height in pixels; positive: cell height.
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[32];
};

// 16.16 fixed point, fraction first as the window system stores it.
struct FIXED
{
    WORD fract;
    std::int16_t value;
};

struct POINTFX
{
    FIXED x;
    FIXED y;
};

struct MAT2
{
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};

// World transform: x' = eM11 x + eM21 y + eDx, y' = eM12 x + eM22 y + eDy.
struct XFORM
{
    float eM11;
    float eM12;
    float eM21;
    float eM22;
    float eDx;
    float eDy;
};

struct POINT
{
    LONG x;
    LONG y;
};

struct GLYPHMETRICS
{
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    std::int16_t gmCellIncX;
    std::int16_t gmCellIncY;
};

struct TTPOLYGONHEADER
{
    // Bytes of the header and of its curve records.
    DWORD cb;
    DWORD dwType;
    POINTFX pfxStart;
};
static_assert(sizeof(TTPOLYGONHEADER) == 16);

struct TTPOLYCURVE
{
    WORD wType;
    WORD cpfx;
    POINTFX apfx[1];
};

enum : DWORD
{
    TT_POLYGON_TYPE = 24,
};

enum : WORD
{
    TT_PRIM_LINE = 1,
    TT_PRIM_QSPLINE = 2,
    TT_PRIM_CSPLINE = 3,
};

enum : UINT
{
    GGO_METRICS = 0,
    GGO_NATIVE = 2,
};

inline constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// 16.16 fixed point from and to its 32-bit integer form.
inline std::int32_t FixedToLong(FIXED f)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(f.value)) << 16 |
                                     f.fract);
}
inline FIXED LongToFixed(std::int32_t v)
{
    FIXED f;
    f.fract = static_cast<WORD>(v & 0xFFFF);
    f.value = static_cast<std::int16_t>(v >> 16);
    return f;
}
