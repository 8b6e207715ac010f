#pragma once
// The conversion of objects pasted into a CAM drawing, before they are added to it.
class CGVKCurves;

// Splines, ellipses and smart shapes become polylines, regions are oriented (and fitted
// with arcs when the CAM option says so), texts are exploded into their outlines, other
// kinds are removed; then every object gets the CAM look.
void ConvertPastedToCam(CGVKCurves* pasted);
// CCadObject::FitArcs on every polyline.
void ArcFitPolylines(CGVKCurves* c, double tolerance);
// In polylines of more than three segments, runs of straight segments whose inner
// vertices lie within the tolerance of one segment become that segment.
void MergeStraightSegmentsAll(CGVKCurves* c, double tolerance);
