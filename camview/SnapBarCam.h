#pragma once
// CSnapBarCam: the snap bar (503) under the CAM view: the six switches of the CAD snap bar,
// run by the CAM view's commands and showing its switches.
#include "cadeditor/SnapBar.h"

class CViewCam;

class CSnapBarCam : public CSnapBar
{
    Q_OBJECT
public:
    enum : UINT
    {
        IDD = 503
    };
    // The view is not owned; the bar is a child widget of the parent.
    CSnapBarCam(CViewCam* view, QWidget* parent);

    CViewCam* GetCamView() const { return m_pCamView; }
    // Every button's pressed state from the view's switches.
    void UpdateButtons() { Refresh(0); }

private:
    QPointer<CViewCam> m_pCamView;
};
