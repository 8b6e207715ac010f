/*
 * Asks for a project name and hands it back to the project code through a callback installed at
 * startup of the feature. The caller sets m_strName before DoModal; the dialog then lists the
 * archive folder's projects, selects the matching row and shows the name in the edit field. A
 * double click only copies a listed name into that field, and OK reads the field back and refuses
 * a name with nothing usable in it.
 */
#include "wizard/DialProjectName.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "project/ProjectFolder.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

CDialProjectName::CDialProjectName(const CString& folder, QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_strFolder(folder)
{
    setWindowTitle("New Project name");
    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel("Project name:", this));
    m_pName = new QLineEdit(this);
    SetDlgCtrlID(m_pName, IDC_NAME);
    box->addWidget(m_pName);
    box->addWidget(new QLabel("Actual Projects list (double click a project to overwrite it):", this));
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setColumnCount(2);
    m_pList->setHeaderLabels({"Name", "Description :"});
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->header()->resizeSection(0, 150);
    m_pList->header()->resizeSection(1, 200);
    box->addWidget(m_pList, 1);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    box->addWidget(rule);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "&Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { OnDblClk(item); });
    resize(423, 452);
}

// Runs in both directions: UpdateData(FALSE) writes m_strName into the field, UpdateData(TRUE)
// reads the field into m_strName. Code that changes m_strName must call the former or the next OK
// overwrites the change.
void CDialProjectName::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_strName);
}

BOOL CDialProjectName::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    FillList(m_strName);
    UpdateData(FALSE);
    return TRUE;
}

void CDialProjectName::FillList(const CString& nameToSelect)
{
    m_pList->clear();
    std::vector<QString> names;
    std::error_code ec;
    const fs::path folder(static_cast<const char*>(m_strFolder));
    // A folder that can't be opened sets ec and gives an empty list instead of an exception. The
    // tests in the body also write to ec, but increment sets it anew before the loop condition
    // reads it, so a plain folder without settings does not end the walk.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const CString name = it->path().filename().string().c_str();
        if (it->is_directory(ec) &&
            fs::is_regular_file(static_cast<const char*>(GetProjectSettingsPath(m_strFolder, name)), ec))
            names.push_back(QString::fromUtf8(static_cast<const char*>(name)));
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& name : names)
    {
        auto* row = new QTreeWidgetItem(m_pList);
        row->setText(0, name);
        const CString description = GetProjectDescription(m_strFolder, name.toUtf8().constData());
        row->setText(1, QString::fromUtf8(static_cast<const char*>(description)));
    }
    if (m_pList->topLevelItemCount() == 0)
        return;
    // The first row is the fallback, used for a new project whose name matches no row.
    QTreeWidgetItem* chosen = m_pList->topLevelItem(0);
    const QString wanted = QString::fromUtf8(static_cast<const char*>(nameToSelect));
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->text(0).compare(wanted, Qt::CaseInsensitive) == 0)
        {
            chosen = m_pList->topLevelItem(i);
            break;
        }
    m_pList->setCurrentItem(chosen);
    m_pList->scrollToItem(chosen);
}

// Leaves the dialog open, so the name can still be edited before OK.
void CDialProjectName::OnDblClk(QTreeWidgetItem* item)
{
    if (!item)
        return;
    m_pList->setCurrentItem(item);
    m_strName = item->text(0).toUtf8().constData();
    UpdateData(FALSE);
}

void CDialProjectName::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The cleaned copy serves only for the empty test; m_strName keeps the text as typed.
    CString cleaned = m_strName;
    MakeValidFileName(cleaned);
    if (cleaned.IsEmpty())
    {
        AfxMessageBox(LoadResString(64073), MB_OK);
        return;
    }
    EndDialog(IDOK);
}

void InstallProjectNameDialog()
{
    // The callback writes to name only after OK, so a cancel leaves the caller's text as it was
    // and returns false.
    CProgetto::SetNewNameDialog(
        [](const CString& archiveFolder, CString* name)
        {
            CDialProjectName dialog(archiveFolder);
            dialog.m_strName = *name;
            if (dialog.DoModal() != IDOK)
                return false;
            *name = dialog.m_strName;
            return true;
        });
}
