#pragma once
// CRecentFileList: the recent-file list of the application: the newest first, at most its
// size, kept in the registry profile (section "Recent File List", "File1" ...).
#include "platform/afx/String.h"

#include <vector>

class CRecentFileList
{
public:
    explicit CRecentFileList(int size = 8, const char* section = "Recent File List");

    void ReadList();
    void WriteList() const;
    // Moves the path to the front (paths compared without regard to case).
    void Add(const CString& path);
    void Remove(int index);
    int GetSize() const { return static_cast<int>(m_paths.size()); }
    int GetMaxSize() const { return m_nSize; }
    const CString& operator[](int i) const { return m_paths[static_cast<size_t>(i)]; }

private:
    std::vector<CString> m_paths;
    int m_nSize;
    CString m_strSection;
};
