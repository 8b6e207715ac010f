#pragma once
// The vertex layouts of the 3D scene's drawing data, written as plain little-endian bytes:
// surfaces 28 bytes (position, normal as floats, colour 0xAARRGGBB), solid surfaces 32
// (a specular colour after it), lines 24 (two positions).
#include "core/DataBlock.h"
#include "core/Point3D.h"
#include "core/PointList3D.h"
#include "platform/afx/AfxTypes.h"

#include <QVector3D>

#include <cstdint>
#include <cstring>

// The colour of a vertex: R, G and B of the colour times 0.7, truncated, under the alpha.
std::uint32_t SceneVertexColour(COLORREF colour, int alpha);
// The line block of size bytes holding the first count pairs of starts and ends (as many as
// both lists have); false when it cannot be allocated.
bool BuildSceneLineData(CDataBlock& block, std::size_t size, int count, const CPointList3D& starts,
                        const CPointList3D& ends);

inline void PutSceneFloats(std::uint8_t* at, float x, float y, float z)
{
    const float v[3] = {x, y, z};
    std::memcpy(at, v, sizeof v);
}
inline void PutScenePoint(std::uint8_t* at, const CPoint3D& p)
{
    PutSceneFloats(at, float(p.x), float(p.y), float(p.z));
}
inline void PutSceneNormal(std::uint8_t* at, const QVector3D& n)
{
    PutSceneFloats(at, n.x(), n.y(), n.z());
}
inline void PutSceneColour(std::uint8_t* at, std::uint32_t colour)
{
    std::memcpy(at, &colour, sizeof colour);
}
inline std::uint32_t GetSceneColour(const std::uint8_t* at)
{
    std::uint32_t c;
    std::memcpy(&c, at, sizeof c);
    return c;
}
inline QVector3D GetSceneFloats(const std::uint8_t* at)
{
    float v[3];
    std::memcpy(v, at, sizeof v);
    return {v[0], v[1], v[2]};
}
