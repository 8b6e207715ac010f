// The lofting step of a former, its inner section, its custom corner curves and the
// sheeting regions of the preview pictures.
#include "project/Ordinata.h"

#include "core/RectD.h"
#include "project/Ordinate.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace
{
constexpr int kSectionHalfPoints = 49;
constexpr int kSectionPoints = 100;
constexpr double kProbeMargin = 10.0;

constexpr short kPreviewColour = 4;
constexpr short kHighlightColour = 1;
constexpr short kInternalColour = 171;

// The sheeting type and thickness of part k as the project's mode gives them.
void SheetingOf(const CProgetto& project, const COrdinata& f, int k, int* type, double* thickness)
{
    switch (project.TipoCopertura)
    {
    case 1:
        *type = 2;
        *thickness = project.SpessoreCoperturaUniformeMM;
        break;
    case 2:
        *type = f.TipoCoperturaParte[k];
        *thickness = f.SpessoreCoperturaParteMM[k];
        break;
    default:
        *type = 0;
        *thickness = 0.0;
        break;
    }
}

VERTEX Mirrored(const VERTEX& v)
{
    return MakeVertex(-v.x, v.y);
}

// The axis of the former's plane, the mirror line of its halves.
void MirrorAboutAxis(CCadObject* e)
{
    e->Mirror(MakeVertex(0.0, 0.0), MakeVertex(0.0, 1.0));
}

// The custom corner curve of points completed to both sides of the axis; the line runs
// between the mirrored pair of the first (lower) or the last (upper) point.
bool AddCustomCurve(const CControlPoints& points, CGVKCurves* target, bool upper)
{
    if (!target || points.GetSize() < 2)
        return false;
    const VERTEX first = points.GetAt(0)->pos;
    const VERTEX last = points.GetAt(points.GetSize() - 1)->pos;
    CControlPoints laid;
    laid.CopyFrom(points);
    CGVKCurves evaluated;
    laid.Evaluate(&evaluated, first, last);
    // Only what this call adds is mirrored: the target may hold other entities.
    const int from = target->GetSize();
    CCadObject* line = target->AddNew();
    if (upper)
        line->SetLine(last, Mirrored(last), CAD_OBJ_LINE);
    else
        line->SetLine(Mirrored(first), first, CAD_OBJ_LINE);
    const int curvesFrom = target->GetSize();
    for (CCadObject* e : evaluated)
        target->AddCopy(e, nullptr, kKeepLayer);
    for (int i = upper ? from : curvesFrom; i < target->GetSize(); ++i)
        MirrorAboutAxis(target->GetAt(i));
    for (CCadObject* e : evaluated)
        if (e->type == CAD_OBJ_SPLINE && e->ConvertToPolyline())
            e->Reverse();
    for (CCadObject* e : evaluated)
        target->AddCopy(e, nullptr, kKeepLayer);
    return true;
}

void AddRegionCopy(CGVKCurves* target, const CCadObject& region, short colour)
{
    if (region.type != CAD_OBJ_REGION)
        return;
    const int index = target->AddCopy(&region, nullptr, kCurrentLayer);
    if (CCadObject* copy = target->GetAt(index))
        copy->SetRegionFillColor(colour);
}
} // namespace

BOOL COrdinata::ApplyLofting(CProgetto& project, COrdinate& list, int index, int count)
{
    UpperFlatStartLine.RemoveAll();
    LowerFlatStartLine.RemoveAll();
    // Nothing comes from before the first former, nothing goes past the last.
    if (index == 0)
    {
        LoftFront[0].RemoveAll();
        LoftFront[1].RemoveAll();
    }
    int upperType = 0, lowerType = 0;
    double t0 = 0, t1 = 0;
    SheetingOf(project, *this, 0, &upperType, &t0);
    SheetingOf(project, *this, 1, &lowerType, &t1);
    if (upperType == 1)
        AddHalfWidthAtY(&UpperFlatStartLine, YUpperMM - t0);
    if (lowerType == 1)
        AddHalfWidthAtY(&LowerFlatStartLine, YLowerMM + t1);
    COrdinata* next = list.GetAt(index + 1);
    if (!next)
    {
        if (index == list.GetSize() - 1)
        {
            LoftRear[0].RemoveAll();
            LoftRear[1].RemoveAll();
        }
        return TRUE;
    }
    // A strip that cannot be developed leaves nothing of an earlier build behind.
    for (int side = 0; side < 2; ++side)
    {
        LoftRear[side].RemoveAll();
        next->LoftFront[side].RemoveAll();
        next->LoftRear[side].RemoveAll();
    }
    const double dx = next->PosMM - PosMM;
    DevelopStrip(&LoftRear[0], &next->LoftFront[0], &OutlinePart[0], &next->OutlinePart[0], dx,
                 next->YUpperMM - YUpperMM, count);
    DevelopStrip(&LoftRear[1], &next->LoftFront[1], &OutlinePart[3], &next->OutlinePart[3], dx,
                 next->YLowerMM - YLowerMM, count);
    return TRUE;
}

