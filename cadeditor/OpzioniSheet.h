#pragma once
// COpzioniSheet: the "Options" sheet of the CAD view. Its pages write the application's
// options as the user leaves them; Apply and OK push the options into every open CAD
// drawing and view, Cancel puts back the options of the last Apply or of the opening.
#include "controls/ContextDialog.h"
#include "core/Opzioni.h"

class CViewCad;
class CColorSwatch;
class COpzioniSheet;

// One option's edit: the control, how the option shows and how a typed value is stored.
struct COpzioniIntField
{
    int id;
    int* option;
    bool twice; // shown doubled, stored halved
    int minimum;
};

// The sheet side of the pages' Apply: the CAD and the CAM options sheets push the options
// into their open documents once, after the last page that takes part.
class COpzioniApplyTarget
{
public:
    virtual ~COpzioniApplyTarget() = default;
    virtual bool IsLastAppliedPage(const CPropertyPage* page) const = 0;
    virtual void ApplyOptions() = 0;
};

class COpzioniPageBase : public CContextPropertyPage
{
    Q_OBJECT
public:
    COpzioniPageBase(UINT nIDTemplate, const char* caption, CViewCad* view);
    COpzioniSheet* Sheet() const;
    CViewCad* GetView() const { return m_pView; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    // Controls from the options, and the controls' values into the options.
    virtual void ShowValues();
    virtual void StoreValues();

    // Row builders of the page's form.
    void AddSwatch(class QFormLayout* form, int id, const char* label, COLORREF* colour);
    void AddInt(class QFormLayout* form, int id, const char* label, int* option, bool twice, int minimum);
    class QCheckBox* AddCheck(class QLayout* box, int id, const char* label, int* option);
    // The " Right click : " group: the contextual menu always, or 'Enter' for a click longer
    // than the delay edit's milliseconds; its two radios into *always and *enter.
    void AddRightClickGroup(class QVBoxLayout* box, int alwaysId, int enterId, int delayId,
                            class QRadioButton** always, class QRadioButton** enter);

    CViewCad* m_pView;
    std::vector<COpzioniIntField> m_ints;
    std::vector<std::pair<int, int*>> m_checks;
};

class COpzioniPage1 : public COpzioniPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 540,
        IDC_BACKGROUND = 2112,
        IDC_PANE_BACKGROUND = 2113,
        IDC_PANE_TEXT = 2114,
        IDC_CONSTRUCTION = 2115,
        IDC_FONT_NAME = 1895,
        IDC_FONT_STYLE = 1896,
        IDC_FONT_HEIGHT = 1897,
        IDC_HIGHLIGHT = 1141,
        IDC_REFERENCE_LINES = 1142,
        IDC_TOOLTIP = 1143,
        IDC_POINT_SIZE = 2116,
        IDC_TEXT_HEIGHT = 2117,
        IDC_REGION_AREA = 2118,
    };
    explicit COpzioniPage1(CViewCad* view);

protected:
    void ShowValues() override;
    void StoreValues() override;
};

class COpzioniPage2 : public COpzioniPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 539,
        IDC_CROSSHAIR = 2117,
        IDC_PICKBOX = 2118,
        IDC_APERTURE = 2119,
        IDC_GRIPS = 2120,
        IDC_GRIPS_T4 = 2125,
        IDC_MAX_VERTICES = 2121,
        IDC_GRIP_INDEX = 1141,
    };
    explicit COpzioniPage2(CViewCad* view);
};

class COpzioniPage3 : public COpzioniPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 538,
        IDC_AUTOSNAP_SIZE = 2123,
        IDC_LIFETIME = 2125,
        IDC_LIFETIME_FAR = 2126,
        IDC_MULTI_OSNAP = 1141,
        IDC_SNAP_SIZE = 2127,
        IDC_SMART_SIZE = 2129,
    };
    explicit COpzioniPage3(CViewCad* view);
};

class COpzioniPage4_LE : public COpzioniPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 537,
        IDC_ALWAYS_MENU = 2127,
        IDC_CLICK_ENTER = 2128,
        IDC_DELAY = 2129,
        IDC_PATTERN_LENGTH = 1822,
        IDC_MIRRTEXT = 1143,
        IDC_BANDING = 1144,
    };
    explicit COpzioniPage4_LE(CViewCad* view);

protected:
    void ShowValues() override;
    void StoreValues() override;

private:
    void OnRadio();
};

class COpzioniSheet : public CContextPropertySheet, public COpzioniApplyTarget
{
    Q_OBJECT
public:
    COpzioniSheet(CViewCad* view, QWidget* parent = nullptr);
    ~COpzioniSheet() override;

    INT_PTR DoModal() override;
    // The options into every open CAD drawing and view; a later Cancel comes back here.
    void ApplyToDrawings();
    // True for the last page that takes part in Apply (so the drawings are rebuilt once).
    bool IsLastAppliedPage(const CPropertyPage* page) const override;
    void ApplyOptions() override { ApplyToDrawings(); }

    COpzioniPage1 m_page1;
    COpzioniPage2 m_page2;
    COpzioniPage3 m_page3;
    COpzioniPage4_LE m_page4;
    COpzioni m_saved;
    CViewCad* m_pView;
};
