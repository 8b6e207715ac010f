#pragma once
// The advanced settings of a fairing taken over from a wing project (604 for wing fairings,
// 607 for rudder fairings): the project's elements with the parts each is cut into, how the
// project's full 3D is used and whether the sheeting slots show in the 3D preview. Edits the
// owner's working fairing directly.
#include "controls/ContextDialog.h"
#include "platform/afx/String.h"

class CDialFairing;
class CWingFairingBase;
class QCheckBox;
class QComboBox;
class QTreeWidget;

class CDialFairingAdvanced : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_LIST = 1000,
        IDC_3D = 1020,
        IDC_TO_FORMERS = 1240,
        IDC_TO_SIDES = 1241,
        IDC_TO_SHAPED_SPARS = 1242,
        IDC_TO_DECKS = 1243,
        IDC_TO_ANGLED = 1244,
        IDC_TO_BOXES = 1247,
        IDC_TO_EXTERNAL_RIBS = 1248,
        IDC_TO_INTERNAL_RIBS = 1250,
        IDC_TO_CENTRAL_RIB = 1251,
        IDC_TO_SHEETINGS = 1252,
        IDC_MODE = 1305,
        IDC_SHOW_SLOTS = 1319,
    };
    CDialFairingAdvanced(CDialFairing& owner, QWidget* parent = nullptr);

    void FillList();
    void EnableSwitches();
    void ShowSwitches();
    void StoreSwitches();
    int GetSelected() const;
    QTreeWidget* GetList() const { return m_pList; }
    QComboBox* GetMode() const { return m_pMode; }

protected:
    BOOL OnInitDialog() override;

private:
    CDialFairing& m_owner;
    CWingFairingBase* m_pFairing;
    CString m_strFormersCaption, m_strSidesCaption;
    QTreeWidget* m_pList = nullptr;
    QComboBox* m_pMode = nullptr;
    QCheckBox* m_pShowSlots = nullptr;
};

class CDialWingFairingAdvanced : public CDialFairingAdvanced
{
public:
    enum : int
    {
        IDD = 604
    };
    using CDialFairingAdvanced::CDialFairingAdvanced;
};

class CDialRudderFairingAdvanced : public CDialFairingAdvanced
{
public:
    enum : int
    {
        IDD = 607
    };
    using CDialFairingAdvanced::CDialFairingAdvanced;
};
