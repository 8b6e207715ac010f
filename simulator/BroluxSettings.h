#pragma once
// The simulator view's settings file: the data folder, the executable's name and ".INI".
// Colours are kept as 0x00RRGGBB in section "Options".
#include "platform/afx/String.h"

inline constexpr int kDefaultBackgroundColour = 0;   // black
inline constexpr int kDefaultBlockColour = 16776960; // yellow

// The settings file in dataFolder (the bare name when the folder is empty); a non-empty
// given path is returned as it is.
CString BroluxIniPath(const CString& dataFolder, const CString& exeName, const CString& given = CString());
// The value, or the default when the file or the key is missing or unreadable.
int BroluxGetIniInt(const CString& path, const char* section, const char* key, int defaultValue);
// Written with "%i"; false (and nothing said) when the file cannot be written.
bool BroluxWriteIniInt(const CString& path, const char* section, const char* key, int value);

// The colour dialog works in 0x00BBGGRR: red and blue change places on the way in and out.
inline unsigned int SwapRedBlue(unsigned int colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
