#pragma once
// CDialPreviewGrid: dialog 215 "Grid and background color setting:", the grids and the
// background colour of the 3D preview. Apply and OK change the preview at once; Cancel
// keeps what Apply changed. The background is kept by the preview as 0x00RRGGBB and
// written to the program INI ("3DStl", "BGColor").
#include "controls/ContextDialog.h"

#include <functional>

class CDati3DView;
class CColorSwatch;

class CDialPreviewGrid : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 215,
        IDC_SHOW_XY = 1792,
        IDC_COLOUR_XY = 1793,
        IDC_SHOW_XZ = 1794,
        IDC_COLOUR_XZ = 1795,
        IDC_SHOW_YZ = 1796,
        IDC_COLOUR_YZ = 1797,
        IDC_STEP_X = 1798,
        IDC_STEP_Y = 1799,
        IDC_STEP_Z = 1800,
        IDC_OFFSET_X = 1801,
        IDC_OFFSET_Y = 1802,
        IDC_OFFSET_Z = 1803,
        IDC_BACKGROUND = 1804,
        IDC_AUTO_Z = 1807,
        IDC_APPLY = 1026,
        IDC_STEP_UNIT = 1299,
        IDC_OFFSET_UNIT = 1300,
    };
    // background: the preview's colour (0x00RRGGBB); redraw: the preview draws again (none
    // while no preview exists).
    CDialPreviewGrid(CDati3DView* grid, COLORREF* background, std::function<void()> redraw,
                     QWidget* pParentWnd = nullptr);

    void OnApply();
    // The swatch's colour (COLORREF) of the background.
    COLORREF GetBackgroundShown() const { return m_crBackground; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FillEdits();
    void OnAutoZ();

    CDati3DView* m_pGrid;
    COLORREF* m_pBackground;
    std::function<void()> m_redraw;
    COLORREF m_crBackground = 0;
    COLORREF m_crGrid[3] = {0, 0, 0};
};

// 0x00RRGGBB and COLORREF (0x00BBGGRR) into each other.
inline COLORREF SwapRedBlue(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
