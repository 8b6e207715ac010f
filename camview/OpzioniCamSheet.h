#pragma once
// COpzioniCamSheet: the "Options" sheet of the CAM module. Six pages edit the application's
// options in place; the sheet keeps a full copy to put back on Cancel, and OK or Apply
// push the options into every open CAM document and view. The "Snaps" page is the CAD
// sheet's own.
#include "cadeditor/OpzioniSheet.h"

class CViewCam;

// The page base of the CAM pages: the CAD page base with the CAM view.
class COpzioniCamPageBase : public COpzioniPageBase
{
    Q_OBJECT
public:
    COpzioniCamPageBase(UINT nIDTemplate, const char* caption, CViewCam* view)
        : COpzioniPageBase(nIDTemplate, caption, nullptr), m_pCamView(view)
    {
    }

protected:
    CViewCam* m_pCamView;
};

class COpzioniCamPage1 : public COpzioniCamPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 508,
        IDC_BACKGROUND = 2112,
        IDC_PANE_BACKGROUND = 2113,
        IDC_PANE_TEXT = 2114,
        IDC_MATERIAL_COLOR = 2115,
        IDC_FONT_NAME = 1895,
        IDC_FONT_STYLE = 1896,
        IDC_FONT_HEIGHT = 1897,
        IDC_HIGHLIGHT = 1141,
        IDC_REFERENCE_LINES = 1142,
        IDC_TOOLTIP = 1143,
        IDC_POINT_SIZE = 2116,
        IDC_REGION_AREA = 2118,
        IDC_TRANSPARENCY = 2158,
    };
    explicit COpzioniCamPage1(CViewCam* view);
    // The material block colour with the drawing's colour chooser.
    void OnMaterialColor();

protected:
    void ShowValues() override;
    void StoreValues() override;

private:
    COLORREF m_crMaterial = 0;
};

class COpzioniCamPage2 : public COpzioniCamPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 509,
        IDC_CROSSHAIR = 2117,
        IDC_PICKBOX = 2118,
        IDC_APERTURE = 2119,
        IDC_GRIPS = 2120,
        IDC_RESET = 1336,
    };
    explicit COpzioniCamPage2(CViewCam* view);
    void OnReset() override;
};

class COpzioniCamPage4 : public COpzioniCamPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 511,
        IDC_MAX_UNDO = 2125,
        IDC_PACKED = 1141,
        IDC_BACKUP = 1142,
        IDC_BACKUP_SECONDS = 2126,
        IDC_ALWAYS_MENU = 2127,
        IDC_CLICK_ENTER = 2128,
        IDC_DELAY = 2129,
        IDC_BANDING = 1144,
    };
    explicit COpzioniCamPage4(CViewCam* view);

protected:
    void ShowValues() override;
    void StoreValues() override;

private:
    void UpdateEnabling();
};

class COpzioniCamPage5 : public COpzioniCamPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 512,
        IDC_REGION_ARCS = 1141,
        IDC_POLYLINE_ARCS = 1142,
    };
    explicit COpzioniCamPage5(CViewCam* view);
};

class COpzioniCamPage6 : public COpzioniCamPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 519,
        IDC_SHOW_WORKING = 2206,
        IDC_SHOW_RAPIDS = 2207,
        IDC_SHOW_PLUNGES = 2208,
        IDC_SHOW_POINTS = 2215,
        IDC_APPLY_WIDTH = 2209,
        IDC_DOTTED_RAPIDS = 1142,
        IDC_SHOW_NUMBERS = 1143,
        IDC_RESET = 1336,
    };
    explicit COpzioniCamPage6(CViewCam* view);
    void OnReset() override;

protected:
    void ShowValues() override;
    void StoreValues() override;

private:
    std::vector<std::pair<int, int*>> m_combos;
};

class COpzioniCamSheet : public CContextPropertySheet, public COpzioniApplyTarget
{
    Q_OBJECT
public:
    explicit COpzioniCamSheet(CViewCam* view, QWidget* parent = nullptr);
    ~COpzioniCamSheet() override;

    INT_PTR DoModal() override;
    // The options into every open CAM document and view.
    void ApplyToDocuments();
    bool IsLastAppliedPage(const CPropertyPage* page) const override;
    void ApplyOptions() override { ApplyToDocuments(); }

    COpzioniCamPage1 m_page1;
    COpzioniCamPage2 m_page2;
    COpzioniCamPage6 m_page6;
    COpzioniPage3 m_page3;
    COpzioniCamPage5 m_page5;
    COpzioniCamPage4 m_page4;
    // The options as they were at the opening or the last Apply.
    COpzioni m_backup;
    CViewCam* m_pView;
};
