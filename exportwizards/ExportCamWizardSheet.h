#pragma once
// CExportCamWizardSheet: the CAM cutting wizard, four pages in wizard mode: the parts to
// cut and their edits, the material sheet and origin, the cutting properties, and the
// nested preview. Finish hands every nested sheet group to a new CAM project.
#include "drawing/CadDrawing.h"
#include "exportwizards/ExportCamSettings.h"
#include "nesting/CutPartList.h"
#include "platform/ui/PropertySheet.h"

#include <functional>
#include <memory>
#include <vector>

class CChildCadViewer;
class CCheckTreeCtrl;
class CDialSheetingParts;
class CLabel;
class CNesting;
class CProgetto;
class QComboBox;
class QMenu;
class QSlider;
class QTreeWidgetItem;
class CExportCamWizardPage1;
class CExportCamWizardPage2;
class CExportCamWizardPage3;
class CExportCamWizardPage4;

// The application's CAM hand-over slot: a new untitled CAM project takes the name, the
// container's objects and the settings before the call returns; the container stays the
// caller's. The shell installs it; without it nothing opens.
using CamDrawingHandover =
    std::function<void(const CString& name, CGVKCurves* curves, const CCamJobSettings& settings)>;
void SetCamDrawingHandover(CamDrawingHandover handover);

// The label dialog of page 4 (moves or removes the labels of one result drawing in place);
// true on OK. Without it the button stays disabled.
using AdjustLabelsDialog = std::function<bool(CCadDrawing* drawing, QWidget* parent)>;
void SetAdjustLabelsDialog(AdjustLabelsDialog dialog);

class CExportCamWizardSheet : public CPropertySheet
{
    Q_OBJECT
public:
    explicit CExportCamWizardSheet(QWidget* parent = nullptr);
    ~CExportCamWizardSheet() override;

    // The listed parts in list order, and those of them that are checked.
    std::vector<CCutPart*> ListedParts() const;
    std::vector<CCutPart*> CheckedParts() const;
    void GetLargestPartExtents(double* width, double* height) const;
    // Nests the checked parts into the result drawings; the number of drawings.
    int CreateNesting();
    // Every result drawing to a new CAM project: "name" for one, "name_1"... for more.
    void HandOverResults();

    CDialSheetingParts* SidesDialog() const { return m_sidesDialog.get(); }
    CCheckTreeCtrl* Tree() const;
    CExportCamWizardPage1* Page1() const { return m_page1.get(); }
    CExportCamWizardPage2* Page2() const { return m_page2.get(); }
    CExportCamWizardPage3* Page3() const { return m_page3.get(); }
    CExportCamWizardPage4* Page4() const { return m_page4.get(); }

    CProgetto* project = nullptr;
    int finished = 0;
    CExportCamSettings settings;
    // The part records of the tree's items.
    std::vector<std::unique_ptr<CCutPart>> parts;
    CCadDrawingList results;
    std::unique_ptr<CNesting> nesting;

protected:
    BOOL OnInitDialog() override;

private:
    std::unique_ptr<CDialSheetingParts> m_sidesDialog;
    std::unique_ptr<CExportCamWizardPage1> m_page1;
    std::unique_ptr<CExportCamWizardPage2> m_page2;
    std::unique_ptr<CExportCamWizardPage3> m_page3;
    std::unique_ptr<CExportCamWizardPage4> m_page4;
};

// Button 1152 of the Projects manager: the wizard on the built project; true after Finish.
bool RunCamCuttingWizard(CProgetto& project, QWidget* parent);

