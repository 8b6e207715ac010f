#pragma once
// CDialEditOrdinate: dialog 492 "Editing of the Formers shape and placement". The list of
// the project's formers, the parameters of the selected one, a placement view over the
// outlines and a former view of the selected cross-section. Every change goes into the
// project's former list at once, with an undo step; OK checks for self-crossing formers,
// Cancel puts the list and the former pictures back as they were at opening.
#include <QDialog>

#include "platform/afx/String.h"
#include "platform/ui/Dialog.h"
#include "project/Ordinate.h"

#include <functional>
#include <map>
#include <memory>

class CCadDrawing;
class CChildViewOrdinate;
class CEditDouble;
class CProgetto;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QRadioButton;
class QSlider;
class QTreeWidget;

class CDialEditOrdinate : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_LIST = 1046,
        IDC_ROUNDED = 1048,
        IDC_ELLIPTICAL = 1049,
        IDC_POSITION = 1070,
        IDC_UPPER_X = 1050,
        IDC_UPPER_X_KIND = 1051,
        IDC_UPPER_Y = 1054,
        IDC_UPPER_Y_KIND = 1055,
        IDC_LOWER_X = 1057,
        IDC_LOWER_X_KIND = 1058,
        IDC_LOWER_Y = 1060,
        IDC_LOWER_Y_KIND = 1061,
        IDC_INTERP_POINTS = 1068,
        IDC_SLANT = 1062,
        IDC_SLANT_INTERP = 1063,
        IDC_TRUE_CIRCLE = 1296,
        IDC_FORCE_DIAMETER = 1297,
        IDC_DIAMETER = 1077,
        IDC_OFFSET = 1066,
        IDC_OFFSET_KIND = 1067,
        IDC_CONTROL_FORMER = 1074,
        IDC_PERCENT = 1064,
        IDC_APPLY = 1065,
        IDC_FULL_SCREEN = 1185,
        IDC_UNDO = 1025,
        IDC_REDO = 1026,
        IDC_ADD = 1075,
        IDC_DELETE = 1076,
        IDC_SPACE_EVENLY = 32794,
        IDC_ZOOM_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_MEASURE = 1019,
        IDC_PREVIEW_3D = 1020,
        IDC_DRAG_PREVIEW = 1034,
        IDC_TRANSPARENCY_LABEL = 1023,
        IDC_TRANSPARENCY = 1008,
        IDC_FORMER_PLACEHOLDER = 1038,
        IDC_PLACEMENT_PLACEHOLDER = 1010,
        IDC_STATUS = 1007,
        // The groups the show rules switch.
        IDC_UPPER_GROUP = 1069,
        IDC_LOWER_GROUP = 1012,
        IDC_SLANT_GROUP = 1013,
        IDC_CIRCLE_GROUP = 1021,
        IDC_OFFSET_GROUP = 1014,
    };
    enum : UINT
    {
        IDD = 492,
        ID_UNDO = 33152,
        ID_REDO = 33227,
        ID_ADD = 32792,
        ID_DELETE = 32793,
        ID_SPACE_EVENLY = 32794,
        ID_ZOOM_FIT = 32773,
        ID_ZOOM_IN = 32774,
        ID_ZOOM_OUT = 32775,
        ID_MEASURE = 32791,
        ID_PREVIEW_3D = 32795,
    };

    explicit CDialEditOrdinate(CProgetto* project, QWidget* parent = nullptr);
    ~CDialEditOrdinate() override;

    bool OnCommand(UINT id);
    void FillList();
    void Refresh(int index);
    void LoadControls();
    void ApplyShowRules();
    void ApplyEnableRules();
    // The controls into the selected former; FALSE (a message shown, nothing changed) for a
    // value that is not a number or is out of all reason.
    BOOL Apply();
    void SwitchPercent();
    void SpaceEvenly(int from, int to);
    int GetSelectedRow() const;
    QAction* GetMenuAction(UINT id) const;
    CChildViewOrdinate* GetPlacementView() const { return m_pPlacement; }
    CChildViewOrdinate* GetFormerView() const { return m_pFormerView; }
    CCadDrawing* GetFormerDrawing() const { return m_pFormerDrawing.get(); }
    QTreeWidget* GetList() const { return m_pList; }
    const COrdinate& GetBackup() const { return m_backup; }

    // Dialog 142: the two former numbers, given the first and the count; false when
    // cancelled. Tests answer it.
    static std::function<bool(int* from, int* to)>& SpaceEvenlyDialog();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Build();
    void OnRowSelected();
    void RebuildFormerDrawing(int index);
    void OnEditorMessage(CChildViewOrdinate* view, UINT message);
    void UpdateUndoState();
    void PlaceViews();
    void SetUnitLabels();
    CEditDouble* Edit(int id) const;
    QComboBox* Combo(int id) const;
    QCheckBox* Check(int id) const;

    CProgetto* m_pProject;
    std::unique_ptr<CCadDrawing> m_pFormerDrawing;
    CChildViewOrdinate* m_pPlacement = nullptr;
    CChildViewOrdinate* m_pFormerView = nullptr;
    COrdinate m_backup;
    int m_nSelected = 0;
    bool m_bPercent = true;
    bool m_bFilling = false;
    QTreeWidget* m_pList = nullptr;
    QLabel* m_pStatus = nullptr;
    QSlider* m_pSlider = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    std::map<UINT, QAction*> m_actions;
    std::map<int, QLabel*> m_unitLabels;
};

// Dialog 492 run modally on the project; the seam the wizard's formers page calls.
INT_PTR RunEditFormers(CProgetto& project);
// Each interpolation kind chosen on the former is stored on the first interpolated former
// of its run as well (the one after the previous control former).
void SettleFormerInterpolation(COrdinate& formers, int index);
