// Building the simulation record from the toolpaths.
#include "gcode/SimulationBuild.h"

#include "core/SimulationData.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/SimulationPath.h"
#include "toolpaths/Toolpath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

double SimulationCellCount(int resolution)
{
    static const double counts[] = {100000, 250000, 500000, 1000000};
    return counts[std::clamp(resolution, 0, 3)];
}

// Example: resolution 1 on a 1000 x 500 sheet gives sqrt(250000 / 500000) = 0.707 cells per unit,
// so a cell is about 1.41 units wide. The cell count stays the same for a smaller area, which is
// how a smaller rectangle gets finer cells.
double SimulationResolution(int resolution, double area)
{
    if (!(area > 0) || !std::isfinite(area))
        return 0;
    return std::sqrt(SimulationCellCount(resolution) / area);
}

CString SimulationPrecisionText(double resolution, BOOL inches)
{
    char buffer[64] = "0";
    if (resolution > 0 && std::isfinite(resolution))
        std::snprintf(buffer, sizeof buffer, "%.8lf", 0.5 / resolution);
    // The digits are cut, not rounded: a resolution of 0.70710678 gives "0.70710678", whose first
    // non-zero digit is at index 2, so four characters remain: "0.70". A resolution of 0 keeps the
    // text "0", which has no such digit and is left alone.
    std::string s = buffer;
    const size_t first = s.find_first_of("123456789");
    if (first != std::string::npos && first + 2 < s.size())
        s.resize(first + 2);
    s += inches ? " inches" : " mm";
    CString text = LoadResString(64361);
    const int p = text.Find("%s");
    if (p >= 0)
        text = text.Left(p) + s.c_str() + text.Mid(p + 2);
    return text;
}

void MakeSimulationSteps(CSimulationData* record, BOOL inches)
{
    record->steps.clear();
    record->steps.push_back(0);
    const int n = record->points.GetSize();
    // The small slack lets a point that lies a full step away count despite rounding. A rapid of
    // 25 mm, the length AddToSimulation passes for rapids, counts as 25 / 5 = 5 mm and so also
    // passes.
    const double threshold = (inches ? 0.2 : 5.0) - 1e-7;
    double a = 0;
    for (int i = 1; i < n; ++i)
    {
        const CPoint3D* p = record->points.GetAt(i - 1);
        const CPoint3D* q = record->points.GetAt(i);
        double d = std::sqrt((q->x - p->x) * (q->x - p->x) + (q->y - p->y) * (q->y - p->y) +
                             (q->z - p->z) * (q->z - p->z));
        if (q->flag == 1)
            d /= 5;
        a += d;
        if (a > threshold)
        {
            record->steps.push_back(i);
            // The excess is dropped, not carried over: feed points 3 mm apart give 3, then 6, so
            // every second point becomes a step.
            a = 0;
        }
    }
    record->steps.push_back(n - 1);
}

int AddToSimulation(const CToolpath& toolpath, CSimulationData* record, CGVKCurves* moves, BOOL pathOnly)
{
    const BOOL inches = moves->IsInches();
    const double feed = inches ? 0.2 : 5.0, rapid = inches ? 1.0 : 25.0;
    const double tolerance = ToDrawingUnits(toolpath.Tolerance, inches);
    if (!MakeSimulationPath(moves, &record->points, feed, rapid, tolerance, toolpath.Name))
        return 0;
    if (!record->block.HasHeights())
        return 0;
    // A pre-drill pass stops here: its moves join the path but do not cut the height map.
    if (pathOnly)
        return 1;
    return MoldMaterialBlock(moves, &record->block, toolpath.MainTool, toolpath.Name) ? 1 : 0;
}

int FillSimulation(const CToolpath& toolpath, CGVKCurves* container, CSimulationData* record, double topZ,
                   int ordinal, BOOL preDrill, BOOL mainPath)
{
    int result = 1;
    // Each pass fills its own curves, given the container's unit because AddToSimulation picks
    // step lengths and tolerance by the unit of the moves.
    auto moves = [container]()
    {
        auto m = std::make_unique<CGVKCurves>();
        if (container)
            m->SetUnit(container->unitName, container->unitAbbreviation, container->unitFactor);
        return m;
    };
    // Pre-drill moves that cannot be generated are no failure, and the result of this pass counts
    // only when the main path is not wanted.
    if (toolpath.PreDrill && preDrill)
    {
        auto m = moves();
        if (toolpath.GenerateMoves(container, m.get(), topZ, 0, ordinal, TRUE, FALSE))
            result = AddToSimulation(toolpath, record, m.get(), TRUE);
    }
    if (!mainPath)
        return result;
    auto m = moves();
    if (!toolpath.GenerateMoves(container, m.get(), topZ, 0, ordinal, FALSE, TRUE))
        return 0;
    return AddToSimulation(toolpath, record, m.get(), FALSE);
}

void MakeSimulationRecord(CCamDrawing* cam, const CSimulationChoice& choice, const CRectD& visible,
                          CSimulationData* record)
{
    CRectD r;
    if (!cam->GetSheetRect(&r))
        r = CRectD();
    if (choice.onlyViewed)
        r = visible;
    const double width = std::fabs(r.right - r.left), height = std::fabs(r.top - r.bottom);
    const double thickness = cam->settings.sheetThickness;
    record->sizeX = static_cast<float>(width);
    record->sizeY = static_cast<float>(height);
    record->sizeZ = static_cast<float>(thickness);
    // Minus the centre of the rectangle: a sheet from 0 to 600 in x gives -300, which brings its
    // middle to 0.
    record->originX = static_cast<float>(-(r.left + r.right) / 2);
    record->originY = static_cast<float>(-(r.top + r.bottom) / 2);
    record->originZ = static_cast<float>(cam->settings.zOrigin == 1 ? thickness : 0.0);
    record->block.Init(r, record->sizeZ, SimulationResolution(choice.resolution, width * height));
    int ordinal = 0;
    for (int i = 0; i < cam->toolpaths.GetSize(); ++i)
    {
        const CToolpath* t = cam->toolpaths.GetAt(i);
        if (!t || (choice.which == 1 && !t->Enabled) || (choice.which == 2 && i != choice.selected))
            continue;
        // The ordinal counts the toolpaths actually simulated, so it falls behind i as soon as one
        // is skipped.
        if (!FillSimulation(*t, cam->GetCurves(), record, thickness, ordinal++, choice.preDrill,
                            choice.mainPath))
            break;
    }
    MakeSimulationSteps(record, cam->IsInches());
}
