#pragma once
// Help requests of the dialogs. The application decides what a help id opens (it installs
// the WinHelp handler); text popups come from the popup-text file of the context help.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"

#include <functional>

class QWidget;

inline constexpr UINT HELP_CONTEXT = 1;
inline constexpr UINT HELP_INDEX = 3;
inline constexpr UINT HELP_FINDER = 11;
// Help ids of a whole dialog, page or sheet are their template id plus this.
inline constexpr DWORD HID_BASE_RESOURCE = 0x20000;

inline constexpr int HELPINFO_WINDOW = 1;
inline constexpr int HELPINFO_MENUITEM = 2;

// A help request (F1, or a click in the "?" mode).
struct HELPINFO
{
    int iContextType = HELPINFO_WINDOW;
    int iCtrlId = 0;                // id of the control that had the focus, 0 for none
    QWidget* hItemHandle = nullptr; // that control
    CPoint MousePos;                // the help point, screen coordinates
};

// The application's help entry; without a handler a request shows nothing.
using WinHelpHandler = std::function<void(DWORD data, UINT command)>;
void SetWinHelpHandler(WinHelpHandler handler);
void AfxWinHelp(DWORD data, UINT command);

// Text popup of the context help.
struct HH_POPUP
{
    UINT idString = 0; // topic number in the popup-text file
    CString pszText;   // own text, used when no topic is given
    CPoint pt;         // screen position
    COLORREF clrForeground = static_cast<COLORREF>(-1);
    COLORREF clrBackground = static_cast<COLORREF>(-1);
    CRect rcMargins{-1, -1, -1, -1};
    CString pszFont;
};

// Shows the popup for a topic path "<help file>::/<popup-text file>". A compiled help file
// cannot be read here, so the popup-text file is looked for beside the help file; it holds
// blocks that start with a line ".topic <number>" and run to the next such line (UTF-8).
// Returns true when a popup was shown.
bool HtmlHelpTextPopup(QWidget* caller, const CString& topicPath, const HH_POPUP& popup);
// Replaces the popup (tests); an empty function restores the real one.
using HtmlHelpPopupHandler =
    std::function<bool(QWidget* caller, const CString& topicPath, const HH_POPUP& popup)>;
void SetHtmlHelpPopupHandler(HtmlHelpPopupHandler handler);

// The text of a topic of a popup-text file; empty when the file or the topic is missing.
CString ReadPopupTopic(const CString& popupFile, UINT topic);

// Opens a web address in the desktop's browser. When none can be started the user is told
// so (string 65303); returns true when the address was handed to a browser.
bool ShellOpenWebAddress(const CString& address);
// Replaces the browser start (tests): the handler returns whether a browser took it. An
// empty function restores the desktop's.
using WebAddressHandler = std::function<bool(const CString& address)>;
void SetWebAddressHandler(WebAddressHandler handler);
