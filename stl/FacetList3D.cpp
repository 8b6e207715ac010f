#include "stl/FacetList3D.h"

void CFacetList3D::DeleteAt(int index)
{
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
        CFacet3D* n = AddNew();
        for (int k = 0; k < 3; ++k)
            n->p[k] = f->p[k];
    }
}

void CFacetList3D::Copy(const CFacetList3D& other)
{
    if (&other == this)
        return;
    RemoveAll();
    Append(other);
}

int CFacetList3D::Read(CFile*)
{
    return 0;
}

void CFacetList3D::RemoveDegenerate() {}

void CFacetList3D::RoundVertices(int) {}

void CFacetList3D::Transform(const CTransform3D& t)
{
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
        CBox3D b;
        b.minX = f->MinX();
        b.minY = f->MinY();
        b.minZ = f->MinZ();
        b.maxX = f->MaxX();
        b.maxY = f->MaxY();
        b.maxZ = f->MaxZ();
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
