#pragma once
// The C locale of the process, made once: numbers in files and settings are read and written
// with it, whatever the user's locale.
#include <locale.h>

locale_t CLocale();
