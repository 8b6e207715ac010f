// Writes the two pictures of each straight sheeting warning (hollam_make_warning_pictures
// <folder>): WUSA/WUSB for the upper corner, WLSA/WLSB for the lower one. A: a rounded former
// corner under a straight sheeting thinner than the rounding, the gap shaded. B: a squared
// corner under the sheeting, with the sanded rounding dotted.
#include "core/VertexList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoTypes.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>

namespace
{
constexpr double kWidth = 60.0;  // half width of the former shown
constexpr double kHeight = 40.0; // height of the corner shown
constexpr double kRadius = 15.0; // corner rounding
constexpr double kSheet = 3.0;   // sheeting thickness

// s flips the picture upside down for the lower corner.
void Line(CGVKCurves& c, double x1, double y1, double x2, double y2, double s, short colour, int pen = 0)
{
    CCadObject* o = c.AddNew();
    o->SetLine(MakeVertex(x1, s * y1), MakeVertex(x2, s * y2), CAD_OBJ_LINE);
    o->SetColor(colour);
    o->penStyle = pen;
}

void Corner(CGVKCurves& c, double s, bool rounded)
{
    const double r = rounded ? kRadius : 0.0;
    // The former's side, top and corner.
    Line(c, kWidth, 0.0, kWidth, kHeight - r, s, 5);
    Line(c, 0.0, kHeight, kWidth - r, kHeight, s, 5);
    if (rounded)
    {
        CCadObject* arc = c.AddNew();
        GeoPoint centre{kWidth - r, s * (kHeight - r)};
        arc->SetArc(centre, r, s > 0 ? 0.0 : -std::numbers::pi / 2.0, std::numbers::pi / 2.0, 1);
        arc->type = CAD_OBJ_ARC;
        arc->SetColor(5);
    }
    // The straight sheeting over the top, square to the side.
    Line(c, 0.0, kHeight + kSheet, kWidth + kSheet, kHeight + kSheet, s, 1);
    Line(c, kWidth + kSheet, kHeight + kSheet, kWidth + kSheet, 0.0, s, 1);
    Line(c, 0.0, kHeight, 0.0, kHeight + kSheet, s, 1);
    if (rounded)
    {
        // The gap the rounding leaves under the sheeting.
        Line(c, kWidth - r, kHeight, kWidth, kHeight, s, 2, 2);
        Line(c, kWidth, kHeight, kWidth, kHeight - r, s, 2, 2);
    }
    else
    {
        // Where sanding rounds the corner off afterwards.
        CCadObject* arc = c.AddNew();
        GeoPoint centre{kWidth + kSheet - kRadius, s * (kHeight + kSheet - kRadius)};
        arc->SetArc(centre, kRadius, s > 0 ? 0.0 : -std::numbers::pi / 2.0, std::numbers::pi / 2.0, 1);
        arc->type = CAD_OBJ_ARC;
        arc->SetColor(3);
        arc->penStyle = 2;
    }
}

bool Write(const std::string& folder, const char* name, bool upper, bool rounded)
{
    CCadDrawing drawing;
    drawing.SetCurves(name, std::make_unique<CGVKCurves>());
    Corner(*drawing.curves, upper ? 1.0 : -1.0, rounded);
    drawing.curves->RecalcExtents(FALSE);
    const std::string path = folder + name;
    if (!drawing.SaveFile(path.c_str(), FALSE))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: hollam_make_warning_pictures <folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const bool ok = Write(folder, "WUSA.tn1", true, true) && Write(folder, "WUSB.tn1", true, false) &&
                    Write(folder, "WLSA.tn1", false, true) && Write(folder, "WLSB.tn1", false, false);
    return ok ? 0 : 1;
}
