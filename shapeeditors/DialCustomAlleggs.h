#pragma once
// CDialCustomAlleggs: dialog 559 "Customization of lightening holes". The lightening holes
// of one flat part listed, added (four kinds), changed by their parameters or by dragging
// the selected hole's grips, removed, and copied between parts through a clipboard that
// lasts as long as the program; the weight saving is the share of the part's area the holes
// remove. The list is edited in place; Cancel puts it back.
#include <QDialog>

#include "core/RectD.h"
#include "platform/afx/String.h"
#include "platform/ui/Dialog.h"
#include "project/Alleggs.h"
#include "shapeeditors/ElementListDialog.h"

#include <memory>

class CCadDrawing;
class CCadObject;
class CChildViewSideAllegg;
class CEditDouble;
class CEditDoubleUM;
class CEditDoubleUMPos;
class CGVKCurves;
class CProgetto;
class CTextStyle;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTreeWidget;

// The holes copied by "Copy Holes", kept for the whole program run.
CAlleggs& GetHoleClipboard();

// The list picture of an image index: 0-8 the web patterns, 9 a rectangle, 10 an ellipse.
QImage MakeHoleIcon(int imageIndex);
// The icon resources in image-list order.
inline constexpr UINT kHoleIconIds[11] = {514, 515, 516, 518, 519, 517, 520, 521, 522, 523, 524};

class CDialCustomAlleggs : public CElementListDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 559,
        IDC_LIST = 1188,
        IDC_SAVING = 1196,
        IDC_ADD_HOLE = 1104,
        IDC_ADD_SHAPED = 1108,
        IDC_ADD_RECTANGLE = 1105,
        IDC_ADD_ELLIPSE = 1107,
        IDC_REMOVE = 1106,
        IDC_REMOVE_ALL = 1109,
        IDC_COPY = 2165,
        IDC_PASTE = 1299,
        IDC_GROUP = 1011,
        IDC_X = 1257,
        IDC_Y = 1071,
        IDC_TYPE_LABEL = 1052,
        IDC_PATTERN = 1245,
        IDC_WIDTH = 2064,
        IDC_THICKNESS_LABEL = 1053,
        IDC_THICKNESS = 1755,
        IDC_HEIGHT = 2067,
        IDC_SYMMETRY_LABEL = 1054,
        IDC_SYMMETRY = 1260,
        IDC_ANGLE = 1265,
        IDC_DEGREES = 1012,
        IDC_X_MIRROR = 1261,
        IDC_Y_MIRROR = 1262,
        IDC_RIB_MODE = 1619,
        IDC_APPLY = 1065,
        IDC_ZOOM_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_MEASURE = 1019,
        IDC_SHOW_INDEX = 1244,
        IDC_SHOW_FORMERS = 1340,
        IDC_PLACEHOLDER = 1010,
        IDC_STATUS = 1007,
        IDC_UNIT_X = 1643,
        IDC_UNIT_SIZE = 1644,
        IDC_UNIT_THICKNESS = 1646,
    };

    explicit CDialCustomAlleggs(QWidget* parent = nullptr);
    ~CDialCustomAlleggs() override;

    // Set by the opener before DoModal.
    CProgetto* m_pProject = nullptr;
    CAlleggs* m_pHoles = nullptr;
    CGVKCurves* m_pOutlineCurves = nullptr;
    CCadObject* m_pOutlineObject = nullptr;
    int m_nMode = 0;
    double m_dPartArea = -1.0;
    double m_dOriginX = 0.0;
    double m_dScale = 1.0;

    bool OnCommand(UINT id);
    LRESULT OnEditorMessage(UINT message);
    CChildViewSideAllegg* GetEditor() const { return m_pEditor; }
    CCadDrawing* GetPreview() const { return m_pPreview.get(); }
    QTreeWidget* GetList() const { return m_pList; }
    int GetPreviewHole() const { return m_nPreviewHole; }
    int GetPreviewShapeId() const { return m_nPreviewShapeId; }
    double GetPartArea() const { return m_dPartArea; }

    void OnAddHole();
    void OnAddShapedHole();
    void OnAddRectangle();
    void OnAddEllipse();
    void OnApplyToSelected();
    void OnShapeDragged();
    void OnCyclePattern();
    void OnRemoveSelected();
    void OnRemoveAll();
    void OnCopyHoles();
    void OnPasteHoles();
    void FillList(bool selectLast);
    void EnableButtons();
    int GetSelectedHole() const;
    void RebuildPreview();
    void AddHoleToPreview(int hole, int selected, const CTextStyle& style);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    CShapeEditorWnd* ListEditor() const override;
    void RestoreBackup() override;

private:
    void OnHoleSelected();
    void AfterAdd();
    // A rectangle or an ellipse from the size, centre, angle and mirror fields.
    void AddSizedHole(bool ellipse);
    void BindHole(CAllegg* hole) const;
    void AddReferenceLines(CGVKCurves* c, const CRectD& e, double b, const CTextStyle& style);
    double ReadThickness() const;

    std::unique_ptr<CCadDrawing> m_pPreview;
    CAlleggs m_backup;
    CRectD m_rectPart;
    CString m_strUnit;
    CChildViewSideAllegg* m_pEditor = nullptr;
    QTreeWidget* m_pList = nullptr;
    QLabel* m_pSaving = nullptr;
    QGroupBox* m_pGroup = nullptr;
    CEditDoubleUM* m_pX = nullptr;
    CEditDoubleUM* m_pY = nullptr;
    QLabel* m_pTypeLabel = nullptr;
    QLabel* m_pThicknessLabel = nullptr;
    QLabel* m_pSymmetryLabel = nullptr;
    QComboBox* m_pPattern = nullptr;
    CEditDoubleUMPos* m_pWidth = nullptr;
    CEditDoubleUMPos* m_pThickness = nullptr;
    CEditDoubleUMPos* m_pHeight = nullptr;
    QComboBox* m_pSymmetry = nullptr;
    CEditDouble* m_pAngle = nullptr;
    QLabel* m_pDegrees = nullptr;
    QLabel* m_pUnitSize = nullptr;
    QLabel* m_pUnitThickness = nullptr;
    QCheckBox* m_pXMirror = nullptr;
    QCheckBox* m_pYMirror = nullptr;
    QCheckBox* m_pRibMode = nullptr;
    QCheckBox* m_pShowIndex = nullptr;
    QCheckBox* m_pShowFormers = nullptr;
    QLabel* m_pStatus = nullptr;
    int m_nPreviewHole = -1;
    int m_nPreviewShapeId = -1;
    bool m_bFilling = false;
};

// Dialog 559 on an element's hole list; the seam the part dialogs call.
struct CElementEditRequest;
INT_PTR RunCustomHoles(CElementEditRequest& request);
