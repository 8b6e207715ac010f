#include "stl/StlSolid.h"

#include "core/Transform3D.h"

#include <utility>

void CStlSolid::InvalidateCache()
{
    facets.InvalidateCache();
    volume = 0;
    volumeValid = 0;
}

void CStlSolid::RotateAboutX90()
{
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

double CStlSolid::GetVolume(int absolute)
{
    if (!volumeValid)
    {
        double v = 0;
        for (const auto& f : facets)
        {
            const CPoint3D &a = f->p[0], &b = f->p[1], &c = f->p[2];
            v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) *
                 0.16666666666666666;
        }
        volume = v;
        volumeValid = 1;
    }
    return absolute && volume < 0 ? -volume : volume;
}

void CStlSolid::OrientOutward()
{
    InvalidateCache();
    if (GetVolume(0) < 0)
    {
        facets.FlipAll();
        InvalidateCache();
    }
}

int CStlSolid::IsPointInside(const CPoint3D&)
{
    return 0;
}

void CStlSolidList::DeleteAt(int index)
{
    if (index >= 0 && index < GetSize())
        m_items.erase(m_items.begin() + index);
}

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
    if (&other == this)
        return;
    RemoveAll();
    Append(other);
}

void CStlSolidList::Append(const CStlSolidList& other)
{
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
        if (first)
            box = b;
        else
            box.Union(b);
        first = false;
    }
    *out = box;
}
