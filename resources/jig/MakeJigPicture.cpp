// Writes the picture of a building jig element's sizes (hollam_make_jig_picture <folder>):
// "Jig1.tn1", a vertical element with its leg (LW x LH) on its foot (FW x FH), a dotted
// former outline on top and a dimension line with end ticks for each of the four sizes.
#include "core/VertexList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{
constexpr double kFW = 200.0, kFH = 30.0, kLW = 50.0, kLH = 100.0, kFormer = 80.0;
constexpr double kOffset = 15.0, kTick = 4.0;

void Line(CGVKCurves& c, double x1, double y1, double x2, double y2, short colour, int pen = 0)
{
    CCadObject* o = c.AddNew();
    o->SetLine(MakeVertex(x1, y1), MakeVertex(x2, y2), CAD_OBJ_LINE);
    o->SetColor(colour);
    o->penStyle = pen;
}

// A dimension between two points, with ticks square to it.
void Dimension(CGVKCurves& c, double x1, double y1, double x2, double y2)
{
    Line(c, x1, y1, x2, y2, 1);
    const bool horizontal = y1 == y2;
    for (double t : {0.0, 1.0})
    {
        const double x = x1 + t * (x2 - x1), y = y1 + t * (y2 - y1);
        if (horizontal)
            Line(c, x, y - kTick, x, y + kTick, 1);
        else
            Line(c, x - kTick, y, x + kTick, y, 1);
    }
}

void Element(CGVKCurves& c)
{
    const double fw = kFW / 2, lw = kLW / 2, top = kFH + kLH;
    const double outline[][2] = {{-fw, 0},  {fw, 0},    {fw, kFH},  {lw, kFH},
                                 {lw, top}, {-lw, top}, {-lw, kFH}, {-fw, kFH}};
    const int n = static_cast<int>(sizeof outline / sizeof outline[0]);
    for (int i = 0; i < n; ++i)
        Line(c, outline[i][0], outline[i][1], outline[(i + 1) % n][0], outline[(i + 1) % n][1], 5);
    // The former the element carries, dotted.
    const double f = kFormer / 2;
    Line(c, -f, top, f, top, 3, 2);
    Line(c, f, top, f, top + kFormer, 3, 2);
    Line(c, f, top + kFormer, -f, top + kFormer, 3, 2);
    Line(c, -f, top + kFormer, -f, top, 3, 2);
    Dimension(c, -fw, -kOffset, fw, -kOffset);                               // FW
    Dimension(c, fw + kOffset, 0, fw + kOffset, kFH);                        // FH
    Dimension(c, -lw, top + kFormer + kOffset, lw, top + kFormer + kOffset); // LW
    Dimension(c, -fw - kOffset, kFH, -fw - kOffset, top);                    // LH
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: hollam_make_jig_picture <folder>\n");
        return 2;
    }
    std::string path = argv[1];
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += "Jig1.tn1";
    CCadDrawing drawing;
    drawing.SetCurves("Jig1.tn1", std::make_unique<CGVKCurves>());
    Element(*drawing.curves);
    drawing.curves->RecalcExtents(FALSE);
    if (!drawing.SaveFile(path.c_str(), FALSE))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
