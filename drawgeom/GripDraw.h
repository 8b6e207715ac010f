#pragma once
// Grip markers and CAM vertex squares of one entity (the last step of its drawing).
class CCadObject;
class CCadDC;

// Vertex markers when the entity shows grips and the context is not printing, then the CAM
// vertex squares when the context shows them.
void DrawEntityGrips(CCadObject* o, CCadDC* dc);
// The tangent lines of a spline with end tangents whose control frame shows.
void DrawSplineTangentHandles(CCadObject* o, CCadDC* dc);
