/*
 * Builds the About box in code: a picture on the left, text rows beside it and an OK row below.
 * The constructor sets the two strings and creates their labels empty; DoDataExchange puts the
 * strings into the labels by control id, so each id must be set on its label before the exchange
 * runs.
 */
#include "shell/DialAbout.h"

#include "controls/LinkStatic.h"
#include "shell/ProgramInfo.h"
#include "shell/SplashArt.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

CDialAbout::CDialAbout(QWidget* pParentWnd) : CDialog(100, pParentWnd)
{
    setWindowTitle(QStringLiteral("About Hollam Cam"));
    m_strVersion = CString(kProgramName) + kProgramVersion;
    m_strRights = kRightsNotice;

    auto* grid = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(MakeAboutPicture()));
    // The picture spans four rows. Three hold text and the empty row 3 takes the spare height,
    // which keeps the text together at the top.
    grid->addWidget(picture, 0, 0, 4, 1, Qt::AlignTop);
    auto* version = new QLabel(this);
    SetDlgCtrlID(version, IDC_VERSION);
    QFont bold = version->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    version->setFont(bold);
    grid->addWidget(version, 0, 1);
    auto* rights = new QLabel(this);
    SetDlgCtrlID(rights, IDC_RIGHTS);
    grid->addWidget(rights, 1, 1);
    m_pLink = new CLinkStatic(this);
    SetDlgCtrlID(m_pLink, IDC_LINK);
    m_pLink->setText(QString::fromUtf8(kMakerForumAddress));
    grid->addWidget(m_pLink, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(16);
    QHBoxLayout* row = MakeButtonRow({{IDOK, "OK"}});
    // The button exists only after MakeButtonRow has created it, so this lookup must follow.
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    grid->addLayout(row, 4, 0, 1, 2);
    connect(m_pLink, &CLinkStatic::clicked, this, [] { ShellOpenWebAddress(kMakerForumAddress); });
}

BOOL CDialAbout::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pLink->SetLink(TRUE).SetTextColor(RGB(0, 0, 255)).SetLinkCursor(QCursor(Qt::PointingHandCursor));
    return TRUE;
}

void CDialAbout::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_VERSION, m_strVersion);
    DDX_Text(pDX, IDC_RIGHTS, m_strRights);
}
