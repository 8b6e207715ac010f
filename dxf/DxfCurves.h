#pragma once
// The curves of the DXF plot worked out in drawing units, so that the plot and the file
// writer (which writes ELLIPSE, SPLINE, LEADER and MTEXT as what the plot draws of them)
// share them: chord counts, elliptical arcs, the fitted spline, bulge arcs, polyline vertex
// order, the leader's arrowhead and the lines of an MTEXT.
#include "dxf/DxfTypes.h"

#include <functional>
#include <string>
#include <vector>

struct DxfPoint2
{
    double x, y;
};

// Pieces of a whole turn: one per five pixels, 8 to 100.
int DxfChordCount(double turnLength, double pixelsPerUnit);

// The points of an elliptical arc (parameters raised until the end follows the start) with
// n pieces a whole turn.
void DxfEllipsePoints(const DXF_ELLIPSE_DATA& d, int n, std::vector<DxfPoint2>* out);

// The points a SPLINE is drawn through, in order; none for fewer than two points.
void DxfSplinePoints(const DXF_SPLINE_DATA& d, const std::function<void(double x, double y)>& point);

// The vertices of a POLYLINE in file order, the polyface rule applied (flags exactly 64:
// the second, third and fourth left out).
std::vector<const DXF_VERTEX*> DxfPolylineFileOrder(const DXF_POLYLINE_DATA& d);
// Whether the segment from a to b with the bulge is an arc, and its centre and radius.
bool DxfBulgeArc(const DXF_VERTEX& a, const DXF_VERTEX& b, double bulge, DxfPoint2* centre, double* radius);

// The arrowhead of a LEADER: tip and the two back corners. False without one.
bool DxfLeaderArrow(const DXF_LEADER_DATA& d, double headerArrowSize, DxfPoint2 corners[3]);

// One line of an MTEXT: its text and its number from the first line.
struct DxfMTextLine
{
    std::string text;
    int number;
    double width; // as measured
};
// The lines of a decoded MTEXT: its paragraphs, each wrapped at the width (0: none) as
// measured by the function, in the function's unit.
std::vector<DxfMTextLine> DxfMTextLines(const std::string& decoded, double wrapWidth,
                                        const std::function<double(const std::string&)>& measure);
// The parts of a text between single blanks.
std::vector<std::string> DxfSplitWords(const std::string& text);

// The MTEXT's angle in radians: its rotation (degrees), else its direction vector's.
double DxfMTextAngle(const DXF_TEXT_DATA& d);
