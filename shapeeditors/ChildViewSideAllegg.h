#pragma once
// CChildViewSideAllegg: the window of the lightening-hole editor. It shows the dialog's
// preview drawing (the part, its reference lines and its holes); the shape of the selected
// hole is the only object with grips, and a finished drag of them tells the dialog (1028),
// which reads the shape back into the hole. The cursor position is shown as it moves.
#include <QAbstractScrollArea>

#include "shapeeditors/ShapeEditorWnd.h"

class CUndoStep;

class CChildViewSideAllegg : public CShapeEditorWnd
{
    Q_OBJECT
public:
    explicit CChildViewSideAllegg(CCadDrawing* drawing, QWidget* parent = nullptr);
    ~CChildViewSideAllegg() override;

    CCadDrawing* GetEditedDrawing() const override { return m_pDrawing; }
    CUndoStep* GetUndoStep() const;
    UINT DefaultPromptId() const override { return 0; }
    const char* TraceName() const override { return "CChildViewSideAllegg"; }
    // Everything deselected, then the layer "Labels" (the preview has none).
    void SelectEditableObjects() override;
    void ResetCommand(bool recalc, bool redraw, bool atOnce) override;
    void SnapToGrip(QPoint point) override;
    void TrackMouse(QPoint point, UINT flags) override;
    void TrovaCosaHoCliccato(QPoint point) override;

    CString FormatPosition(double x, double y) const;

    int m_bShowPosition = 0;
    int m_bPolarAnchor = 0;
    VERTEX m_ptPolarAnchor{};

private:
    CCadDrawing* m_pDrawing;
};
