#pragma once
// "Materials management": the user's material database in a list, with adding, changing,
// removing custom materials and going back to the built-in ones. It works on its own copy,
// which OK writes to the program INI.
#include "controls/ContextDialog.h"
#include "elements/MaterialsDB.h"

class CColorButton;
class CSortedStringArray;
class QTreeWidget;
class QTreeWidgetItem;

class CDialMaterials : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 216,
        IDC_LIST = 1188,
        IDC_ADD = 1104,
        IDC_MODIFY = 1105,
        IDC_REMOVE = 1066,
        IDC_RESET = 1067,
    };
    // Icons of the buttons and of the list rows (volume, area, length; built-in, then custom).
    static constexpr UINT kIconReset = 538, kIconRemove = 539, kIconAdd = 540, kIconModify = 565;
    static constexpr UINT kFirstRowIcon = 548;

    explicit CDialMaterials(QWidget* pParentWnd = nullptr);

    CMaterialsDB& Database() { return m_db; }
    QTreeWidget* List() const { return m_pList; }

    void FillList();
    void SetRow(int row, const CMaterial& material);
    void UpdateButtons();
    void OnAdd();
    void OnModify();
    void OnDblclkList(QTreeWidgetItem* item);
    void OnRemove();
    void OnReset();
    // The upper-case names of every material whose name differs from except (ignoring case).
    void CollectOtherNames(CSortedStringArray& out, const CString& except) const;
    // The selected row, -1 for none.
    int SelectedRow() const;

protected:
    BOOL OnInitDialog() override;
    // Saves the database; a failed save says so and keeps the dialog open.
    void OnOK() override;

private:
    bool RunProps(CMaterial& material, const CSortedStringArray& otherNames);

    CMaterialsDB m_db;
    QTreeWidget* m_pList = nullptr;
    CColorButton* m_pButtons[4] = {};
};

// Runs "Materials management" modally; true when it closed with OK (the database saved).
bool RunMaterialsDialog(QWidget* parent);
