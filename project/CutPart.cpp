#include "project/CutPart.h"

#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "platform/ui/MessageBox.h"
#include "project/Allegg.h"

#include <cmath>
#include <exception>

namespace
{
constexpr double kHalfPi = 1.570796326794897;
// One tenth of a degree.
constexpr double kOrientStep = 0.0017453292519943296;

// The container emptied entity by entity, so that it keeps its tables.
void Empty(CGVKCurves* c)
{
    while (c->GetSize() > 0)
        c->RemoveLast();
}

// target := the entities of source turned about centre by angle.
void TurnedCopy(CGVKCurves* target, const CGVKCurves& source, VERTEX centre, double angle,
                BOOL withExtents = TRUE)
{
    Empty(target);
    for (CCadObject* o : source)
        if (!o->IsErased())
            target->AddCopy(o, nullptr, kKeepLayer);
    target->RotateAll(centre, angle);
    if (withExtents)
        target->RecalcExtents(FALSE);
}

// An entity with nothing to cut.
bool IsHollow(CCadObject* o)
{
    return o->type == CAD_OBJ_EMPTY || !o->curve || o->GetVertexCount() == 0;
}

VERTEX ExtentsCentre(const CGVKCurves& c)
{
    CRectD e;
    c.MeasureExtents(&e, FALSE);
    return e.CenterPoint();
}

// Runs a step; a fault raised inside it empties its stage and fails the step.
template <class Step> BOOL Guarded(CGVKCurves* stage, Step step)
{
    try
    {
        return step();
    }
    catch (const std::exception&)
    {
    }
    Empty(stage);
    return FALSE;
}
} // namespace

CCutPart::CCutPart() = default;

CCutPart::~CCutPart() = default;

CGVKCurves* CCutPart::GetCurvesAfterSplits()
{
    return CurvesSplitParts.GetSize() > 0 ? &CurvesSplitParts : &CurvesOriginal;
}

CGVKCurves* CCutPart::GetCurvesAfterHoles()
{
    return CurvesHoles.GetSize() > 0 ? &CurvesHoles : GetCurvesAfterSplits();
}

CGVKCurves* CCutPart::GetCurvesFinal()
{
    return CurvesOriented.GetSize() > 0 ? &CurvesOriented : GetCurvesAfterHoles();
}

BOOL CCutPart::ApplySplits()
{
    return Guarded(&CurvesSplitParts, [this] { return SplitStep(); });
}

BOOL CCutPart::ApplyHoles()
{
    return Guarded(&CurvesHoles, [this] { return HolesStep(); });
}

BOOL CCutPart::Orient()
{
    return Guarded(&CurvesOriented, [this] { return OrientStep(); });
}

BOOL CCutPart::SplitStep()
{
    Empty(&CurvesSplitParts);
    if (Splits.GetSize() == 0)
        return TRUE;
    CurvesSplitParts.Copy(CurvesOriginal);
    // Every line is worked out on the part as taken from the element and cuts the pieces
    // the lines before it left.
    Splits.ComputeAll(&CurvesOriginal);
    if (!Splits.ApplyAll(&CurvesSplitParts))
    {
        // A region operation failed: the part is shown as it came.
        Empty(&CurvesSplitParts);
        return FALSE;
    }
    const CCadObject* first = CurvesOriginal.GetAt(0);
    if (first && first->type == CAD_OBJ_REGION)
        for (CCadObject* o : CurvesSplitParts)
            if (o->type == CAD_OBJ_REGION)
            {
                o->SetRegionFillColor(first->GetRegionFillColor());
                o->SetRegionTransparency(first->GetRegionTransparency());
            }
    return TRUE;
}

BOOL CCutPart::HolesStep()
{
    Empty(&CurvesHoles);
    CAlleggs& holes = Piece.Holes;
    if (holes.GetSize() == 0)
        return TRUE;
    CGVKCurves* source = GetCurvesAfterSplits();
    CGVKCurves cut;
    for (int i = 0; i < holes.GetSize(); ++i)
    {
        CAllegg* h = holes.GetAt(i);
        h->limitContainer = source;
        h->BuildOutline();
        // The part's containers are not the hole's to keep.
        h->limitContainer = nullptr;
        if (Piece.CheckHoleArea)
            h->RemoveSmallRegions(0.0);
        if (h->usable)
            cut.Append(&h->regions, FALSE, nullptr, FALSE);
    }
    if (cut.GetSize() == 0 || source->GetSize() == 0)
        return TRUE;
    CGVKCurves collected;
    BOOL ok = TRUE;
    for (CCadObject* piece : *source)
        if (!piece->IsErased() && !collected.AddDifferenceGeosFirst(piece, &cut))
            ok = FALSE;
    // A difference may bring back a degenerate ring as a region without an outline.
    for (int i = collected.GetSize() - 1; i >= 0; --i)
        if (IsHollow(collected.GetAt(i)))
            collected.RemoveAt(i);
    CurvesHoles.Append(&collected, FALSE, nullptr, FALSE);
    if (const CCadObject* first = source->GetAt(0))
        for (CCadObject* o : CurvesHoles)
            o->SetRegionFillColor(first->GetRegionFillColor());
    // A difference that failed for any piece leaves that piece uncut: the part is kept
    // without holes rather than half holed.
    if (!ok || CurvesHoles.GetSize() == 0)
    {
        AfxMessageBox(
            FormatString("Problem occurred applying lightening holes to %s.\nLightening holes not applied!",
                         Name.GetString()),
            MB_OK | MB_ICONWARNING);
        CurvesHoles.Copy(*source);
        return FALSE;
    }
    return TRUE;
}

BOOL CCutPart::OrientStep()
{
    if (static_cast<unsigned>(OrientMode) > 3)
        return TRUE;
    if (OrientMode == 0 || (OrientMode == 1 && std::fabs(OrientAngle) < 1e-7))
    {
        Empty(&CurvesOriented);
        return TRUE;
    }
    // The source may be the oriented stage's own fallback: work on a copy.
    CGVKCurves source;
    source.Copy(*GetCurvesAfterHoles());
    if (OrientMode == 1)
    {
        if (!std::isfinite(OrientAngle))
        {
            Empty(&CurvesOriented);
            return FALSE;
        }
        TurnedCopy(&CurvesOriented, source, ExtentsCentre(source), OrientAngle);
        return TRUE;
    }
    const VERTEX c = ExtentsCentre(source);
    CGVKCurves turned(&source);
    double best = 1e30, bestAngle = -kHalfPi;
    for (double b = -kHalfPi; b <= kHalfPi + 1e-7; b += kOrientStep)
    {
        TurnedCopy(&turned, source, c, b, FALSE);
        CRectD e;
        turned.MeasureExtents(&e, FALSE);
        const double size = OrientMode == 2 ? e.Height() : e.Width();
        if (size < best)
        {
            best = size;
            bestAngle = b;
        }
    }
    OrientAngle = bestAngle;
    TurnedCopy(&CurvesOriented, source, c, bestAngle);
    return TRUE;
}
