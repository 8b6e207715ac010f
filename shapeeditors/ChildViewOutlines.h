#pragma once
// CChildViewOutlines: the outline editor. The side upper and lower outlines and the right
// half of the top view are chains of splines whose control points the user drags, adds,
// deletes or turns from corner to smooth; the left half of the top view is rebuilt as the
// mirror of the right after every change.
#include <QAbstractScrollArea>

#include "shapeeditors/ShapeEditorWnd.h"

class CProgetto;

class CChildViewOutlines : public CShapeEditorWnd
{
    Q_OBJECT
public:
    enum : int
    {
        kCmdAddSmooth = 3,
        kCmdAddCorner = 4,
        kCmdDelete = 5,
    };

    explicit CChildViewOutlines(CProgetto* project, QWidget* parent = nullptr);
    ~CChildViewOutlines() override;

    CCadDrawing* GetEditedDrawing() const override;
    UINT DefaultPromptId() const override { return 64102; }
    const char* TraceName() const override { return "CChildViewOutlines"; }
    void SelectEditableObjects() override;
    void ComputeDragLimits() override;
    void ProcessCommandClick(UINT flags) override;
    bool IsDeletableGrip(int id, int index) const override;
    bool WaitsForDeleteClick() const override { return m_nCommand == kCmdDelete && m_nClickState == 2; }
    void AfterEdit() override;
    void GetDrawingExtents(CRectD* out) override;

    void StartAddSmooth();
    void StartAddCorner();
    void StartDelete();
    // The two reference lines of the side and the top view into the own container.
    void BuildReferenceLines();
    CProgetto* GetProject() const { return m_pProject; }

private:
    void AddPoint(bool corner);
    void DeleteOrSmooth();
    // Success: mirror, commit, reset; refusal: beep and drop the step.
    void FinishEdit(bool ok, bool onTopRight);
    bool IsOnLayer(const CCadObject* o, const char* layer) const;

    CProgetto* m_pProject;
};
