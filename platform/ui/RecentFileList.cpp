/*
 * Keeps the list in memory and writes it back to the profile whenever Add or Remove changes it;
 * ReadList has to be called to load what is stored.
 */
#include "platform/ui/RecentFileList.h"

#include "platform/win/RegistryProfile.h"

CRecentFileList::CRecentFileList(int size, const char* section)
    : m_nSize(size > 0 ? size : 1), m_strSection(section)
{
}

void CRecentFileList::ReadList()
{
    m_paths.clear();
    for (int i = 1; i <= m_nSize; ++i)
    {
        CString path = CRegistryProfile::GetProfileString(m_strSection, FormatString("File%d", i));
        // Empty slots are skipped, so a gap closes up: File1 and File3 load as entries 0 and 1.
        if (!path.IsEmpty())
            m_paths.push_back(path);
    }
}

void CRecentFileList::WriteList() const
{
    // Slots past the end get an empty value, or removed paths would return on the next ReadList.
    for (int i = 1; i <= m_nSize; ++i)
    {
        const CString value = i <= GetSize() ? m_paths[static_cast<size_t>(i - 1)] : CString();
        CRegistryProfile::WriteProfileString(m_strSection, FormatString("File%d", i), value);
    }
}

void CRecentFileList::Add(const CString& path)
{
    if (path.IsEmpty())
        return;
    // Dropping the old entry first avoids a duplicate: with A, B, C, adding b gives b, A, C.
    for (size_t i = 0; i < m_paths.size(); ++i)
        if (m_paths[i].CompareNoCase(path) == 0)
        {
            m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    m_paths.insert(m_paths.begin(), path);
    if (GetSize() > m_nSize)
        m_paths.resize(static_cast<size_t>(m_nSize));
    WriteList();
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= GetSize())
        return;
    m_paths.erase(m_paths.begin() + index);
    WriteList();
}
