#pragma once
// Lofting between two former curves into the 3D preview: triangles between curves, point
// strips between side lines, and the edge closings of a sheeting body.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"

class CCadObject;
class CGroup3D;
class COrdinata;
class CPart3D;
class CPolyline3D;
struct CPreviewCustomization;

// Triangles between curve a at station sa and b at sb, samples x the preview resolution
// points each; true when nearly vertical steps were left out.
BOOL LoftCurves3D(CPart3D* part, const CCadObject* a, const CCadObject* b, double sa, double sb, int samples,
                  BOOL flip, BOOL skipSteep, const VERTEX& centre);
// One point-strip object between two side lines, either of which may have no length.
void LoftSides3D(CGroup3D* group, const CCadObject* a, const CCadObject* b, double sa, double sb, int samples,
                 COLORREF colour, int innerMark, BOOL flip, BOOL divide);
// Two triangles closing each end of the skin between the outer and the inner lines.
void CloseLoftEnds3D(CPolyline3D* obj, const CCadObject* outerA, const CCadObject* innerA,
                     const CCadObject* outerB, const CCadObject* innerB, double sa, double sb, BOOL flip);

// The outer line of the upper (lower) sheeting from former a at sa to former b at sb: the
// custom corner curves pair by pair when both formers have matching ones, otherwise the
// whole outline part with 50 samples; true when nearly vertical steps were left out.
BOOL LoftOuterSheeting3D(CPart3D* part, COrdinata& a, COrdinata& b, double sa, double sb, BOOL lower);
// Whether a sheeting object of a kind (0 upper, 1 lower, 2 sides) is shown under the
// project's sheeting mode; a null options record shows every sheeting.
BOOL SheetingShown3D(const CPreviewCustomization* options, int tipoCopertura, int kind);
// Names the parts from firstPart on and the point-strip objects from firstStrip on, and sets
// their visible flag and source value.
void NameSheetingObjects3D(CGroup3D* group, int firstPart, int firstStrip, const char* name, int visible,
                           int source);
