/*
 * Reads solids from ASCII and binary STL, writes them as binary, and moves, mirrors, measures and
 * orients their meshes. A list reads by adding an empty solid and letting it parse its block from
 * the file's current position, so each read must leave that position where the next block starts,
 * or at the end. For binary files the list first walks the facet counts and decides whether to
 * read at all. Volume is cached, so operations that move corners end by resetting the cache.
 */
#include "stl/StlSolid.h"

#include "core/Transform3D.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/StdioFile.h"

#include <charconv>
#include <cstring>
#include <strings.h>
#include <utility>

namespace
{
// Twelve 4-byte floats (the normal and three corners) and a 2-byte attribute: 48 + 2.
constexpr ULONGLONG kFacetRecordBytes = 50;

// Trimmed, tabs as blanks, runs of blanks as one.
std::string NormaliseLine(const CString& text)
{
    std::string line;
    line.reserve(static_cast<size_t>(text.GetLength()));
    bool blank = false;
    for (const char* c = text.GetString(); *c; ++c)
    {
        const bool space = *c == ' ' || *c == '\t' || *c == '\r' || *c == '\n' || *c == '\v' || *c == '\f';
        if (space)
        {
            // A blank is only remembered here and written before the next visible character, so
            // leading and trailing ones vanish: "  vertex  1 2 " becomes "vertex 1 2".
            blank = !line.empty();
            continue;
        }
        if (blank)
            line += ' ';
        blank = false;
        line += *c;
    }
    return line;
}

bool ReadLine(CStdioFile* file, std::string* line)
{
    CString text;
    if (!file->ReadString(text))
        return false;
    *line = NormaliseLine(text);
    return true;
}

// Reads lines up to one that begins with the keyword (any case); its rest goes to *rest.
bool FindKeyword(CStdioFile* file, const char* keyword, std::string* rest)
{
    // A blank at the end of the keyword is part of the match, so for "facet normal " the line
    // "facet normal 0 0 1" leaves "0 0 1".
    const size_t n = std::strlen(keyword);
    std::string line;
    while (ReadLine(file, &line))
        if (line.size() >= n && ::strncasecmp(line.c_str(), keyword, n) == 0)
        {
            *rest = line.substr(n);
            return true;
        }
    return false;
}

// Three numbers separated by blanks, as "%lf %lf %lf" takes them; false for fewer.
bool ParseThree(const std::string& text, CPoint3D* out)
{
    double v[3];
    const char* at = text.data();
    const char* end = at + text.size();
    for (double& value : v)
    {
        while (at < end && *at == ' ')
            ++at;
        // std::from_chars refuses a leading plus sign, which scanf would take, so "+1.5" needs
        // this step.
        if (at < end && *at == '+')
            ++at;
        const auto result = std::from_chars(at, end, value);
        if (result.ec != std::errc())
            return false;
        at = result.ptr;
    }
    *out = CPoint3D(v[0], v[1], v[2]);
    return true;
}

// The file's name without folder and extension.
CString FileTitle(const CFile& file)
{
    CString name = file.GetFileName();
    const int dot = name.ReverseFind('.');
    // A dot in first place does not count as an extension: ".stl" stays whole, while "wing.v2.stl"
    // gives "wing.v2".
    return dot > 0 ? name.Left(dot) : name;
}

} // namespace

// Code that edits corners directly must call this afterwards, or GetVolume goes on returning the
// old value.
void CStlSolid::InvalidateCache()
{
    facets.InvalidateCache();
    volume = 0;
    volumeValid = 0;
}

void CStlSolid::RotateAboutX90()
{
    // Turns +y into +z: (0, 1, 0) becomes (0, 0, 1). A rotation keeps the winding, so no corners
    // are swapped.
    for (const auto& f : facets)
        for (CPoint3D& c : f->p)
            c = CPoint3D(c.x, -c.z, c.y);
    InvalidateCache();
}

void CStlSolid::MirrorY(int keepOrientation)
{
    for (const auto& f : facets)
    {
        for (CPoint3D& c : f->p)
            c.y = -c.y;
        // Mirroring reverses the winding; swapping two corners restores it, so outward facets
        // still face outward. Without the swap the solid is turned inside out.
        if (keepOrientation)
            std::swap(f->p[1], f->p[2]);
    }
    InvalidateCache();
}

