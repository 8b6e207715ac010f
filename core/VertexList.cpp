/*
 * Keeps an owning list of 2D points, loads and saves it, and intersects segments. Adding,
 * inserting and removing go through a few members that also drop the cached data, and copying and
 * the loaders build on these. The stored forms carry only x and y; after loading, flag is 1 and
 * tag and owner are 0. The segment functions stand apart from the list: IntersectSegments solves
 * for the crossing, then may shorten touching segments and solve again.
 */
#include "core/VertexList.h"

#include "core/FileHelpers.h"
#include "core/IniFile.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/CLocale.h"
#include "platform/afx/StdioFile.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <utility>

namespace
{
// Two numbers separated by white space at the start of the line, as "%lf %lf" reads them.
bool ParseTwoNumbers(const char* text, double& x, double& y)
{
    // The explicit locale keeps the result free of the process's current one. strtod_l leaves end
    // at its start when it finds no number, which is how both failures show. Text after the second
    // number is ignored: "0.5 0.1 top" gives 0.5 and 0.1.
    char* end = nullptr;
    x = strtod_l(text, &end, CLocale());
    if (end == text)
        return false;
    const char* second = end;
    y = strtod_l(second, &end, CLocale());
    return end != second;
}
} // namespace

CVertexList::CVertexList(const CVertexList& src)
{
    CopyFrom(src, FALSE);
}

CVertexList::~CVertexList()
{
    DeleteAll();
}

void CVertexList::DeleteAll()
{
    m_items.clear();
    ClearCache();
}

CVertexList& CVertexList::Copy(const CVertexList& src)
{
    CopyFrom(src, FALSE);
    return *this;
}

void CVertexList::CopyFrom(const CVertexList& src, BOOL append)
{
    if (&src == this)
    {
        // Copying a list onto itself must stop here, because RemoveAll would delete the records
        // about to be copied.
        if (!append)
            return;
        // Appending a list to itself: copy the records before the array grows.
        CVertexList copy(src);
        // The loop below asks the source for its size on every turn; with source and target the
        // same list it would never end. The recursion sees two separate lists.
        CopyFrom(copy, TRUE);
        return;
    }
    if (!append)
        RemoveAll();
    ClearCache();
    for (INT_PTR i = 0; i < src.GetSize(); ++i)
        AddCopy(src.GetAt(i));
}

void CVertexList::RemoveAll()
{
    DeleteAll();
}

void CVertexList::RemoveAt(INT_PTR index)
{
    m_items.erase(m_items.begin() + index);
    ClearCache();
}

INT_PTR CVertexList::AddVertex(double x, double y, int flag)
{
    ClearCache();
    auto v = std::make_unique<VERTEX>();
    v->x = x;
    v->y = y;
    v->flag = static_cast<BYTE>(flag);
    m_items.push_back(std::move(v));
    return GetSize() - 1;
}

INT_PTR CVertexList::AddTaggedVertex(double x, double y, int tag)
{
    INT_PTR index = AddVertex(x, y, 1);
    GetAt(index)->tag = tag;
    return index;
}

// Copies the whole record, tag and owner included. v may belong to this list: the copy is made
// before the array changes.
INT_PTR CVertexList::AddCopy(const VERTEX* v)
{
    ClearCache();
    m_items.push_back(std::make_unique<VERTEX>(*v));
    return GetSize() - 1;
}

void CVertexList::Insert(INT_PTR index, const VERTEX* v)
{
    ClearCache();
    m_items.insert(m_items.begin() + index, std::make_unique<VERTEX>(*v));
}

void CVertexList::InsertVertex(INT_PTR index, double x, double y, int flag)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    v.flag = static_cast<BYTE>(flag);
    Insert(index, &v);
}

VERTEX* CVertexList::GetLast() const
{
    return IsEmpty() ? nullptr : GetAt(GetSize() - 1);
}

BOOL CVertexList::FindNearest(double x, double y, VERTEX* out) const
{
    if (IsEmpty())
        return FALSE;
    INT_PTR best = 0;
    double bestDistance = std::hypot(GetAt(0)->x - x, GetAt(0)->y - y);
    for (INT_PTR i = 1; i < GetSize(); ++i)
    {
        double d = std::hypot(GetAt(i)->x - x, GetAt(i)->y - y);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
    }
    *out = *GetAt(best);
    return TRUE;
}

