#pragma once
// INI files read and written in place, as the system's private-profile functions do:
// sections and keys are found without regard to ASCII case, values are trimmed and lose
// one pair of surrounding quotes, the first of duplicate keys wins, and a write keeps
// the rest of the file as it is. Every write that changes a file replaces it through a
// temporary file; inside a write batch the changes wait for the batch's end, one save per file.
// Carriage returns and line feeds in names and values are written as blanks, so a value
// can never add lines to the file.
#include "platform/afx/Array.h"
#include "platform/afx/String.h"

// The value, or the default when the file, section or key is missing; at most
// bufferSize - 1 bytes come back.
CString GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                const char* file, int bufferSize = 999);
// The leading decimal integer of the value (0 when it has none), or the default when
// the key is missing or empty.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file);
// A null value deletes the key; a null key deletes the section. False when the file
// cannot be written.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);
// Names of the sections, in file order.
CStringArray GetPrivateProfileSectionNames(const char* file);
// Forgets what is cached of the files (for files changed behind the process's back).
void FlushPrivateProfileCache();

// While one lives, writes change only the cached files; when the outermost one ends, each
// file they changed is saved once. Reads see the pending values.
class CProfileWriteBatch
{
public:
    CProfileWriteBatch();
    ~CProfileWriteBatch();
    CProfileWriteBatch(const CProfileWriteBatch&) = delete;
    CProfileWriteBatch& operator=(const CProfileWriteBatch&) = delete;
    // Ends the batch now. The outermost one saves what is pending: false when a file could
    // not be written (failedFile names the first, errno says why); an inner one only ends.
    bool Commit(CString* failedFile = nullptr);

private:
    bool m_bOpen = true;
};
