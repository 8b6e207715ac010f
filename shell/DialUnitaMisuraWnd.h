#pragma once
// The unit dialog that CDialUnitaMisura::DoModal runs (its code is with the unit helper).
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QObject>

#include "core/DialUnitaMisura.h"
#include "shell/ContextDialog.h"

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