bool COrdinata::BuildInnerSection()
{
    InnerSection.RemoveAll();
    DivideInnerHalf(&InnerSection, &LowerInner, kSectionHalfPoints, false);
    GeoPoint s, t;
    if (RightInternalInner.type == CAD_OBJ_LINE && RightInternalInner.GetEndPoint(0, &s) &&
        RightInternalInner.GetEndPoint(1, &t))
    {
        InnerSection.AddVertex(s.x, s.y, 1);
        InnerSection.AddVertex(t.x, t.y, 1);
    }
    else if (const VERTEX* lastLower = InnerSection.GetLast())
    {
        const VERTEX repeated = *lastLower;
        InnerSection.AddCopy(&repeated);
        InnerSection.AddCopy(&repeated);
    }
    DivideInnerHalf(&InnerSection, &UpperInner, kSectionHalfPoints, true);
    if (InnerSection.GetSize() == kSectionPoints)
        return true;
    InnerSection.RemoveAll();
    return false;
}

bool COrdinata::DivideInnerHalf(CVertexList* out, CCadObject* edge, int count, bool fromEnd) const
{
    if (!out || !edge || count <= 0)
        return false;
    try
    {
        if (edge->type == CAD_OBJ_POINT)
            return edge->Divide(out, count) > 0;
        CRectD e;
        edge->GetExtents(&e);
        const double top = std::max(e.top, e.bottom) + kProbeMargin;
        const double bottom = std::min(e.top, e.bottom) - kProbeMargin;
        if (!std::isfinite(top) || !std::isfinite(bottom))
            return false;
        CCadObject probe;
        probe.SetLine(MakeVertex(0.0, top), MakeVertex(0.0, bottom), CAD_OBJ_LINE);
        CVertexList hits;
        edge->Intersect(&probe, &hits, FALSE);
        if (hits.GetSize() == 0)
            return false;
        const VERTEX crossing = *hits.GetAt(0);
        CCadObject copy;
        copy.Copy(*edge);
        if (copy.type != CAD_OBJ_LINE && copy.type != CAD_OBJ_POLYLINE &&
            (!copy.ConvertToPolyline() || copy.type != CAD_OBJ_POLYLINE))
            return false;
        int segment = 0;
        double parameter = 0;
        if (!copy.GetPointOnCurve(crossing.x, crossing.y, &segment, &parameter, nullptr))
            return false;
        const BOOL cut =
            fromEnd ? copy.TrimEndAtPoint(segment, parameter) : copy.TrimStartAtPoint(segment, parameter);
        if (!cut)
            return false;
        CVertexList points;
        if (copy.Divide(&points, count) != count || points.GetSize() != count)
            return false;
        out->CopyFrom(points, TRUE);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool COrdinata::AddUpperCustomCurve(CGVKCurves* target) const
{
    return AddCustomCurve(Upper, target, true);
}

bool COrdinata::AddLowerCustomCurve(CGVKCurves* target) const
{
    return AddCustomCurve(Lower, target, false);
}

void COrdinata::AddPreviewEntities(CProgetto& project, CGVKCurves* target,
                                   const CPreviewCustomization* options, BOOL upperHighlight,
                                   BOOL lowerHighlight, BOOL sidesHighlight, BOOL internalHighlight) const
{
    if (!target)
        return;
    const bool upper = !options || options->Shows(CPreviewCustomization::kUpperSheetings);
    const bool lower = !options || options->Shows(CPreviewCustomization::kLowerSheetings);
    const bool sides = !options || options->Shows(CPreviewCustomization::kSideSheetings);
    const auto colour = [](BOOL highlighted, short normal)
    { return highlighted ? kHighlightColour : normal; };
    if (project.TipoCopertura == 1)
    {
        if (upper || lower || sides)
            AddRegionCopy(target, SheetingRing, kPreviewColour);
        return;
    }
    if (project.TipoCopertura != 2)
        return;
    if (lower)
        AddRegionCopy(target, LowerSheetingRegion, colour(lowerHighlight, kPreviewColour));
    if (upper)
        AddRegionCopy(target, UpperSheetingRegion, colour(upperHighlight, kPreviewColour));
    if (sides)
    {
        AddRegionCopy(target, RightSideRegion, colour(sidesHighlight, kPreviewColour));
        AddRegionCopy(target, LeftSideRegion, colour(sidesHighlight, kPreviewColour));
        AddRegionCopy(target, RightInternalRegion, colour(internalHighlight, kInternalColour));
        AddRegionCopy(target, LeftInternalRegion, colour(internalHighlight, kInternalColour));
    }
}

BOOL COrdinate::ApplyLofting(int evenFlag, BOOL showProgress)
{
    std::unique_ptr<CProgetto> bare;
    if (!Owner)
        bare = std::make_unique<CProgetto>();
    CProgetto& p = Owner ? *Owner : *bare;
    const BOOL ok = RunStep("Applying lofting to sheetings.....", showProgress,
                            [&](COrdinata& f, int i) { return f.ApplyLofting(p, *this, i, evenFlag); });
    // The strips of densified formers join those of the real formers around them.
    const int n = GetSize();
    int i = 0;
    while (i < n)
    {
        int k = i + 1;
        while (k < n && m_items[static_cast<size_t>(k)]->Densified)
            ++k;
        if (k >= n)
            break;
        LoftSheetingBetween(i, k, 0);
        LoftSheetingBetween(i, k, 1);
        i = k;
    }
    return ok;
}
