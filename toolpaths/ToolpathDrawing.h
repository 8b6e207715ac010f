#pragma once
// The pieces of a toolpath's drawing over the parts (ToolpathDraw.cpp); CToolpath::DrawToolpath
// puts them together as the CAM options say.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"

class CCadDC;
class CCadObject;
class CGVKCurves;
class CToolpath;

// The object's pre-drilling points or main paths in the working colour, as a band of the
// width in pixels when applyWidth, with the centre line over a band wider than 2 pixels.
void DrawWorkingObject(CCadDC* dc, const CToolpath& tp, CCadObject* obj, bool selected, int widthPx,
                       bool preDrill, bool applyWidth, bool markers, BOOL inches);
// Connectors from home through every object's curves and back.
void DrawRapidMoves(CCadDC* dc, const CToolpath& tp, CGVKCurves* container, bool selected, bool preDrill);
// The connectors between one object's curves, from *current on (none before the first
// when !*started); the pen is the caller's.
void DrawRapidMovesOfObject(CCadDC* dc, const CToolpath& tp, CCadObject* obj, double tolerance, bool preDrill,
                            VERTEX* current, bool* started, BOOL inches);
// Filled circles at the start of every curve the tool plunges at.
void DrawPlunges(CCadDC* dc, const CToolpath& tp, CCadObject* obj, bool selected, int radiusPx, bool preDrill,
                 BOOL inches);
// " #n - Id=id " at the object's start, white halo under black glyphs.
void DrawObjectLabel(CCadDC* dc, CCadObject* obj, int number);
