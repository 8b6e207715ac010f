/*
 * Keeps the display state of the 3D preview around a set of 3D content: grids, mirror flags,
 * colours, extents and the point the camera turns about. The constructors load the settings and
 * the destructor saves them, including values corrected in between. ComputeBounds measures the
 * content and derives extents, target and grid height from it. RebuildGrids turns steps and
 * offsets into lines, so it has to run again after either changes.
 */
#include "scene3d/Dati3DView.h"

#include "core/IniFile.h"
#include "elements/SceneData3D.h"

#include <algorithm>
#include <cmath>

namespace
{
// Grid lines of one plane: axes a and b span it, c is the plane's fixed axis.
void MakeGrid(std::vector<CGridLine3D>& out, int a, int b, int c, const std::array<double, 3>& steps,
              const std::array<double, 3>& offsets, double half)
{
    out.clear();
    for (int dir = 0; dir < 2; ++dir)
    {
        const int along = dir == 0 ? a : b;  // the lines' varying coordinate
        const int across = dir == 0 ? b : a; // stepped
        const double step = steps[static_cast<size_t>(across)];
        // Counts the lines on each side of the offset: half 100 and step 30 give 3, so seven lines
        // run from -90 to 90. The step must be above zero, and the caller clamps it first.
        const int n = static_cast<int>(std::floor(half / step));
        for (int k = -n; k <= n; ++k)
        {
            double p1[3], p2[3];
            p1[c] = p2[c] = offsets[static_cast<size_t>(c)];
            p1[across] = p2[across] = offsets[static_cast<size_t>(across)] + k * step;
            p1[along] = offsets[static_cast<size_t>(along)] - half;
            p2[along] = offsets[static_cast<size_t>(along)] + half;
            out.push_back({p1[0], p1[1], p1[2], p2[0], p2[1], p2[2]});
        }
    }
}
} // namespace

void CDati3DView::RebuildGrids()
{
    // Corrects the members themselves, so the clamped steps are also what WriteSettings saves. A
    // negative step counts by its size.
    for (double& s : steps)
        s = std::isfinite(s) ? std::clamp(std::fabs(s), kMinStep, kMaxStep) : kMinStep;
    // Works on a copy so that the z offset in effect does not overwrite the stored one.
    std::array<double, 3> o = offsets;
    o[2] = GetZOffset();
    // A half size of 0 still gives one line of zero length per direction.
    const double half = std::isfinite(gridHalfSize) ? std::clamp(gridHalfSize, 0.0, 1e6) : 0.0;
    MakeGrid(m_grids[kXY], 0, 1, 2, steps, o, half);
    MakeGrid(m_grids[kXZ], 0, 2, 1, steps, o, half);
    MakeGrid(m_grids[kYZ], 1, 2, 0, steps, o, half);
    // The lines the preview draws.
    BuildGrids();
}

// This view owns its content. m_owned has to be declared before m_data, because members are
// initialised in declaration order.
CDati3DView::CDati3DView() : m_owned(std::make_unique<CSceneData3D>()), m_data(m_owned.get())
{
    ReadSettings();
    for (auto& g : m_gridObjects)
        g = std::make_unique<CPolyline3D>();
}

// Borrows the content and leaves m_owned empty; the caller must keep the content alive while the
// view uses it.
CDati3DView::CDati3DView(CSceneData3D& content) : m_data(&content)
{
    ReadSettings();
    for (auto& g : m_gridObjects)
        g = std::make_unique<CPolyline3D>();
}

CDati3DView::~CDati3DView()
{
    WriteSettings();
}

const char* CDati3DView::GetFormatVersion()
{
    return CSceneData3D::GetFormatVersion();
}

namespace
{
// The key arrays are read by index: show flags and colours go by plane (xy, xz, yz), steps and
// offsets by axis (x, y, z).
const char* const kShowKeys[3] = {"SHOW_XY_GRID", "SHOW_XZ_GRID", "SHOW_YZ_GRID"};
const char* const kStepKeys[3] = {"xGridStep", "yGridStep", "zGridStep"};
const char* const kOffsetKeys[3] = {"xGridOffset", "yGridOffset", "zGridOffset"};
const char* const kColourKeys[3] = {"xyRGBGrid", "xzRGBGrid", "yzRGBGrid"};
constexpr double kDefaultOffsets[3] = {0.0, 0.0, -40.0};
// Equals 0xC0C0C0, 192 in each channel.
constexpr int kDefaultGrey = 12632256;
} // namespace

void CDati3DView::ReadSettings()
{
    CIniFile ini;
    drawMirrorX = ini.GetInt(kSection, "DRAW_ALSO_X_MIRROR", 0);
    drawMirrorY = ini.GetInt(kSection, "DRAW_ALSO_Y_MIRROR", 0);
    autoZOffset = ini.GetInt(kSection, "SET_Z_GRID_OFFSET_UNDER_PARTS", 1);
    for (size_t i = 0; i < 3; ++i)
    {
        show[i] = ini.GetInt(kSection, kShowKeys[i], 1);
        steps[i] = ini.GetDouble(kSection, kStepKeys[i], 50.0);
        offsets[i] = ini.GetDouble(kSection, kOffsetKeys[i], kDefaultOffsets[i]);
        colours[i] = static_cast<COLORREF>(ini.GetInt(kSection, kColourKeys[i], kDefaultGrey));
    }
}

