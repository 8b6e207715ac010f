// The former list brought up to date with the outlines: positions, dimensions, the values
// interpolated between key formers and the checks.
#include "project/Ordinate.h"

#include "core/RectD.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double kSmall = 1e-7;
// Key formers closer than this interpolate as if they were this far apart.
constexpr double kMinRunMM = 0.01;
// Custom corner points are blended only between key formers further apart than this.
constexpr double kMinCurveRunMM = 0.1;

double NotNegative(double v)
{
    return v > 0.0 ? v : 0.0;
}

// y where the segment from a to b meets the vertical at x; false when it does not or
// when the segment is itself vertical.
bool SegmentAtX(VERTEX a, VERTEX b, double x, double* y)
{
    const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
    if (!(hi - lo > kSmall) || !(x >= lo - kSmall && x <= hi + kSmall))
        return false;
    *y = a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
    return std::isfinite(*y);
}

// The joint heights of the elliptic key formers: the straight line between two of them,
// or one curve through all of them.
class CJointCurve
{
public:
    explicit CJointCurve(const CVertexList& points) : m_points(points) {}

    bool AtX(double x, double* y)
    {
        if (!std::isfinite(x))
            return false;
        if (m_points.GetSize() == 2)
            return SegmentAtX(*m_points.GetAt(0), *m_points.GetAt(1), x, y);
        if (m_points.GetSize() < 2)
            return false;
        if (!m_built)
            Build();
        if (!m_valid)
            return false;
        CCadObject probe;
        probe.SetLine(VERTEX{x, m_bottom, 1, 0, 0}, VERTEX{x, m_top, 1, 0, 0}, CAD_OBJ_LINE);
        CVertexList hits;
        m_curve.Intersect(&probe, &hits, FALSE);
        if (hits.GetSize() == 0 || !std::isfinite(hits.GetAt(0)->y))
            return false;
        *y = hits.GetAt(0)->y;
        return true;
    }

private:
    void Build()
    {
        m_built = true;
        CVertexList through;
        for (int i = 0; i < m_points.GetSize(); ++i)
        {
            const VERTEX* p = m_points.GetAt(i);
            if (!std::isfinite(p->x) || !std::isfinite(p->y))
                continue;
            // Repeated points give the spline nothing to pass through.
            const VERTEX* last = through.GetSize() > 0 ? through.GetAt(through.GetSize() - 1) : nullptr;
            if (last && std::fabs(last->x - p->x) <= kSmall && std::fabs(last->y - p->y) <= kSmall)
                continue;
            through.AddVertex(p->x, p->y, 1);
        }
        if (through.GetSize() < 2 || !m_curve.SetSpline(&through))
            return;
        CRectD ext;
        m_curve.GetExtents(&ext);
        // A curve standing at one station gives no height there.
        if (!(ext.Width() > kSmall))
            return;
        const double span = ext.Width() + ext.Height() + 1.0;
        m_bottom = ext.bottom - span;
        m_top = ext.top + span;
        m_valid = std::isfinite(m_bottom) && std::isfinite(m_top);
    }

    const CVertexList& m_points;
    CCadObject m_curve;
    double m_bottom = 0.0, m_top = 0.0;
    bool m_built = false, m_valid = false;
};

// The list of formers whose value k is set on them, and the rules between two of them.
struct CKeyLists
{
    std::vector<int> radius[4];
    std::vector<int> slant;
    std::vector<int> joint;
    CVertexList jointPoints;
    bool anyStandard = false;
};

CKeyLists Classify(COrdinate& list)
{
    CKeyLists keys;
    COrdinata* previousStandard = nullptr;
    for (int i = 0; i < list.GetSize(); ++i)
    {
        COrdinata* f = list.GetAt(i);
        if (f->TipoOrdinata == 0)
        {
            for (int k = 0; k < 4; ++k)
            {
                if (f->TipoInterpRaggio[k] == 0)
                    keys.radius[k].push_back(i);
                else if (previousStandard && previousStandard->TipoInterpRaggio[k] != 0)
                    f->TipoInterpRaggio[k] = previousStandard->TipoInterpRaggio[k];
            }
            if (f->InterpSlantAngle == 0)
                keys.slant.push_back(i);
            previousStandard = f;
            keys.anyStandard = true;
        }
        else
        {
            if (f->TipoInterpOffsetYPuntoRaccordo == 0)
            {
                keys.joint.push_back(i);
                keys.jointPoints.AddVertex(f->PosMM, f->YJointMM, 1);
            }
            for (int k = 0; k < 4; ++k)
                keys.radius[k].push_back(i);
        }
    }
    return keys;
}

