#pragma once
// Where the smart tracking elements of an entity go: the view's smart element list
// (cadeditor/SmartElementList.h) implements it. Each add returns the element's index, or
// -1 when the list already holds an equal element.
#include "core/VertexList.h"

enum TrackingKind : int
{
    TRACK_CIRCLE = 1,
    TRACK_ORTHO = 2,
    TRACK_PERPENDICULAR = 3,
    TRACK_TANGENT = 4,
    TRACK_45 = 5,
};

class CTrackingElementSink
{
public:
    virtual ~CTrackingElementSink() = default;
    // The line through (x, y) at the angle (radians).
    virtual int AddLine(double x, double y, double angle, int kind) = 0;
    virtual int AddLineThroughPoints(const VERTEX& p1, const VERTEX& p2, int kind) = 0;
    // Kind 1 (Circle).
    virtual int AddCircle(const VERTEX& centre, double radius) = 0;
};
