#pragma once
// CProgettoPageOrdinateAngled: page 7 of the wizard, the optional angled formers: a list,
// their values (position, angle, thickness, crossing strategy, switches), the side view
// whose handles move and turn the selected one, and its section.
#include "wizard/ProgettoPageBase.h"

#include "core/RectD.h"

#include <functional>
#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class CEditDouble;
class CEditDoubleUMPos;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QTreeWidget;

class CProgettoPageOrdinateAngled : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 560,
        IDC_SECTION_PREVIEW = 998,
        IDC_SIDE_PREVIEW = 999,
        IDC_SLIDER = 1008,
        IDC_SIDE_PLACEHOLDER = 1010,
        IDC_SECTION_PLACEHOLDER = 1011,
        IDC_TRANSPARENCY_LABEL = 1012,
        IDC_3D = 1020,
        IDC_APPLY = 1026,
        IDC_SECTION_LABEL = 1052,
        IDC_REMOVE = 1066,
        IDC_POSITION = 1070,
        IDC_THICKNESS = 1089,
        IDC_ADD = 1104,
        IDC_LIST = 1188,
        IDC_SLOTS = 1248,
        IDC_SPAR_SLOTS = 1249,
        IDC_STRATEGY = 1250,
        IDC_LITTLE_MATERIAL = 1251,
        IDC_ANGLE = 1755,
    };
    static constexpr double kMaxAngle = 1.2566370614359172;
    static constexpr int kNoSplit = 7;

    CProgettoPageOrdinateAngled();
    ~CProgettoPageOrdinateAngled() override;

    void ReadControls();
    void UpdateControls();
    void FillAngledList();
    void UpdateButtons();
    void PlaceControlPoints();
    // owner: 1 the position edit, 2 the angle edit, 0 none.
    void PlaceControlPoints(int owner);
    void DrawSidePreview();
    // Step 7 of the side preview: the project's background picture under it, when there is one.
    void PlaceSidePicture();
    void DrawAngledPreview();
    void OnAngledSelected();
    void OnAdd();
    void OnApplySelected();
    void OnRemove();
    void On3DPreview();
    void OnStrategyChanged();
    // The side preview's notifications: 1029 point dropped, 1030 handle released.
    void OnViewerNotify(UINT message);
    int GetSelectedRow() const;
    // Whether Ctrl is held at a drop; the keyboard's state unless a test replaces it.
    static void SetCtrlReader(std::function<bool()> reader);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    QTreeWidget* GetList() const { return m_pList; }
    CChildCadViewer* GetSidePreview() const { return m_pSidePreview; }
    CCadDrawing* GetSideDrawing() const { return m_pSideDrawing.get(); }
    CCadDrawing* GetSectionDrawing() const { return m_pSectionDrawing.get(); }
    // The edit that owns the side preview's control point: 0 none, 1 position, 2 angle.
    int GetControlOwner() const { return m_nControlOwner; }

    int m_nSlots = 0;
    int m_nSparSlots = 0;
    int m_nStrategy = -1;
    int m_nLittleMaterial = 0;
    double m_dPosition = 0.0;
    double m_dAngle = 0.0;
    double m_dThickness = 3.0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StoreInto(int index);
    void Modified();

    CColorButton* m_p3D = nullptr;
    CColorButton* m_pAdd = nullptr;
    QCheckBox* m_pLittle = nullptr;
    CColorButton* m_pApply = nullptr;
    CColorButton* m_pRemove = nullptr;
    QLabel* m_pTransparencyLabel = nullptr;
    QSlider* m_pSlider = nullptr;
    QTreeWidget* m_pList = nullptr;
    QCheckBox* m_pSlots = nullptr;
    QCheckBox* m_pSparSlots = nullptr;
    QComboBox* m_pStrategy = nullptr;
    CEditDoubleUMPos* m_pPosition = nullptr;
    CEditDouble* m_pAngle = nullptr;
    CEditDoubleUMPos* m_pThickness = nullptr;
    CChildCadViewer* m_pSidePreview = nullptr;
    CChildCadViewer* m_pSectionPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pSideDrawing;
    std::unique_ptr<CCadDrawing> m_pSectionDrawing;
    bool m_bFramed = false;
    CRectD m_rectFrame;
    // The picture is loaded at the first drawing after activation.
    bool m_bPictureLoaded = false;
    int m_nControlOwner = 0;
};
