#pragma once
// The table every style kind but the symbols keeps: owned records addressed by their
// position, and a map from the upper-case name to the index. Names are unique without
// regard to case among the named records; a record with an empty name keeps its slot
// and is left out of the map and of every list.
#include "core/FileString.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"
#include "styles/StyleIO.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// T has a CString member `name` and a `std::unique_ptr<T> Clone() const`.
template <class T> class CStyleTable
{
public:
    CStyleTable() = default;
    virtual ~CStyleTable() = default;
    CStyleTable(const CStyleTable&) = delete;
    CStyleTable& operator=(const CStyleTable&) = delete;

    int GetSize() const { return static_cast<int>(m_records.size()); }
    // Null outside 0 to count - 1.
    T* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_records[static_cast<size_t>(index)].get() : nullptr;
    }
    // The index of the name without regard to case, or -1 with the flag false.
    int FindIndex(const CString& name, BOOL* found = nullptr) const
    {
        auto it = name.IsEmpty() ? m_nameMap.end() : m_nameMap.find(Key(name));
        bool ok = it != m_nameMap.end();
        if (found)
            *found = ok ? TRUE : FALSE;
        return ok ? it->second : -1;
    }
    T* Find(const CString& name) const { return GetAt(FindIndex(name)); }

    // -1 for a name the table holds; otherwise a copy is appended and its index given.
    int Add(const T& src)
    {
        if (FindIndex(src.name) >= 0)
            return -1;
        std::unique_ptr<T> copy = src.Clone();
        return Append(copy);
    }
    // The same with the record itself; on -1 the caller keeps it.
    int AddOwned(std::unique_ptr<T>& record)
    {
        if (!record || FindIndex(record->name) >= 0)
            return -1;
        return Append(record);
    }
    // While the name is taken it becomes the name it came with and "_1", "_2" ...
    void MakeNameUnique(T& record) const
    {
        if (record.name.IsEmpty())
            return;
        CString base = record.name;
        for (int n = 1; FindIndex(record.name) >= 0; ++n)
            record.name = base + FormatString("_%i", n);
    }

    void RemoveAll()
    {
        m_records.clear();
        m_nameMap.clear();
    }
    // Closes the gap: only for tables nobody refers to by index.
    void RemoveAt(int index)
    {
        if (index < 0 || index >= GetSize())
            return;
        m_records.erase(m_records.begin() + index);
        RebuildNameMap();
    }
    void RemoveByName(const CString& name) { RemoveAt(FindIndex(name)); }
    // The slot stays, without a name.
    void ClearName(int index)
    {
        T* record = GetAt(index);
        if (!record)
            return;
        if (!record->name.IsEmpty())
            m_nameMap.erase(Key(record->name));
        record->name.Empty();
    }
    BOOL IsValidNamed(int index) const
    {
        const T* record = GetAt(index);
        return record && !record->name.IsEmpty() ? TRUE : FALSE;
    }
    void RebuildNameMap()
    {
        m_nameMap.clear();
        for (size_t i = 0; i < m_records.size(); ++i)
            if (!m_records[i]->name.IsEmpty())
                m_nameMap.emplace(Key(m_records[i]->name), static_cast<int>(i));
    }
    // Same records in the same order, so the indices agree; returns the count.
    int CopyFrom(const CStyleTable& other)
    {
        RemoveAll();
        for (const auto& record : other.m_records)
        {
            std::unique_ptr<T> copy = record->Clone();
            if (FindIndex(copy->name) >= 0)
                copy->name.Empty();
            Append(copy);
        }
        return GetSize();
    }

    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }

protected:
    // The stored table (version, count, records) into this table: a refused or damaged record
    // ends the read there with FALSE, keeping the records before it. anyVersion reads a table of
    // any version; onAdded sees each record kept.
    BOOL ReadRecords(CFile* file, std::uint32_t minRecordBytes, bool anyVersion = false,
                     const std::function<void(const T&)>& onAdded = {})
    {
        BOOL complete = FALSE;
        BOOL read = GuardedStyleRead(*file,
                                     [&]
                                     {
                                         if (anyVersion)
                                             ReadCFileString(file);
                                         else
                                             ReadStyleVersion(*file);
                                         bool damaged = false;
                                         std::int32_t count = ReadTableCount(*file, minRecordBytes, damaged);
                                         for (std::int32_t i = 0; i < count; ++i)
                                         {
                                             auto record = std::make_unique<T>();
                                             // The bytes of a failed record cannot be skipped.
                                             if (!record->Read(file, TRUE))
                                                 return;
                                             MakeNameUnique(*record);
                                             const int index = AddOwned(record);
                                             if (index >= 0 && onAdded)
                                                 onAdded(*GetAt(index));
                                         }
                                         ThrowIfDamaged(*file, damaged);
                                         complete = TRUE;
                                     });
        return read && complete;
    }

    // Version, count and the records, each with its name.
    BOOL WriteRecords(CFile* file) const
    {
        if (!file)
            return FALSE;
        WriteCFileString(file, kStyleVersion);
        WriteInt32(*file, GetSize());
        for (const auto& record : m_records)
            record->Write(file, TRUE);
        return TRUE;
    }

    // One record per file of the folder, in name order; files that fail are skipped.
    BOOL LoadFolderRecords(const CString& folder, const char* extension)
    {
        if (!StyleFolderExists(folder))
            return FALSE;
        RemoveAll();
        for (const CString& file : ListStyleFiles(folder, extension))
        {
            auto record = std::make_unique<T>();
            if (record->LoadFromFile(JoinStylePath(folder, file)))
                AddOwned(record);
        }
        return TRUE;
    }

    static CString Key(const CString& name)
    {
        CString key = name;
        key.MakeUpper();
        return key;
    }
    int Append(std::unique_ptr<T>& record)
    {
        int index = GetSize();
        if (!record->name.IsEmpty())
            m_nameMap.emplace(Key(record->name), index);
        m_records.push_back(std::move(record));
        return index;
    }

private:
    std::vector<std::unique_ptr<T>> m_records;
    std::map<CString, int> m_nameMap;
};
