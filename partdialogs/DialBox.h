#pragma once
// Dialog 566: one box of the fuselage created or edited on a working copy, with its side,
// top and face previews, the drag handles of its positions and sizes, and the holes and
// splits of its faces.
#include "controls/ContextDialog.h"
#include "core/RectD.h"
#include "elements/Box.h"
#include "partdialogs/ViewPreview.h"
#include "platform/afx/String.h"

#include <QtGlobal>

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CEditDouble;
class CEditDoubleUM;
class CEditIntPos;
class CProgetto;
struct CPreviewCustomization;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QTreeWidget;
class CGVKCurves;

// The side (top) view of the fuselage with its wing elements and boxes, the selected box
// highlighted, over the project's picture, as the box dialog and the Boxes page show it; the
// extents are taken once, at the first build.
CViewBackground BuildBoxesViewPreview(CCadDrawing& drawing, CProgetto& project,
                                      const CPreviewCustomization* options, int selected, bool side,
                                      CRectD* extents, bool* taken);

class CDialBox : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_PREVIEW = 999,
        IDC_TRANSPARENCY_SLIDER = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY_LABEL = 1011,
        IDC_3D_PREVIEW = 1020,
        IDC_APPLY = 1065,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_FORMER = 1095,
        IDC_LIST_ALL = 1096,
        IDC_NAME = 1106,
        IDC_FRONT_EXTRA = 1185,
        IDC_REAR_EXTRA = 1186,
        IDC_FACES = 1188,
        IDC_ADD_FRONT = 1220,
        IDC_ADD_REAR = 1221,
        IDC_APPLY_FORMERS = 1240,
        IDC_APPLY_SPARS = 1242,
        IDC_APPLY_DECKS = 1243,
        IDC_SPLIT_FACE = 1253,
        IDC_ADD_HOLES = 1254,
        IDC_SIDE_PREVIEW = 1263,
        IDC_TOP_PREVIEW = 1264,
        IDC_FACE_PREVIEW = 1265,
        IDC_FORMER_PREVIEW = 1266,
        IDC_FRONT_W = 1267,
        IDC_FRONT_H = 1268,
        IDC_REAR_W = 1269,
        IDC_REAR_H = 1270,
        IDC_FRONT_WIDTH = 1271,
        IDC_FRONT_HEIGHT = 1272,
        IDC_REAR_WIDTH = 1273,
        IDC_REAR_HEIGHT = 1274,
        IDC_DOWN_ANGLE = 1275,
        IDC_RIGHT_ANGLE = 1276,
        IDC_CUSTOMIZE = 1284,
        IDC_THICKNESS = 1755,
    };

    explicit CDialBox(CPreviewCustomization* options, QWidget* pParentWnd = nullptr);
    ~CDialBox() override;

    void ShowValues();
    void ReadValues(BOOL writeBack);
    void GetFormerRange(int* front, int* rear) const;
    int GetSelectedFace() const;
    void FillFaceList();
    void FillFormerCombo();
    void MakeSidePreview();
    void MakeTopPreview();
    void MakeFacePreview();
    void ApplyPreviewView();
    void UpdateHandleEdits();
    void SetPreviewMode(int mode);
    void OnApply();
    void OnAddHoles();
    void OnSplitFace();
    void On3DPreview();
    // Whether the edit has a handle in the current preview mode; with place, the handle is
    // put into the preview.
    bool ShowHandle(int editId, bool place);
    // A handle of the edit dropped with the value the preview reports (the point's y or the
    // handle's length): the edit takes it and, without ctrl, Apply runs. False when the edit
    // has no handle in the current mode.
    bool DropHandle(int editId, double reported, bool ctrl);
    // The preview's drop of the handle of the focused edit.
    void OnPreviewNotify(UINT message);

    // The text of the "Box name" edit and the like, for tests.
    QTreeWidget* GetFaceList() const { return m_pFaces; }
    QComboBox* GetFormerCombo() const { return m_pCombo; }
    CChildCadViewer* GetPreview() const { return m_pPreview; }
    CCadDrawing* GetFaceDrawing() const { return m_pFaceDrawing.get(); }
    CCadDrawing* GetSideDrawing() const { return m_pSideDrawing.get(); }
    QWidget* GetHandleEdit(int id) const;
    int GetPreviewMode() const { return m_nPreviewMode; }

    CBox m_Box;
    CBox m_SavedBox;
    int m_nBoxIndex = -1;
    int m_nNewBox = 1;
    CProgetto* m_pProgetto = nullptr;
    int m_nFocusedEdit = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetNewBoxDefaults();
    void ApplySlots();
    CBox* ProjectBox() const;
    CEditDoubleUM* UMEdit(int id) const;
    void MakeViewPreview(bool side);

    CPreviewCustomization* m_pOptions;
    int m_nPreviewMode = 0;
    bool m_bReady = false;
    QLineEdit* m_pName = nullptr;
    CEditIntPos* m_pFrom = nullptr;
    CEditIntPos* m_pTo = nullptr;
    CEditDouble* m_pDown = nullptr;
    CEditDouble* m_pRight = nullptr;
    CEditDoubleUM* m_pThickness = nullptr;
    QCheckBox* m_pAddFront = nullptr;
    QCheckBox* m_pAddRear = nullptr;
    QCheckBox* m_pApplyFormers = nullptr;
    QCheckBox* m_pApplySpars = nullptr;
    QCheckBox* m_pApplyDecks = nullptr;
    QTreeWidget* m_pFaces = nullptr;
    QButtonGroup* m_pMode = nullptr;
    QComboBox* m_pCombo = nullptr;
    QCheckBox* m_pListAll = nullptr;
    QSlider* m_pSlider = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pSideDrawing;
    std::unique_ptr<CCadDrawing> m_pTopDrawing;
    std::unique_ptr<CCadDrawing> m_pFaceDrawing;
    CRectD m_rectSide, m_rectTop;
    bool m_bSideTaken = false, m_bTopTaken = false;
    CViewBackground m_sideBackground, m_topBackground;
};
