#pragma once
// Drawing helpers beside the entity drawing: arcs as polylines, one-point marks, the
// marker figures of grips and CAM display, the short arc between two points of a snap
// guide, and the drawing pass over a run of entities that the container's Draw makes.
#include "platform/afx/AfxTypes.h"
#include "platform/gdi/DrawSink.h"

#include <functional>
#include <vector>

class CCadDC;
class CCadObject;
class CCadLayers;
class CViewMapping;

// Whether the entity's own layer (an index inside the render context's table) is the grid's.
bool OnGridLayer(const CCadObject* o, const CCadDC* dc);

// Appends the arc's device points (the first a move when the list is empty or moveFirst).
void DrawArcOnDC(CCadDC* dc, std::vector<CDrawPoint>* points, double cx, double cy, double radius,
                 double startAngle, double sweep, int direction, BOOL moveFirst);
void DrawDot(CCadDC* dc, double x, double y);
void DrawGripSquare(CDrawSink* sink, int px, int py);
void DrawCamSquare(CDrawSink* sink, int px, int py, int half);
void DrawDirectionTriangle(CDrawSink* sink, int px, int py, double angle, int size);
void DrawDoubleTriangle(CDrawSink* sink, int px, int py, double angle);
// The shorter arc about the centre from one point to the other, in steps of 0.01 rad.
void DrawPixelArc(CDrawSink* sink, const CViewMapping* view, double fromX, double fromY, double toX,
                  double toY, double centreX, double centreY);

// The container's pass: the layers set, every entity whose erased mark is not above 0
// drawn in order, the previous layers put back; with showPrintArea, the current print area
// is found among them, brought up to date by update and drawn once more on top.
void DrawEntityPass(CCadDC* dc, CCadLayers* layers, CCadObject* const* objects, size_t count,
                    const std::function<void(CCadObject* area)>& updateArea = {});
inline void DrawEntityPass(CCadDC* dc, CCadLayers* layers, const std::vector<CCadObject*>& objects,
                           const std::function<void(CCadObject* area)>& updateArea = {})
{
    DrawEntityPass(dc, layers, objects.data(), objects.size(), updateArea);
}
// The same with DrawRotated, for symbols.
void DrawEntityPassRotated(CCadDC* dc, CCadLayers* layers, CCadObject* const* objects, size_t count,
                           double angle);

// A guide of a snap marker: an arc about its centre or a line, from its start to the point.
struct CSnapMarkerGuide
{
    int arc = 0;
    double startX = 0, startY = 0;
    double centreX = 0, centreY = 0;
};