class CExportCamWizardPage1 : public CPropertyPage
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 574,
        IDC_TREE = 2160,
        IDC_PREVIEW = 999,
        IDC_PREVIEW_FRAME = 1010,
        IDC_TRANSPARENCY_LABEL = 1011,
        IDC_TRANSPARENCY = 1008,
        IDC_EDIT_PARTS = 1021,
        IDC_COUNTER = 1196,
        IDC_THICKNESS_LIST = 1755,
        IDC_THICKNESS_UNIT = 1643,
        IDC_SELECT_THICKNESS = 1692,
        IDC_CHECK_ALL = 1693,
        IDC_UNCHECK_ALL = 1694,
        IDC_EXPAND_ALL = 1695,
        IDC_COLLAPSE_ALL = 1696,
        IDC_UPPER_LOWER = 1224,
        IDC_EXPORT_STL = 1154,
        IDC_PREVIEW_STL = 1375,
        IDC_PREVIEW_3D = 1374,
    };
    // Context commands of menu 210.
    enum : UINT
    {
        ID_SPLIT = 32832,
        ID_REMOVE_SPLITS = 32845,
        ID_MULTIPLE_PARTS = 32846,
        ID_HOLES = 32834,
        ID_REMOVE_HOLES = 32847,
        ID_ROTATE_ANGLE = 32836,
        ID_ROTATE_HORIZONTAL = 32837,
        ID_ROTATE_VERTICAL = 32838,
        ID_REMOVE_ROTATION = 32848,
        ID_REMOVE_ALL = 32852,
        ID_RENAME = 32851,
        ID_RELABEL = 32841,
        ID_CUSTOM_COUNT = 32849,
        ID_DEFAULT_COUNT = 32850,
        ID_INFO = 32844,
        ID_CLONE = 32853,
        ID_CLONE_PERMANENT = 32855,
        ID_DELETE = 32854,
        ID_EXPORT_TN1 = 32861,
        ID_IMPORT_TN1 = 32862,
    };
    static constexpr int kCopyEditIds[kCutPartKinds] = {1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292,
                                                        1293, 1294, 1297, 1298, 1299, 1295, 1296};

    explicit CExportCamWizardPage1(CExportCamWizardSheet* sheet);
    ~CExportCamWizardPage1() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

    void BuildTree();
    void UpdateCounter();
    void SelectThickness();
    void OnUpperLowerSides();
    // Runs a context command on the selected item (and, for the recursive ones, on every
    // part under it).
    void RunCommand(UINT id);
    // The popup of menu 210 for the selection: 0 a part, 1 a group; null without selection.
    std::unique_ptr<QMenu> BuildContextMenu();
    void ExportStl();
    void PreviewStl();
    void RefreshPreview(bool zoomFit);
    void ReadCopies();
    void WriteCopies();
    CCutPart* SelectedPart() const;
    QTreeWidgetItem* ItemOf(const CCutPart* part) const;
    CChildCadViewer* Viewer() const { return m_viewer; }
    CCadDrawing* SideView() const { return m_sideView.get(); }
    CCheckTreeCtrl* TreeCtrl() const { return m_tree; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    QTreeWidgetItem* AddPartItem(QTreeWidgetItem* parent, std::unique_ptr<CCutPart> part, const CString& text,
                                 QTreeWidgetItem* after);
    void DeletePartItem(QTreeWidgetItem* item);
    // One part of a recursive run; false ends the run (a dialog was cancelled).
    bool RunOnPart(UINT id, QTreeWidgetItem* item);
    void ExportTn1(CCutPart* part);
    void ImportTn1(CCutPart* part);
    bool BuildStl(CCutPart* part, class CStlFile* file) const;
    void UpdateButtons();
    void FillThicknessList();
    CString PartText(const CCutPart& part) const;

    CExportCamWizardSheet* m_sheet;
    CCheckTreeCtrl* m_tree = nullptr;
    CChildCadViewer* m_viewer = nullptr;
    CCadDrawing m_partView;
    std::unique_ptr<CCadDrawing> m_sideView;
    QTreeWidgetItem* m_upperGroup = nullptr;
    QTreeWidgetItem* m_lowerGroup = nullptr;
    // The answer of the running command, asked once per run.
    bool m_asked = false;
    double m_askedAngle = 0.0;
    CString m_askedText;
    int m_askedCount = 0;
};

class COriginPicture;

