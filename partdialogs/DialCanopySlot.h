#pragma once
// CDialCanopySlot: dialog 571, one canopy slot on a working copy: its front and rear lower
// corners with their vertical angles and drag handles, the three slot covers and their
// lightening holes, the cutting jig, the canopy's STL solid and its export, and the side,
// covers and jig previews.
#include "controls/ContextDialog.h"
#include "core/RectD.h"
#include "elements/CanopySlot.h"

#include <functional>
#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CEditDouble;
class CEditDoubleUM;
class CProgetto;
struct CPreviewCustomization;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;

class CDialCanopySlot : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 571,
        IDC_PREVIEW = 1000,
        IDC_SLIDER = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY = 1011,
        IDC_3D = 1020,
        IDC_CREATE_STL = 1021,
        IDC_APPLY = 1065,
        IDC_NAME = 1106,
        IDC_HOLES_THICKNESS = 1131,
        IDC_PREVIEW_OF = 1226,
        IDC_TO_FORMERS = 1240,
        IDC_TO_SIDES = 1241,
        IDC_TO_SHAPED_SPARS = 1242,
        IDC_TO_DECKS = 1243,
        IDC_TO_BOXES = 1247,
        IDC_TO_ANGLED = 1249,
        IDC_FRONT_T = 1323,
        IDC_FRONT_E = 1324,
        IDC_FRONT_AUTO = 1325,
        IDC_FRONT_HOLES = 1326,
        IDC_BOTTOM_T = 1327,
        IDC_BOTTOM_E = 1328,
        IDC_BOTTOM_AUTO = 1329,
        IDC_BOTTOM_HOLES = 1330,
        IDC_REAR_T = 1331,
        IDC_REAR_E = 1332,
        IDC_REAR_AUTO = 1333,
        IDC_REAR_HOLES = 1334,
        IDC_JIG_T = 1335,
        IDC_JIG_H = 1336,
        IDC_HOLES_TYPE = 1337,
        IDC_EXPORT = 1338,
        IDC_BULK = 1339,
        IDC_FRONT_X = 1393,
        IDC_FRONT_Y = 1394,
        IDC_FRONT_ANGLE = 1395,
        IDC_REAR_X = 1396,
        IDC_REAR_Y = 1397,
        IDC_REAR_ANGLE = 1398,
    };
    // The automatic hole pattern of "Apply Autom. Holes" (pattern type, holes thickness,
    // the cover's bounding rectangle) into the cover's hole list; an empty one puts back the
    // project's own pattern.
    using AutomaticHoles =
        std::function<bool(CAlleggs& holes, int type, double thickness, const CRectD& area)>;
    static void SetAutomaticHoles(AutomaticHoles fill);
    using Preview3DBuilder =
        std::function<void(CProgetto& project, const CPreviewCustomization* options, int kind, int index)>;
    static void SetPreview3DBuilder(Preview3DBuilder builder);

    explicit CDialCanopySlot(CPreviewCustomization* options, QWidget* parent = nullptr);
    ~CDialCanopySlot() override;

    void ReadControls();
    void WriteControls();
    void OnApply();
    void MakePreview();
    void SetPreviewOf(int index);
    int GetPreviewOf() const { return m_nPreviewOf; }
    bool ShowHandle(int editId, bool place);
    bool DropHandle(int editId, bool ctrl);
    void RefreshHandles();
    void OnCreateStl();
    void OnAutomaticHoles(int cover);
    void OnCustomizeHoles(int cover);
    void On3DPreview();
    // The canopy solid or solids into one file or one file per solid; false when nothing
    // was written.
    bool OnExportStl();

    CChildCadViewer* GetPreview() const { return m_pPreview; }
    CCadDrawing* GetSideDrawing() const { return m_pSideDrawing.get(); }
    CCadDrawing* GetPartsDrawing() const { return m_pPartsDrawing.get(); }

    CPreviewCustomization* m_pPreviewOptions = nullptr;
    int m_bNewSlot = 1;
    int m_nIndex = -1;
    CCanopySlot m_slot;
    CProgetto* m_pProgetto = nullptr;
    double m_dHolesThicknessMM = 5.0;
    int m_nHolesType = 0;
    int m_nFocusedEdit = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetNewSlotCorners();
    void OnViewerNotify(UINT message);
    CEditDoubleUM* UM(int id) const;

    int m_nPreviewOf = 0;
    bool m_bReady = false;
    bool m_bWriting = false;
    QLineEdit* m_pName = nullptr;
    QComboBox* m_pHolesType = nullptr;
    QComboBox* m_pPreviewOfCombo = nullptr;
    QSlider* m_pSlider = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pSideDrawing;
    std::unique_ptr<CCadDrawing> m_pPartsDrawing;
    CRectD m_rectSide;
    bool m_bSideTaken = false;
    bool m_bSidePicture = false;
};