void CStlSolid::MirrorZ(int keepOrientation)
{
    for (const auto& f : facets)
    {
        for (CPoint3D& c : f->p)
            c.z = -c.z;
        if (keepOrientation)
            std::swap(f->p[1], f->p[2]);
    }
    InvalidateCache();
}

void CStlSolid::Scale(double factor)
{
    for (const auto& f : facets)
        for (CPoint3D& c : f->p)
            c = CPoint3D(c.x * factor, c.y * factor, c.z * factor);
    InvalidateCache();
}

// The quad is split along p1-p3, so the corners must follow each other round its edge; both facets
// then have the same winding. The returned pointer is the second facet.
CFacet3D* CStlSolid::AddQuad(const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& p3, const CPoint3D& p4)
{
    CFacet3D* a = facets.AddNew();
    a->p[0] = p1;
    a->p[1] = p2;
    a->p[2] = p3;
    CFacet3D* b = facets.AddNew();
    b->p[0] = p1;
    b->p[1] = p3;
    b->p[2] = p4;
    return b;
}

CBox3D* CStlSolid::GetBounds(CBox3D* out)
{
    facets.GetBounds(out);
    return out;
}

void CStlSolid::Transform(const CTransform3D& t)
{
    facets.Transform(t);
    InvalidateCache();
}

// Adds the signed volumes of the tetrahedra between the origin and each facet; for a closed mesh
// the parts outside it cancel. The facet (1,0,0), (0,1,0), (0,0,1) gives 1/6. The sum is positive
// when the facets face outward, and for an open mesh it depends on where the origin lies.
double CStlSolid::GetVolume(int absolute)
{
    if (!volumeValid)
    {
        double v = 0;
        for (const auto& f : facets)
        {
            const CPoint3D &a = f->p[0], &b = f->p[1], &c = f->p[2];
            v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
                  a.z * (b.x * c.y - b.y * c.x)) *
                 0.16666666666666666;
        }
        volume = v;
        volumeValid = 1;
    }
    // The cache holds the signed value, so one computation serves both kinds of call.
    return absolute && volume < 0 ? -volume : volume;
}

void CStlSolid::OrientOutward()
{
    InvalidateCache();
    // The sign judges the mesh as a whole: all facets are flipped together, and single facets that
    // disagree with their neighbours are not put right.
    if (GetVolume(0) < 0)
    {
        facets.FlipAll();
        InvalidateCache();
    }
}

// Returns 1 only once "endsolid" is reached. On 0 the solid may hold some facets, the last perhaps
// incomplete, and the list's ReadAscii drops it.
int CStlSolid::ReadAscii(CStdioFile* file)
{
    InvalidateCache();
    std::string rest;
    if (!FindKeyword(file, "solid ", &rest))
        return 0;
    name = rest.c_str();
    // The line after each facet is read ahead to look for "endsolid", then read again from this
    // position. FindKeyword skips lines that do not match, so without the look ahead it would run
    // on into the next solid.
    ULONGLONG position = file->GetPosition();
    std::string line;
    if (!ReadLine(file, &line))
        return 0;
    for (;;)
    {
        if (line.compare(0, 8, "endsolid") == 0)
            return 1;
        file->Seek(static_cast<LONGLONG>(position), CFile::begin);
        CPoint3D value;
        // The normal must be readable, but its value is not kept.
        if (!FindKeyword(file, "facet normal ", &rest) || !ParseThree(rest, &value))
            return 0;
        if (!FindKeyword(file, "outer loop", &rest))
            return 0;
        CFacet3D* facet = facets.AddNew();
        for (CPoint3D& corner : facet->p)
            if (!FindKeyword(file, "vertex ", &rest) || !ParseThree(rest, &corner))
                return 0;
        if (!FindKeyword(file, "endloop", &rest) || !FindKeyword(file, "endfacet", &rest))
            return 0;
        position = file->GetPosition();
        if (!ReadLine(file, &line))
            return 0;
    }
}

