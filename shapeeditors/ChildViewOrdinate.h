#pragma once
// CChildViewOrdinate: the former editor window. In the placement view (no drawing of its
// own) it edits the formers on the project's outline drawing: their positions along the
// fuselage and their corner radii from the side and top outlines, and inserts formers.
// Every handle is a point on "CONTROL_LINES"; a click picks it, it follows the cursor with
// the former's shape redrawn live, and the next click drops it into the former. Each drop
// records the whole former list in the project's former history first.
#include <QAbstractScrollArea>

#include "shapeeditors/ShapeEditorWnd.h"

class CProgetto;
class COrdinata;

// What a handle drag gives: the new value went into the former; the text shows beside the
// cursor.
struct CHandleDragResult
{
    bool changed = false;
    CString text;
};

class CChildViewOrdinate : public CShapeEditorWnd
{
    Q_OBJECT
public:
    // Click steps.
    enum : int
    {
        kStepIdle = 0,
        kStepMeasureFirst = 1,
        kStepMeasureSecond = 2,
        kStepDragging = 3,
        kStepInsert = 5,
        kStepAddPoint = 6,
        kStepDeletePoint = 7,
    };
    // Operations.
    enum : int
    {
        kOpMeasure = 1,
        kOpPosition = 2,
        kOpOutlineRadius = 3,
        kOpFormerRadius = 4,
        kOpSlant = 5,
        kOpInsert = 6,
        kOpSplinePoint = 7,
        kOpSplineTangent = 8,
        kOpAddSmooth = 9,
        kOpAddCorner = 10,
        kOpDeletePoint = 11,
    };

    explicit CChildViewOrdinate(QWidget* parent = nullptr);
    ~CChildViewOrdinate() override;

    CCadDrawing* GetEditedDrawing() const override { return GetDrawing(); }
    CCadDrawing* GetDrawing() const;
    UINT DefaultPromptId() const override { return m_nDefaultPrompt; }
    const char* TraceName() const override { return "CChildViewOrdinate"; }
    void SelectEditableObjects() override { SelectControlLines(); }
    void SelectControlLines();
    void GetDrawingExtents(CRectD* out) override;

    void StartMeasure() override;
    void StartInsertFormer();
    void StartAddSmoothPoint();
    void StartAddCornerPoint();
    void StartDeletePoint();
    bool WaitsForDeleteClick() const override { return m_nClickState == kStepDeletePoint; }
    void AbortCommand() override;
    void ResetCommand(bool recalc, bool redraw, bool atOnce) override;
    void TrovaCosaHoCliccato(QPoint point) override;
    void SnapToGrip(QPoint point) override;
    void TrackMouse(QPoint point, UINT flags) override;
    void ProcessClick(QPoint point, UINT flags) override;

    // The drag of the picked handle applied to the former at the point (clamped).
    CHandleDragResult ApplyHandleDrag(COrdinata& former, VERTEX point);
    // The length text of the drags: "%.2f %s - %.1f%%" with the fraction, or "%.2f %s".
    static CString LengthText(double length, const double* fraction);

    CProgetto* m_pProject = nullptr;
    CCadDrawing* m_pOwnDrawing = nullptr;
    int m_bDraggingPreview = 1;
    UINT m_nDefaultPrompt = 64130;
    int m_bPressedOnce = 0;
    int m_nDragFormerId = -1;
    int m_nHandleKind = -1;
    int m_nFormerToSelect = -1;
    VERTEX m_ptReference{};
    int m_nShapeId = -1;
    int m_nControlPointIndex = -1;
    int m_nTangentLineId = -1;
    // The former whose custom splines the add and delete commands edit.
    int m_nControlPointFormer = -1;

private:
    void PickHandle();
    void DropHandle();
    void InsertFormer();
    void AddControlPoint();
    void DeleteControlPoint();
    // The edited former's shape origin and the mirrored local point of the current point.
    bool ControlPointTarget(COrdinata** former, VERTEX* local);
    void Preview();
    void ClampToLimits(VERTEX* p) const;
    // The nose (left end of the side outline) and the y of the top outline's left end.
    void Nose(double* xN, double* yN, double* yT) const;
    void AskSelect(int index);
    void SetLimits(const CCadObject& handle, const COrdinata& former);
    int m_nOperation = 0;
};

// Positions (mm) of the formers before and after the one with the Id: 0 for the first,
// the fuselage length for the last.
void GetFormerPositionLimits(const CProgetto& project, int id, double* min, double* max);
