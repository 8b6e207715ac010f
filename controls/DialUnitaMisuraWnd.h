#pragma once
// The unit dialog that CDialUnitaMisura::DoModal runs, and the unit pickers.
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QObject>

#include "controls/ContextDialog.h"
#include "core/DialUnitaMisura.h"

// Dialog 185: the two radio buttons of the unit.
class CDialUnitaMisuraWnd : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_MILLIMETERS = 1298,
        IDC_INCHES = 1299
    };
    explicit CDialUnitaMisuraWnd(CDialUnitaMisura& helper, QWidget* pParentWnd = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CDialUnitaMisura& m_helper;
};

// Makes CDialUnitaMisura::DoModal run this dialog.
void InstallUnitDialog();

class QComboBox;
// The units of the list that are offered (millimetre and inch sized, listed); keeps the
// shown name.
void FillUnitsCombo(const CUnitList& list, QComboBox* combo);
bool GetSelectedUnit(const CUnitList& list, QComboBox* combo, CString& name, CString& abbrev, double& factor);
