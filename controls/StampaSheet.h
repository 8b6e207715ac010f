#pragma once
// CStampaSheet: the sheet in which the user edits a print layout, the data of a print
// area entity. Its pages: general settings and scale, the printing area, printer and
// paper, tiling, and printing into a raster file. The pages read and write the layout
// directly; the area's outline follows through the entity whenever the area changes.
#include "controls/ContextDialog.h"

#include <memory>

class CCadObject;
class CCadDC;
class CGVKCurves;
class CPaperSizes;
class CPrintAreaData;
class CRasterFormats;
class CStampaSheet;
class QComboBox;
class QLabel;

// The references every page shares with the sheet.
struct CStampaContext
{
    CCadObject* area = nullptr;
    // The area may be picked graphically in the drawing; the sheet writes the choice back.
    int* pickOption = nullptr;
    CGVKCurves* drawing = nullptr;
    CCadDC* view = nullptr;
    CPrintAreaData* Data() const;
    // The area rebuilt from the layout (automatic update of the entity).
    void RebuildArea() const;
};

class CStampaPageBase : public CContextPropertyPage
{
    Q_OBJECT
public:
    CStampaPageBase(UINT nIDTemplate, const CStampaContext& context);
    CStampaSheet* Sheet() const;

protected:
    CStampaContext m_ctx;
};

class CStampaPage1 : public CStampaPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 479,
        IDC_NAME = 1002,
        IDC_DESCRIPTION = 1342,
        IDC_SCALE = 1707,
        IDC_FULL = 1141,
        IDC_RASTER = 1143,
        IDC_CENTRED = 1142,
        IDC_BLACK = 1144,
        IDC_SCALE_TO_PAGE = 2230,
    };
    explicit CStampaPage1(const CStampaContext& context);
    void OnScaleToFullPage();

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void ReadControls();

private:
    void OnLayoutChecks();
};

class CStampaPage2 : public CStampaPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 480,
        IDC_STANDARD = 2096,
        IDC_CUSTOM = 2098,
        IDC_FORMAT = 2097,
        IDC_COMMON = 1141,
        IDC_WIDTH = 1753,
        IDC_HEIGHT = 1754,
        IDC_CENTRE_X = 1924,
        IDC_CENTRE_Y = 1925,
        IDC_ROTATION = 1755,
        IDC_CLIP = 1143,
        IDC_PICK = 1142,
    };
    explicit CStampaPage2(const CStampaContext& context);
    ~CStampaPage2() override;

    // Custom format with pick mode on (page 1 presets it when the page was never shown).
    void PresetCustomPick();
    bool WasShown() const { return m_bShown; }
    int m_nCustom = 0;
    int m_bPick = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

private:
    void UpdateEnabling();
    void FillFormats();
    void OnFormatChosen();
    void ShowArea();

    std::unique_ptr<CPaperSizes> m_papers;
    bool m_bShown = false;
    bool m_bFilling = false;
};

class CStampaPage3 : public CStampaPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 481,
        IDC_PRINTER_NAME = 2086,
        IDC_PRINTER_FORMAT = 2087,
        IDC_PRINTER_RESOLUTION = 2088,
        IDC_PORTRAIT_ICON = 2090,
        IDC_LANDSCAPE_ICON = 2091,
        IDC_COLOR_ICON = 2092,
        IDC_MONO_ICON = 2093,
        IDC_PRINTER_SETTING = 2089,
        IDC_CENTRED = 1142,
        IDC_LEFT_MARGIN = 2095,
        IDC_BOTTOM_MARGIN = 2096,
    };
    explicit CStampaPage3(const CStampaContext& context);
    void ShowPrinter();
    void OnPrinterSetting();
    // The resolution text of a device mode's print quality.
    static CString QualityText(int quality);

protected:
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

private:
    void UpdateEnabling();
};

class CStampaPage4 : public CStampaPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 482,
        IDC_OVERLAP_X = 2094,
        IDC_OVERLAP_Y = 2095,
        IDC_FANFOLD = 1141,
        IDC_MARKERS = 1142,
        IDC_TOP_LEFT = 1143,
        IDC_PICTURE_BOTTOM = 2102,
        IDC_PICTURE_TOP = 2101,
    };
    explicit CStampaPage4(const CStampaContext& context);

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

private:
    void ShowPicture();
};

class CStampaPage5 : public CStampaPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 483,
        IDC_RESOLUTION = 1750,
        IDC_TYPE = 1751,
        IDC_COLORS = 2092,
        IDC_FILE_NAME = 2104,
        IDC_BROWSE = 1200,
        IDC_MARGIN_X = 2105,
        IDC_MARGIN_Y = 2107,
        IDC_SIZE = 1196,
        IDC_TEST = 2106,
    };
    explicit CStampaPage5(const CStampaContext& context);
    ~CStampaPage5() override;

    void ReadControls();
    void ShowSize();
    void OnTest();
    void OnBrowse();
    // "%i x %i pixels\n..." with the bytes of an image of the colour mode.
    static CString SizeText(int width, int height, int colorMode);
    // Width and height in pixels of the layout's raster image, margins included.
    static void ImagePixels(const CPrintAreaData& d, int* width, int* height);
    // Whether an image of that size can be made; it is freed again.
    static bool TryAllocate(int width, int height, int colorMode);

protected:
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

private:
    void OnTypeChanged();

    std::unique_ptr<CRasterFormats> m_formats;
    bool m_bFilling = false;
};

class CStampaSheet : public CContextPropertySheet
{
    Q_OBJECT
public:
    enum : UINT
    {
        IDS_CAPTION = 478
    };
    CStampaSheet(CCadObject* area, int* pickOption, CGVKCurves* drawing, CCadDC* view,
                 QWidget* pParentWnd = nullptr);
    ~CStampaSheet() override;

    void RebuildPages();
    CStampaPage1* Page1() const { return m_page1.get(); }
    CStampaPage2* Page2() const { return m_page2.get(); }
    CStampaPage3* Page3() const { return m_page3.get(); }
    CStampaPage4* Page4() const { return m_page4.get(); }
    CStampaPage5* Page5() const { return m_page5.get(); }
    const CStampaContext& Context() const { return m_ctx; }

protected:
    BOOL OnInitDialog() override;

private:
    CStampaContext m_ctx;
    std::unique_ptr<CStampaPage1> m_page1;
    std::unique_ptr<CStampaPage2> m_page2;
    std::unique_ptr<CStampaPage3> m_page3;
    std::unique_ptr<CStampaPage4> m_page4;
    std::unique_ptr<CStampaPage5> m_page5;
};
