#pragma once
// CGlyph: one character of an outline font turned into closed polylines of a drawing.
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiTypes.h"

#include <vector>

// Where ToPolylines draws: one new entity per contour of the glyph. The drawing model
// implements it over its entity container (a new entity from CGVKCurves::AddNew, then
// CCadObject::BeginPolyline and CCadObject::AppendPoint).
class CGlyphPolylineTarget
{
public:
    virtual ~CGlyphPolylineTarget() = default;
    // Adds a new entity to the container and begins its polyline at (x, y).
    virtual void BeginPolyline(double x, double y) = 0;
    // Appends a point to the entity begun last; a point equal to the last one is dropped.
    virtual void AppendPoint(double x, double y) = 0;
};

class CGlyph
{
public:
    CGlyph();
    virtual ~CGlyph();
    CGlyph(const CGlyph&) = delete;
    CGlyph& operator=(const CGlyph&) = delete;

    BOOL Create(int ch, CDC* dc, const LOGFONT* font);
    // Fetches the native outline of the character with the rotation of m_dAngle.
    BOOL GetOutline(CDC* dc, const LOGFONT* font);
    void Free();
    // Draws one closed polyline per contour, offset by (x, y) in drawing units.
    void ToPolylines(CGlyphPolylineTarget& target, double x, double y);

    // Drawing units per font unit.
    double m_dScale;
    BYTE m_bValid;
    int m_nOutlineSize;
    // Rotation of the glyph, degrees.
    double m_dAngle;
    GLYPHMETRICS m_Metrics;
    std::vector<BYTE> m_Outline;
    MAT2 m_Matrix;
    int m_nChar;

private:
    // A 16.16 outline point in drawing units, kept as 16.16 fixed point.
    POINTFX MapPoint(const POINTFX& p, double x, double y) const;
};

// Flattens the quadratic p0, p1, p2 (16.16 fixed point) into 8 line segments by halving.
void SubdivideQuadratic(CGlyphPolylineTarget& target, const POINTFX& p0, const POINTFX& p1, const POINTFX& p2,
                        int depth = 0);
