#pragma once
// Text read from files is UTF-8; bytes that are not valid UTF-8 were written on Windows
// and are read as Windows-1252.
#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view bytes);
std::string Windows1252ToUtf8(std::string_view bytes);
// UTF-8 as it stands, otherwise the Windows-1252 reading of the bytes.
std::string DecodeFileText(std::string_view bytes);
