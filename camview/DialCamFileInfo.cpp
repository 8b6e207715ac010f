/*
 * Shows the creation and modification times of the file named in m_strFileName, read from the disk
 * when the dialog opens.
 */
#include "camview/DialCamFileInfo.h"

#include <QDateTime>
#include <QFileInfo>

CDialCamFileInfo::CDialCamFileInfo(QWidget* pParentWnd)
    : CDialFileInfo(IDD, "Cam file information:", pParentWnd)
{
}

BOOL CDialCamFileInfo::OnInitDialog()
{
    CDialFileInfo::OnInitDialog();
    const QFileInfo file(m_strFileName.ToQString());
    // With no name or no such file, the times are left as the base class set them.
    if (m_strFileName.IsEmpty() || !file.exists())
        return TRUE;
    // Some file systems record no birth time; the modification time then serves for both.
    const QDateTime born = file.birthTime().isValid() ? file.birthTime() : file.lastModified();
    ShowTimes(born.toSecsSinceEpoch(), file.lastModified().toSecsSinceEpoch());
    return TRUE;
}