void CDati3DView::WriteSettings() const
{
    CIniFile ini;
    ini.WriteInt(kSection, "DRAW_ALSO_X_MIRROR", drawMirrorX);
    ini.WriteInt(kSection, "DRAW_ALSO_Y_MIRROR", drawMirrorY);
    for (size_t i = 0; i < 3; ++i)
        ini.WriteInt(kSection, kShowKeys[i], show[i]);
    ini.WriteInt(kSection, "SET_Z_GRID_OFFSET_UNDER_PARTS", autoZOffset);
    for (size_t i = 0; i < 3; ++i)
        ini.WriteDouble(kSection, kStepKeys[i], steps[i]);
    for (size_t i = 0; i < 3; ++i)
        ini.WriteDouble(kSection, kOffsetKeys[i], offsets[i]);
    for (size_t i = 0; i < 3; ++i)
        ini.WriteInt(kSection, kColourKeys[i], static_cast<int>(colours[i]));
}

namespace
{
// The bounds of the finite points only; false when there is none.
bool FiniteBounds(CSceneData3D& d, std::array<float, 6>& b)
{
    // The first accepted point sets all six bounds, so the values passed in do not widen the box;
    // without such a point they stay as they were.
    bool any = false;
    const auto add = [&](double x, double y, double z)
    {
        const double m = 1e15;
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || std::fabs(x) > m ||
            std::fabs(y) > m || std::fabs(z) > m)
            return;
        const float p[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        for (int i = 0; i < 3; ++i)
        {
            // Bounds are stored in pairs, lowest then highest, per axis. With x values 5 and then
            // 2, both start at 5 and the lowest drops to 2.
            if (!any || p[i] < b[2 * i])
                b[2 * i] = p[i];
            if (!any || p[i] > b[2 * i + 1])
                b[2 * i + 1] = p[i];
        }
        any = true;
    };
    for (const auto& g : d.groups)
    {
        for (const auto& part : g->parts)
            for (int i = 0; i < part->facets.GetSize(); ++i)
                for (const CPoint3D& p : part->facets.GetAt(i)->p)
                    add(p.x, p.y, p.z);
        for (const auto& solid : g->solids)
        {
            CFacetList3D& facets = solid->FacetsInUse();
            for (int i = 0; i < facets.GetSize(); ++i)
                for (const CPoint3D& p : facets.GetAt(i)->p)
                    add(p.x, p.y, p.z);
        }
        for (const auto& line : g->polylines)
            for (int i = 0; i < line->vertices.GetSize(); ++i)
            {
                const CPoint3D* p = line->vertices.GetAt(i);
                add(p->x, p->y, p->z);
            }
    }
    return any;
}
} // namespace

void CDati3DView::ComputeBounds()
{
    m_data->ComputeBounds();
    // Points of NaN or beyond any model size are left out, so the extents stay finite.
    auto& b = m_data->bounds;
    // The slower scan of all points runs only when the content's own bounds are not finite.
    if (!std::all_of(b.begin(), b.end(), [](float v) { return std::isfinite(v); }))
    {
        // This box remains when no usable point is found, so the result of FiniteBounds need not
        // be checked.
        std::array<float, 6> finite = {0, 1000, 0, 1000, 0, 1000};
        FiniteBounds(*m_data, finite);
        b = finite;
    }
    UpdateViewExtents(true);
    if (autoZOffset)
    {
        // Puts the xy grid at the lowest z of the content; the extents must have been updated
        // first.
        offsets[2] = viewExtents[4];
        partsLowestZ = viewExtents[4];
    }
}

void CDati3DView::UpdateViewExtents(bool shift)
{
    const std::array<float, 6>& b = m_data->bounds;
    viewExtents = b;
    // A mirrored copy reaches as far to the other side: x from 10 to 200 becomes -200 to 200.
    if (drawMirrorX)
        viewExtents[0] = -b[1];
    if (drawMirrorY)
        viewExtents[2] = -b[3];
    viewTarget[0] = (viewExtents[0] + viewExtents[1]) * 0.5f;
    // Moves the target a fifth of the width towards lower x: extents of 0 to 200 give 100 - 40 =
    // 60.
    if (shift)
        viewTarget[0] -= (viewExtents[1] - viewExtents[0]) * 0.2f;
    viewTarget[1] = (viewExtents[2] + viewExtents[3]) * 0.5f;
    viewTarget[2] = (viewExtents[4] + viewExtents[5]) * 0.5f;
    const CGroup3D* first = m_data->groups.GetAt(0);
    // With image planes in the first group, the grid goes 2 below the lowest z, so the two do not
    // coincide there.
    if (first && !first->imagePlaneSets.empty())
        offsets[2] = viewExtents[4] - 2.0;
}
