/*
 * Keeps the points of an owning list and reads or writes them as one versioned record. Each point
 * is a separate heap object, so inserting or deleting moves only the owning pointers. Whether
 * flags are stored is not part of the record: Read must get the same withFlag as Write did.
 */
#include "core/PointList3D.h"

#include "core/FileString.h"
#include "platform/afx/BinaryIO.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <algorithm>

CPoint3D* CPointList3D::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_points[static_cast<size_t>(index)].get();
}

void CPointList3D::DeleteAt(int index)
{
    // Destroys the point, so pointers to it end here, and later points move down by one index.
    if (index >= 0 && index < GetSize())
        m_points.erase(m_points.begin() + index);
}

CPoint3D* CPointList3D::AddNew()
{
    m_points.push_back(std::make_unique<CPoint3D>());
    return m_points.back().get();
}

int CPointList3D::Add(double x, double y, double z)
{
    return AddFlagged(x, y, z, 0);
}

int CPointList3D::AddFlagged(double x, double y, double z, std::uint8_t flag)
{
    auto p = std::make_unique<CPoint3D>(x, y, z);
    p->flag = flag;
    m_points.push_back(std::move(p));
    return GetSize() - 1;
}

int CPointList3D::AddCopy(const CPoint3D& point)
{
    m_points.push_back(std::make_unique<CPoint3D>(point));
    return GetSize() - 1;
}

int CPointList3D::Copy(const CPointList3D& other)
{
    // Clearing first would destroy the source, so a copy onto itself only resets the flags, which
    // gives the same result.
    if (&other == this)
    {
        for (auto& p : m_points)
            p->flag = 0;
        return GetSize();
    }
    m_points.clear();
    m_points.reserve(other.m_points.size());
    for (const auto& p : other.m_points)
        Add(p->x, p->y, p->z);
    return GetSize();
}

void CPointList3D::InsertCopyAt(int index, const CPoint3D& point)
{
    // A negative index inserts at the front.
    const int at = std::clamp(index, 0, GetSize());
    m_points.insert(m_points.begin() + at, std::make_unique<CPoint3D>(point));
}

int CPointList3D::Write(CFile* file, int withFlag) const
{
    if (!file)
        return 0;
    WriteCFileString(file, kVersion);
    WriteInt32(*file, GetSize());
    for (const auto& p : m_points)
        if (!p->Write(file, withFlag))
            return 0;
    return 1;
}

int CPointList3D::Read(CFile* file, int withFlag, bool* refused)
{
    if (refused)
        *refused = false;
    if (!file)
        return 0;
    try
    {
        const CString version = ReadCFileString(file);
        // Compared as text, so versions must keep this fixed form: "v1.10" is refused, "v0.90" is
        // read.
        if (CString(kVersion).Compare(version.GetString()) < 0)
        {
            CString text;
            text.Format(LoadResString(61450), file->GetFilePath().GetString());
            AfxMessageBox(text, MB_ICONERROR);
            if (refused)
                *refused = true;
            return 0;
        }
        // Comes after the version check so that a refused file leaves the points alone.
        RemoveAll();
        const std::int32_t count = ReadInt32(*file);
        const ULONGLONG recordBytes = withFlag ? 25 : 24;
        const ULONGLONG length = file->GetLength(), position = file->GetPosition();
        // With 100 bytes left and flags stored, room is 4 and a count of 5 is refused. The
        // comparison keeps the unsigned subtraction from wrapping.
        const ULONGLONG room = length > position ? (length - position) / recordBytes : 0;
        // Sized only from what the bytes left can hold.
        if (count < 0 || static_cast<ULONGLONG>(count) > room)
            return 0;
        m_points.reserve(static_cast<size_t>(count));
        // The result of Read needs no test, as it is 0 only for a null file.
        for (std::int32_t i = 0; i < count; ++i)
            AddNew()->Read(file, withFlag);
        return 1;
    }
    catch (const CFileException&)
    {
        return 0;
    }
}
