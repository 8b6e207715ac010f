#pragma once
// CProgettoPageScaletto: pages 18 and 19 of the wizard, the building jig of one kind (0 the
// normal jig, 1 the top/down one): its sizes, the global couple of mirrored spars, and per
// standard former the couple and the shape of its vertical element.
#include "wizard/ProgettoPageBase.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CEditDoubleUMPos;
class QComboBox;
class QTreeWidget;

class CProgettoPageScaletto : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 502,
        IDC_DIMENSIONS = 998,
        IDC_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_ELEMENTS_GROUP = 1011,
        IDC_3D = 1020,
        IDC_SPARS_PREVIEW = 1021,
        IDC_APPLY = 1026,
        IDC_DIMENSIONS_PLACEHOLDER = 1038,
        IDC_ELEMENTS = 1046,
        IDC_SHAPE_LABEL = 1052,
        IDC_LOCAL_LABEL = 1053,
        IDC_GLOBAL = 1140,
        IDC_THICKNESS_VERT = 1141,
        IDC_FW = 1142,
        IDC_LH = 1143,
        IDC_LW = 1144,
        IDC_FH = 1145,
        IDC_THICKNESS_SPARS = 1146,
        IDC_SW = 1147,
        IDC_MAX_LENGTH = 1148,
        IDC_NOTE = 1149,
        IDC_COMPUTE = 1150,
        IDC_LOCAL = 1151,
        IDC_MARKERS = 1154,
        IDC_SHAPE = 1200,
        IDC_CUSTOMIZE = 1284,
    };
    // Special couple values of the combos.
    static constexpr int kUseGlobal = -2;
    static constexpr int kNoCouple = -1;

    explicit CProgettoPageScaletto(int jigKind);
    ~CProgettoPageScaletto() override;

    int GetJigKind() const { return m_nJig; }
    void ShowValues();
    void ReadValues();
    void RefreshElementsList();
    void FillGlobalCouples();
    void FillLocalCouples();
    void FillElementShapes();
    void ShowCurrentElement();
    void ApplyAndShow();
    void OnApplyJig();
    void OnComputeSizes();
    void On3DPreview();
    void OnSparsPreview();
    void OnLocalCoupleChanged();
    void OnElementShapeChanged();
    void OnElementSelected();
    // A couple travels as two values in the combo item (the Ids may be any int).
    static void AddCouple(QComboBox* combo, const QString& text, int a, int b);
    static void ReadCouple(const QComboBox* combo, int* a, int* b);
    int GetSelectedElement() const;

    QTreeWidget* GetElementList() const { return m_pElements; }
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }
    CCadDrawing* GetDimensionsDrawing() const { return m_pDimensionsDrawing.get(); }
    // The stacked jig spars of the last spars preview.
    CCadDrawing* GetSparsDrawing() const { return m_pSparsDrawing.get(); }

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    void RebuildElement();
    CEditDoubleUMPos* SizeEdit(int index) const;
    double* Size(int index) const;

    int m_nJig;
    QComboBox* m_pGlobal = nullptr;
    QComboBox* m_pLocal = nullptr;
    QComboBox* m_pShape = nullptr;
    QTreeWidget* m_pElements = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    CChildCadViewer* m_pDimensions = nullptr;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    std::unique_ptr<CCadDrawing> m_pDimensionsDrawing;
    std::unique_ptr<CCadDrawing> m_pSparsDrawing;
};