void InterpolateSlant(CProgetto& project, COrdinate& list, const std::vector<int>& keys)
{
    for (size_t j = 0; j + 1 < keys.size(); ++j)
    {
        const int a = keys[j], b = keys[j + 1];
        if (b - a < 2)
            continue;
        const double sa = list.GetAt(a)->SlantAngle, sb = list.GetAt(b)->SlantAngle;
        for (int i = a + 1; i < b; ++i)
        {
            COrdinata* f = list.GetAt(i);
            f->SlantAngle = sa + (i - a) * (sb - sa) / (b - a);
            f->CheckSlant(project, i);
        }
    }
}

void InterpolateJoints(CProgetto& project, COrdinate& list, const CKeyLists& keys)
{
    if (keys.joint.size() < 2)
        return;
    CJointCurve global(keys.jointPoints);
    for (size_t j = 0; j + 1 < keys.joint.size(); ++j)
    {
        const int a = keys.joint[j], b = keys.joint[j + 1];
        if (b - a < 2)
            continue;
        const int kind = list.GetAt(a + 1)->TipoInterpOffsetYPuntoRaccordo;
        if (kind != 1 && kind != 2)
            continue;
        const VERTEX pa = *keys.jointPoints.GetAt(static_cast<int>(j));
        const VERTEX pb = *keys.jointPoints.GetAt(static_cast<int>(j + 1));
        for (int i = a + 1; i < b; ++i)
        {
            COrdinata* f = list.GetAt(i);
            double y = 0.0;
            if (!(kind == 1 ? SegmentAtX(pa, pb, f->PosMM, &y) : global.AtX(f->PosMM, &y)))
                continue;
            const double limited = std::max(std::min(y, f->YUpperMM), f->YLowerMM);
            f->YJointMM = limited;
            const bool tall = f->HeightMM > kSmall;
            f->OffsetYPuntoRaccordoPerc = tall ? limited / f->HeightMM : 0.0;
            // Reported where the outline cut the interpolated joint back.
            if (f->TipoOrdinata != 0 && tall && std::fabs((limited - y) / f->HeightMM) > kSmall)
                project.PostFormerMessage(64139, i, f);
        }
    }
}

void InterpolateRadii(CProgetto& project, COrdinate& list, int k, const std::vector<int>& keys)
{
    for (size_t j = 0; j + 1 < keys.size(); ++j)
    {
        const int a = keys[j], b = keys[j + 1];
        COrdinata* fa = list.GetAt(a);
        COrdinata* fb = list.GetAt(b);
        fa->RadiusFromPerc(project, k);
        fb->RadiusFromPerc(project, k);
        if (b - a < 2)
            continue;
        const int kind = list.GetAt(a + 1)->TipoInterpRaggio[k];
        double d = fb->PosMM - fa->PosMM;
        if (!(d >= kMinRunMM))
            d = kMinRunMM;
        const double ra = fa->RadiusMM[k], rb = fb->RadiusMM[k];
        const double ca = fa->GetCornerExtent(k) - ra, cb = fb->GetCornerExtent(k) - rb;
        const double pa = fa->m_RaggioPerc[k], pb = fb->m_RaggioPerc[k];
        for (int i = a + 1; i < b; ++i)
        {
            COrdinata* f = list.GetAt(i);
            const double dx = f->PosMM - fa->PosMM;
            switch (kind)
            {
            case 1:
                f->RadiusMM[k] = NotNegative(f->GetCornerExtent(k) - (ca + dx * (cb - ca) / d));
                f->PercFromRadius(project, k);
                break;
            case 2:
                f->RadiusMM[k] = NotNegative(ra + dx * (rb - ra) / d);
                f->PercFromRadius(project, k);
                break;
            case 3:
                f->m_RaggioPerc[k] = NotNegative(pa + dx * (pb - pa) / d);
                f->RadiusFromPerc(project, k);
                break;
            default:
                break;
            }
        }
    }
}

// The curve, flag and rounding of the upper (lower) corners.
struct CCornerSide
{
    CControlPoints COrdinata::*curve;
    int COrdinata::*flag;
    int COrdinata::*rounding;
    void (COrdinata::*interpolate)(COrdinate&, COrdinata&, COrdinata&);
};

int CurvePointCount(const COrdinata& f, const CCornerSide& side)
{
    return f.TipoOrdinata == 0 ? (f.*side.curve).GetSize() : 0;
}

void BlendCurvePoints(const CControlPoints& ca, const CControlPoints& cb, double t, bool kindsMatch,
                      CControlPoints& curve)
{
    const int count = std::min({curve.GetSize(), ca.GetSize(), cb.GetSize()});
    for (int h = 1; h + 1 < count; ++h)
    {
        CControlPoint* p = curve.GetAt(h);
        const CControlPoint* pa = ca.GetAt(h);
        const CControlPoint* pb = cb.GetAt(h);
        p->norm.x = pa->norm.x + t * (pb->norm.x - pa->norm.x);
        p->norm.y = pa->norm.y + t * (pb->norm.y - pa->norm.y);
        if (p->type == kControlPointTangent && kindsMatch)
        {
            p->tang0XNorm = pa->tang0XNorm + t * (pb->tang0XNorm - pa->tang0XNorm);
            p->tang0YNorm = pa->tang0YNorm + t * (pb->tang0YNorm - pa->tang0YNorm);
            p->tang1XNorm = pa->tang1XNorm + t * (pb->tang1XNorm - pa->tang1XNorm);
            p->tang1YNorm = pa->tang1YNorm + t * (pb->tang1YNorm - pa->tang1YNorm);
        }
        else
            p->type = kControlPointThrough;
    }
}

