#pragma once
// CChildViewCustomPath: the custom spar path editor. It edits the spar's two control-point
// lists (side view and top view, millimetres, local to each view's nose point) in place,
// over the project's outline drawing, which it shows as a fixed reference. The paths are
// drawn from two small drawings rebuilt from the spar after every change: a spline and one
// selected Point per control point, so only control points can be picked. Points are added
// on a path, deleted, or dragged; Esc puts the lists back as they were at the last reset.
#include <QAbstractScrollArea>

#include "elements/Spar.h"
#include "shapeeditors/ShapeEditorWnd.h"

#include <memory>
#include <vector>

class CProgetto;

// The two Point objects of the layer ordered by x; false unless there are two.
bool FindReferencePoints(const CGVKCurves& curves, const char* layer, VERTEX* nose, VERTEX* tail);
// The extents of an outline drawing's container grown by the control points of every closed
// spline not on the layer "TOP_LEFT".
void GetOutlineExtents(const CGVKCurves& curves, CRectD* out);

class CChildViewCustomPath : public CShapeEditorWnd
{
    Q_OBJECT
public:
    enum : int
    {
        kCmdDragPoint = 2,
        kClickDragPoint = 3,
        kCmdAddPoint = 3,
        kClickAddPoint = 5,
        kCmdDeletePoint = 4,
        kClickDeletePoint = 6,
    };
    // The least distance in x of a new point from its neighbours and the path's ends, and
    // the pick distance of the click on a path.
    static constexpr double kMinimumGap = 10.0;
    // A dragged point stays this far inside the spar's former span.
    static constexpr double kSpanMargin = 1.0;

    CChildViewCustomPath(CProgetto* project, CSpar* spar, CCadDrawing* outline, QWidget* parent = nullptr);
    ~CChildViewCustomPath() override;

    // The outline drawing: its background image and its extents make the static picture.
    CCadDrawing* GetEditedDrawing() const override { return m_pOutline; }
    CUndoStep* GetUndoStep() const { return nullptr; }
    UINT DefaultPromptId() const override { return m_nDefaultPrompt; }
    const char* TraceName() const override { return "CChildViewCustomPath"; }
    void SelectEditableObjects() override;
    bool WaitsForDeleteClick() const override
    {
        return m_nCommand == kCmdDeletePoint && m_nClickState == kClickDeletePoint;
    }
    void GetDrawingExtents(CRectD* out) override;
    void ResetCommand(bool recalc, bool redraw, bool atOnce) override;
    void AbortCommand() override;
    void ProcessClick(QPoint point, UINT flags) override;
    void SnapToGrip(QPoint point) override;
    void TrackMouse(QPoint point, UINT flags) override;
    void TrovaCosaHoCliccato(QPoint point) override;
    void DrawGVK_Video(QImage& target, QPoint origin) override;
    void DisegnaElementiDinamici(QImage& target, QPoint origin) override;

    void StartAddControlPoint();
    void StartDeleteControlPoint();
    void RebuildPaths();
    // 1 inserted, 0 refused.
    int InsertControlPoint(CCadObject* spline, CSparPath* list, VERTEX world, VERTEX local);
    void MoveDraggedPoint(VERTEX world);
    // Builds the project's formers-and-spars preview with the spar as edited, on a copy.
    void Show3DPreview(QWidget* dialog);
    void ReadReferencePoints();

    CCadDrawing* GetSidePaths() const { return m_pSidePaths.get(); }
    CCadDrawing* GetTopPaths() const { return m_pTopPaths.get(); }

    CProgetto* m_pProject;
    CCadDrawing* m_pOutline;
    CSpar* m_pSpar;
    CSparPath m_backupSide, m_backupTop;
    VERTEX m_sideNose{}, m_sideTail{}, m_topNose{}, m_topTail{};
    int m_bTopHit = 0, m_bSideHit = 0;
    int m_nTopIndex = -1, m_nSideIndex = -1;
    UINT m_nDefaultPrompt = 64130;

private:
    void StartPointDrag();
    void DeletePointAt();

    std::unique_ptr<CCadDrawing> m_pTopPaths;
    std::unique_ptr<CCadDrawing> m_pSidePaths;
    // The world places of the Point objects of each drawing, in list order.
    std::vector<VERTEX> m_builtTop, m_builtSide;
};
