#pragma once
// The "Layers manager": the layers of a drawing, of its external references (nested ones
// included) and of the other drawings shown with it, their switches one by one or for a
// selection, new and removed layers, the current layer, and ".lay" files. The drawing's
// own layers change in place and Cancel puts them back; the layers of other files change
// through the two layer maps and stay.
#include "cadeditor/LayerListCtrl.h"
#include "controls/ContextDialog.h"
#include "drawing/CadLayers.h"

#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

class CCadDC;
class CGVKCurves;
class CLayerCategories;
class CMemFile;

class CDialLayersManager : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 330,
        IDC_SORT_NAME = 1487,
        IDC_SORT_ID = 1488,
        IDC_LIST = 1848,
        IDC_CURRENT_NAME = 1864,
        IDC_STATUS = 1865,
        IDC_NEW = 1001,
        IDC_REMOVE = 1004,
        IDC_SELECT_ALL = 1611,
        IDC_UNSELECT_ALL = 1610,
        IDC_SAVE = 1208,
        IDC_LOAD = 1613,
        IDC_MAKE_CURRENT = 1863,
        IDC_FIRST_SWITCH = 1851,
        IDC_LAST_SWITCH = 1862,
    };

    explicit CDialLayersManager(QWidget* pParentWnd = nullptr);
    ~CDialLayersManager() override;

    // Set before the dialog runs.
    CGVKCurves* m_pCurves = nullptr;
    // The other drawings shown with it: container and file path.
    std::vector<std::pair<CGVKCurves*, CString>> m_otherDrawings;
    CCadDC* m_pDC = nullptr;
    CLayerCategories* m_pCategories = nullptr;
    BOOL m_bLinetypeColumn = TRUE;
    BOOL m_bLineWeightColumn = TRUE;

    int m_nSortMode = 0;

    void Refresh(BOOL keepSelection);
    void UpdateStatus();
    void PrepareLayerMaps();
    // One tick of the timer: the current layer's name when it changed.
    void OnTimer();

    CLayerListCtrl* GetList() const { return m_pList; }
    const CCadLayers& GetWorkingTable() const { return m_working; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    CCadLayers* Layers() const;
    void RebuildWorkingTable();
    int OwnIndexOfRow(int row) const;
    void OnNewLayer();
    void OnRemoveSelected();
    void OnSwitch(int buttonId);
    void OnMakeCurrent();
    void OnSave();
    void OnLoad();

    CLayerListCtrl* m_pList = nullptr;
    CCadLayers m_working;
    std::vector<CLayerRowSource> m_sources;
    CLayerEntityMap m_xrefMap;
    CLayerEntityMap m_filesMap;
    // Path and layer name of each key of the maps.
    std::map<CString, std::pair<CString, CString>> m_keyParts;
    std::unique_ptr<CMemFile> m_pSaved;
    QTimer m_timer;
    int m_nLastCurrent = -1;
    bool m_bInitialised = false;
};
