#include "platform/ui/Help.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QDesktopServices>

#include <QFile>
#include <QPoint>
#include <QUrl>
#include <QWhatsThis>
#include <QWidget>

namespace
{
WinHelpHandler g_winHelp;
HtmlHelpPopupHandler g_popup;
WebAddressHandler g_webAddress;

bool ShowPopup(QWidget* caller, const CString& topicPath, const HH_POPUP& popup)
{
    CString text = popup.pszText;
    if (popup.idString != 0)
    {
        CString path = topicPath;
        int sep = path.Find("::/");
        if (sep < 0)
            return false;
        CString helpFile = path.Left(sep);
        CString popupName = path.Mid(sep + 3);
        int slash = helpFile.ReverseFind('/');
        CString folder = slash >= 0 ? helpFile.Left(slash + 1) : CString();
        text = ReadPopupTopic(folder + popupName, popup.idString);
    }
    if (text.IsEmpty())
        return false;
    QWhatsThis::showText(QPoint(popup.pt.x, popup.pt.y), text.ToQString(), caller);
    return true;
}
} // namespace

void SetWinHelpHandler(WinHelpHandler handler)
{
    g_winHelp = std::move(handler);
}

void AfxWinHelp(DWORD data, UINT command)
{
    if (g_winHelp)
        g_winHelp(data, command);
}

bool HtmlHelpTextPopup(QWidget* caller, const CString& topicPath, const HH_POPUP& popup)
{
    return g_popup ? g_popup(caller, topicPath, popup) : ShowPopup(caller, topicPath, popup);
}

void SetHtmlHelpPopupHandler(HtmlHelpPopupHandler handler)
{
    g_popup = std::move(handler);
}

CString ReadPopupTopic(const CString& popupFile, UINT topic)
{
    QFile file(popupFile.ToQString());
    if (!file.open(QIODevice::ReadOnly))
        return CString();
    QString wanted = QString::number(topic);
    QStringList lines;
    bool inTopic = false;
    while (!file.atEnd())
    {
        QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String(".topic")))
        {
            if (inTopic)
                break;
            inTopic = line.mid(6).trimmed() == wanted;
            continue;
        }
        if (inTopic)
            lines << line;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return CString::FromQString(lines.join(QLatin1Char('\n')));
}

bool ShellOpenWebAddress(const CString& address)
{
    bool opened = g_webAddress ? g_webAddress(address)
                               : QDesktopServices::openUrl(QUrl(address.ToQString(), QUrl::StrictMode));
    if (!opened)
        AfxMessageBox(FormatString(LoadResString(65303).GetString(), address.GetString()), MB_ICONWARNING);
    return opened;
}

void SetWebAddressHandler(WebAddressHandler handler)
{
    g_webAddress = std::move(handler);
}
