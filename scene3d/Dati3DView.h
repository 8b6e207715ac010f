#pragma once
// CDati3DView: one 3D preview around the scene content it shows (CSceneData3D): the
// display settings kept in section "CDati3DView" of the program INI (read when made,
// written when destroyed), the translucency, the view extents widened for the mirrored
// copies, and the grids: three planes (XY, XZ, YZ), each shown or not in its own colour,
// with a step and an offset per axis in millimetres and the Z offset that may follow the
// parts' lowest point.
#include "core/Polyline3D.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"
#include "platform/gl3d/D3DMath.h"
#include "platform/gl3d/GlBuffer3D.h"
#include "platform/gl3d/SceneShader3D.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CCheckTreeCtrl;
class CGroupList3D;
class CSceneData3D;
class CSceneDevice3D;
class QFont;
class QTreeWidgetItem;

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

    // ---- drawing (on the 3D window's current context) ----
    // ResetScaleOnce, then BuildGrids; once when the preview opens.
    void PrepareGrids();
    void ResetScaleOnce();
    // The lines of the three grid objects from the settings and the view extents.
    void BuildGrids();
    void InitDeviceObjects(CSceneDevice3D& device);
    // True when the axes, the own groups and the loaded scenes all got their objects.
    bool RestoreDeviceObjects(CSceneDevice3D& device);
    void DeleteDeviceObjects();
    // The grids, the groups pass by pass, the axes, then the read-out and the axis labels
    // drawn over the frame of the given size.
    void Render(CSceneDevice3D& device, int width, int height);
    void SetTransparency(int opacity);
    void SetTransparentPlans(int flag);
    void SetHighlightByName(int scene, int group, const char* name, int value);
    void ResetRenderState();
    float GetAxisLength() const { return m_fAxisLength; }
    int GetAxisLineCount() const { return m_axisLineCount; }
    // Where the label of an axis (0 x, 1 y, 2 z) is drawn: the projected point at 1.1 L.
    D3DVector3 ProjectAxisLabel(int axis, int width, int height) const;
    // The label font: Verdana of height 15; false when it cannot be made. The failure
    // message is shown once per process.
    static bool CreateLabelFont(QFont& font);
    // Makes label fonts fail (tests); restores with false.
    static void FailLabelFontForTest(bool fail);
    static void ResetLabelFontMessage();

    // ---- the check tree of the 3D preview ----
    void FillSceneTree(CCheckTreeCtrl& tree);
    int ApplySceneTree(CCheckTreeCtrl& tree);
    void ApplyGroupTreeChecks(CCheckTreeCtrl& tree, QTreeWidgetItem* groupItem, CGroupList3D& groups);

    // Copies of the 3D window's matrices, written every frame.
    D3DMatrix world, projection, view;
    // The measuring read-out; drawn when not empty.
    CString readOut;
    // Makes the 3D window's device current for an update outside a frame (set by the window).
    std::function<bool()> makeCurrent;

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

    bool m_bGridScaleResetDone = false;
    CMaterial3D m_axisMaterial;
    std::unique_ptr<CGlBuffer3D> m_axisBuffer;
    int m_axisVertexCount = 0;
    int m_axisLineCount = 0;
    float m_fAxisLength = 20;
    CSceneDevice3D* m_pDevice = nullptr;
};
