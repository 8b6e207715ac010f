#include "partdialogs/DialSelectQuellixProject.h"

#include "controls/ChildCadViewer.h"
#include "controls/DialogSizing.h"
#include "controls/ProjectFolderList.h"
#include "controls/ResImages.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "project/ProjectFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace
{
bool IsFolder(const CString& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path.GetString(), ec);
}

constexpr UINT kIconFolder = 138, kIconProject = 561, kIconFullData = 568;

// The full-data icon: the project's icon with a green dot, made once when no picture of
// that id is registered.
void RegisterFullDataIcon()
{
    if (!LoadResImage(kIconFullData).isNull())
        return;
    QImage image = LoadResImage(kIconProject);
    if (image.isNull())
    {
        image = QImage(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 100, 0));
    p.setBrush(QColor(0, 200, 0));
    p.drawEllipse(QRectF(image.width() - 8.5, image.height() - 8.5, 7, 7));
    p.end();
    RegisterResImage(kIconFullData, image);
}
} // namespace

CDialSelectQuellixProject::CDialSelectQuellixProject(QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_strDocuments(g_strDocumentsFolder),
      m_pPreviewDrawing(std::make_unique<CCadDrawing>())
{
    setWindowTitle("Select a Quellix Project:");
    m_pPreviewDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    CChildCadViewer::s_bShowHelpLine = 0;
    CIniFile ini;
    m_bShowPreview = ini.GetInt(kSection, "ShowPreview", 1) ? 1 : 0;
    m_strLastEdition = ini.GetString(kSection, "VersioneLast", "");
    Clear();
    RegisterFullDataIcon();

    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Select the Quellix version:", this));
    m_pEditions = new QComboBox(this);
    SetDlgCtrlID(m_pEditions, IDC_EDITION);
    left->addWidget(m_pEditions);
    m_pLabel = new QLabel(LoadResString(64626).ToQString(), this);
    SetDlgCtrlID(m_pLabel, IDC_LIST_LABEL);
    left->addWidget(m_pLabel);
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setIconSize(QSize(16, 16));
    m_pList->setMinimumWidth(360);
    left->addWidget(m_pList, 1);
    auto* note = new QLabel(
        "Only Green dotted Projects include full data for Hollam.\nRead the Help file about.", this);
    SetDlgCtrlID(note, IDC_FULL_DATA_NOTE);
    left->addWidget(note);
    left->addWidget(MakeButton(IDC_ENTER_FOLDER, "Enter in selected Folder"));
    m_pShowPreview = new QCheckBox("Show preview", this);
    SetDlgCtrlID(m_pShowPreview, IDC_SHOW_PREVIEW);
    left->addWidget(m_pShowPreview);
    left->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "&Help"}}));
    top->addLayout(left, 2);
    m_pPreview = new CChildCadViewer(this);
    m_pPreview->setObjectName(QString::number(IDC_PREVIEW));
    m_pPreview->setMinimumSize(300, 240);
    m_pPreview->m_bTakeFocus = FALSE;
    top->addWidget(m_pPreview, 3);
    // The template's placeholder: hidden, it names the area the preview fills.
    auto* area = new QLabel(this);
    SetDlgCtrlID(area, IDC_PREVIEW_AREA);
    area->hide();

    connect(m_pEditions, qOverload<int>(&QComboBox::activated), this, [this] { FillList(TRUE); });
    connect(m_pShowPreview, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
    connect(m_pList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*)
            {
                if (current)
                {
                    UpdateButtons();
                    UpdatePreview();
                }
            });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem*, int) { OnDoubleClick(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ENTER_FOLDER), &QPushButton::clicked, this,
            [this] { OnEnterFolder(); });
}

CDialSelectQuellixProject::~CDialSelectQuellixProject()
{
    m_pPreview->m_pDrawing = nullptr;
}

BOOL CDialSelectQuellixProject::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (parentWidget() || QApplication::activeWindow())
        FitSheetToMainWindow(this);
    m_pPreview->m_pDrawing = m_pPreviewDrawing.get();
    m_pList->setHeaderLabels({LoadResString(64071).ToQString(), LoadResString(64231).ToQString()});
    m_pList->header()->resizeSection(0, 150);
    m_pList->header()->resizeSection(1, 200);
    m_pShowPreview->setChecked(m_bShowPreview != 0);
    FillEditions();
    UpdateButtons();
    return TRUE;
}

CString CDialSelectQuellixProject::GetEditionRoot(const CString& edition) const
{
    return GetQuellixEditionRoot(m_strDocuments, edition);
}

