#pragma once
// "Set the Material properties...": edits one material of the database, its name,
// description, weight type and specific weight in the display unit of that type.
#include "controls/ContextDialog.h"
#include "core/SortedArrays.h"
#include "elements/Material.h"

class CEditDoublePos;
class QComboBox;
class QLabel;
class QLineEdit;

class CDialMaterialProps : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 217,
        IDC_ID = 1818,
        IDC_NAME = 1106,
        IDC_DESCRIPTION = 1107,
        IDC_WEIGHT_TYPE = 1819,
        IDC_WEIGHT = 1108,
        IDC_UNIT = 1643,
    };

    explicit CDialMaterialProps(QWidget* pParentWnd = nullptr);

    // The working material: the caller fills it before DoModal and takes it back on OK.
    CMaterial m_Material;
    // Upper-case names of the other materials; a name among them is refused.
    CSortedStringArray m_OtherNames{0};

    void OnSelchangeWeightType();
    // Takes the controls into the working material: the weight is read in the unit of the
    // selected weight type.
    void ApplyControls();
    void UpdateUnitLabel();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QLineEdit* m_pId = nullptr;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pDescription = nullptr;
    QComboBox* m_pType = nullptr;
    CEditDoublePos* m_pWeight = nullptr;
    QLabel* m_pUnit = nullptr;
};
