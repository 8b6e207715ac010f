#pragma once
// CChildViewLabels: the label editor. The engraving labels of a cutting sheet (texts on the
// layer "Labels") are the only objects selected, so only their grips move or turn them; the
// delete command removes the one label whose grip is clicked. A grip dragged near a polar
// ray of its anchor snaps onto it.
#include <QAbstractScrollArea>

#include "shapeeditors/ShapeEditorWnd.h"

class CUndoStep;

// Moves *point onto the nearest polar ray around anchor (the options' offset, step and extra
// angles) when the arc between them is at most limit; 1 when moved, else 0.
int PolarSnapPoint(VERTEX* point, VERTEX anchor, double limit);

class CChildViewLabels : public CShapeEditorWnd
{
    Q_OBJECT
public:
    enum : int
    {
        kCmdDeleteLabel = 4,
        kClickDeleteLabel = 3,
    };

    explicit CChildViewLabels(CCadDrawing* drawing, QWidget* parent = nullptr);
    ~CChildViewLabels() override;

    CCadDrawing* GetEditedDrawing() const override { return m_pDrawing; }
    CUndoStep* GetUndoStep() const;
    UINT DefaultPromptId() const override { return 64391; }
    const char* TraceName() const override { return "CChildViewLabels"; }
    void SelectEditableObjects() override { SelectLabels(); }
    void ProcessCommandClick(UINT flags) override;
    bool WaitsForDeleteClick() const override
    {
        return m_nCommand == kCmdDeleteLabel && m_nClickState == kClickDeleteLabel;
    }
    void AfterEdit() override;
    bool DrawsCoordinates() const override { return false; }
    void ResetCommand(bool recalc, bool redraw, bool atOnce) override;
    void SnapToGrip(QPoint point) override;
    void TrackMouse(QPoint point, UINT flags) override;
    void TrovaCosaHoCliccato(QPoint point) override;

    void SelectLabels();
    void StartDeleteLabel();
    // The axis lines of the outline layers, when the sheet holds them.
    void AddAxisLines();
    int PolarSnap(VERTEX* point, VERTEX anchor) const;

    int m_bPolarAnchor = 0;
    VERTEX m_ptPolarAnchor{};

private:
    void DeleteLabelAt(VERTEX point);

    CCadDrawing* m_pDrawing;
};
