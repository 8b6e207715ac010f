#pragma once
// CDialCadPreview: the full-screen preview dialog 136 over a viewer of the same drawing,
// with fit and zoom buttons and, for a drawing with a background image, its transparency.
#include "controls/ContextDialog.h"

class CChildCadViewer;
class QSlider;

class CDialCadPreview : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 136,
        IDC_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY_LABEL = 1023,
        IDC_TRANSPARENCY = 1008,
    };
    explicit CDialCadPreview(QWidget* pParentWnd = nullptr);
    ~CDialCadPreview() override;

    // The owner sets its drawing before DoModal; the dialog owns the window.
    CChildCadViewer* m_viewer;

protected:
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QSlider* m_pSlider;
};
