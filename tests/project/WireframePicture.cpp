/*
 * Draws triangle meshes as a picture of two stacked views and turns the groups of a 3D scene into
 * STL solids that can be drawn this way. The drawing goes over the facets twice: first to find the
 * finite range of each coordinate, then to map the edges with the scale taken from those ranges. A
 * mesh entry only points to its solid, so the STL file that owns the solid must live until the
 * picture is done.
 */
#include "WireframePicture.h"

#include "elements/Group3D.h"
#include "elements/GroupToSolid.h"
#include "elements/SceneData3D.h"
#include "stl/StlFile.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Starts inverted, so the first finite value sets both ends and a range without values stays
// invalid. NaN and infinity are skipped because one of them would spoil the scale of the whole
// picture.
struct Range
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void Add(double v)
    {
        if (std::isfinite(v))
        {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    bool Valid() const { return lo <= hi; }
    // The lower limit keeps a flat mesh, with hi equal to lo, from causing a division by zero in
    // the scale.
    double Span() const { return Valid() ? std::max(hi - lo, 1e-6) : 1.0; }
};
} // namespace

QColor WireColor(int index)
{
    static const QColor colors[] = {QColor(0, 0, 200),   QColor(200, 0, 0),   QColor(0, 140, 0),
                                    QColor(160, 0, 160), QColor(0, 140, 160), QColor(200, 120, 0),
                                    QColor(90, 90, 90),  QColor(120, 60, 0)};
    // Indices wrap round the eight colours, so 8 gives the same blue as 0.
    return colors[static_cast<size_t>(index) % (sizeof(colors) / sizeof(colors[0]))];
}

QImage RenderWireframes(const std::vector<CWireMesh>& meshes, int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    Range u, v, w;
    for (const CWireMesh& m : meshes)
        for (const auto& f : m.solid->facets)
            for (const CPoint3D& c : f->p)
            {
                u.Add(c.x);
                v.Add(c.y);
                w.Add(c.z);
            }
    if (!u.Valid())
        return img;
    // Three margins are taken off the height, above, between and below the views: a height of 430
    // leaves two panels of 200.
    const int margin = 10;
    const int panel = (height - 3 * margin) / 2;
    // One scale for both views, so that side and top line up.
    const double scale = std::min((width - 2.0 * margin) / u.Span(), panel / std::max(v.Span(), w.Span()));
    QPainter painter(&img);
    painter.setPen(QColor(200, 200, 200));
    painter.drawLine(0, margin + panel + margin / 2, width, margin + panel + margin / 2);
    // Image rows grow downwards, so b is subtracted; the middle of its range falls on the middle
    // of the panel that begins at top.
    const auto map = [&](double a, double b, const Range& r, int top)
    {
        const double x = margin + (a - u.lo) * scale;
        const double y = top + panel / 2.0 - (b - (r.lo + r.hi) / 2) * scale;
        return QPointF(x, y);
    };
    for (const CWireMesh& m : meshes)
    {
        painter.setPen(QPen(m.color, 0));
        for (const auto& f : m.solid->facets)
        {
            const CPoint3D* p = f->p;
            bool finite = true;
            for (int k = 0; k < 3; ++k)
                finite = finite && std::isfinite(p[k].x) && std::isfinite(p[k].y) && std::isfinite(p[k].z);
            // The ranges ignored such coordinates one by one, but a triangle with a single bad
            // corner cannot be drawn and is left out whole.
            if (!finite)
                continue;
            for (int k = 0; k < 3; ++k)
            {
                const CPoint3D& a = p[k];
                const CPoint3D& b = p[(k + 1) % 3];
                painter.drawLine(map(a.x, a.z, w, margin), map(b.x, b.z, w, margin));
                painter.drawLine(map(a.x, a.y, v, 2 * margin + panel), map(b.x, b.y, v, 2 * margin + panel));
            }
        }
    }
    return img;
}

bool AppendGroupAsStlSolid(CGroup3D& group, CStlFile* target)
{
    AddGroupAsSolid(target, &group, FALSE);
    CStlSolid* solid = target->solids.GetAt(target->solids.GetSize() - 1);
    if (!solid)
        return false;
    solid->name = group.name;
    for (const auto& s : group.solids)
    {
        solid->facets.Append(s->FacetsInUse());
        // The mirrored copy the preview draws beside a prepared side mesh.
        if (s->mirrorY)
            for (const auto& f : s->FacetsInUse())
            {
                CFacet3D* m = solid->facets.AddNew();
                // Mirroring in y reverses the winding, so the corners are taken in the order 2, 1,
                // 0 to keep the facet's outer side outside.
                for (int k = 0; k < 3; ++k)
                    m->p[k] = CPoint3D(f->p[2 - k].x, -f->p[2 - k].y, f->p[2 - k].z);
            }
    }
    // Facets were added directly to the list, so anything cached for the solid before that is out
    // of date.
    solid->InvalidateCache();
    if (solid->facets.GetSize() == 0)
    {
        // Takes the empty solid off again, so a group without triangles leaves no entry in target.
        target->solids.RemoveLast();
        return false;
    }
    return true;
}

void AppendSceneAsStlSolids(CSceneData3D& scene, CStlFile* target)
{
    for (int g = 0; g < scene.groups.GetSize(); ++g)
        AppendGroupAsStlSolid(*scene.groups.GetAt(g), target);
}
