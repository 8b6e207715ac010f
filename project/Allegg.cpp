/*
 * Holds a parametric plane shape, which is a rectangle, an ellipse or a four-cornered figure with
 * optional webs, and derives filled regions, their outlines and the total area from it. LoadIni
 * and the Set functions store the parameters; BuildOutline then discards the old results and
 * computes new ones. For four-cornered types it may clip the shape to a limiting entity or
 * container, after which it cuts out the webs and rounds the pieces. Mirrored copies come last, so
 * they repeat the finished regions. A parameter changed without a call to BuildOutline leaves the
 * results as they were.
 */
#include "project/Allegg.h"

#include "core/Finite.h"
#include "core/IniFile.h"
#include "core/RectD.h"
#include "drawing/CadTextData.h"
#include "geokernel/GeoCurve.h"
#include "project/IniLists.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace
{
VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

VERTEX Mid(const VERTEX& a, const VERTEX& b)
{
    return V((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// A Region of the closed outline of source appended to c; false when it cannot be made.
bool AddRegionOf(CGVKCurves* c, const CCadObject& source)
{
    CCadObject region;
    if (!region.SetRegionFrom(source, FALSE, FALSE, FALSE))
        return false;
    c->AddCopy(&region, nullptr, kCurrentLayer);
    return true;
}

double TotalArea(const CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* o : c)
        a += o->GetArea();
    return a;
}

CRectD ExtentsOf(CCadObject* o)
{
    CRectD r;
    o->GetExtents(&r);
    return r;
}

// The piece with its convex corners rounded by r (an inward and an outward offset).
void RoundPiece(CCadObject* piece, double r)
{
    // A radius whose inward offset leaves nothing is tried again smaller: 10, 6.6, 4.36 and so on
    // until it falls below 0.2. The piece stays unchanged on every early return.
    for (int guard = 0; guard < 64; ++guard, r *= 0.66)
    {
        const CRectD e = ExtentsOf(piece);
        // The inward offset takes r from each side, so a radius of 5 needs a piece at least 10
        // wide and 10 high.
        if (r < 0.2 || e.Width() < 2 * r || e.Height() < 2 * r)
            return;
        CGVKCurves inner;
        piece->OffsetRegionInto(&inner, -r, FALSE);
        if (inner.GetSize() == 0)
            continue;
        // The offset can split a piece into several; only the first after sorting is carried on.
        inner.SortCurvesByArea(FALSE);
        CGVKCurves outer;
        inner.GetAt(0)->OffsetRegionInto(&outer, r, FALSE);
        if (outer.GetSize() == 0)
            return;
        outer.SortCurvesByArea(FALSE);
        // Put back after the copy, so the rounded piece keeps its own id and layer rather than
        // those of the offset result.
        const int id = piece->id;
        const short layer = piece->layer;
        piece->Copy(*outer.GetAt(0));
        piece->id = id;
        piece->layer = layer;
        return;
    }
}
} // namespace

void CAllegg::CopyFrom(const CAllegg& s)
{
    if (&s == this)
        return;
    // Both objects then refer to the same limiting objects. The computed regions, outlines and
    // area are copied too, so no rebuild is needed.
    limitContainer = s.limitContainer;
    limitEntity = s.limitEntity;
    TipoGeom = s.TipoGeom;
    PcMM = s.PcMM;
    ThicknessMM = s.ThicknessMM;
    Value1MM = s.Value1MM;
    Value2MM = s.Value2MM;
    Angolo = s.Angolo;
    TipoWeb = s.TipoWeb;
    shape.Copy(s.shape);
    AlsoXMirrored = s.AlsoXMirrored;
    AlsoYMirrored = s.AlsoYMirrored;
    ModoAsseSimmetria = s.ModoAsseSimmetria;
    RibMode = s.RibMode;
    valid = s.valid;
    usable = s.usable;
    outlines.Copy(s.outlines);
    regions.Copy(s.regions);
    area = s.area;
}

void CAllegg::LoadIni(CIniFile& ini, const CString& section, const CString& prefix)
{
    // Cleared first, so each early return below leaves the object invalid and without regions.
    valid = 0;
    shape.Clear(FALSE, FALSE);
    regions.DeleteContents();
    outlines.DeleteContents();
    TipoGeom = ini.GetInt(section, prefix + "TipoGeom", 0);
    AlsoXMirrored = ini.GetInt(section, prefix + "AlsoXMirrored", 0);
    AlsoYMirrored = ini.GetInt(section, prefix + "AlsoYMirrored", 0);
    using inilists::IsSane;
    if (TipoGeom == kAlleggRectangle || TipoGeom == kAlleggEllipse)
    {
        const double x = ini.GetDouble(section, prefix + "PcMM.x", 0.0);
        const double y = ini.GetDouble(section, prefix + "PcMM.y", 0.0);
        const double w = ini.GetDouble(section, prefix + "Value1MM", 10.0);
        const double h = ini.GetDouble(section, prefix + "Value2MM", 10.0);
        const double a = ini.GetDouble(section, prefix + "Angolo", 0.0);
        // The form !(w > 0) also refuses a value that is not a number, which w <= 0 would let
        // through.
        if (!IsSane(x) || !IsSane(y) || !IsSane(w) || !IsSane(h) || !IsSane(a) || !(w > 0) || !(h > 0))
            return;
        if (TipoGeom == kAlleggRectangle)
            SetRectangleShape(V(x, y), w, h, a);
        else
            SetEllipseShape(V(x, y), w, h, a);
        valid = 1;
        BuildOutline();
        return;
    }
    if (TipoGeom != kAlleggHole && TipoGeom != kAlleggShapedHole)
        return;
    ThicknessMM = ini.GetDouble(section, prefix + "ThicknessMM", 10.0);
    TipoWeb = ini.GetInt(section, prefix + "TipoWeb", 0);
    ModoAsseSimmetria = ini.GetInt(section, prefix + "ModoAsseSimmetria", 0);
    RibMode = ini.GetInt(section, prefix + "RibMode", 0);
    // Only a shape of exactly four corners is read: its stored count sizes nothing else.
    const CString key = prefix + "Shape_Vertici";
    if (ini.GetInt(section, key + "_NumItems", 0) != 4)
        return;
    CCadSmartShapeData d;
    for (int i = 0; i < 4; ++i)
    {
        const CString item = FormatString("%s_#%i", key.GetString(), i);
        const double x = ini.GetDouble(section, item + "_x", 0.0);
        const double y = ini.GetDouble(section, item + "_y", 0.0);
        if (!IsSane(x) || !IsSane(y))
            return;
        d.corners.AddVertex(x, y, 1);
    }
    for (int i = 0; i < 4; ++i)
    {
        d.radiusX[i] = ini.GetDouble(section, prefix + FormatString("Shape_FilletRadiusX%i", i), 5.0);
        d.radiusY[i] = ini.GetDouble(section, prefix + FormatString("Shape_FilletRadiusY%i", i), 5.0);
        if (!IsSane(d.radiusX[i]) || !IsSane(d.radiusY[i]) || d.radiusX[i] < 0 || d.radiusY[i] < 0)
            return;
    }
    // MakeWebLines knows the web types 1 to 8, and 0 means no web.
    if (!IsSane(ThicknessMM) || ThicknessMM < 0 || TipoWeb < 0 || TipoWeb > 8)
        return;
    d.shapeKind = ModoAsseSimmetria;
    d.symmetric = 1;
    d.owner = 1;
    shape.SetSmartShape(d);
    // Has to follow SetSmartShape, because it writes into the data that the shape now holds.
    SetOwnerFlag();
    UpdateParamsFromShape();
    valid = 1;
    BuildOutline();
}

// Writes the same groups of keys that LoadIni reads for each type; other types get only the first
// three values.
void CAllegg::SaveIni(CIniFile& ini, const CString& section, const CString& prefix) const
{
    ini.WriteInt(section, prefix + "TipoGeom", TipoGeom);
    ini.WriteInt(section, prefix + "AlsoXMirrored", AlsoXMirrored);
    ini.WriteInt(section, prefix + "AlsoYMirrored", AlsoYMirrored);
    if (TipoGeom == kAlleggRectangle || TipoGeom == kAlleggEllipse)
    {
        ini.WriteDouble(section, prefix + "PcMM.x", PcMM.x);
        ini.WriteDouble(section, prefix + "PcMM.y", PcMM.y);
        ini.WriteDouble(section, prefix + "Value1MM", Value1MM);
        ini.WriteDouble(section, prefix + "Value2MM", Value2MM);
        ini.WriteDouble(section, prefix + "Angolo", Angolo);
        return;
    }
    if (TipoGeom != kAlleggHole && TipoGeom != kAlleggShapedHole)
        return;
    ini.WriteDouble(section, prefix + "ThicknessMM", ThicknessMM);
    ini.WriteInt(section, prefix + "TipoWeb", TipoWeb);
    ini.WriteInt(section, prefix + "ModoAsseSimmetria", ModoAsseSimmetria);
    ini.WriteInt(section, prefix + "RibMode", RibMode);
    const CCadSmartShapeData* d = shape.GetSmartShapeData();
    if (!d)
        return;
    // LoadIni looks for a count under "_NumItems" and for coordinates under "_#0_x", "_#0_y" and
    // so on, so the two must agree on these names.
    d->corners.SaveProfile(&ini, section, prefix + "Shape_Vertici");
    for (int i = 0; i < 4; ++i)
        ini.WriteDouble(section, prefix + FormatString("Shape_FilletRadiusX%i", i), d->radiusX[i]);
    for (int i = 0; i < 4; ++i)
        ini.WriteDouble(section, prefix + FormatString("Shape_FilletRadiusY%i", i), d->radiusY[i]);
}

int CAllegg::SetRectangleShape(VERTEX centre, double width, double height, double angle)
{
    TipoGeom = kAlleggRectangle;
    // A rectangle is kept as an ellipse with half its sides as axes: a width of 40 is stored as
    // 20, and UpdateParamsFromShape doubles it again. The corners themselves are made in
    // BuildOutline.
    shape.SetEllipse({centre.x, centre.y}, width / 2, height / 2, angle);
    shape.showFrame = 1;
    UpdateParamsFromShape();
    // Set after UpdateParamsFromShape, so the exact arguments replace the values read back from
    // the geometry.
    PcMM = V(centre.x, centre.y);
    Value1MM = width;
    Value2MM = height;
    Angolo = angle;
    BuildOutline();
    return 1;
}

int CAllegg::SetEllipseShape(VERTEX centre, double xDiameter, double yDiameter, double angle)
{
    TipoGeom = kAlleggEllipse;
    shape.SetEllipse({centre.x, centre.y}, xDiameter / 2, yDiameter / 2, angle);
    shape.showFrame = 0;
    PcMM = V(centre.x, centre.y);
    Value1MM = xDiameter;
    Value2MM = yDiameter;
    Angolo = angle;
    BuildOutline();
    return 1;
}

void CAllegg::SetOwnerFlag()
{
    // Type kAlleggHole gets 1 whatever RibMode says; for the other types a nonzero RibMode gives
    // 0.
    if (CCadSmartShapeData* d = shape.GetSmartShapeData())
        d->owner = TipoGeom != kAlleggHole && RibMode != 0 ? 0 : 1;
}

// Expects the corners in the order lower left, lower right, upper right, upper left, as the
// differences below show. They are passed by value because the loop moves them. Returns 0 when no
// usable figure remains, otherwise the valid flag set by BuildOutline.
int CAllegg::SetQuadShape(VERTEX p0, VERTEX p1, VERTEX p2, VERTEX p3, double t, int web, int type, int rib)
{
    TipoWeb = web;
    TipoGeom = type;
    ThicknessMM = t;
    RibMode = rib;
    if (!Finite(p0) || !Finite(p1) || !Finite(p2) || !Finite(p3) || !std::isfinite(t))
        return 0;
    // Each pull-in shortens both horizontal sides by a third: the first test ends it.
    for (int guard = 0; guard < 200; ++guard)
    {
        if (p1.x - p0.x < t || p2.x - p3.x < t)
            return 0;
        const double left = p3.y - p0.y, right = p2.y - p1.y;
        if (left < t && right < t)
            return 0;
        // A side may be shorter than t as long as it has half of it and the other side has all of
        // it.
        if (left >= t / 2 && right >= t / 2)
        {
            CCadSmartShapeData d;
            for (const VERTEX& p : {p0, p1, p2, p3})
                d.corners.AddVertex(p.x, p.y, 1);
            for (int i = 0; i < 4; ++i)
                d.radiusX[i] = d.radiusY[i] = t;
            d.shapeKind = ModoAsseSimmetria;
            d.symmetric = 1;
            d.owner = 1;
            shape.SetSmartShape(d);
            SetOwnerFlag();
            UpdateParamsFromShape();
            BuildOutline();
            return valid;
        }
        // Moves the short right side towards the left one, where the figure is higher. With t = 10
        // and corners (0,0), (100,0), (100,4), (0,40), the right side is 4 high; after one step it
        // stands at x = 66 with a height of 16.24, and the next pass accepts it.
        if (right < t / 2)
        {
            p2 = V(p3.x + 0.66 * (p2.x - p3.x), p3.y + 0.66 * (p2.y - p3.y));
            p1 = V(p0.x + 0.66 * (p1.x - p0.x), p0.y + 0.66 * (p1.y - p0.y));
        }
        // For a positive t only one of the two moves runs in a pass: both sides under t / 2 would
        // have returned 0 above.
        if (left < t / 2)
        {
            p3 = V(p2.x + 0.66 * (p3.x - p2.x), p2.y + 0.66 * (p3.y - p2.y));
            p0 = V(p1.x + 0.66 * (p0.x - p1.x), p1.y + 0.66 * (p0.y - p1.y));
        }
    }
    return 0;
}

BOOL CAllegg::SetSymmetryMode(int mode)
{
    if (TipoGeom != kAlleggHole && TipoGeom != kAlleggShapedHole)
        return FALSE;
    // Switching to another nonzero mode, unless the old one is 3, replaces the figure by an
    // upright rectangle with its centre and extents. Other switches only record the mode and keep
    // the corners.
    if (ModoAsseSimmetria != 3 && mode != ModoAsseSimmetria && mode != 0)
    {
        UpdateParamsFromShape();
        // Set before SetQuadShape, which copies it into the new shape's data.
        ModoAsseSimmetria = mode;
        // A centre of (50, 20) with extents 40 by 10 gives corners from x = 30 to 70 and y = 15 to
        // 25.
        const double cx = PcMM.x, cy = PcMM.y, w = Value1MM, h = Value2MM;
        return SetQuadShape(V(cx - w / 2, cy - h / 2), V(cx + w / 2, cy - h / 2), V(cx + w / 2, cy + h / 2),
                            V(cx - w / 2, cy + h / 2), ThicknessMM, TipoWeb, TipoGeom, RibMode);
    }
    ModoAsseSimmetria = mode;
    if (CCadSmartShapeData* d = shape.GetSmartShapeData())
        d->shapeKind = mode;
    SetOwnerFlag();
    return TRUE;
}

void CAllegg::UpdateParamsFromShape()
{
    if (TipoGeom == kAlleggRectangle || TipoGeom == kAlleggEllipse)
    {
        GeoPoint c;
        double axes[3];
        // The geometry gives half axes, hence the doubling. If it is no ellipse, the stored
        // parameters stay.
        if (shape.type == CAD_OBJ_ELLIPSE && GeoConicGetEllipse(shape.GetGeometry(1), &c, axes))
        {
            PcMM = V(c.x, c.y);
            Value1MM = 2 * axes[0];
            Value2MM = 2 * axes[1];
            Angolo = axes[2];
        }
        return;
    }
    if (TipoGeom != kAlleggHole && TipoGeom != kAlleggShapedHole)
        return;
    const CCadSmartShapeData* d = shape.GetSmartShapeData();
    if (!d || d->corners.GetSize() < 4)
        return;
    const VERTEX* k = d->corners.GetAt(0);
    // The x is midway along the bottom side and the y midway up the left side: corners (0,0),
    // (10,0), (10,6), (0,8) give (5, 4). The size below comes from the extents of the whole shape
    // instead.
    PcMM = V((k->x + d->corners.GetAt(1)->x) / 2, (k->y + d->corners.GetAt(3)->y) / 2);
    const CRectD e = ExtentsOf(&shape);
    Value1MM = e.Width();
    Value2MM = e.Height();
}

void CAllegg::MakeWebLines(CGVKCurves* out) const
{
    const CCadSmartShapeData* d = shape.GetSmartShapeData();
    if (!out || !d || d->corners.GetSize() < 4)
        return;
    VERTEX c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = *d->corners.GetAt(i);
    const VERTEX bottom = Mid(c[1], c[0]), right = Mid(c[2], c[1]), top = Mid(c[3], c[2]),
                 left = Mid(c[3], c[0]);
    std::vector<std::pair<VERTEX, VERTEX>> lines;
    // Types 1 to 4 are single lines: the two diagonals, the horizontal and the vertical. Type 5
    // joins the diagonals, 6 joins the horizontal and vertical, and 7 draws all four.
    const bool diag1 = TipoWeb == 1 || TipoWeb == 5 || TipoWeb == 7;
    const bool diag2 = TipoWeb == 2 || TipoWeb == 5 || TipoWeb == 7;
    const bool across = TipoWeb == 3 || TipoWeb == 6 || TipoWeb == 7;
    const bool upright = TipoWeb == 4 || TipoWeb == 6 || TipoWeb == 7;
    if (diag1)
        lines.push_back({c[0], c[2]});
    if (diag2)
        lines.push_back({c[1], c[3]});
    if (across)
        lines.push_back({left, right});
    if (upright)
        lines.push_back({bottom, top});
    // A diamond through the midpoints of the four sides.
    if (TipoWeb == 8)
    {
        lines.push_back({bottom, right});
        lines.push_back({right, top});
        lines.push_back({top, left});
        lines.push_back({left, bottom});
    }
    for (const auto& [a, b] : lines)
        out->AddNew()->SetLine(a, b, CAD_OBJ_LINE);
}

void CAllegg::RegionFromShape()
{
    // A failure also clears what regions held before, so BuildOutline sees an empty list and ends
    // with valid at 0.
    if (!AddRegionOf(&regions, shape))
        regions.DeleteContents();
}

// Also called when there are no web lines, because the rounding of the corners happens here too.
void CAllegg::ApplyWebs(const CGVKCurves& webLines)
{
    try
    {
        const double t = ThicknessMM;
        CGVKCurves bands;
        // The buffer reaches t / 2 to each side of a line, so a web is t wide.
        if (webLines.GetSize() > 0)
            bands.AddGeosBuffer(&webLines, t / 2, 4, FALSE);
        CGVKCurves pieces;
        for (CCadObject* r : regions)
        {
            const CRectD e = ExtentsOf(r);
            // One region that is too small leaves all of them uncut and unrounded. With t = 10,
            // each must be at least 15 wide and 10 high.
            if (e.Width() < 1.5 * t || e.Height() < t)
                return;
            CGVKCurves one;
            one.AddCopy(r, nullptr, kCurrentLayer);
            // Results are gathered apart from regions, so an exception halfway leaves the old
            // regions whole.
            pieces.AddSetDifference(&one, &bands);
        }
        const double radius = std::max(t / 2, 1.0);
        for (CCadObject* p : pieces)
            RoundPiece(p, radius);
        // When the webs cover everything no piece is left, and the uncut regions are kept.
        if (pieces.GetSize() > 0)
            regions.ReplaceWithCopies(pieces);
    }
    catch (const std::exception&)
    {
        // The regions stay as they were.
    }
}

void CAllegg::BuildOutline()
{
    outlines.DeleteContents();
    regions.DeleteContents();
    area = 0;
    usable = 1;
    if (TipoGeom < 0 || TipoGeom > kAlleggShapedHole)
    {
        valid = 0;
        return;
    }
    if (TipoGeom == kAlleggRectangle)
    {
        const double w = Value1MM / 2, h = Value2MM / 2;
        CCadObject rect;
        rect.BeginPolyline(PcMM.x - w, PcMM.y - h);
        rect.AppendPoint(PcMM.x + w, PcMM.y - h);
        rect.AppendPoint(PcMM.x + w, PcMM.y + h);
        rect.AppendPoint(PcMM.x - w, PcMM.y + h);
        // Repeats the first point to close the outline, which a region needs.
        rect.AppendPoint(PcMM.x - w, PcMM.y - h);
        if (std::fabs(Angolo) > 1e-7)
            rect.Rotate(PcMM, Angolo);
        if (!AddRegionOf(&regions, rect))
            regions.DeleteContents();
    }
    else if (TipoGeom == kAlleggEllipse)
    {
        // The ellipse is exploded in a copy, since shape must remain an ellipse for
        // UpdateParamsFromShape.
        CCadObject copy;
        copy.Copy(shape);
        copy.Explode(nullptr, nullptr, 1);
        if (!AddRegionOf(&regions, copy))
            regions.DeleteContents();
    }
    else
    {
        const CCadSmartShapeData* d = shape.GetSmartShapeData();
        if (!d || d->corners.GetSize() < 4)
        {
            valid = 0;
            return;
        }
        SetOwnerFlag();
        if (TipoGeom == kAlleggHole)
            RegionFromShape();
        else
        {
            try
            {
                // The limit shrunk by ThicknessMM: clipping to it keeps the opening that far from
                // the edge. limitEntity takes precedence over limitContainer.
                CGVKCurves inset;
                CRectD k;
                k.SetRectEmpty();
                if (limitEntity)
                {
                    limitEntity->OffsetRegionInto(&inset, -ThicknessMM, FALSE);
                    k = ExtentsOf(limitEntity);
                }
                else if (limitContainer)
                {
                    limitContainer->RecalcExtents(FALSE);
                    for (CCadObject* o : *limitContainer)
                        o->OffsetRegionInto(&inset, -ThicknessMM, FALSE);
                    limitContainer->GetExtents(&k, FALSE);
                }
                CGVKCurves cut;
                if (RibMode)
                {
                    // In rib mode only the width of the shape counts. The cutting rectangle passes
                    // the limit by 10 at each end, so for a limit from 0 to 100 it runs from -10
                    // to 110 and the inset alone bounds its height.
                    const CRectD e = ExtentsOf(&shape);
                    CCadObject rect;
                    rect.SetRectangle(V(e.left, k.bottom - 10), e.Width(), k.Height() + 20, 0, 0);
                    AddRegionOf(&cut, rect);
                }
                else
                    AddRegionOf(&cut, shape);
                if (cut.GetSize() > 0 && inset.GetSize() > 0)
                    regions.IntersectWithEntity(&inset, cut.GetAt(0));
            }
            catch (const std::exception&)
            {
                regions.DeleteContents();
            }
            if (regions.GetSize() == 0)
            {
                // Also reached when no limit is set, as inset is then empty. The unclipped shape
                // is used so that there is still something to show; valid can thus be 1 while
                // usable is 0.
                usable = 0;
                RegionFromShape();
            }
        }
        CGVKCurves webLines;
        if (TotalArea(regions) > 0)
            MakeWebLines(&webLines);
        if (regions.GetSize() > 0)
            ApplyWebs(webLines);
    }
    if (AlsoXMirrored)
    {
        // Counted before copies are added, so the loop does not mirror its own results. The mirror
        // line is the vertical x = 0.
        const int n = regions.GetSize();
        for (int i = 0; i < n; ++i)
            regions.GetAt(regions.AddCopy(regions.GetAt(i), nullptr, kCurrentLayer))
                ->Mirror(V(0, -10), V(0, 10));
    }
    if (AlsoYMirrored)
    {
        // Includes the copies made above: with both flags set, one region becomes two and then
        // four.
        const int n = regions.GetSize();
        for (int i = 0; i < n; ++i)
            regions.GetAt(regions.AddCopy(regions.GetAt(i), nullptr, kCurrentLayer))
                ->Mirror(V(-10, 0), V(10, 0));
    }
    // Makes one outline per region in the same order, and sums the area with the mirrored copies
    // included.
    for (CCadObject* r : regions)
    {
        r->SetRegionTransparency(0);
        r->SetRegionFillColor(255);
        CCadObject* o = outlines.AddNew();
        o->SetCurve(r->GetGeometry(0), TRUE, CAD_OBJ_POLYLINE);
        // A rectangle has only its corner points, so there is nothing to simplify.
        if (TipoGeom != kAlleggRectangle)
            o->SimplifyPolyline(CadTolerance());
        area += r->GetArea();
    }
    valid = regions.GetSize() > 0 ? 1 : 0;
}

void CAllegg::RemoveSmallRegions(double minimumArea)
{
    // The index advances only when nothing was removed, because the next region moves into the
    // freed place.
    for (int i = 0; i < regions.GetSize();)
    {
        if (regions.GetAt(i)->GetArea() < minimumArea)
            regions.RemoveAt(i);
        else
            ++i;
    }
    valid = regions.GetSize() > 0 ? 1 : 0;
    // Can only lower usable: a shape that failed its clipping does not become usable here.
    usable = usable && regions.GetSize() > 0 ? 1 : 0;
}
