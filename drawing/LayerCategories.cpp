// The layer category block of the drawing files.
#include "drawing/LayerCategories.h"

#include "core/FileString.h"
#include "drawing/DrawingRecords.h"
#include "platform/afx/BinaryIO.h"
#include "styles/StyleIO.h"

namespace
{
constexpr const char* kVersion = "v1.00";
// Smallest stored forms: a version string and what follows it.
constexpr std::uint32_t kMinFilter = 4 + 5 + 11 * 4 + 3 * 4;
constexpr std::uint32_t kMinCategory = 4 + 5 + 4 + 4 + 4 + 5 + 4;
} // namespace

int CLayerFilter::Write(CFile* file) const
{
    if (!file)
        return 0;
    WriteCFileString(file, kVersion);
    for (std::int32_t v : {firstId, lastId})
        WriteInt32(*file, v);
    WriteCFileString(file, name);
    for (std::int32_t v : {on, add, lock, select, snap, print, color})
        WriteInt32(*file, v);
    WriteCFileString(file, linetype);
    WriteInt32(*file, lineweight);
    WriteCFileString(file, fileName);
    WriteInt32(*file, fileKind);
    return 1;
}

int CLayerFilter::Read(CFile* file)
{
    CString version;
    if (!file || !ReadRecordVersion(file, kVersion, &version))
        return 0;
    firstId = ReadInt32(*file);
    lastId = ReadInt32(*file);
    name = ReadCFileString(file);
    for (std::int32_t* v : {&on, &add, &lock, &select, &snap, &print, &color})
        *v = ReadInt32(*file);
    linetype = ReadCFileString(file);
    lineweight = ReadInt32(*file);
    fileName = ReadCFileString(file);
    fileKind = ReadInt32(*file);
    return 1;
}

CLayerFilter* CLayerFilters::AddNew()
{
    m_filters.push_back(std::make_unique<CLayerFilter>());
    return m_filters.back().get();
}

int CLayerFilters::Write(CFile* file) const
{
    if (!file)
        return 0;
    WriteCFileString(file, kVersion);
    WriteInt32(*file, static_cast<std::int32_t>(m_filters.size()));
    for (const auto& f : m_filters)
        f->Write(file);
    return 1;
}

int CLayerFilters::Read(CFile* file)
{
    CString version;
    if (!file || !ReadRecordVersion(file, kVersion, &version))
        return 0;
    const std::int32_t count = ReadStoredCount(*file, kMinFilter);
    for (std::int32_t i = 0; i < count; ++i)
        if (!AddNew()->Read(file))
            return 0;
    return 1;
}

int CLayerCategory::Write(CFile* file) const
{
    if (!file)
        return 0;
    WriteCFileString(file, kVersion);
    WriteCFileString(file, name);
    WriteInt32(*file, autoSelect);
    return filters.Write(file);
}

int CLayerCategory::Read(CFile* file)
{
    CString version;
    if (!file || !ReadRecordVersion(file, kVersion, &version))
        return 0;
    name = ReadCFileString(file);
    autoSelect = ReadInt32(*file);
    return filters.Read(file);
}

CLayerCategory* CLayerCategories::AddNew()
{
    m_categories.push_back(std::make_unique<CLayerCategory>());
    return m_categories.back().get();
}

int CLayerCategories::Write(CFile* file) const
{
    if (!file)
        return 0;
    WriteCFileString(file, kVersion);
    WriteInt32(*file, static_cast<std::int32_t>(m_categories.size()));
    for (const auto& c : m_categories)
        c->Write(file);
    return 1;
}

int CLayerCategories::Read(CFile* file)
{
    CString version;
    if (!file || !ReadRecordVersion(file, kVersion, &version))
        return 0;
    const std::int32_t count = ReadStoredCount(*file, kMinCategory);
    for (std::int32_t i = 0; i < count; ++i)
        if (!AddNew()->Read(file))
            return 0;
    return 1;
}
