// A former's outline halves sampled for the mold: the same number of points on every former,
// from the side at +x to the axis (upper) and from the axis to the side (lower), so that
// neighbouring formers can be joined point by point.
#include "project/Ordinata.h"

#include <cmath>
#include <exception>

namespace
{
constexpr double kSmall = 1e-7;
constexpr int kOutlineTag = -1;

// The count points appended to out from the 2 count - 1 points of part: the first count
// (upper, fromEnd false) or the last count; false when the part gives fewer than count.
bool SampleOutlinePart(CCadObject& part, int count, bool fromEnd, CVertexList* out)
{
    CVertexList points;
    if (!part.curve || part.Divide(&points, 2 * count - 1) <= 0)
        return false;
    const int n = static_cast<int>(points.GetSize());
    if (n < count)
        return false;
    const int from = fromEnd ? n - count : 0;
    for (int i = from; i < from + count; ++i)
    {
        const VERTEX* v = points.GetAt(i);
        out->AddTaggedVertex(v->x, v->y, kOutlineTag);
    }
    // The half ends (starts) exactly on the axis.
    const int axis =
        fromEnd ? static_cast<int>(out->GetSize()) - count : static_cast<int>(out->GetSize()) - 1;
    VERTEX* onAxis = out->GetAt(axis);
    onAxis->x = 0.0;
    // The middle of the part by length may lie a little past the axis (a fitted outline is
    // not quite symmetric); samples beyond it would fold the half back across the axis, so
    // they stand on the axis point.
    const int step = fromEnd ? 1 : -1;
    for (int i = axis + step; i >= axis - count + 1 && i < axis + count && out->GetAt(i)->x < 0.0; i += step)
        *out->GetAt(i) = *onAxis;
    return true;
}

// The curves of the former's upper (lower) control points laid on its +x corner, appended to
// out; the point of the curve on the top (bottom) edge in edge. False when the corner
// cannot be found.
bool BuildControlCurves(const COrdinata& f, bool upper, CGVKCurves* out, VERTEX* edge)
{
    CCadObject corners;
    f.BuildCornerShape(corners);
    VERTEX a[4], b[4];
    if (corners.type != CAD_OBJ_SMART_SHAPE || !corners.GetSmartShapeCorners(a, b))
        return false;
    CControlPoints laid;
    laid.CopyFrom(upper ? f.Upper : f.Lower);
    // The upper corner (2) runs from its side point up to the top edge, the lower one (1)
    // from the bottom edge to its side point.
    const int corner = upper ? 2 : 1;
    laid.Evaluate(out, a[corner], b[corner]);
    *edge = laid.GetAt(upper ? laid.GetSize() - 1 : 0)->pos;
    return true;
}

// Appends count points of curve index to out, tagged index; the curve's end point repeated
// when it cannot be divided.
void SampleCurve(CCadObject* curve, int index, int count, CVertexList* out)
{
    if (count <= 0)
        return;
    CVertexList points;
    if (curve->curve)
        curve->Divide(&points, count);
    for (int i = 0; i < count && i < points.GetSize(); ++i)
        out->AddTaggedVertex(points.GetAt(i)->x, points.GetAt(i)->y, index);
}

// Whether the former's half (upper or lower) is sampled along its control-point curves.
bool UsesControlPoints(const COrdinata& f, bool upper)
{
    const int round = upper ? f.TipoRound0 : f.TipoRound1;
    const CControlPoints& points = upper ? f.Upper : f.Lower;
    return f.TipoOrdinata == 0 && round == 2 && points.GetSize() >= 3;
}
} // namespace

// The samples lie on the +x side. The control-point curves are laid there on the corner the
// points were made on (their stored millimetres may stand on the drawn, mirrored corner);
// the point joined to the axis is the one on the top (bottom) edge: the last upper point,
// the first lower one.
BOOL COrdinata::SampleUpperOutline(int count)
{
    MoldUpperLast = VERTEX{0.0, 0.0, 0};
    MoldSamples.RemoveAll();
    MoldSamplesCopy.RemoveAll();
    MoldControlCurves.DeleteContents();
    if (count < 2)
        return FALSE;
    try
    {
        VERTEX edge;
        if (!UsesControlPoints(*this, true) || !BuildControlCurves(*this, true, &MoldControlCurves, &edge))
        {
            MoldControlCurves.DeleteContents();
            if (!SampleOutlinePart(OutlinePart[0], count, false, &MoldSamples))
            {
                MoldSamples.RemoveAll();
                return FALSE;
            }
        }
        else
        {
            const int real = MoldControlCurves.GetSize();
            const bool join = std::fabs(edge.x) > kSmall;
            if (join)
                MoldControlCurves.AddNew()->SetLine(edge, MakeVertex(0.0, edge.y), CAD_OBJ_LINE);
            const int shared = join ? count - 1 : count;
            for (int j = 0; j < real; ++j)
            {
                const int share = j < real - 1 ? shared / real : shared - (real - 1) * (shared / real);
                SampleCurve(MoldControlCurves.GetAt(j), j, share, &MoldSamples);
            }
            if (join)
                MoldSamples.AddTaggedVertex(0.0, edge.y, real);
        }
    }
    catch (const std::exception&)
    {
        MoldSamples.RemoveAll();
        return FALSE;
    }
    MoldSamplesCopy.Copy(MoldSamples);
    if (const VERTEX* last = MoldSamples.GetLast())
    {
        MoldUpperLast = *last;
        MoldUpperLast.flag = 1;
    }
    return TRUE;
}

BOOL COrdinata::SampleLowerOutline(int count)
{
    MoldLowerFirst = VERTEX{0.0, 0.0, 0};
    MoldSamples.RemoveAll();
    MoldSamplesCopy.RemoveAll();
    MoldControlCurves.DeleteContents();
    if (count < 2)
        return FALSE;
    try
    {
        CGVKCurves curves;
        VERTEX edge;
        if (!UsesControlPoints(*this, false) || !BuildControlCurves(*this, false, &curves, &edge))
        {
            if (!SampleOutlinePart(OutlinePart[3], count, true, &MoldSamples))
            {
                MoldSamples.RemoveAll();
                return FALSE;
            }
        }
        else
        {
            const bool join = std::fabs(edge.x) > kSmall;
            if (join)
                MoldControlCurves.AddNew()->SetLine(MakeVertex(0.0, edge.y), edge, CAD_OBJ_LINE);
            const int offset = MoldControlCurves.GetSize();
            for (CCadObject* e : curves)
                MoldControlCurves.AddCopy(e, nullptr, kKeepLayer);
            const int real = curves.GetSize();
            if (join)
                MoldSamples.AddTaggedVertex(0.0, edge.y, 0);
            for (int j = 0; j < real; ++j)
            {
                const int share = j < real - 1 ? count / real : count - (real - 1) * (count / real);
                SampleCurve(MoldControlCurves.GetAt(offset + j), offset + j, share, &MoldSamples);
            }
        }
    }
    catch (const std::exception&)
    {
        MoldSamples.RemoveAll();
        return FALSE;
    }
    MoldSamplesCopy.Copy(MoldSamples);
    if (MoldSamples.GetSize() > 0)
    {
        MoldLowerFirst = *MoldSamples.GetAt(0);
        MoldLowerFirst.flag = 1;
    }
    return TRUE;
}
