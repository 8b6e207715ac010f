#pragma once
// The bridge dialogs: "Add bridges to regions..." (505) for the CAM view, "Add bridges to
// cutting Paths..." (545) for the cutting wizard and "Bridges parameters..." (507) for the
// selected bridges. They only gather values; lengths of 505 and 507 are in the drawing's
// unit, those of 545 in millimetres shown in the unit helper's unit.
#include "controls/ContextDialog.h"
#include "platform/afx/String.h"

#include <vector>

class CCamDrawing;
class CEditDouble;
class CEditInt;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

inline constexpr UINT IDS_REGIONS_SELECTED = 64048;
inline constexpr UINT IDS_NO_REGIONS_SELECTED = 64049;

// The smallest bridge the CAM view makes, in the drawing's unit.
double CamMinBridgeLength(bool inches);
double CamMinBridgeHeight(bool inches);

// The count and spacing part both bridge-adding dialogs share.
class CDlgBridgeCountBase : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_MODE_COUNT = 2146,
        IDC_COUNT = 2147,
        IDC_MODE_SPACING = 2148,
        IDC_SPACING = 2149,
        IDC_MIN_COUNT = 2151,
        IDC_MAX_COUNT = 2152,
        IDC_LENGTH = 1492,
        IDC_HEIGHT = 1897,
    };
    CDlgBridgeCountBase(UINT id, QWidget* parent);

    // 0 a fixed number per contour, 1 one bridge per distance.
    int Mode = 0;
    int Count = 10;
    double Spacing = 80.0;
    int MinCount = 3;
    int MaxCount = 50;
    double BridgeLength = 5.0;
    double BridgeHeight = 1.0;

protected:
    void BuildCountRows(class QFormLayout* form, const QString& unit);
    void ShowCountValues(int decimals, double toDisplay);
    void ReadCountValues(double fromDisplay);
    virtual void UpdateEnabling();
    QRadioButton* m_pModeCount = nullptr;
    QRadioButton* m_pModeSpacing = nullptr;
    CEditInt* m_pCount = nullptr;
    CEditDouble* m_pSpacing = nullptr;
    CEditInt* m_pMin = nullptr;
    CEditInt* m_pMax = nullptr;
    CEditDouble* m_pLength = nullptr;
    CEditDouble* m_pHeight = nullptr;
    std::vector<QLabel*> m_unitLabels;
};

class CDlgAddBridgesRegions : public CDlgBridgeCountBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 505,
        IDC_TARGET = 2153,
        IDC_EXISTING = 2156,
        IDC_SELECTED_COUNT = 2157,
        IDC_SELECT = 2030,
    };
    explicit CDlgAddBridgesRegions(QWidget* parent = nullptr);

    // Set by the view before each run.
    CCamDrawing* m_pDrawing = nullptr;
    // 0 all regions, 1 the selected ones.
    int Target = 0;
    // 0 regions with bridges are left out, 1 their bridges are replaced.
    int Existing = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateEnabling() override;

private:
    bool ReadValues();
    bool m_bDefaultsSet = false;
    bool m_bInches = false;
    int m_nSelected = 0;
    QComboBox* m_pTarget = nullptr;
    QComboBox* m_pExisting = nullptr;
    QLabel* m_pSelected = nullptr;
    QPushButton* m_pSelect = nullptr;
};

class CDlgAddBridgesPaths : public CDlgBridgeCountBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 545,
        IDC_ISLANDS = 1839,
        IDC_ISLAND_LENGTH = 1493,
    };
    explicit CDlgAddBridgesPaths(QWidget* parent = nullptr);

    BOOL IslandBridges = FALSE;
    double IslandMinLength = 25.0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateEnabling() override;

private:
    QCheckBox* m_pIslands = nullptr;
    CEditDouble* m_pIslandLength = nullptr;
};

class CDlgBridgeParams : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 507,
        IDC_LENGTH = 1492,
        IDC_HEIGHT = 1897,
        IDC_APPLY_LENGTH = 1141,
        IDC_APPLY_HEIGHT = 1142,
    };
    explicit CDlgBridgeParams(QWidget* parent = nullptr);

    CCamDrawing* m_pDrawing = nullptr;
    double BridgeLength = 5.0;
    double BridgeHeight = 1.0;
    BOOL ApplyLength = TRUE;
    BOOL ApplyHeight = TRUE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateOk();
    bool m_bInches = false;
    CEditDouble* m_pLength = nullptr;
    CEditDouble* m_pHeight = nullptr;
    QCheckBox* m_pApplyLength = nullptr;
    QCheckBox* m_pApplyHeight = nullptr;
    QLabel* m_pUnits[2] = {nullptr, nullptr};
};
