#pragma once
// The "Lineweight manager" over a drawing's lineweight table: the list of weights with
// their samples, the default weight, the unit, the screen and print switches, the weight
// of every colour, and ".lwe" files. Edits change the table at once; Cancel puts back the
// table as it was when the dialog opened. Cleared symbolic entries make it a plain picker.
#include "controls/ContextDialog.h"

#include <memory>

class CCadColorTable;
class CComboBoxSuper;
class CLineWeightTable;
class CMemFile;
class QTreeWidget;

class CDialLineWeights : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 329,
        IDC_WEIGHTS = 1843,
        IDC_SET_DEFAULT = 1844,
        IDC_NEW = 1001,
        IDC_REMOVE = 1193,
        IDC_MODIFY = 1002,
        IDC_MILLIMETERS = 1706,
        IDC_INCHES = 1707,
        IDC_SCREEN = 1141,
        IDC_COLORS = 1845,
        IDC_SELECT_ALL = 1611,
        IDC_UNSELECT_ALL = 1610,
        IDC_APPLY = 1026,
        IDC_APPLY_COMBO = 1846,
        IDC_PRINT_BY_COLOR = 1142,
        IDC_SAVE = 1208,
        IDC_LOAD = 1209,
    };
    // No result: the dialog closed without a selected entry.
    static constexpr int kNoResult = -10;

    CDialLineWeights(CLineWeightTable* table, QWidget* pParentWnd = nullptr);
    ~CDialLineWeights() override;

    CLineWeightTable& Table() const { return *m_pTable; }

    // The colours of the association list; the program's current table when null.
    CCadColorTable* m_pColorTable = nullptr;
    BOOL m_bShowSymbolic = TRUE;
    int m_nResult = kNoResult;

    void FillLineWeightList();
    void FillColorList();
    void FillApplyCombo();
    void UpdateListButtons();
    void UpdateApplyButton();

    // The table's weights as combo items with their samples (width x height); the three
    // sample weights stand for ByLayer, ByLinetype and ByColor. Without noSymbolic the
    // symbolic entries come first and "Lineweight manager....." (-6) last.
    static void FillLineWeightCombo(const CLineWeightTable& table, CComboBoxSuper* combo, BOOL noSymbolic,
                                    int width, int height, int byLayerSample, int byLinetypeSample,
                                    int byColorSample);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ReadControls();
    void WriteControls();
    // The selected row of the weight list and its value (kNoResult without one).
    int SelectedRow(int* value) const;
    bool AskWeight(double initial, double* value);
    void OnModify();
    void OnNew();
    void OnSetDefault();
    void OnRemove();
    void OnApply();
    void OnSave();
    void OnLoad();

    CLineWeightTable* m_pTable;
    std::unique_ptr<CMemFile> m_pSaved;
    QTreeWidget* m_pWeights = nullptr;
    QTreeWidget* m_pColors = nullptr;
    CComboBoxSuper* m_pApply = nullptr;
};