INT_PTR CVertexList::FindMaxX(VERTEX** out) const
{
    INT_PTR best = -1;
    double bestX = -1e20;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i)->x > bestX)
        {
            bestX = GetAt(i)->x;
            best = i;
        }
    *out = best < 0 ? nullptr : GetAt(best);
    return best;
}

// Compares position by position, so the same points in another order differ; flag, tag and owner
// do not count. Differences of 6e-8 in both x and y add up to 1.2e-7, which is unequal.
BOOL CVertexList::IsEqual(const CVertexList& other) const
{
    if (GetSize() != other.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (std::fabs(GetAt(i)->x - other.GetAt(i)->x) + std::fabs(GetAt(i)->y - other.GetAt(i)->y) > 1e-7)
            return FALSE;
    return TRUE;
}

// Distances are measured from the last kept vertex, not from a deleted neighbour: with tol 1, x
// values 0, 0.6 and 1.2 at equal y become 0 and 1.2. A tol of 0 deletes nothing, not even
// duplicates.
void CVertexList::RemoveClosePoints(double tol)
{
    if (GetSize() < 2)
        return;
    INT_PTR kept = 0;
    INT_PTR i = 1;
    while (i < GetSize())
    {
        const VERTEX* last = GetAt(kept);
        if (std::hypot(GetAt(i)->x - last->x, GetAt(i)->y - last->y) < tol)
            RemoveAt(i);
        else
            kept = i++;
    }
}

// Gap-halving exchange sort; only the pointers move.
template <class Key> void CVertexList::ExchangeSort(Key key, bool ascending)
{
    // Passes repeat at one gap until nothing is swapped, then the gap is halved; seven items use
    // gaps 3 and 1. Equal keys may change places at the wider gaps. With no item or one the gap is
    // 0 and the first pass ends the sort.
    INT_PTR n = GetSize();
    INT_PTR gap = n / 2;
    std::unique_ptr<VERTEX>* items = m_items.data();
    for (;;)
    {
        INT_PTR m = n - gap;
        bool swapped = false;
        for (INT_PTR i = 0; i < m; ++i)
        {
            double a = key(items[i].get());
            double b = key(items[i + gap].get());
            if (ascending ? a > b : a < b)
            {
                std::swap(items[i], items[i + gap]);
                swapped = true;
            }
        }
        if (swapped)
            continue;
        if (gap < 2)
            break;
        gap /= 2;
    }
}

void CVertexList::SortByX(BOOL ascending)
{
    ExchangeSort([](const VERTEX* v) { return v->x; }, ascending != 0);
}

void CVertexList::SortByY(BOOL ascending)
{
    ExchangeSort([](const VERTEX* v) { return v->y; }, ascending != 0);
}

void CVertexList::SortByDistance(double x, double y, BOOL ascending)
{
    ExchangeSort([x, y](const VERTEX* v) { return (v->x - x) * (v->x - x) + (v->y - y) * (v->y - y); },
                 ascending != 0);
}

void CVertexList::LoadProfile(CIniFile* ini, const CString& section, const CString& key)
{
    RemoveAll();
    int count = ini->GetInt(section, key + "_NumItems", 0);
    for (int i = 0; i < count; ++i)
    {
        CString item = FormatString("%s_#%i", key.GetString(), i);
        double x = ini->GetDouble(section, item + "_x", 0.0);
        double y = ini->GetDouble(section, item + "_y", 0.0);
        AddVertex(x, y, 1);
    }
}

void CVertexList::SaveProfile(CIniFile* ini, const CString& section, const CString& key) const
{
    // Entries left by a longer earlier list are not removed here; the count keeps LoadProfile from
    // reading them.
    ini->WriteInt(section, key + "_NumItems", static_cast<int>(GetSize()));
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        CString item = FormatString("%s_#%i", key.GetString(), static_cast<int>(i));
        ini->WriteDouble(section, item + "_x", GetAt(i)->x);
        ini->WriteDouble(section, item + "_y", GetAt(i)->y);
    }
}

