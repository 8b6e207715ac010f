#pragma once
// CDati3DView: one 3D preview around the scene content it shows (CSceneData3D): the
// display settings kept in section "CDati3DView" of the program INI (read when made,
// written when destroyed), the translucency, the view extents widened for the mirrored
// copies, and the grids: three planes (XY, XZ, YZ), each shown or not in its own colour,
// with a step and an offset per axis in millimetres and the Z offset that may follow the
// parts' lowest point.
#include "core/Polyline3D.h"
#include "platform/afx/AfxTypes.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class CSceneData3D;

struct CGridLine3D
{
    double x1, y1, z1, x2, y2, z2;
};

class CDati3DView
{
public:
    enum Plane
    {
        kXY = 0,
        kXZ = 1,
        kYZ = 2
    };
    static constexpr double kMinStep = 10.0;
    static constexpr double kMaxStep = 500.0;
    static constexpr const char* kSection = "CDati3DView";

    // A preview of its own, empty content.
    CDati3DView();
    // A preview of the content (which must outlive it).
    explicit CDati3DView(CSceneData3D& content);
    ~CDati3DView();
    CDati3DView(const CDati3DView&) = delete;
    CDati3DView& operator=(const CDati3DView&) = delete;

    CSceneData3D& Data() { return *m_data; }
    static const char* GetFormatVersion();
    // The content's bounds, then the view extents with the shifted target; the Z grid
    // offset follows the extents' bottom while that setting is on.
    void ComputeBounds();
    // Extents from the bounds (x from -xmax with the X mirror, y likewise), the target at
    // their middle, moved back by a fifth of the width when shift is set.
    void UpdateViewExtents(bool shift);

    // Steps brought into 10 - 500 mm, then the three grids made again from the fields.
    void RebuildGrids();
    // The Z offset in force: the parts' lowest point while it follows them.
    double GetZOffset() const { return autoZOffset ? partsLowestZ : offsets[2]; }
    const std::vector<CGridLine3D>& GetGrid(int plane) const
    {
        return m_grids.at(static_cast<size_t>(plane));
    }
    // The XY, XZ and YZ grid objects.
    CPolyline3D* GetGridObject(int plane) const { return m_gridObjects.at(static_cast<size_t>(plane)).get(); }

    void ReadSettings();
    void WriteSettings() const;

    int drawMirrorX = 0;
    int drawMirrorY = 0;
    std::array<int, 3> show = {1, 1, 1};
    std::array<COLORREF, 3> colours = {0xC0C0C0, 0xC0C0C0, 0xC0C0C0};
    std::array<double, 3> steps = {50.0, 50.0, 50.0};
    std::array<double, 3> offsets = {0.0, 0.0, -40.0};
    int autoZOffset = 1;
    double partsLowestZ = 0.0;
    // Half the side of the square each grid covers, in millimetres.
    double gridHalfSize = 1000.0;

    // 255 opaque.
    int alpha = 255;
    // Set: the alpha applies to the image planes and the rest is opaque; clear: the reverse.
    int transparentPlanes = 0;
    int showImagePlanes = 1;
    // Scale x, y, z and offset x, y, z kept for the renderer.
    std::array<double, 6> scaleOffset = {1, 1, 1, 0, 0, 0};
    // xmin, xmax, ymin, ymax, zmin, zmax.
    std::array<float, 6> viewExtents = {0, 1000, 0, 1000, 0, 1000};
    std::array<float, 3> viewTarget = {500, 500, 500};

private:
    std::unique_ptr<CSceneData3D> m_owned;
    CSceneData3D* m_data;
    std::array<std::vector<CGridLine3D>, 3> m_grids;
    std::array<std::unique_ptr<CPolyline3D>, 3> m_gridObjects;
};
