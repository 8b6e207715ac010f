/*
 * Connects the shared snap bar to a CAM view through callbacks that report 0 or do nothing once
 * the view is gone.
 */
#include "camview/SnapBarCam.h"

#include "camview/ViewCam.h"

namespace
{
CSnapBarSource SourceOf(CViewCam* view)
{
    // Turns null when the view is deleted, unlike a raw pointer.
    QPointer<CViewCam> v(view);
    CSnapBarSource s;
    s.switchOf = [v](int index) { return v ? v->SnapSwitch(index) : 0; };
    s.run = [v](UINT command)
    {
        if (v)
            v->OnSnapCommand(command);
    };
    s.focus = [v]
    {
        if (v)
            v->setFocus();
    };
    return s;
}
} // namespace

CSnapBarCam::CSnapBarCam(CViewCam* view, QWidget* parent)
    : CSnapBar(SourceOf(view), parent, IDD), m_pCamView(view)
{
    if (view)
        view->m_pSnapBar = this;
    UpdateButtons();
}
