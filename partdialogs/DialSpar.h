/*
 * Declares a dialog for one spar on top of CSparDialogBase, whose virtual hooks are overridden
 * here to fill the controls, read them back, make the mirrored twin and refresh the unit texts. To
 * these it adds the control ids, pointers to its own edits, and a viewer and drawing for the
 * section; the drawing for the former preview is held by the base. Two sub-editors can be replaced
 * through static setters, so a replacement applies to the class and not to one open dialog.
 */
#pragma once
// CDialSpar: dialog 498, one spar of the project (name, range, placement, section, offsets,
// path options) with a mirrored twin for a new spar. The working spar lives in the
// project's list while the dialog is open; Cancel gives the list back.
#include "partdialogs/SparDialogBase.h"

#include <functional>
#include <memory>

// Forward declarations are enough for the pointers and references below. Code that dereferences or
// deletes one of these types must include its full header.
class CCadDrawing;
class CChildCadViewer;
class CEditDouble;
class CEditDoublePos;
class CEditDoubleUM;
class CEditDoubleUMPos;
class CEditIntPos;
class CProgetto;
struct CPreviewCustomization;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class CDialSpar : public CSparDialogBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 498,
        IDC_SECTION_PREVIEW = 998,
        IDC_FORMER_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_START_LABEL = 1011,
        IDC_INWARD_GROUP = 1014,
        IDC_3D = 1020,
        IDC_SECTION_PLACEHOLDER = 1038,
        IDC_END_LABEL = 1052,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_UPDATE = 1094,
        IDC_FORMER = 1095,
        IDC_LIST_ALL = 1096,
        IDC_NAME = 1106,
        IDC_KIND = 1107,
        IDC_PERC = 1108,
        IDC_PERC_LABEL = 1109,
        IDC_X_FROM = 1110,
        IDC_X_PERC = 1111,
        IDC_Y_FROM = 1112,
        IDC_X_TO = 1113,
        IDC_Y_TO = 1114,
        IDC_Y_PERC = 1115,
        IDC_ANGLE_FROM = 1116,
        IDC_SHAPE = 1117,
        IDC_ANGLE_TO = 1118,
        IDC_STRAIGHT_TOP = 1121,
        IDC_STRAIGHT_SIDE = 1122,
        IDC_PERC_SIGN = 1123,
        IDC_MIRROR = 1124,
        IDC_WIDTH_END = 1125,
        IDC_HEIGHT_END = 1126,
        IDC_CUSTOM_PATH = 1127,
        IDC_TAPERED = 1182,
        IDC_WIDTH = 1183,
        IDC_HEIGHT = 1184,
        IDC_OFFSET_START = 1185,
        IDC_OFFSET_END = 1186,
        IDC_NOT_ALIGN = 1196,
        IDC_PHANTOM = 1198,
        IDC_SET_PATH = 1199,
        IDC_FAST = 1264,
        IDC_CUSTOMIZE = 1284,
        IDC_STRAIGHT_RADIAL = 1294,
        IDC_X_UNIT_FROM = 1299,
        IDC_Y_UNIT_FROM = 1300,
        IDC_X_UNIT_TO = 1301,
        IDC_Y_UNIT_TO = 1302,
        IDC_END_UNIT_W = 1305,
        IDC_END_UNIT_H = 1306,
    };
    // The spar path editor (dialog 551) and the formers-not-aligned dialog (159) on the spars
    // of the project's list. Without an editor installed the path is kept (IDCANCEL) and
    // dialog 159 itself runs.
    using CustomPathEditor = std::function<INT_PTR(CProgetto& project, int sparIndex, QWidget* parent)>;
    // Static, so the editor installed last serves each later use by any instance. Whatever the
    // callable captures must outlive those uses.
    static void SetCustomPathEditor(CustomPathEditor editor);
    using NotAlignedEditor = std::function<INT_PTR(CProgetto& project, bool newSpar, int sparIndex,
                                                   int mirrorIndex, QWidget* parent)>;
    // The two indices refer to positions in the project's spar list, so they hold just as long as
    // that list is not reordered or shortened.
    static void SetNotAlignedEditor(NotAlignedEditor editor);

    CDialSpar(CPreviewCustomization& previewOptions, QWidget* pParentWnd = nullptr);
    // Must be defined in a source file where CCadDrawing is a complete type, because destroying
    // the unique_ptr member deletes the drawing. An inline default here would not compile for
    // users that see just the forward declaration.
    ~CDialSpar() override;

    void SparToControls() override;
    void ControlsToSpar(bool writeBack) override;
    bool MakeMirroredSpar() override;
    void UpdatePreviewPictures();
    void UpdatePlacementControls();
    void UpdateTaperedControls();
    void UpdateUnitTexts() override;
    void UpdateSectionPreview();
    void UpdateFormerPreview();
    void FillFormerCombo();
    void RefreshPointEdits();
    void OnXPercent();
    void OnYPercent();
    void OnStraightTop();
    void OnStraightSide();
    void OnStraightRadial();
    void OnCustomPath();
    void OnSetCustomPath();
    void OnForceNotAlign();
    void On3DPreview();
    // wParam 0 a drop at the viewer's result, 1 a query; the edit, the focused one when null.
    int OnMovePointMessage(int wParam, QWidget* edit, bool ctrl);
    int OnRotatePointMessage(int wParam, QWidget* edit, bool ctrl);
    bool IsRangeLongEnough();

    // These three getters hand out plain pointers without ownership. The drawings stay with the
    // dialog, so callers must not delete them or keep them after it closes.
    CChildCadViewer* GetSectionPreview() const { return m_pSectionPreview; }
    CCadDrawing* GetFormerDrawing() const { return m_pFormerDrawing.get(); }
    CCadDrawing* GetSectionDrawing() const { return m_pSectionDrawing.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ApplyPreset();
    void SetPointEdit(QWidget* edit, double mm, double frac, bool percent);
    void OnViewerNotify(unsigned message);

    bool m_bSectionReady = false;

    QComboBox* m_pShape = nullptr;
    QLabel* m_pPercLabel = nullptr;
    CEditDoublePos* m_pPerc = nullptr;
    CEditDoubleUM* m_pXFrom = nullptr;
    CEditDoubleUM* m_pXTo = nullptr;
    CEditDouble* m_pAngleFrom = nullptr;
    CEditDouble* m_pAngleTo = nullptr;
    CEditDoubleUMPos* m_pWidth = nullptr;
    CEditDoubleUMPos* m_pHeight = nullptr;
    CEditDoubleUMPos* m_pWidthEnd = nullptr;
    CEditDoubleUMPos* m_pHeightEnd = nullptr;
    CEditDoubleUM* m_pOffsetStart = nullptr;
    CEditDoubleUM* m_pOffsetEnd = nullptr;
    CChildCadViewer* m_pSectionPreview = nullptr;
    // Owned here and destroyed before the base class part, hence before the Qt child widgets go. A
    // viewer that points at this drawing has to be detached first.
    std::unique_ptr<CCadDrawing> m_pSectionDrawing;
};
