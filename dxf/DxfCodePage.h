#pragma once
// Texts of DXF files: bytes that are not UTF-8 are read in the code page the header names
// (Windows-1252 when it names none or one we cannot convert); texts are written in the
// Windows code page that holds most of their characters, the others as "\U+XXXX" escapes.
#include <map>
#include <string>
#include <string_view>

// True when the value needs converting: it holds a byte beyond ASCII and is not UTF-8.
bool DxfNeedsCodePage(std::string_view bytes);
// The bytes in UTF-8: as they stand when they are UTF-8, otherwise read in the code page
// of a $DWGCODEPAGE value ("ANSI_1251", "DOS850", ...).
std::string DxfCodePageToUtf8(std::string_view bytes, std::string_view codePage);

// Counts the characters beyond ASCII of a UTF-8 text (bytes that are not UTF-8 as
// Windows-1252), for DxfChooseCodePage.
void DxfCountCharacters(std::string_view text, std::map<unsigned, int>* counts);
// The Windows code page (1252, 1251, 1250, ...) that holds most of the counted characters;
// 1252 when none holds any.
int DxfChooseCodePage(const std::map<unsigned, int>& counts);
// The text in that code page's bytes, characters it lacks as "\U+XXXX" escapes.
std::string DxfUtf8ToCodePage(std::string_view text, int codePage);
// A text entity's text with the diameter, degree and plus-minus signs that the code page
// lacks as the control codes "%%c", "%%d" and "%%p", which every reader shows as the sign.
std::string DxfSignsAsControlCodes(std::string_view text, int codePage);
