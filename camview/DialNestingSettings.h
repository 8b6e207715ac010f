#pragma once
// CDialNestingSettings: dialog 154 "Nesting settings ", the four options of the nesting. The
// caller sets them before the run and reads them after OK; the dialog stores nothing.
#include "controls/ContextDialog.h"

class QCheckBox;
class QComboBox;

class CDialNestingSettings : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 154,
        IDC_PRECISION = 1178,
        IDC_PLACEMENT = 1179,
        IDC_ROTATE_180 = 1181,
        IDC_PART_IN_PART = 1182,
    };
    explicit CDialNestingSettings(QWidget* pParentWnd = nullptr);

    // 0 "Low" to 3 "Very High".
    int m_iPrecision = 1;
    // 0 bottom, 1 left, 2 top, 3 right side.
    int m_iPlacement = 0;
    BOOL m_bRotate180 = FALSE;
    BOOL m_bPartInPart = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QComboBox* m_pPrecision = nullptr;
    QComboBox* m_pPlacement = nullptr;
    QCheckBox* m_pRotate = nullptr;
    QCheckBox* m_pPartInPart = nullptr;
};
