#include "partdialogs/DialPreviewCustomization.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr const char* kCaptions[CPreviewCustomization::kSwitchCount] = {
    "Formers in 3D and Current Former in Former preview",
    "Reference lines in Formers preview",
    "Upper Sheetings",
    "Lower Sheetings",
    "Side Sheetings",
    "Wing slots, fairings and Canopy slots",
    "Boxes",
    "Spars",
    "Vertical Decks",
    "Horizontal Decks",
};
} // namespace

CDialPreviewCustomization::CDialPreviewCustomization(CPreviewCustomization& record, QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_record(record), m_original(record)
{
    setWindowTitle("Preview customization");
    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel("Select the elements to be displayed in the preview picture:", this));
    for (int i = 0; i < CPreviewCustomization::kSwitchCount; ++i)
    {
        auto* check = new QCheckBox(kCaptions[i], this);
        SetDlgCtrlID(check, kCheckIds[static_cast<size_t>(i)]);
        box->addWidget(check);
        m_checks[static_cast<size_t>(i)] = check;
    }
    box->addWidget(new QLabel("(Grayed items are not available in the current preview)", this));
    auto* off = new QCheckBox("Switch OFF all Sheetings in 3D preview", this);
    SetDlgCtrlID(off, IDC_SHEETINGS_OFF);
    box->addWidget(off);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    box->addWidget(rule);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "&Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
}

void CDialPreviewCustomization::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_SHEETINGS_OFF, m_record.SwitchOffSheetings3D);
}

BOOL CDialPreviewCustomization::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    m_original = m_record;
    UpdateData(FALSE);
    CenterWindow();
    for (int i = 0; i < CPreviewCustomization::kSwitchCount; ++i)
        SetCheckState(i);
    return TRUE;
}

void CDialPreviewCustomization::SetCheckState(int index)
{
    const int value = m_record.Switches[index];
    QCheckBox* check = GetCheck(index);
    check->setEnabled(value >= 0);
    check->setChecked(value == 1);
}

void CDialPreviewCustomization::GetCheckState(int index)
{
    int& value = m_record.Switches[index];
    if (value < 0)
        return;
    value = GetCheck(index)->isChecked() ? 1 : 0;
}

void CDialPreviewCustomization::OnOK()
{
    bool any = false;
    for (int i = 0; i < CPreviewCustomization::kSwitchCount; ++i)
    {
        GetCheckState(i);
        any = any || m_record.Switches[i] == 1;
    }
    if (!any)
    {
        AfxMessageBox(LoadResString(kNoElementSelected), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialPreviewCustomization::OnCancel()
{
    m_record = m_original;
    CContextDialog::OnCancel();
}
