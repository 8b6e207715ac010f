#pragma once
// The dialogs of the toolpaths a user makes by hand: "Profiling Toolpath" (518) along the
// outlines of selected regions, "Machine along Vector Toolpath" (521) along selected curves
// and regions, and "Pre Drilling of Toolpath Plunges" (534). Each edits one toolpath record
// held inside; lengths of the record are millimetres, shown in the drawing's unit.
#include <QWidget>

#include "controls/ContextDialog.h"
#include "platform/afx/String.h"
#include "toolpaths/Toolpath.h"

#include <array>
#include <vector>

class CCamDrawing;
class CEditDouble;
class CLabel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

inline constexpr UINT IDS_UNIT_MM = 64316;
inline constexpr UINT IDS_UNIT_INCHES = 62760;
inline constexpr UINT IDS_UNDEFINED_TOOL = 64317;
inline constexpr UINT IDS_FINAL_DEPTH_TOO_DEEP = 64324;
inline constexpr UINT IDS_SAFE_Z_TOO_LOW = 64325;

// What the tool and parameter-file buttons open; tests replace them.
struct CToolpathDialogSeams
{
    // The tool database in select mode: false when not confirmed.
    std::function<bool(QWidget* parent, CTool* chosen)> selectTool;
    // The tool dialog on the tool: false on Cancel.
    std::function<bool(QWidget* parent, CTool* tool)> editTool;
    // A file to open or save with the extension and filter; empty when cancelled.
    std::function<CString(QWidget* parent, bool save, const CString& proposed, const CString& filter)>
        chooseFile;
};
CToolpathDialogSeams& ToolpathDialogSeams();

class CDlgPreDrilling : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 534,
        IDC_CLEARANCE = 2220,
        IDC_UNIT = 1643,
        IDC_PECK = 1141,
        IDC_BRIDGE_PLUNGES = 1142,
        IDC_TOOL_LABEL = 2193,
        IDC_SELECT_TOOL = 2194,
        IDC_EDIT_TOOL = 2195,
    };
    CDlgPreDrilling(QWidget* parent, const CToolpath& record, bool inches, bool bridgePlunges);

    CToolpath m_Toolpath;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateTool();
    bool m_bInches;
    bool m_bBridgePlunges;
    CEditDouble* m_pClearance = nullptr;
    QLabel* m_pUnit = nullptr;
    QCheckBox* m_pPeck = nullptr;
    QCheckBox* m_pBridgePlunges = nullptr;
    CLabel* m_pTool = nullptr;
};

class CDlgToolpathBase : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_NAME = 1106,
        IDC_START_DEPTH = 2184,
        IDC_FINAL_DEPTH = 2185,
        IDC_ALLOWANCE = 2186,
        IDC_TOLERANCE = 2187,
        IDC_SAFE_Z = 2188,
        IDC_HOME_X = 2189,
        IDC_HOME_Y = 2190,
        IDC_HOME_Z = 2191,
        IDC_TOOL_LABEL = 2193,
        IDC_SELECT_TOOL = 2194,
        IDC_EDIT_TOOL = 2195,
        IDC_SELECTION_LABEL = 2196,
        IDC_SELECT_OBJECTS = 2197,
        IDC_PRE_DRILL = 1141,
        IDC_CORNER_OVERCUT = 1142,
        IDC_PRE_DRILL_PARAMETERS = 2226,
        IDC_SAVE_PARAMETERS = 2182,
        IDC_LOAD_PARAMETERS = 1936,
        // The answer that asks the view for a selection pass.
        IDR_SELECT = 2030,
    };
    static constexpr std::array<int, 8> kEditIds = {2184, 2185, 2186, 2187, 2188, 2189, 2190, 2191};
    static constexpr std::array<int, 8> kUnitIds = {1643, 1300, 1301, 1302, 1304, 1305, 1303, 1306};

    CToolpath m_Toolpath;
    // Set by the view before the dialog runs.
    CCamDrawing* m_pDrawing = nullptr;

    // The values of a new toolpath from the drawing's material.
    void ResetToDefaults();
    // The selected, not erased objects of the dialog's kinds.
    int CountSelected() const;
    bool IsInches() const { return m_bInches; }

protected:
    struct Kind
    {
        UINT id;
        const char* caption;
        int type;
        UINT name;
        const char* nameFallback;
        UINT selection;
        const char* selectionFallback;
        const char* extension;
        const char* defaultFile;
        UINT filter;
        const char* filterFallback;
        const char* toolGroup;
        const char* selectionGroup;
        const char* selectButton;
        bool cornerOvercut;
        bool bridgePlunges;
        std::vector<int> objectTypes;
    };
    CDlgToolpathBase(const Kind& kind, QWidget* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void LoadControls();
    void SaveControls();
    void UpdateToolLabel();
    void UpdateSelectionLabel();
    void UpdateOkButton();
    void OnSelectObjects();
    void OnLoadParameters();
    void OnSaveParameters();
    void OnSelectTool();
    void OnEditTool();
    void OnPreDrillCheck();
    void OnPreDrillParameters();
    // The pre-drilling dialog on a copy of the record: false on Cancel.
    virtual bool RunPreDrilling(CToolpath* record);

private:
    double MaterialThicknessMM() const;
    bool IsMachinedKind(int type) const;
    const Kind m_kind;
    bool m_bInches = false;
    QLineEdit* m_pName = nullptr;
    std::array<CEditDouble*, 8> m_edits{};
    std::array<QLabel*, 8> m_units{};
    CLabel* m_pTool = nullptr;
    CLabel* m_pSelection = nullptr;
    QCheckBox* m_pPreDrill = nullptr;
    QCheckBox* m_pCornerOvercut = nullptr;
};

class CDlgProfilingToolpath : public CDlgToolpathBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 518
    };
    explicit CDlgProfilingToolpath(QWidget* parent = nullptr);
};

class CDlgAlongVectorToolpath : public CDlgToolpathBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 521
    };
    explicit CDlgAlongVectorToolpath(QWidget* parent = nullptr);
};
