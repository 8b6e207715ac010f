#pragma once
// CDialPreviewCustomization: dialog 192, which parts a preview shows. It edits a preview
// record in place: a switch below 0 is a part the preview does not have, shown disabled.
#include "controls/ContextDialog.h"
#include "project/PreviewCustomization.h"

#include <array>

class QCheckBox;

class CDialPreviewCustomization : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 192,
        IDC_SHEETINGS_OFF = 1293,
        kNoElementSelected = 64586,
    };
    // Check box ids in the order of the record's switches.
    static constexpr std::array<int, CPreviewCustomization::kSwitchCount> kCheckIds = {
        1610, 1611, 1618, 1612, 1613, 1614, 1615, 1619, 1616, 1617};

    explicit CDialPreviewCustomization(CPreviewCustomization& record, QWidget* pParentWnd = nullptr);

    void SetCheckState(int index);
    void GetCheckState(int index);
    QCheckBox* GetCheck(int index) const { return m_checks[static_cast<size_t>(index)]; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPreviewCustomization& m_record;
    // The record as it came: Cancel gives it back, also after a refused OK.
    CPreviewCustomization m_original;
    std::array<QCheckBox*, CPreviewCustomization::kSwitchCount> m_checks{};
};