void CDialSelectQuellixProject::FillEditions()
{
    {
        const QSignalBlocker block(m_pEditions);
        m_pEditions->clear();
        for (const char* edition : kQuellixEditions)
        {
            const CString root = GetEditionRoot(edition);
            if (!root.IsEmpty() && IsFolder(root))
                m_pEditions->addItem(edition);
        }
        const int last =
            m_pEditions->findText(m_strLastEdition.ToQString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (last >= 0)
            m_pEditions->setCurrentIndex(last);
        else if (m_pEditions->count() > 0)
            m_pEditions->setCurrentIndex(0);
    }
    FillList(TRUE);
}

void CDialSelectQuellixProject::FillList(BOOL newEdition)
{
    if (newEdition)
    {
        m_pList->clear();
        if (m_pEditions->currentIndex() < 0)
        {
            UpdateButtons();
            return;
        }
        m_strRoot = GetEditionRoot(CString::FromQString(m_pEditions->currentText()));
        m_strFolder = m_strRoot;
    }
    // The picture of a project depends on its folder: full data or not.
    const QIcon folderIcon(QPixmap::fromImage(LoadResImage(kIconFolder)));
    const QIcon projectIcon(QPixmap::fromImage(LoadResImage(kIconProject)));
    const QIcon fullIcon(QPixmap::fromImage(LoadResImage(kIconFullData)));
    std::set<std::string> full;
    projectlist::FillList(
        m_pList, m_strFolder, m_strRoot, folderIcon,
        [&](const CString& name)
        {
            if (!IsQuellixFullDataProject(MakeProjectFolderPath(m_strFolder, name)))
                return projectIcon;
            full.insert(name.GetString());
            return fullIcon;
        },
        "");
    // The image index beside the icon: 1 a project, 2 one with full data.
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        const bool project = item->data(0, Qt::UserRole).toInt() == projectlist::kProject;
        const bool whole = full.count(CString::FromQString(item->text(0)).GetString()) > 0;
        item->setData(0, kImageRole, project ? (whole ? 2 : 1) : 0);
    }
    UpdateButtons();
    UpdatePreview();
    m_pLabel->setText(projectlist::ListLabel(m_strFolder, m_strRoot).ToQString());
}

void CDialSelectQuellixProject::UpdateButtons()
{
    const int kind = projectlist::GetSelectedKind(m_pList);
    GetDlgItem(IDC_ENTER_FOLDER)
        ->setEnabled(kind == projectlist::kFolder || kind == projectlist::kRoot ||
                     kind == projectlist::kParent);
    GetDlgItem(IDOK)->setEnabled(kind == projectlist::kProject);
}

void CDialSelectQuellixProject::UpdatePreview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bShowPreview = m_pShowPreview->isChecked() ? 1 : 0;
    const bool project = projectlist::GetSelectedKind(m_pList) == projectlist::kProject;
    projectlist::ShowProjectPreview(
        m_pPreview, m_pPreviewDrawing, m_bShowPreview != 0,
        project
            ? MakeProjectFolderPath(m_strFolder, projectlist::GetSelectedText(m_pList)) + kProjectMainDrawFile
            : CString());
    QApplication::restoreOverrideCursor();
}

void CDialSelectQuellixProject::OnEnterFolder()
{
    const int kind = projectlist::GetSelectedKind(m_pList);
    if (kind != projectlist::kRoot && kind != projectlist::kParent && kind != projectlist::kFolder)
        return;
    m_strFolder =
        projectlist::EnterFolder(kind, projectlist::GetSelectedText(m_pList), m_strFolder, m_strRoot);
    FillList(FALSE);
}

void CDialSelectQuellixProject::OnDoubleClick()
{
    if (projectlist::GetSelectedKind(m_pList) == projectlist::kProject)
        OnOK();
    else
        OnEnterFolder();
}

BOOL CDialSelectQuellixProject::ReadQuellixProject(const CString& projectFolder)
{
    return CQuellixWingRecord::ReadQuellixProject(projectFolder, g_strTempFolder);
}

void CDialSelectQuellixProject::OnOK()
{
    if (m_pEditions->currentIndex() >= 0)
    {
        m_strProjectName = projectlist::GetSelectedKind(m_pList) == projectlist::kProject
                               ? projectlist::GetSelectedText(m_pList)
                               : CString();
        m_strEdition = CString::FromQString(m_pEditions->currentText());
        m_strProjectFolder = m_strFolder + m_strProjectName + "/";
        m_bFullData = IsQuellixFullDataProject(m_strProjectFolder);
        ReadQuellixProject(m_strProjectFolder);
    }
    CIniFile ini;
    ini.WriteInt(kSection, "ShowPreview", m_pShowPreview->isChecked() ? 1 : 0);
    ini.WriteString(kSection, "VersioneLast", m_strEdition);
    EndDialog(IDOK);
}

void CDialSelectQuellixProject::OnCancel()
{
    CIniFile ini;
    ini.WriteInt(kSection, "ShowPreview", m_pShowPreview->isChecked() ? 1 : 0);
    EndDialog(IDCANCEL);
}

BOOL CDialSelectQuellixProject::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CContextDialog::PreTranslateMessage(target, event);
}