void CVertexList::Write(CFile* f) const
{
    WriteInt32(*f, static_cast<std::int32_t>(GetSize()));
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        WriteDouble(*f, GetAt(i)->x);
        WriteDouble(*f, GetAt(i)->y);
    }
}

void CVertexList::Read(CFile* f)
{
    RemoveAll();
    // A negative count runs no turn and leaves the list empty. Vertices read before an exception
    // stay in the list.
    std::int32_t count = ReadInt32(*f);
    // One pair at a time, so that a damaged count ends at the end of the file rather
    // than in a huge allocation.
    for (std::int32_t i = 0; i < count; ++i)
    {
        double x = ReadDouble(*f);
        double y = ReadDouble(*f);
        AddVertex(x, y, 1);
    }
}

BOOL CVertexList::LoadCoordinateFile(const CString& path, CString* title)
{
    RemoveAll();
    CStdioFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::typeText, &error))
    {
        ReportFileException(path, &error);
        return FALSE;
    }
    try
    {
        CString line;
        if (file.ReadString(line) && title)
            *title = line;
        while (file.ReadString(line))
        {
            line.Trim();
            line.Replace('\t', ' ');
            double x, y;
            if (ParseTwoNumbers(line, x, y))
                AddVertex(x, y, 1);
        }
    }
    catch (const CFileException& e)
    {
        ReportFileException(path, &e);
        return FALSE;
    }
    return TRUE;
}

BOOL CVertexList::LoadDatFile(const CString& path, CString* name)
{
    RemoveAll();
    CStdioFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::typeText, &error))
    {
        ReportFileException(path, &error);
        return FALSE;
    }
    try
    {
        CString line;
        if (file.ReadString(line) && name)
        {
            line.TrimRight("\r");
            *name = line;
        }
        while (file.ReadString(line))
        {
            line.Trim();
            line.Replace('\t', ' ');
            double x, y;
            // strtod_l also accepts words such as inf and nan, which the finite test turns away.
            if (ParseTwoNumbers(line, x, y) && std::isfinite(x) && std::isfinite(y))
                AddVertex(x, y, 1);
        }
        // Thrown into the handler below, so that damage and read errors end alike: list emptied,
        // error reported, FALSE returned. A name already stored through the pointer stays.
        if (file.IsDamaged())
            throw CFileException(CFileException::invalidFile, 0, path);
    }
    catch (const CFileException& e)
    {
        RemoveAll();
        ReportFileException(path, &e);
        return FALSE;
    }
    return TRUE;
}

// A negative d moves p towards the start point: from (0, 0), p = (10, 0) with d = -1 becomes (9,
// 0). If the two coincide, atan2 gives 0 and p moves along x.
void MovePointAlong(double fromX, double fromY, double* p, double d)
{
    double angle = std::atan2(p[1] - fromY, p[0] - fromX);
    p[0] += d * std::cos(angle);
    p[1] += d * std::sin(angle);
}

namespace
{
bool Near(double a, double b, double t)
{
    return std::fabs(a - b) < t;
}

void MoveEnd(VERTEX& end, const VERTEX& other)
{
    double p[2] = {end.x, end.y};
    MovePointAlong(other.x, other.y, p, -1e-5);
    end.x = p[0];
    end.y = p[1];
}
} // namespace