int CStlSolid::ReadBinary(CFile* file)
{
    InvalidateCache();
    const ULONGLONG length = file->GetLength();
    ULONGLONG position = file->GetPosition();
    // No room for a count: the solid stays empty, and moving to the end stops the list's loop.
    if (length < position + 4)
    {
        file->SeekToEnd();
        return 1;
    }
    const DWORD count = ReadDWord(*file);
    position += 4;
    // The stored count is trusted only as far as the file reaches.
    const ULONGLONG room = (length - position) / kFacetRecordBytes;
    // With a count of 10 and 260 bytes left, there is room for 5 whole records, so 5 are read.
    const ULONGLONG readable = std::min<ULONGLONG>(count, room);
    std::vector<char> block;
    // In pieces, so that a hostile count never allocates more than the file holds.
    const ULONGLONG kChunk = 65536;
    for (ULONGLONG done = 0; done < readable;)
    {
        const ULONGLONG n = std::min(kChunk, readable - done);
        block.resize(static_cast<size_t>(n * kFacetRecordBytes));
        // A short read ends the loop and keeps the facets of the earlier pieces.
        if (file->Read(block.data(), static_cast<UINT>(block.size())) != block.size())
            break;
        for (ULONGLONG i = 0; i < n; ++i)
        {
            float v[12];
            // Records of 50 bytes do not keep floats aligned, so they are copied out. v[0] to v[2]
            // are the normal, which is skipped; the corners start at v[3].
            std::memcpy(v, block.data() + i * kFacetRecordBytes, sizeof v);
            CFacet3D* f = facets.AddNew();
            for (int k = 0; k < 3; ++k)
                f->p[k] = CPoint3D(v[3 + 3 * k], v[4 + 3 * k], v[5 + 3 * k]);
        }
        done += n;
    }
    // The rest is less than one record and must not be taken for the count of another solid.
    if (readable < count)
        file->SeekToEnd();
    return 1;
}

// Appends the facet count and the records, without the 80-byte file header, which the caller
// writes once. Two facets add 4 + 2 * 50 = 104 bytes.
void CStlSolid::AppendBinaryFacets(std::string* bytes)
{
    const auto count = static_cast<DWORD>(facets.GetSize());
    const size_t start = bytes->size();
    // Sized once and filled in place: the molds run to millions of facets.
    bytes->resize(start + 4 + static_cast<size_t>(count) * kFacetRecordBytes);
    char* at = bytes->data() + start;
    std::memcpy(at, &count, sizeof count);
    at += sizeof count;
    for (const auto& f : facets)
    {
        CPoint3D n;
        // The normal is computed from the corners, as none is kept from reading. Values are
        // narrowed to float, so a saved and reloaded mesh can differ in the last digits.
        f->GetNormal(&n);
        float record[12] = {float(n.x), float(n.y), float(n.z)};
        for (int k = 0; k < 3; ++k)
        {
            record[3 + 3 * k] = float(f->p[k].x);
            record[4 + 3 * k] = float(f->p[k].y);
            record[5 + 3 * k] = float(f->p[k].z);
        }
        std::memcpy(at, record, sizeof record);
        at[48] = at[49] = 0;
        at += kFacetRecordBytes;
    }
}

int CStlSolid::WriteBinaryFacets(CFile* file)
{
    std::string bytes;
    AppendBinaryFacets(&bytes);
    file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return 1;
}

// Counts how often a ray from the point meets the surface: an odd number means inside, so 1 hit
// gives 1 and 2 hits give 0. This needs a closed mesh. The box test spares distant points the walk
// over the facets.
int CStlSolid::IsPointInside(const CPoint3D& point)
{
    CBox3D box;
    GetBounds(&box);
    if (!box.Contains(point.x, point.y, point.z))
        return 0;
    const CPoint3D direction = InsideRayDirection();
    int hits = 0;
    CPoint3D hit;
    for (const auto& f : facets)
        hits += f->RayHits(point, direction, &hit);
    return hits % 2;
}

// An index out of range is ignored. Otherwise the solid is destroyed and the later ones move down
// by one.
void CStlSolidList::DeleteAt(int index)
{
    if (index >= 0 && index < GetSize())
        m_items.erase(m_items.begin() + index);
}

// The list owns the solid. The returned pointer stays valid while the list grows, because only the
// owning pointers are moved.
CStlSolid* CStlSolidList::AddNew()
{
    m_items.push_back(std::make_unique<CStlSolid>());
    return m_items.back().get();
}

CStlSolid* CStlSolidList::Add(std::unique_ptr<CStlSolid> solid)
{
    m_items.push_back(std::move(solid));
    return m_items.back().get();
}

CStlSolid* CStlSolidList::AddCopy(const CStlSolid& solid)
{
    CStlSolid* s = AddNew();
    s->name = solid.name;
    s->facets.Copy(solid.facets);
    return s;
}

void CStlSolidList::RemoveLast()
{
    if (!m_items.empty())
        m_items.pop_back();
}

