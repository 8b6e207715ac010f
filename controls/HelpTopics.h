#pragma once
// The help pages of the dialogs: a dialog's help id (its template id) to a page of the
// compiled help, and the address of a page on the web help.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

// "::/<page>.htm", or empty for an id without a page.
CString GetHelpTopicPage(UINT id);
// The web address of a help page for a language suffix ("_it"...; empty for English):
// "::" removed, a leading '/' added, under the web help; other languages go through the
// page-translation proxy.
CString BuildWebHelpAddress(const CString& page, const CString& suffix);

// Settings of the web help.
inline constexpr const char* kWebHelpAddress = "https://www.hollam.example/help_hollam";
inline constexpr const char* kTranslationProxy = "https://www-hollam-example.translate.goog/help_hollam";
