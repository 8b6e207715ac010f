/*
 * Holds the checks the scene readers make before they trust a record: its version and its element
 * count.
 */
#include "elements/SceneRead3D.h"

#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <cstring>

namespace
{
constexpr UINT kNewerVersion = 61450;
} // namespace

bool SceneVersionRefused(CFile* file, const CString& version, const char* newest)
{
    // Text order matches version order while the digits line up: "v10.00" would sort before
    // "v4.00".
    if (version.Compare(newest) <= 0)
        return false;
    CString text;
    text.Format(LoadResString(kNewerVersion), file ? file->GetFilePath().GetString() : "");
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
    return true;
}

bool SceneVersionAtLeast(const CString& version, const char* least)
{
    return version.Compare(least) >= 0;
}

bool SceneCountFits(CFile* file, std::int64_t count, std::int64_t minBytes)
{
    if (!file || count < 0)
        return false;
    const ULONGLONG length = file->GetLength(), position = file->GetPosition();
    if (position > length)
        return false;
    // Dividing avoids the overflow that count times minBytes could cause. With 100 bytes left and
    // 4 per element, 25 pass and 26 do not. minBytes must be above 0.
    return static_cast<ULONGLONG>(count) <= (length - position) / static_cast<ULONGLONG>(minBytes);
}

const char* SceneFormatVersion()
{
    return "v4.00";
}
