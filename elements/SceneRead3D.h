#pragma once
// Helpers of the scene file readers (.qsx): record versions compared byte-wise, counts held
// against the bytes left, and the list record shared by the four object lists.
#include "core/FileString.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/String.h"

#include <cstdint>

class CFile;

// The version as stored is newer than the newest one the record knows: message 61450 with
// the file's path, and true.
bool SceneVersionRefused(CFile* file, const CString& version, const char* newest);
// The stored version is at least the given one (byte-wise comparison).
bool SceneVersionAtLeast(const CString& version, const char* least);
// count elements of at least minBytes each still fit in the file.
bool SceneCountFits(CFile* file, std::int64_t count, std::int64_t minBytes);
// The newest file version the scene reader knows.
const char* SceneFormatVersion();

// The list record: "v2.00" at most, a count and the elements, each appended and read;
// reading stops at the first element that fails, which stays in the list.
template <class List, class ReadOne> bool ReadSceneList(List& list, CFile* file, ReadOne readOne)
{
    list.RemoveAll();
    if (!file)
        return false;
    const CString version = ReadCFileString(file);
    if (SceneVersionRefused(file, version, "v2.00"))
        return false;
    const std::int32_t count = ReadInt32(*file);
    if (count <= 0)
        return true;
    // Every element opens with its version string.
    if (!SceneCountFits(file, count, 4))
        return false;
    for (std::int32_t i = 0; i < count; ++i)
        if (!readOne(*list.AddNew(), file))
            return false;
    return true;
}
