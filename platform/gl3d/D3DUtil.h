#pragma once
// Small helpers of the 3D windows: filling a material and a light, naming a surface format
// by its Direct3D 9 name (the statistics texts use those names) and making a cursor image
// from a cursor's colour and mask with the program's watermark.
#include "platform/gl3d/SceneShader3D.h"

#include <QCursor>
#include <QImage>
#include <QPoint>

#include <cstdint>
#include <string>

// The light record as the 3D windows fill it.
struct CD3DLight
{
    enum Type
    {
        kPoint = 1,
        kSpot = 2,
        kDirectional = 3,
    };
    int type = 0;
    QVector4D diffuse, specular, ambient;
    QVector3D position, direction;
    float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
    // The light the scene shader takes (a directional light).
    CLight3D ToSceneLight() const;
};

// Clears the material, then sets its diffuse and ambient colours.
void InitMaterial(CMaterial3D& material, float r, float g, float b, float a);
// Clears the light, then: type, white diffuse (alpha 0), position and normalised direction
// (x, y, z), range 1000.
void InitLight(CD3DLight& light, int type, float x, float y, float z);

// The Direct3D 9 format values the names are given for.
enum D3DFormatValue : unsigned int
{
    kFmtUnknown = 0,
    kFmtA8R8G8B8 = 21,
    kFmtX8R8G8B8 = 22,
    kFmtR5G6B5 = 23,
    kFmtD16 = 80,
    kFmtD24S8 = 75,
    kFmtD24X8 = 77,
    kFmtD32 = 71,
};
// "D3DFMT_X8R8G8B8", or "X8R8G8B8" without the prefix; "Unknown format" for values
// without a name.
std::string D3DFmtToString(unsigned int format, bool withPrefix);

// The cursor of a colour image (null for a monochrome cursor, whose mask is then twice as
// tall: transparency above, colour below) and a mask: pixels whose mask is set are
// transparent, the others opaque; with the watermark the 12 x 5 mark at the top left is
// lightened. A null image when the sizes do not fit. The 3D windows are windowed, so the
// program never asks for it; it stays for a full-screen window.
QImage MakeDeviceCursorImage(const QImage& colour, const QImage& mask, bool watermark);
// 0 with the cursor set; 0x80004005 when the cursor image cannot be made.
std::int32_t SetDeviceCursor(QCursor& device, const QImage& colour, const QImage& mask, QPoint hotSpot,
                             bool watermark);