void InterpolateCornerCurves(COrdinate& list, const std::vector<int>& first, const std::vector<int>& second,
                             const CCornerSide& side)
{
    if (first.size() != second.size() || first.size() < 2)
        return;
    for (size_t j = 0; j + 1 < first.size(); ++j)
    {
        const int a = first[j], b = first[j + 1];
        if (second[j] != a || second[j + 1] != b)
            continue;
        for (int i = a; i <= b; ++i)
            list.GetAt(i)->*side.flag = 1;
        COrdinata& fa = *list.GetAt(a);
        COrdinata& fb = *list.GetAt(b);
        const CControlPoints& ca = fa.*side.curve;
        const CControlPoints& cb = fb.*side.curve;
        const int na = CurvePointCount(fa, side), nb = CurvePointCount(fb, side);
        if (na != nb)
        {
            for (int i = a + 1; i < b; ++i)
            {
                COrdinata& f = *list.GetAt(i);
                if (f.InterpControlPoints)
                    (f.*side.interpolate)(list, fa, fb);
            }
            continue;
        }
        bool kindsMatch = true;
        for (int h = 0; h < na; ++h)
            kindsMatch = kindsMatch && ca.GetAt(h)->type == cb.GetAt(h)->type;
        const double span = fb.PosMM - fa.PosMM;
        for (int i = a + 1; i < b; ++i)
        {
            COrdinata& f = *list.GetAt(i);
            if (!f.InterpControlPoints)
                continue;
            CControlPoints& curve = f.*side.curve;
            if (curve.GetSize() != na)
            {
                if (f.*side.rounding == 2 && curve.GetSize() > 1)
                {
                    while (curve.GetSize() > 2)
                        curve.RemoveAt(1);
                    for (int h = 1; h + 1 < na; ++h)
                        *curve.InsertAt(h) = *ca.GetAt(h);
                }
                else
                {
                    f.*side.rounding = 2;
                    curve.CopyFrom(ca);
                }
            }
            const double t = (f.PosMM - fa.PosMM) / span;
            if (span > kMinCurveRunMM && std::isfinite(t))
                BlendCurvePoints(ca, cb, t, kindsMatch, curve);
        }
    }
}
} // namespace

BOOL COrdinate::Recompute(int index, BOOL interpolateCorners)
{
    if (!Owner)
        return TRUE;
    CProgetto& project = *Owner;
    // The messages of the last run go; a working copy leaves the project's own formers'.
    project.FormerMessages.RemoveAll();
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->Messages = "";
    if (GetSize() == 0)
        return TRUE;

    // Also normalises every former.
    ClampPosition(index);
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->ComputeFromOutlines(project, i);
    GetAt(0)->MakeControlFormer();
    GetAt(GetSize() - 1)->MakeControlFormer();
    // The slants set on formers are limited by the sections just read, not the last ones.
    for (int i = 0; i < GetSize(); ++i)
    {
        COrdinata* f = GetAt(i);
        if (f->InterpSlantAngle == 0 && std::fabs(f->SlantAngle) > kSmall)
            f->CheckSlant(project, i);
    }

    CKeyLists keys = Classify(*this);
    InterpolateSlant(project, *this, keys.slant);
    InterpolateJoints(project, *this, keys);
    for (int i = 0; i < GetSize(); ++i)
    {
        COrdinata* f = GetAt(i);
        f->ComputeCorners(project, i);
        for (int k = 0; k < 4; ++k)
            f->RadiusFromPerc(project, k);
    }

    if (interpolateCorners && keys.anyStandard)
    {
        for (int k = 0; k < 4; ++k)
            InterpolateRadii(project, *this, k, keys.radius[k]);
        for (int i = 0; i < GetSize(); ++i)
        {
            GetAt(i)->InterpolatedUpper = 0;
            GetAt(i)->InterpolatedLower = 0;
        }
        const CCornerSide upper{&COrdinata::Upper, &COrdinata::InterpolatedUpper, &COrdinata::TipoRound0,
                                &COrdinata::InterpolateUpperControlPoints};
        const CCornerSide lower{&COrdinata::Lower, &COrdinata::InterpolatedLower, &COrdinata::TipoRound1,
                                &COrdinata::InterpolateLowerControlPoints};
        InterpolateCornerCurves(*this, keys.radius[0], keys.radius[1], upper);
        InterpolateCornerCurves(*this, keys.radius[2], keys.radius[3], lower);
    }

    CheckAll();
    return TRUE;
}
