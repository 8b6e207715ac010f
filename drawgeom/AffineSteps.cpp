/*
 * Carries entities through an affine map, one step per kind, by changing the record or curve they
 * are built from and then laying them out again. A step takes what it needs in old coordinates,
 * maps points through the matrix, and scales lengths that have no direction by the factor s.
 * RunKindRow frames the step: KeepAcrossRebuild sets the CAM attributes aside and puts them back,
 * and Finish has to come after that because it moves the bridges held there.
 */
#include "drawgeom/AffineSteps.h"

#include "core/Segment.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/DimTransform.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"
#include "toolpaths/CadObjectCam.h"

#include <cmath>
#include <utility>

namespace affine
{
namespace
{
using cadcurve::kPi;
using cadcurve::kTwoPi;

// A quarter turn plus 1e-7: past it a text reads upside down.
constexpr double kReadableBound = 1.570796426794897;
constexpr double kQuarter = 1.570796326794897;

void Wrap(double* angle, double lo, double hi)
{
    WrapIntoRange(angle, lo, hi);
}

void ScaleStyle(CDimStyle* style, double s)
{
    if (style)
        style->overallScale = static_cast<float>(style->overallScale * s);
}
} // namespace

void MapPoint(const Map& m, VERTEX* p)
{
    m.t.TransformPoint(p->x, p->y);
}

void MapPoint(const Map& m, double* x, double* y)
{
    m.t.TransformPoint(*x, *y);
}

void MapAngle(const Map& m, double* angle)
{
    m.t.TransformAngle(*angle);
}

// Angle and length go together because the stretch depends on the direction: where x alone is
// doubled, a length of 3 along x becomes 6 and one along y stays 3.
void MapPolar(const Map& m, double* angle, double* length)
{
    m.t.TransformPolar(*angle, *length);
}

bool MapCurve(const Map& m, GeoCurve* curve)
{
    return curve && m.t.TransformCurve(curve) != nullptr;
}

// The CAM attributes are moved, not copied: until the guard ends the entity has none, so a setter
// that clears it cannot destroy them.
KeepAcrossRebuild::KeepAcrossRebuild(CCadObject& obj)
    : m_obj(obj), m_erased(obj.erased), m_flags(obj.flags), m_flags2(obj.flags2), m_cam(std::move(obj.cam))
{
}

KeepAcrossRebuild::~KeepAcrossRebuild()
{
    // A mark that turned positive during the step stays, and the old flags return without the
    // selected and drawn bits. Otherwise, also for an entity erased beforehand, the old mark and
    // flags come back whole.
    if (m_obj.erased > 0 && m_erased <= 0)
        m_obj.flags = static_cast<BYTE>(m_flags & ~(CADOBJ_SELECTED | CADOBJ_DRAWN));
    else
    {
        m_obj.erased = m_erased;
        m_obj.flags = m_flags;
    }
    m_obj.flags2 = m_flags2;
    if (!m_obj.cam)
        m_obj.cam = std::move(m_cam);
}

bool ReadArc(CCadObject& obj, CSegment* out)
{
    GeoCurve* c = obj.curve.get();
    if (!c)
        return false;
    if (c->type != GEO_ARC)
        return obj.GetSegment(out, 0, FALSE, c) && out->isArc;
    GeoPoint centre, start, end;
    double radius = 0, startAngle = 0, sweep = 0;
    int orientation = 1;
    if (!GeoArcGetData(c, &centre, &radius, &startAngle, &sweep, &orientation) ||
        !GeoCurveStartPoint(c, &start) || !GeoCurveEndPoint(c, &end))
        return false;
    *out = CSegment();
    out->isArc = 1;
    out->centerX = centre.x;
    out->centerY = centre.y;
    out->startX = start.x;
    out->startY = start.y;
    out->endX = end.x;
    out->endY = end.y;
    out->radius = radius;
    // The start angle comes from the start point, and the sweep gets its sign from the
    // orientation: 1.57 with orientation -1 is stored as -1.57.
    out->startAngle = std::atan2(start.y - centre.y, start.x - centre.x);
    out->sweep = orientation < 0 ? -std::fabs(sweep) : std::fabs(sweep);
    out->midStale = 1;
    return true;
}

void Record(CCadObject& obj, CUndoStep* undo, int index)
{
    if (undo)
        undo->SaveObject(&obj, index);
}

std::vector<CCadObject*> SplitIntoPieces(CCadObject& obj, GeoCurve* curve, CGVKCurves* out)
{
    std::vector<CCadObject*> pieces;
    std::vector<CSegment> segments;
    if (!out || !curve || !cadcurve::ToSegments(curve, &segments))
        return pieces;
    CCadObject* run = nullptr;
    for (const CSegment& s : segments)
    {
        // A straight segment after another adds only its end, since its start is where the run
        // ended. Line, line, arc, line gives three pieces: a polyline, an arc and a polyline.
        if (!s.isArc && run)
        {
            run->AppendPoint(s.endX, s.endY);
            continue;
        }
        CCadObject* piece = out->AddNew();
        if (!piece)
            break;
        if (s.isArc)
        {
            piece->SetBulgeSegment(s);
            run = nullptr;
        }
        else
        {
            piece->BeginPolyline(s.startX, s.startY);
            piece->AppendPoint(s.endX, s.endY);
            run = piece;
        }
        piece->layer = obj.layer;
        piece->linetype = obj.linetype;
        piece->color = obj.color;
        piece->lineweight = obj.lineweight;
        piece->linetypeScale = obj.linetypeScale;
        pieces.push_back(piece);
    }
    return pieces;
}

void EraseSplitSource(CCadObject& obj, CGVKCurves* out, CUndoStep* undo)
{
    // The mark of the undo step is set through the list, so out must hold the id; otherwise the
    // entity is marked directly.
    if (undo && out && out->IndexOfId(obj.id) >= 0)
        out->MarkErasedById(obj.id, undo->eraseMark, &undo->reErased);
    else
    {
        obj.erased = kUnsteppedEraseMark;
        obj.flags &= static_cast<BYTE>(~(CADOBJ_SELECTED | CADOBJ_DRAWN));
    }
}

void MapRegion(CCadObject& obj, const Map& m)
{
    // Unequal factors turn a circular arc into an elliptic one, which an arc segment cannot hold,
    // so arcs are broken into lines before the map. ReplaceByLines gets the released pointer, and
    // its result becomes the owned curve.
    if (obj.curve && !obj.HasOnlyStraightSegments(obj.curve.get()))
        obj.curve.reset(ReplaceByLines(obj.curve.release()));
    MapCurve(m, obj.curve.get());
    auto* d = obj.GetRegionData();
    CGVKCurves* holes = d ? d->Holes(false) : nullptr;
    if (holes)
        for (CCadObject* h : *holes)
        {
            if (h->curve && !h->HasOnlyStraightSegments(h->curve.get()))
            {
                h->curve.reset(ReplaceByLines(h->curve.release()));
                h->type = CAD_OBJ_POLYLINE;
            }
            MapCurve(m, h->curve.get());
            h->InvalidateCache();
        }
    if (d && m.scaleXY)
        MapPoint(m, &d->hatchOrigin);
    // A reflection turns every contour round; regions keep the outline clockwise.
    if (!m.direct)
        obj.NormalizeRegionOrientation();
}

// Baseline, upright and stroke direction are mapped one by one, and rotation, height and slant are
// read back from the results. An entity with neither record is left alone.
void MapText(CCadObject& obj, const Map& m)
{
    VERTEX* insertion = nullptr;
    double* rotation = nullptr;
    double* width = nullptr;
    CTextStyle* style = nullptr;
    if (auto* t = obj.GetTextData(); t && obj.type == CAD_OBJ_TEXT)
        insertion = &t->insertion, rotation = &t->rotation, width = &t->width, style = &t->style;
    else if (auto* a = obj.GetAttributeData())
        insertion = &a->insertion, rotation = &a->rotation, width = &a->width, style = &a->style;
    if (!insertion)
        return;
    const double theta = *rotation, h = style->height, w = *width, omega = style->obliqueAngle;
    MapPoint(m, insertion);
    double psi = theta + kPi / 2, h1 = h;
    MapPolar(m, &psi, &h1);
    double turned = theta, w1 = w;
    MapPolar(m, &turned, &w1);
    Wrap(&turned, -kPi, kPi);
    if (turned < -kReadableBound || turned > kReadableBound)
    {
        // A half turn plus the backwards flag keeps the text readable. Mirrored in x, rotation 0
        // becomes pi and folds back to 0. Turned by pi it folds to 0 too, and the slant below then
        // toggles upsideDown as well.
        style->backwards = style->backwards ? 0 : 1;
        turned += kPi;
        Wrap(&turned, -kPi, kPi);
    }
    *rotation = turned;
    // The height is the part of the mapped upright square to the new baseline. If the map adds y
    // to x, a height of 10 becomes a vector 14.14 long at 45 degrees, and 14.14 * cos(45 - 90)
    // gives 10 again.
    style->height = static_cast<float>(h1 * std::fabs(std::cos(psi - (turned + kPi / 2))));
    double slant = theta + kPi / 2 - omega;
    MapAngle(m, &slant);
    // k is the lean of the mapped strokes, with the opposite sign to obliqueAngle: adding y to x
    // gives k = -pi/4 and a slant of pi/4.
    double k = slant - turned - kPi / 2;
    Wrap(&k, -kPi, kPi);
    if (k < -kQuarter || k > kQuarter)
    {
        style->upsideDown = style->upsideDown ? 0 : 1;
        k -= kPi;
        Wrap(&k, -kPi, kPi);
    }
    style->obliqueAngle = static_cast<float>(-k);
    *width = w1;
    obj.ApplyTextFit(100, nullptr);
    // The fit may have changed the width, so the factor is corrected by the ratio: 30 wanted and
    // 20 fitted multiply it by 1.5. A fitted width near zero leaves it alone, as it cannot divide.
    const double fitted = *width;
    if (std::fabs(fitted) > 1e-12)
        style->widthFactor = static_cast<float>(style->widthFactor * w1 / fitted);
    *width = w1;
    obj.UpdateTextGeometry();
}

namespace
{
VERTEX Polar(VERTEX c, double r, double angle)
{
    VERTEX p = c;
    p.x += r * std::cos(angle);
    p.y += r * std::sin(angle);
    return p;
}

VERTEX Mid(VERTEX a, VERTEX b)
{
    VERTEX p = a;
    p.x = (a.x + b.x) / 2;
    p.y = (a.y + b.y) / 2;
    return p;
}

// Kinds whose update is not built keep their own curve in step with the mapped record.
void Regenerate(CCadObject& obj, const Map& m)
{
    if (HasDimensionUpdate(obj.type))
        UpdateDimension(obj);
    else
        MapCurve(m, obj.curve.get());
}

} // namespace

void MapLinearDim(CCadObject& obj, const Map& m)
{
    auto* d = GetLinearDimData(obj);
    if (!d)
        return;
    for (std::int32_t& r : d->reserved)
        r = 0;
    // The loop below maps this point with the others, so it has to be read from the unmapped
    // record.
    VERTEX through = d->userTextPosition ? d->textPosition : Mid(d->lineStart, d->lineEnd);
    for (VERTEX* p : {&d->first, &d->second, &d->lineStart, &d->lineEnd, &d->gapStart, &d->gapEnd,
                      &d->leaderStart, &d->leaderEnd, &d->textPosition, &through})
        MapPoint(m, p);
    if (d->kind == 0)
        MapAngle(m, &d->dimAngle);
    ScaleStyle(d->style.get(), m.s);
    PlaceLinearDim(obj, through);
}

void MapArcLengthDim(CCadObject& obj, const Map& m)
{
    auto* d = dynamic_cast<CCadArcLengthDimData*>(obj.data.get());
    // Under a map that is not similar the arc would no longer be circular, so the dimension stays
    // unchanged.
    if (!d || !m.similar)
        return;
    for (std::int32_t& r : d->reserved)
        r = 0;
    for (VERTEX* p : {&d->centre, &d->textPosition, &d->connectorStart, &d->connectorEnd})
        MapPoint(m, p);
    d->radius *= m.s;
    d->dimArcRadius *= m.s;
    for (double* a : {&d->startAngle, &d->endAngle, &d->gapStartAngle, &d->gapEndAngle})
        MapAngle(m, a);
    if (!m.direct)
    {
        // A mirror reverses the sense of the arc, and swapping the ends restores it. Mirrored in
        // y, 0 to 90 degrees becomes 0 to -90; swapped and wrapped it runs from 270 to 360.
        std::swap(d->startAngle, d->endAngle);
        std::swap(d->gapStartAngle, d->gapEndAngle);
    }
    Wrap(&d->startAngle, 0, kTwoPi);
    Wrap(&d->endAngle, d->startAngle, d->startAngle + kTwoPi);
    ScaleStyle(d->style.get(), m.s);
    Regenerate(obj, m);
    d->FreeTextFrame();
}

void MapOrdinateDim(CCadObject& obj, const Map& m)
{
    auto* d = GetOrdinateDimData(obj);
    if (!d)
        return;
    d->reserved[0] = d->reserved[1] = 0;
    if (m.scaleXY)
    {
        for (VERTEX* p : {&d->origin, &d->feature, &d->leaderEnd})
            MapPoint(m, p);
    }
    else
    {
        // The origin stays. The leader end shifts as the end of the first drawn segment does: if
        // that goes from (4, 2) to (7, 2), a leader end at (10, 2) goes to (13, 2). The curve must
        // still be the unmapped one here.
        MapPoint(m, &d->feature);
        CSegment first;
        if (obj.curve && obj.GetSegment(&first, 0, FALSE, obj.curve.get()))
        {
            double ex = first.endX, ey = first.endY;
            MapPoint(m, &ex, &ey);
            d->leaderEnd.x += ex - first.endX;
            d->leaderEnd.y += ey - first.endY;
        }
        else
            MapPoint(m, &d->leaderEnd);
    }
    ScaleStyle(d->style.get(), m.s);
    UpdateOrdinateDim(obj);
}

void MapAngularDim(CCadObject& obj, const Map& m)
{
    auto* d = GetAngularDimData(obj);
    if (!d)
        return;
    for (std::int32_t& r : d->reserved)
        r = 0;
    // Vertex and radius change below, so this comes first. Vertex (0, 0), radius 10 and angles 0
    // and pi/2 give (7.07, 7.07).
    VERTEX through = d->userTextPosition ? d->textPosition
                                         : Polar(d->vertex, d->arcRadius, (d->startAngle + d->endAngle) / 2);
    for (VERTEX* p : {&d->line1Start, &d->line1End, &d->line2Start, &d->line2End, &d->vertex,
                      &d->connectorStart, &d->connectorEnd, &d->textPosition, &through})
        MapPoint(m, p);
    d->arcRadius *= m.s;
    ScaleStyle(d->style.get(), m.s);
    PlaceAngularDim(obj, through);
}

void MapRadialDim(CCadObject& obj, const Map& m)
{
    auto* d = GetRadialDimData(obj);
    if (!d)
        return;
    d->reserved[0] = d->reserved[1] = 0;
    // Read before centre and radius change. Both lengths are mapped along the direction of this
    // point: with x doubled and the point at angle 0, radius 5 becomes 10 and leader distance 8
    // becomes 16.
    const VERTEX onCircle = GetRadialDimPoint(obj);
    const double alpha = std::atan2(onCircle.y - d->centre.y, onCircle.x - d->centre.x);
    double a1 = alpha, r1 = d->radius;
    MapPolar(m, &a1, &r1);
    double a2 = alpha, l2 = d->leaderDistance;
    MapPolar(m, &a2, &l2);
    d->radius = r1;
    for (VERTEX* p : {&d->centre, &d->dimLineEnd, &d->connectorEnd, &d->textPosition})
        MapPoint(m, p);
    ScaleStyle(d->style.get(), m.s);
    PlaceRadialDim(obj, Polar(d->centre, l2, a2));
}

void MapToleranceFrame(CCadObject& obj, const Map& m)
{
    auto* d = dynamic_cast<CCadToleranceData*>(obj.data.get());
    if (!d)
        return;
    MapAngle(m, &d->angle);
    MapPoint(m, &d->insertion);
    ScaleStyle(d->style.get(), m.s);
    Regenerate(obj, m);
}

void MapLeader(CCadObject& obj, const Map& m)
{
    auto* d = dynamic_cast<CCadLeaderData*>(obj.data.get());
    if (!d)
        return;
    for (INT_PTR i = 0; i < d->vertices.GetSize(); ++i)
        MapPoint(m, d->vertices.GetAt(i));
    MapAngle(m, &d->annotationAngle);
    ScaleStyle(d->style.get(), m.s);
    Regenerate(obj, m);
}

void MapEllipse(CCadObject& obj, const Map& m)
{
    GeoPoint c{0, 0};
    double axes[3] = {0, 0, 0};
    if (MapCurve(m, obj.curve.get()) && GeoConicGetEllipse(obj.curve.get(), &c, axes))
        obj.SetEllipse(c, std::fabs(axes[0]), std::fabs(axes[1]), axes[2]);
}

void MapEllipticalArc(CCadObject& obj, const Map& m)
{
    GeoPoint s{0, 0}, e{0, 0};
    // The end points are read before the curve is mapped; read afterwards, they would be mapped
    // twice.
    if (!obj.GetEndPoint(0, &s) || !obj.GetEndPoint(1, &e) || !MapCurve(m, obj.curve.get()))
        return;
    GeoPoint c{0, 0};
    double axes[3] = {0, 0, 0};
    if (!GeoConicGetEllipse(obj.curve.get(), &c, axes))
        return;
    MapPoint(m, &s.x, &s.y);
    MapPoint(m, &e.x, &e.y);
    const double phi = axes[2];
    double start = std::atan2(s.y - c.y, s.x - c.x) - phi;
    double end = std::atan2(e.y - c.y, e.x - c.x) - phi;
    if (!m.direct)
        std::swap(start, end);
    Wrap(&start, 0, kTwoPi);
    Wrap(&end, start, start + kTwoPi);
    obj.SetEllipticalArc(c, std::fabs(axes[0]), std::fabs(axes[1]), phi, start, end, FALSE, FALSE);
}

void MapSpline(CCadObject& obj, const Map& m)
{
    CCadSplineData* s = obj.GetSplineData();
    if (!s || s->points.GetSize() == 0)
        return;
    // The setters may clear the spline record, so they get a copy, and s is not read after them.
    CVertexList points;
    points.Copy(s->points);
    for (INT_PTR i = 0; i < points.GetSize(); ++i)
        MapPoint(m, points.GetAt(i));
    const VERTEX first = *points.GetAt(0);
    if (s->hasTangents)
    {
        // Tangents are directions, which a shift must not touch: moved by (100, 0), a tangent (1,
        // 0) stays (1, 0).
        GeoPoint st{s->startTangentX, s->startTangentY}, et{s->endTangentX, s->endTangentY};
        m.t.TransformVector(st.x, st.y);
        m.t.TransformVector(et.x, et.y);
        obj.SetSplineFromPoints(&points, st, et);
    }
    else if (s->closed)
        obj.SetSplineFromList(&points);
    else
        obj.SetSpline(&points);
    // A setter that could not build the spline is recognised by the missing record.
    if (!obj.GetSplineData())
    {
        CCadPointParams p;
        p.x = first.x;
        p.y = first.y;
        p.size = 5.0;
        obj.SetPointObject(p);
    }
}

void Finish(CCadObject& obj, const Map& m)
{
    if (obj.cam)
    {
        obj.cam->Bridges.TransformBy(m.t);
        for (auto* generated : {obj.cam->CurvesA.get(), obj.cam->CurvesB.get(), obj.cam->CurvesC.get()})
            if (generated)
                generated->DeleteContents();
    }
    obj.InvalidateCache();
    obj.SetModified(TRUE);
}
} // namespace affine