BOOL IntersectSegments(VERTEX a[2], VERTEX b[2], double* out, BOOL allowTouch, const void* bounded)
{
    // t is the tolerance for lengths, slopes and touching, m the margin of the range test. m must
    // stay well below t: a segment shortened by 1e-5 has to miss its old crossing by more than the
    // margin.
    const double t = 1e-5;
    const double m = 1e-6;
    // Each pass shortens a touching segment by 1e-5; the cap only guards against rounding
    // that would keep the point on an end for ever.
    for (int pass = 0; pass < 1000; ++pass)
    {
        double adx = a[1].x - a[0].x, ady = a[1].y - a[0].y;
        double bdx = b[1].x - b[0].x, bdy = b[1].y - b[0].y;
        // A segment shorter than t in both axes has no usable direction. The cases below divide
        // only by extents greater than t.
        if ((std::fabs(adx) < t && std::fabs(ady) < t) || (std::fabs(bdx) < t && std::fabs(bdy) < t))
            return FALSE;

        double x, y;
        if (std::fabs(adx) > t && std::fabs(bdx) > t)
        {
            double ka = ady / adx, qa = a[0].y - ka * a[0].x;
            double kb = bdy / bdx, qb = b[0].y - kb * b[0].x;
            if (std::fabs(ka - kb) >= t)
            {
                x = (qb - qa) / (ka - kb);
                y = (ka * qb - qa * kb) / (ka - kb);
            }
            else
            {
                if (!allowTouch || std::fabs(qa - qb) >= t)
                    return FALSE;
                // Collinear segments count only between different pieces: equal owners at both
                // starts or at both ends rule the pair out.
                if (a[0].owner == b[0].owner || a[1].owner == b[1].owner)
                    return FALSE;
                double loA = std::min(a[0].x, a[1].x), hiA = std::max(a[0].x, a[1].x);
                double loB = std::min(b[0].x, b[1].x), hiB = std::max(b[0].x, b[1].x);
                if (!(loB - t <= hiA && loA <= hiB + t))
                    return FALSE;
                x = (loA + hiB) / 2;
                y = ka * x + qa;
            }
        }
        else if (std::fabs(ady) > t && std::fabs(bdy) > t)
        {
            // At least one line is vertical here, so x is written as a function of y. For a at x =
            // 2 and b from (0, 0) to (4, 4), ka = 0, qa = 2, kb = 1 and qb = 0, giving y = 2 and x
            // = 2.
            double ka = adx / ady, qa = a[0].x - ka * a[0].y;
            double kb = bdx / bdy, qb = b[0].x - kb * b[0].y;
            if (std::fabs(ka - kb) < t)
                return FALSE;
            y = (qb - qa) / (ka - kb);
            x = (ka * qb - qa * kb) / (ka - kb);
        }
        else
        {
            // What remains is one vertical and one horizontal segment: the vertical one gives x,
            // the horizontal one y.
            bool aVertical = std::fabs(adx) <= t;
            bool aHorizontal = std::fabs(ady) <= t;
            x = aVertical ? a[0].x : b[0].x;
            y = aHorizontal ? a[0].y : b[0].y;
        }

        // Written before the range test, so out can change even when the result is FALSE.
        out[0] = x;
        out[1] = y;
        if (!bounded)
            return TRUE;
        auto inRange = [m](double v, double e0, double e1)
        { return v >= std::min(e0, e1) - m && v <= std::max(e0, e1) + m; };
        if (!inRange(x, a[0].x, a[1].x) || !inRange(y, a[0].y, a[1].y) || !inRange(x, b[0].x, b[1].x) ||
            !inRange(y, b[0].y, b[1].y))
            return FALSE;
        if (allowTouch)
            return TRUE;

        // Each touching end is pulled back and the crossing solved anew. If a runs from x = 0 to
        // 10 and ends on a vertical b, its end moves to 9.99999; the next pass finds x = 10
        // outside the range and returns FALSE.
        bool touched = false;
        auto touches = [&](const VERTEX& v) { return Near(v.x, x, t) && Near(v.y, y, t); };
        if (touches(a[0]))
        {
            MoveEnd(a[0], a[1]);
            touched = true;
        }
        if (touches(a[1]))
        {
            MoveEnd(a[1], a[0]);
            touched = true;
        }
        if (touches(b[0]))
        {
            MoveEnd(b[0], b[1]);
            touched = true;
        }
        if (touches(b[1]))
        {
            MoveEnd(b[1], b[0]);
            touched = true;
        }
        if (!touched)
            return TRUE;
    }
    // Still touching after the last pass counts as no crossing.
    return FALSE;
}

BOOL IntersectSegmentsXY(double a0x, double a0y, double a1x, double a1y, double b0x, double b0y, double b1x,
                         double b1y, double* out, BOOL allowTouch, const void* bounded)
{
    VERTEX a[2], b[2];
    a[0].x = a0x, a[0].y = a0y, a[1].x = a1x, a[1].y = a1y;
    b[0].x = b0x, b[0].y = b0y, b[1].x = b1x, b[1].y = b1y;
    return IntersectSegments(a, b, out, allowTouch, bounded);
}
