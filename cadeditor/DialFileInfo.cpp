/*
 * Shows a drawing's file name with its creation and last saved times. The caller sets the drawing,
 * the file name and any known user names before running the dialog. OnInitDialog works out the
 * saved time, and ShowTimes turns both times into text through FormatTime and Fill. A derived
 * dialog can reuse the layout and the wording through the protected constructor and ShowTimes.
 */
#include "cadeditor/DialFileInfo.h"

#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "platform/afx/Time.h"
#include "platform/ui/StringTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QFileInfo>

namespace
{
// The format with its first two "%s" filled; an empty name drops " by %s".
CString Fill(UINT id, const char* fallback, const CString& time, const CString& name)
{
    CString format = LoadResString(id);
    if (format.IsEmpty())
        format = fallback;
    if (name.IsEmpty())
        format.Replace(" by %s", "");
    const int first = format.Find("%s");
    if (first >= 0)
        format = format.Left(first) + time + format.Mid(first + 2);
    // The search resumes behind the inserted time, so nothing in that text is taken for a
    // placeholder. In "Created on %s by %s" the first one is at 11; with a time of 21 characters
    // the search goes on from 32.
    const int second = format.Find("%s", first >= 0 ? first + time.GetLength() : 0);
    if (second >= 0)
        format = format.Left(second) + name + format.Mid(second + 2);
    return format;
}
} // namespace

CDialFileInfo::CDialFileInfo(QWidget* pParentWnd) : CDialFileInfo(IDD, "Cad file information:", pParentWnd) {}

CDialFileInfo::CDialFileInfo(UINT templateId, const char* caption, QWidget* pParentWnd)
    : CContextDialog(templateId, pParentWnd)
{
    setWindowTitle(QString::fromLatin1(caption));
    auto* box = new QVBoxLayout(this);
    auto* name = new QLineEdit(this);
    SetDlgCtrlID(name, IDC_FILE_NAME);
    name->setReadOnly(true);
    name->setMinimumWidth(380);
    box->addWidget(name);
    for (int id : {IDC_CREATED, IDC_MODIFIED})
    {
        // The labels start empty and stay so when their time is 0 or no drawing is set.
        auto* label = new QLabel(this);
        SetDlgCtrlID(label, id);
        box->addWidget(label);
    }
    box->addLayout(MakeButtonRow({{IDOK, "Close"}, {IDHELP, "Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
}

CString CDialFileInfo::FormatTime(std::time_t t)
{
    // The date format is itself a pattern of % codes, joined to the clock part before formatting.
    // "%d/%m/%Y" gives a text like "05/03/2024 - 14:07:09".
    return CTime(t).Format(g_strDateFormat + " - %H:%M:%S");
}

void CDialFileInfo::DoDataExchange(CDataExchange* pDX)
{
    CContextDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILE_NAME, m_strFileName);
}

BOOL CDialFileInfo::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    UpdateData(FALSE);
    CenterWindow();
    if (!m_pDrawing)
        return TRUE;
    const CFileHistory& history = m_pDrawing->history;
    // The saved time is the latest of the creation time, the recorded copies and the file on disk,
    // and the copies need not be in order. Created at 100, with copies at 200 and 150 and a file
    // time of 180, the result is 200.
    std::time_t saved = history.created;
    for (int i = 0; i < history.GetSize(); ++i)
        saved = std::max<std::time_t>(saved, history.GetAt(i).time);
    // A file saved since its last copy was recorded: the file's own time.
    const QFileInfo file(m_strFileName.ToQString());
    if (!m_strFileName.IsEmpty() && file.exists())
        saved = std::max<std::time_t>(saved, file.lastModified().toSecsSinceEpoch());
    ShowTimes(history.created, saved);
    return TRUE;
}

void CDialFileInfo::ShowTimes(std::time_t created, std::time_t saved)
{
    if (created)
        SetDlgItemText(IDC_CREATED,
                       Fill(IDS_FILE_CREATED_ON, "Created on %s by %s", FormatTime(created), m_strCreatedBy));
    if (saved)
        SetDlgItemText(IDC_MODIFIED, Fill(IDS_FILE_MODIFIED_ON, "Last modified on %s by %s",
                                          FormatTime(saved), m_strSavedBy));
}
