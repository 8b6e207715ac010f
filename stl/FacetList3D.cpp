/*
 * Owns the triangles of a mesh and applies whole-mesh operations by passing them on to the facets.
 * Each facet is a separate allocation, so pointers to it stay valid while the list grows and end
 * when it is removed; an edge map built on the list has to be rebuilt after a removal. The bounds
 * of the whole list are computed on demand and kept until Transform or InvalidateCache.
 */
#include "stl/FacetList3D.h"

#include "core/FileString.h"
#include "platform/afx/BinaryIO.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cmath>

void CFacetList3D::DeleteAt(int index)
{
    // An index outside the list is ignored. The facets behind the deleted one move down by one
    // index.
    if (index >= 0 && index < GetSize())
        m_items.erase(m_items.begin() + index);
}

CFacet3D* CFacetList3D::AddNew()
{
    m_items.push_back(std::make_unique<CFacet3D>());
    return m_items.back().get();
}

void CFacetList3D::Append(const CFacetList3D& other)
{
    m_items.reserve(m_items.size() + other.m_items.size());
    for (const auto& f : other.m_items)
    {
        // Only the corners are taken over. Marks and cached values start fresh in the new facet.
        CFacet3D* n = AddNew();
        for (int k = 0; k < 3; ++k)
            n->p[k] = f->p[k];
    }
}

void CFacetList3D::Copy(const CFacetList3D& other)
{
    // Without this, copying a list to itself would empty the source before it is read.
    if (&other == this)
        return;
    RemoveAll();
    Append(other);
}

int CFacetList3D::Read(CFile* file)
{
    if (!file)
        return 0;
    // The old content goes before anything is read, so after a failure the list holds what was
    // read so far and not its former facets.
    RemoveAll();
    const char* kVersion = "v1.00";
    // Bytes of one facet: three points of three doubles, without flag.
    const ULONGLONG kFacetBytes = 72;
    try
    {
        const CString version = ReadCFileString(file);
        // Compared as text: "v1.01" or "v2.00" is refused with a message, while an equal or
        // smaller text is read.
        if (version.Compare(kVersion) > 0)
        {
            CString text;
            text.Format(LoadResString(61450), file->GetFilePath().GetString());
            AfxMessageBox(text, MB_ICONERROR);
            return 0;
        }
        const std::int32_t count = ReadInt32(*file);
        if (count < 0)
            return 0;
        // A stored count beyond the file's end allocates only what the file can hold.
        const ULONGLONG length = file->GetLength(), position = file->GetPosition();
        // Whole facets that still fit: 730 remaining bytes hold 10. With a stored count of 12,
        // those 10 are read and kept, but the result is 0.
        const ULONGLONG room = length > position ? (length - position) / kFacetBytes : 0;
        const auto readable =
            static_cast<std::int32_t>(std::min<ULONGLONG>(static_cast<ULONGLONG>(count), room));
        m_items.reserve(static_cast<size_t>(readable));
        for (std::int32_t i = 0; i < readable; ++i)
            if (!AddNew()->Read(file))
            {
                // The facet was appended before reading, so the one that failed is taken off
                // again.
                m_items.pop_back();
                return 0;
            }
        return readable == count ? 1 : 0;
    }
    catch (const CFileException&)
    {
        return 0;
    }
}

void CFacetList3D::RemoveDegenerate()
{
    std::erase_if(m_items, [](const std::unique_ptr<CFacet3D>& f) { return f->IsDegenerate(); });
}

void CFacetList3D::RoundVertices(int decimals)
{
    // 3 decimals give a step of 0.001, and -1 gives a step of 10.
    const double step = std::pow(10.0, -decimals);
    for (const auto& f : m_items)
        f->RoundVertices(step);
}

void CFacetList3D::Transform(const CTransform3D& t)
{
    // Null makes the next GetBounds recompute the box from the moved corners.
    bounds.SetNull();
    for (const auto& f : m_items)
        f->Transform(t);
}

void CFacetList3D::InvalidateCache()
{
    bounds.SetNull();
    for (const auto& f : m_items)
        f->Reset();
}

void CFacetList3D::GetBounds(CBox3D* out)
{
    if (bounds.IsNull())
        ComputeFacetListBounds(*this, &bounds);
    if (out)
        *out = bounds;
}

void CFacetList3D::FlipAll()
{
    for (const auto& f : m_items)
        f->Flip();
}

void ComputeFacetListBounds(const CFacetList3D& list, CBox3D* bounds)
{
    bool first = true;
    for (const auto& f : list)
    {
        // Taken from the corners directly, not from the facets' cached bounds, so the result
        // follows corners that were changed without a Reset.
        CBox3D b;
        b.minX = f->MinX();
        b.minY = f->MinY();
        b.minZ = f->MinZ();
        b.maxX = f->MaxX();
        b.maxY = f->MaxY();
        b.maxZ = f->MaxZ();
        // The first facet replaces whatever the box held; extending it at once would mix in the
        // old content.
        if (first)
            *bounds = b;
        else
        {
            bounds->Extend({b.minX, b.minY, b.minZ});
            bounds->Extend({b.maxX, b.maxY, b.maxZ});
        }
        first = false;
    }
}
