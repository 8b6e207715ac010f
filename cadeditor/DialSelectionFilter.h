#pragma once
// CDialSelectionFilter: dialog 362 "Selectable objects filtering :", the type mask that
// selection and picking apply, one check box per kind of object.
#include "controls/ContextDialog.h"

class CDialSelectionFilter : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 362,
        IDC_ENABLE_ALL = 1710,
        IDC_DISABLE_ALL = 1711,
    };
    // The print areas have no box and stay selectable.
    static constexpr UINT kPrintAreaBit = 0x4000000;
    struct Box
    {
        int id;
        const char* text;
        UINT bits;
    };
    static const Box kBoxes[18];

    CDialSelectionFilter(UINT mask, QWidget* pParentWnd = nullptr);

    UINT m_nMask;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void CheckAll(bool on);
};