void CStlSolidList::Copy(const CStlSolidList& other)
{
    // Without this check RemoveAll would empty the source as well.
    if (&other == this)
        return;
    RemoveAll();
    Append(other);
}

void CStlSolidList::Append(const CStlSolidList& other)
{
    // The count is taken before the loop, so appending a list to itself doubles it once and does
    // not run on for ever.
    const int n = other.GetSize();
    for (int i = 0; i < n; ++i)
        AddCopy(*other.GetAt(i));
}

void CStlSolidList::Transform(const CTransform3D& t)
{
    for (const auto& s : m_items)
        s->Transform(t);
}

void CStlSolidList::OrientOutward()
{
    for (const auto& s : m_items)
        s->OrientOutward();
}

void CStlSolidList::GetBounds(CBox3D* out)
{
    CBox3D box;
    bool first = true;
    for (const auto& s : m_items)
    {
        CBox3D b;
        s->GetBounds(&b);
        // The first box is taken as it is, so that the default box does not enter the union. An
        // empty list gives the default box.
        if (first)
            box = b;
        else
            box.Union(b);
        first = false;
    }
    *out = box;
}

int CStlSolidList::ReadAscii(CStdioFile* file)
{
    // The limit applies to the solids added by this call, not to those already in the list.
    const int limit = GetSize() + kMaxSolids;
    for (;;)
    {
        // At the limit one more solid is tried, to tell a file that just fits from one that holds
        // too many. If the read fails, the result is 1; if it succeeds, the extra solid is dropped
        // and the result is 0.
        const bool full = GetSize() >= limit;
        const bool read = AddNew()->ReadAscii(file) != 0;
        if (!read || full)
        {
            RemoveLast();
            return read ? 0 : 1;
        }
    }
}

// Steps from count to count without reading facets, then restores the position. From 80, a count
// of 2 leads to 80 + 104 = 184: a file of that length is exact, while one of 186 leaves 2 stray
// bytes and is a mismatch.
CStlSolidList::BinaryLayout CStlSolidList::CheckBinary(CFile* file)
{
    const ULONGLONG start = file->GetPosition();
    const ULONGLONG length = file->GetLength();
    ULONGLONG at = start;
    int blocks = 0;
    BinaryLayout result = BinaryLayout::mismatch;
    while (length >= at + 4)
    {
        if (++blocks > kMaxSolids)
        {
            result = BinaryLayout::tooManySolids;
            break;
        }
        file->Seek(static_cast<LONGLONG>(at), CFile::begin);
        const DWORD count = ReadDWord(*file);
        // Widened before multiplying, since a large 32-bit count times 50 would overflow. The loop
        // condition keeps at within the length, so the subtraction below cannot wrap.
        const ULONGLONG need = 4 + ULONGLONG{count} * kFacetRecordBytes;
        if (need > length - at)
        {
            // Only a first block cut short is still aligned; a later one follows a count
            // that was too small, and its facets would start inside another facet.
            result = blocks == 1 ? BinaryLayout::cutShort : BinaryLayout::mismatch;
            break;
        }
        at += need;
        if (at == length)
        {
            result = BinaryLayout::exact;
            break;
        }
    }
    file->Seek(static_cast<LONGLONG>(start), CFile::begin);
    return result;
}

int CStlSolidList::ReadBinary(CFile* file, bool exact, BinaryLayout* layout)
{
    const BinaryLayout found = CheckBinary(file);
    if (layout)
        *layout = found;
    // A file cut short passes only when exact is false. A refusal leaves the list untouched, with
    // the reason already in *layout.
    if (found != BinaryLayout::exact && (exact || found != BinaryLayout::cutShort))
        return 0;
    const CString title = FileTitle(*file);
    // Both accepted layouts have at least one count, so the first pass needs no test. The solids
    // share the file's title as their name.
    do
    {
        CStlSolid* solid = AddNew();
        solid->name = title;
        solid->ReadBinary(file);
    } while (file->GetLength() >= file->GetPosition() + 4);
    return 1;
}

// Each solid brings its own count, one block straight after another, which is the layout
// CheckBinary walks.
void CStlSolidList::AppendBinary(std::string* bytes)
{
    for (const auto& s : m_items)
        s->AppendBinaryFacets(bytes);
}

// Buffers one solid at a time, where AppendBinary gathers the whole list in memory.
int CStlSolidList::WriteBinary(CFile* file)
{
    for (const auto& s : m_items)
        s->WriteBinaryFacets(file);
    return 1;
}
