#pragma once
// The advanced settings of a slot taken over from a wing project (175 for wing slots, 603
// for rudder slots): the project's elements with the parts each is cut into, and how the
// project's full 3D is used in 3D previews. Edits the owner's working slot directly.
#include "controls/ContextDialog.h"

class CDialSlot;
class CWingSlotBase;
class QComboBox;
class QTreeWidget;

class CDialSlotAdvanced : public CContextDialog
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
        IDC_MODE = 1305,
    };
    CDialSlotAdvanced(CDialSlot& owner, QWidget* parent = nullptr);

    void FillList();
    // The selected element's switches into the check boxes, and back.
    void ShowSwitches();
    void StoreSwitches();
    int GetSelected() const;
    QTreeWidget* GetList() const { return m_pList; }
    QComboBox* GetMode() const { return m_pMode; }

    // The six switches as the check boxes hold them.
    int m_bFormers = 0, m_bAngled = 0, m_bSides = 0, m_bBoxes = 0, m_bDecks = 0, m_bShapedSpars = 0;

protected:
    BOOL OnInitDialog() override;

private:
    CDialSlot& m_owner;
    CWingSlotBase* m_pSlot;
    QTreeWidget* m_pList = nullptr;
    QComboBox* m_pMode = nullptr;
};

class CDialWingSlotAdvanced : public CDialSlotAdvanced
{
public:
    enum : int
    {
        IDD = 175
    };
    using CDialSlotAdvanced::CDialSlotAdvanced;
};

class CDialRudderSlotAdvanced : public CDialSlotAdvanced
{
public:
    enum : int
    {
        IDD = 603
    };
    using CDialSlotAdvanced::CDialSlotAdvanced;
};
