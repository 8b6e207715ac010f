#pragma once
// CChildViewSplitLines: the window of the part splitting editor. It shows the part, the
// reference marks and the cuts; the construction line of the selected split line is the
// only object with grips, so dragging them moves or turns that line.
#include <QAbstractScrollArea>

#include "shapeeditors/ShapeEditorWnd.h"

class CUndoStep;

// The editors' one empty step: handlers and callbacks with nothing to do point here.
void DoNothing();

class CChildViewSplitLines : public CShapeEditorWnd
{
    Q_OBJECT
public:
    explicit CChildViewSplitLines(CCadDrawing* drawing, QWidget* parent = nullptr);
    ~CChildViewSplitLines() override;

    CCadDrawing* GetEditedDrawing() const override { return m_pDrawing; }
    CUndoStep* GetUndoStep() const;
    UINT DefaultPromptId() const override { return 0; }
    const char* TraceName() const override { return "CChildViewSplitLines"; }
    void SelectEditableObjects() override { DoNothing(); }
    bool DrawsCoordinates() const override { return false; }
    // The finite objects' extents grown by 5 percent: the unbounded construction line is left out.
    void GetDrawingExtents(CRectD* out) override;
    void ResetCommand(bool recalc, bool redraw, bool atOnce) override;
    void SnapToGrip(QPoint point) override;
    void TrackMouse(QPoint point, UINT flags) override;
    void TrovaCosaHoCliccato(QPoint point) override;

    CString FormatPosition(double x, double y) const;
    void NotifyShapeChanged();

    int m_bShowPosition = 0;
    int m_bPolarAnchor = 0;
    VERTEX m_ptPolarAnchor{};

private:
    CCadDrawing* m_pDrawing;
};