class CExportCamWizardPage2 : public CPropertyPage
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 542,
        IDC_WIDTH = 1753,
        IDC_HEIGHT = 1754,
        IDC_THICKNESS = 1755,
        IDC_SPACING = 1162,
        IDC_COLUMNS = 1756,
        IDC_ROWS = 1757,
        IDC_TOTAL_WIDTH = 1758,
        IDC_TOTAL_HEIGHT = 1759,
        IDC_MIN_WIDTH = 1169,
        IDC_MIN_HEIGHT = 1168,
        IDC_ROTATION = 1176,
        IDC_LABELS = 1163,
        IDC_KEEP_FORMERS = 1815,
        IDC_TEXT_STYLE = 1164,
        IDC_PICTURE = 1010,
    };
    explicit CExportCamWizardPage2(CExportCamWizardSheet* sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

    void Evaluate();
    void ShowMinimal();
    void CheckThickness();
    void WriteControls();
    COriginPicture* Picture() const { return m_picture; }
    double MinimalWidth() const { return m_minWidth; }
    double MinimalHeight() const { return m_minHeight; }

private:
    CExportCamWizardSheet* m_sheet;
    COriginPicture* m_picture = nullptr;
    bool m_initialised = false;
    double m_largestW = -1.0, m_largestH = -1.0;
    double m_minWidth = 0.0, m_minHeight = 0.0;
};

class CExportCamWizardPage3 : public CPropertyPage
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 543,
        IDC_CUT_TOOL = 2193,
        IDC_CUT_SELECT = 2194,
        IDC_CUT_EDIT = 2195,
        IDC_ENGRAVE = 1170,
        IDC_ENGR_TOOL = 2196,
        IDC_ENGR_SELECT = 2197,
        IDC_ENGR_EDIT = 2198,
        IDC_DEPTH = 1171,
        IDC_SAFE_Z = 2188,
        IDC_HOME_X = 2189,
        IDC_HOME_Y = 2190,
        IDC_HOME_Z = 2191,
        IDC_SAFE_Z_STATUS = 1196,
        IDC_BRIDGES = 1172,
        IDC_BRIDGE_TEXT = 1174,
        IDC_BRIDGE_EDIT = 1173,
        IDC_OVERCUT = 1142,
    };
    explicit CExportCamWizardPage3(CExportCamWizardSheet* sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

    void UpdateEnabling();
    void UpdateToolLabels();
    void ReadControls();
    void WriteControls();
    void SelectTool(bool engraving);
    void EditTool(bool engraving);
    void EditBridges();
    double Clearance() const { return m_clearance; }

    // The tool database in selection mode and Edit Tool; true on OK. Tests replace them.
    std::function<bool(CTool* tool)> chooseTool;
    std::function<bool(CTool* tool)> editTool;

private:
    CExportCamWizardSheet* m_sheet;
    double m_clearance = 10.0;
};

class CExportCamWizardPage4 : public CPropertyPage
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 544,
        IDC_PREVIEW = 999,
        IDC_PREVIEW_FRAME = 1010,
        IDC_CREATE = 1175,
        IDC_SETTINGS = 1177,
        IDC_ADJUST_LABELS = 1181,
        IDC_SHEET = 1161,
    };
    explicit CExportCamWizardPage4(CExportCamWizardSheet* sheet);
    ~CExportCamWizardPage4() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

    void CreatePreview();
    void NestingSettings();
    void AdjustLabels();
    void ShowResult(int index);
    void UpdateEnabling();
    int PreviewValid() const { return m_valid; }
    CChildCadViewer* Viewer() const { return m_viewer; }

    // The nesting settings dialog; true on OK. Tests replace it.
    std::function<bool(int* precision, int* placement, int* rotate180, int* partInPart)> nestingDialog;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    CExportCamWizardSheet* m_sheet;
    CChildCadViewer* m_viewer = nullptr;
    int m_valid = 0;
};

// The origin picture of page 2: the material sheet in oblique view with its eighteen
// spots, the chosen one and the axis markers. A click within 6 pixels of a spot chooses it.
class COriginPicture : public QWidget
{
    Q_OBJECT
public:
    explicit COriginPicture(QWidget* parent = nullptr);
    // The spot of an index 0..17 in the picture's pixels.
    static QPoint Spot(int index);
    // The spot within 6 pixels of the point, or -1.
    static int SpotAt(QPoint p);
    int origin = 0;
    std::function<void(int index)> chosen;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
