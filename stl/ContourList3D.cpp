/*
 * Owns a set of contours, fills it from a file, orders it by area and filters it. Reading tells a
 * damaged record, which undoes the whole read, from a refused one, which ends it but keeps what
 * came before. ExtractSimpleOuters depends on Sort: with the largest first, a contour can be held
 * only by one at a lower index.
 */
#include "stl/ContourList3D.h"

#include "core/FileHelpers.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"

#include <cmath>
#include <utility>

CContour3D* CContourList3D::AddNew()
{
    m_items.push_back(std::make_unique<CContour3D>());
    return m_items.back().get();
}

CContour3D* CContourList3D::AddCopy(const CContour3D& contour)
{
    CContour3D* c = AddNew();
    c->Copy(contour);
    return c;
}

void CContourList3D::DeleteAt(int index)
{
    if (index >= 0 && index < GetSize())
        m_items.erase(m_items.begin() + index);
}

void CContourList3D::RemoveLast()
{
    if (!m_items.empty())
        m_items.pop_back();
}

void CContourList3D::Copy(const CContourList3D& other)
{
    // Without this check RemoveAll would empty the source before it is copied.
    if (&other == this)
        return;
    RemoveAll();
    for (const auto& c : other.m_items)
        AddCopy(*c);
}

int CContourList3D::LoadFile(const char* path)
{
    // The list is cleared before the file is opened, so a failed open leaves it empty as well.
    RemoveAll();
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error))
    {
        ReportFileException(path, &error);
        return 0;
    }
    bool damaged = false;
    // The return value is not used: a refused record also gives 0, yet it counts as a successful
    // load here. Only the damaged flag decides.
    Read(&file, &damaged);
    file.Close();
    return damaged ? 0 : 1;
}

int CContourList3D::Read(CFile* file, bool* damaged)
{
    if (damaged)
        *damaged = false;
    if (!file)
        return 0;
    // Contours already in the list before the call survive a failure, which cuts back to this
    // size.
    const size_t before = m_items.size();
    const auto fail = [&]
    {
        // A damaged file leaves nothing of itself behind.
        m_items.resize(before);
        if (damaged)
            *damaged = true;
        return 0;
    };
    try
    {
        const std::int32_t count = ReadInt32(*file);
        // The smallest record: the version string and a zero count, 13 bytes.
        const ULONGLONG length = file->GetLength(), position = file->GetPosition();
        const ULONGLONG room = length > position ? (length - position) / 13 : 0;
        // Checked before anything is created, so a wild count costs no memory. With 30 bytes left
        // room is 2, and a count of 3 fails.
        if (count < 0 || static_cast<ULONGLONG>(count) > room)
            return fail();
        for (std::int32_t i = 0; i < count; ++i)
        {
            bool refused = false;
            if (!AddNew()->Read(file, 0, &refused))
                return refused ? 0 : fail();
        }
        return 1;
    }
    catch (const CFileException&)
    {
        return fail();
    }
}

void CContourList3D::Sort(int ascending)
{
    const int n = GetSize();
    // Areas are taken once and swapped along with their contours, so both arrays must stay in
    // step. A contour without a normal has area 0.
    std::vector<double> areas(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        areas[static_cast<size_t>(i)] = std::fabs(m_items[static_cast<size_t>(i)]->GetArea());
    // A diminishing-gap exchange sort: a pass is repeated with its gap until it swaps nothing.
    for (int gap = n / 2; gap >= 1; gap /= 2)
    {
        bool swapped = true;
        while (swapped)
        {
            swapped = false;
            for (int i = 0; i < n - gap; ++i)
            {
                const auto a = static_cast<size_t>(i), b = static_cast<size_t>(i + gap);
                // The comparison is strict: swapping equal areas would keep the while loop running
                // forever. The last gap is 1, and its swap-free pass proves the order.
                if (ascending ? areas[b] < areas[a] : areas[b] > areas[a])
                {
                    std::swap(m_items[a], m_items[b]);
                    std::swap(areas[a], areas[b]);
                    swapped = true;
                }
            }
        }
    }
}

void CContourList3D::KeepFacing(const CPoint3D& direction)
{
    if (direction.IsZero())
        return;
    std::erase_if(m_items,
                  [&](const std::unique_ptr<CContour3D>& c)
                  {
                      CPoint3D n;
                      // Contours without a normal stay in the list, while those at right angles to
                      // direction go, since 0 is below 1e-7.
                      return c->GetNormal(&n) && DotProduct(n, direction) < 1e-7;
                  });
}

void CContourList3D::Transform(const CTransform3D& t)
{
    for (const auto& c : m_items)
        c->Transform(t);
}

void CContourList3D::ExtractSimpleOuters(CContourList3D* out)
{
    if (!out)
        return;
    // A lone contour has nothing to be compared with and moves at once.
    if (GetSize() == 1)
    {
        out->AddCopy(*m_items[0]);
        RemoveAll();
        return;
    }
    Sort(0);
    for (int i = 0; i < GetSize();)
    {
        bool isHole = false;
        // Contours already moved out need no check here, because they were found to hold none of
        // the later ones. With areas 100, 50 and 10, the first holding the last, 50 moves out
        // while 100 and 10 stay.
        for (int k = 0; k < i && !isHole; ++k)
            isHole = m_items[static_cast<size_t>(k)]->ContainsContour(*m_items[static_cast<size_t>(i)]);
        bool holdsOther = false;
        for (int j = i + 1; j < GetSize() && !isHole && !holdsOther; ++j)
            holdsOther = m_items[static_cast<size_t>(i)]->ContainsContour(*m_items[static_cast<size_t>(j)]);
        if (!isHole && !holdsOther)
        {
            out->AddCopy(*m_items[static_cast<size_t>(i)]);
            // The next contour slides into position i, so i does not advance.
            DeleteAt(i);
        }
        else
            ++i;
    }
}
