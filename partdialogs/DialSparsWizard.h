#pragma once
// CDialSparsWizard: dialog 499, a group of spars made from one template spar and one of nine
// layouts. The group sits after the project's own spars while the dialog is open, is
// replaced at every update, kept on OK and removed on Cancel.
#include "controls/ContextDialog.h"
#include "elements/Spar.h"
#include "elements/Spars.h"

#include <memory>
#include <vector>

class CCadDrawing;
class CChildCadViewer;
class CEditDoubleUM;
class CEditDoublePos;
class CEditDoubleUMPos;
class CEditIntPos;
class CProgetto;
struct CPreviewCustomization;
class QComboBox;

class CDialSparsWizard : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 499,
        IDC_SECTION_PREVIEW = 998,
        IDC_FORMER_PREVIEW = 999,
        IDC_CREATE_LABEL = 1011,
        IDC_PLACEMENT_GROUP = 1012,
        IDC_START_LABEL = 1013,
        IDC_LAYOUT_LABEL = 1015,
        IDC_3D = 1020,
        IDC_FROM_LABEL = 1052,
        IDC_TO_LABEL = 1053,
        IDC_END_LABEL = 1054,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_UPDATE = 1094,
        IDC_FORMER = 1095,
        IDC_LIST_ALL = 1096,
        IDC_NAME = 1106,
        IDC_SHAPE = 1117,
        IDC_WIDTH_END = 1125,
        IDC_START_PERC = 1126,
        IDC_END_PERC = 1127,
        IDC_COUNT = 1128,
        IDC_HEIGHT_END = 1129,
        IDC_TAPERED = 1182,
        IDC_WIDTH = 1183,
        IDC_HEIGHT = 1184,
        IDC_OFFSET_START = 1185,
        IDC_OFFSET_END = 1186,
        IDC_NOT_ALIGN = 1196,
        IDC_PHANTOM = 1198,
        IDC_FAST = 1264,
        IDC_CUSTOMIZE = 1284,
        IDC_STRAIGHT_RADIAL = 1294,
        IDC_END_UNIT_W = 1305,
        IDC_END_UNIT_H = 1306,
        // A group holds at most this many spars; a pair counts as two.
        kMaxGroupSpars = 100,
    };
    CDialSparsWizard(CPreviewCustomization& previewOptions, QWidget* pParentWnd = nullptr);
    ~CDialSparsWizard() override;

    CProgetto* m_pProgetto = nullptr;
    int m_nLayout = -1;
    CSpar m_template;
    int m_nCount = 5;
    double m_dStart = 0.0;
    double m_dEnd = 1.0;
    std::vector<int> m_exceptions;

    // The spars the layout makes from the template, into out; false (out empty) when the
    // group would exceed kMaxGroupSpars.
    static bool GenerateSpars(int layout, const CSpar& templ, int count, double start, double end,
                              const std::vector<int>& exceptions, CSpars* out);
    // The number of spars the layout makes for count.
    static long long GroupSize(int layout, long long count);

    void ControlsToSpar();
    void SparToControls();
    // Regenerates, replaces the group in the project and rebuilds it; false (the group as
    // before) when the count is refused.
    bool UpdatePreviewPictures();
    void FillFormerCombo();
    void UpdateFormerPreview();
    void UpdateTaperedControls();
    // Dialog 159 on every spar of the group; on OK its list becomes the group's.
    void OnForceNotAlign();
    int GetFirstGenerated() const { return m_nFirstGenerated; }
    int GetIdThreshold() const { return m_nIdThreshold; }
    CCadDrawing* GetFormerDrawing() const { return m_pFormerDrawing.get(); }
    CCadDrawing* GetSectionDrawing() const { return m_pSectionDrawing.get(); }
    void UpdateSectionPreview();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RemoveGroup();

    CPreviewCustomization& m_previewOptions;
    CSpars m_generated;
    int m_nFirstGenerated = 0;
    int m_nIdThreshold = 0;
    bool m_bReady = false;
    bool m_bFilling = false;

    CEditIntPos* m_pFrom = nullptr;
    CEditIntPos* m_pTo = nullptr;
    CEditIntPos* m_pCount = nullptr;
    CEditDoublePos* m_pStart = nullptr;
    CEditDoublePos* m_pEnd = nullptr;
    QComboBox* m_pShape = nullptr;
    QComboBox* m_pFormer = nullptr;
    CEditDoubleUMPos* m_pWidth = nullptr;
    CEditDoubleUMPos* m_pHeight = nullptr;
    CEditDoubleUMPos* m_pWidthEnd = nullptr;
    CEditDoubleUMPos* m_pHeightEnd = nullptr;
    CEditDoubleUM* m_pOffsetStart = nullptr;
    CEditDoubleUM* m_pOffsetEnd = nullptr;
    CChildCadViewer* m_pFormerPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pFormerDrawing;
    CChildCadViewer* m_pSectionPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pSectionDrawing;
};
