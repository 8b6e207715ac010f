#pragma once
// CDialEditOrdinata: dialog 547 "Editing of the selected Former", the full-screen editor of
// one former's cross-section beside a list of all formers to show for comparison. Corner
// kinds, custom splines and their control points, copies of rounding settings between
// formers, the background picture and its width; every change goes into the project's
// formers at once, and undo reaches back only to the opening.
#include <QDialog>

#include "platform/afx/String.h"
#include "platform/ui/Dialog.h"

#include <functional>
#include <map>

class CCadDrawing;
class CChildViewOrdinate;
class CProgetto;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenuBar;
class QSlider;
class QTreeWidget;

class CDialEditOrdinata : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_UNDO = 1025,
        IDC_REDO = 1026,
        IDC_ADD_SMOOTH = 1027,
        IDC_ADD_CORNER = 1028,
        IDC_DELETE_POINT = 1029,
        IDC_ZOOM_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_MEASURE = 1019,
        IDC_PREVIEW_3D = 1020,
        IDC_TRANSPARENCY = 1008,
        IDC_LIST = 1188,
        IDC_EDIT_SELECTED = 1190,
        IDC_SHOW_ALL = 1096,
        IDC_HIDE_ALL = 1097,
        IDC_COLOUR = 1195,
        IDC_EDIT_BLACK = 1194,
        IDC_THICK_EDIT = 1192,
        IDC_THICK_SELECTED = 1193,
        IDC_KEEP_SHOW = 1196,
        IDC_STATUS = 1007,
        IDC_PLACEHOLDER = 1010,
    };
    enum : UINT
    {
        IDD = 547,
        ID_UNDO = 33152,
        ID_REDO = 33227,
        ID_SET_IMAGE = 32801,
        ID_DELETE_IMAGE = 32802,
        ID_UPPER_FILLET = 32804,
        ID_UPPER_CHAMFER = 32805,
        ID_LOWER_FILLET = 32806,
        ID_LOWER_CHAMFER = 32807,
        ID_UPPER_SPLINE = 32808,
        ID_LOWER_SPLINE = 32809,
        ID_COPY_UPPER_HERE = 32813,
        ID_COPY_LOWER_HERE = 32814,
        ID_COPY_UPPER_TO = 32815,
        ID_COPY_LOWER_TO = 32816,
        ID_COPY_ALL_TO = 32817,
        ID_WIDTH_UP = 32821,
        ID_WIDTH_DOWN = 32822,
        ID_WIDTH_BIG_UP = 32823,
        ID_WIDTH_BIG_DOWN = 32824,
        ID_WIDTH_SMALL_UP = 32825,
        ID_WIDTH_SMALL_DOWN = 32826,
        ID_ADD_SMOOTH = 32783,
        ID_ADD_CORNER = 32784,
        ID_DELETE_POINT = 32785,
        ID_ZOOM_FIT = 32773,
        ID_ZOOM_IN = 32774,
        ID_ZOOM_OUT = 32775,
        ID_MEASURE = 32791,
        ID_PREVIEW_3D = 32795,
    };

    CDialEditOrdinata(CProgetto* project, CCadDrawing* drawing, int edited, QWidget* parent = nullptr);
    ~CDialEditOrdinata() override;

    bool OnCommand(UINT id);
    void FillList();
    void RefreshView();
    void RefreshFormers();
    void UpdateCommandStates();
    QAction* GetMenuAction(UINT id) const;
    QTreeWidget* GetList() const { return m_pList; }
    CChildViewOrdinate* GetView() const { return m_pView; }
    int GetEdited() const { return m_nEdited; }
    // The rows selected, in order.
    std::vector<int> SelectedRows() const;

    // Dialog 549 asking for the number of control points (in: the start value); false when
    // cancelled. Tests answer it.
    static std::function<bool(int* count)>& ControlPointCountDialog();

    int m_bThickEdit = 1, m_bThickSel = 1, m_bEditBlack = 1, m_bKeepShow = 1;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Build();
    void Push();
    void SetCornerKind(bool upper, int kind);
    void CustomSpline(bool upper);
    void CopyHere(bool upper);
    void CopyTo(int what);
    void SetImage();
    void DeleteImage();
    void ChangeWidth(double percent);
    void EditSelected();
    void UpdateListIcons();
    void ReadChecks();
    double ImageRatio() const;
    bool EditedShapeValid();

    CProgetto* m_pProject;
    CCadDrawing* m_pDrawing;
    int m_nEdited;
    CChildViewOrdinate* m_pView = nullptr;
    // Former history steps made here and not undone: undo stops at the opening.
    int m_nDepth = 0;
    bool m_bInitialised = false;
    QTreeWidget* m_pList = nullptr;
    QLabel* m_pStatus = nullptr;
    QSlider* m_pSlider = nullptr;
    QComboBox* m_pColour = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    std::map<UINT, QAction*> m_actions;
};

// The information about picture widths goes once per run.
bool& FormerImageWidthHintShown();
