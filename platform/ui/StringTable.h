#pragma once
// The string table: English is built in; another language comes from a table file beside
// the executable and falls back to English string by string.
//
// Table file: "<folder>/<code>.txt" with <code> "it", "de", "fr", "es" or "pt" and the
// folder "strings/" beside the executable unless one is given. UTF-8 text, one string a
// line: the decimal id, '=', the text. In the text "\n", "\t" and "\\" stand for a line
// feed, a tab and a backslash. Blank lines and lines starting with '#' are skipped; a line
// that does not start with an id is skipped too.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

// Language codes of the program.
inline constexpr int kLanguageItalian = 0;
inline constexpr int kLanguageEnglish = 1;
inline constexpr int kLanguageGerman = 2;
inline constexpr int kLanguageFrench = 3;
inline constexpr int kLanguageSpanish = 4;
inline constexpr int kLanguagePortuguese = 5;

// The text of a string id in the current language; empty when no table has it.
CString LoadResString(UINT id);
// True when the id exists in the current language or in English.
bool HasResString(UINT id);

// A program's own English strings, looked up before the built-in table (the simulator
// has a table of its own). The table must live as long as the program; null removes it.
struct ProgramString
{
    UINT id;
    const char* text;
};
void InstallProgramStrings(const ProgramString* table, size_t count);

// Makes the language current. English, or a code outside 0..5, uses the built-in table
// alone. Returns true when the language's table file was read (always for English); when
// it cannot be read, English stays in force. A null folder means "strings/" beside the
// executable. Select the language at start-up, before other threads read strings.
bool SelectStringTableLanguage(int code, const char* folder = nullptr);
// The current language code (English at start).
int GetStringTableLanguage();
// The file name code of a language ("it" for 0), empty for English and unknown codes.
const char* LanguageFileCode(int code);
