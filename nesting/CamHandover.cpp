/*
 * Turns the curves of a nested sheet into a CAM drawing: material block, parts, bridges, and
 * toolpaths for engraving and cutting. BuildCamProjectFromHandover drives it: it moves and scales
 * the incoming curves, adds the sheet region, explodes label texts, fits arcs, appends the result,
 * then places bridges and collects object ids for the toolpaths. Two conventions tie the steps
 * together: the material region is added before the other curves, so later loops start at index 1,
 * and the label mark tells label pieces from parts. The factor f is millimetres per drawing unit,
 * 1 or 25.4, and divides the millimetre settings used for the sheet and the bridges.
 */
#include "nesting/CamHandover.h"

#include "nesting/NestLabels.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoMemory.h"
#include "platform/ui/StringTable.h"
#include "toolpaths/BridgeArray.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/Toolpath.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kInchPerMM = 0.03937007874015748;

CString StringOr(UINT id, const char* fallback)
{
    CString s = LoadResString(id);
    return s.IsEmpty() ? CString(fallback) : s;
}

// The pieces of an exploded entity take its layer, colour and label mark.
void ExplodeWithLook(CCadObject& o, CGVKCurves* out)
{
    // The list may already hold other entities, so only the pieces from this index on are new.
    const int before = out->GetSize();
    o.Explode(out, nullptr, 0);
    for (int i = before; i < out->GetSize(); ++i)
        if (CCadObject* piece = out->GetAt(i))
        {
            piece->SetLayer(o.GetLayer());
            piece->SetColor(o.color);
            SetLabelMark(piece, GetLabelMark(o));
        }
}

// Label texts into outline pieces; only they keep a non-zero mark.
void ExplodeLabels(CGVKCurves* wizard)
{
    CGVKCurves scratch(wizard);
    for (int i = 0; i < wizard->GetSize();)
    {
        CCadObject* o = wizard->GetAt(i);
        if (!o || o->IsErased())
        {
            // The index stays put after a removal, since the next entry moves into this place.
            wizard->RemoveAt(i);
            continue;
        }
        if (o->GetType() == CAD_OBJ_TEXT)
        {
            ExplodeWithLook(*o, &scratch);
            wizard->RemoveAt(i);
            continue;
        }
        SetLabelMark(o, 0);
        ++i;
    }
    for (CCadObject* piece : scratch)
        if (piece->GetType() == CAD_OBJ_REGION)
            ExplodeWithLook(*piece, wizard);
}

// Runs after ExplodeLabels, which has dropped null and erased entries, so the pointers are used
// unchecked. The tolerance is in drawing units, so scaling must be done by then.
void FitWizardArcs(CGVKCurves* wizard, double tolerance)
{
    for (CCadObject* o : *wizard)
    {
        if (o->GetType() == CAD_OBJ_POLYLINE && g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_POLILINEE)
            o->FitArcs(tolerance, nullptr, FALSE);
        else if (o->GetType() == CAD_OBJ_REGION && g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_REGIONI)
            o->FitArcs(tolerance, nullptr, FALSE);
    }
}

void AddPartBridges(CCadObject* region, const CCamJobSettings& s, double f)
{
    CCadObjectCam* cam = region->GetCamAttributes(TRUE);
    if (!cam)
        return;
    // Old bridges go first, so a second call replaces them instead of adding to them.
    cam->Bridges.RemoveAll();
    const CBridgeCountRule rule = BridgeCountRuleOf(s);
    CCadObject outline;
    if (GeoCurve* c = region->GetGeometry(0))
    {
        // The outer contour is measured and divided as a polyline built on a copy of the curve,
        // leaving the region's own geometry in place. Its bridges carry index -1, those of a hole
        // the hole's index k.
        outline.SetCurve(GeoCurveCopy(c), FALSE, CAD_OBJ_POLYLINE);
        AddCamBridgesToContour(&outline, &cam->Bridges, rule, s.LunghezzaBridgesMM, s.AltezzaBridgesMM, -1,
                               f);
    }
    for (int k = 0; k < region->GetRegionHoleCount(); ++k)
    {
        CCadObject* hole = region->GetRegionHole(k);
        if (hole && CamHoleGetsBridges(s.m_ApplyBridgesToIslands != 0, hole->GetLength(),
                                       s.m_BridgeMinIslandLenMM, f))
            AddCamBridgesToContour(hole, &cam->Bridges, rule, s.LunghezzaBridgesMM, s.AltezzaBridgesMM, k, f);
    }
}

void AddToolpath(CCamDrawing* drawing, CToolpath& t)
{
    // The id is one above the highest in the list, so it must be taken before the copy is added.
    t.Id = drawing->toolpaths.GetMaxId() + 1;
    drawing->toolpaths.AddCopy(t);
}
} // namespace

// The origin codes 0, 1, 2 put zero at the low edge, the middle or the high edge of each axis;
// other values are clamped. With w = 1000, originX = 1 gives left -500 and right 500, and 2 gives
// -1000 and 0.
CRectD CamSheetRect(double w, double h, int originX, int originY)
{
    const double left = -std::clamp(originX, 0, 2) * w / 2.0;
    const double bottom = -std::clamp(originY, 0, 2) * h / 2.0;
    CRectD r;
    r.left = left;
    r.bottom = bottom;
    r.right = left + w;
    r.top = bottom + h;
    return r;
}

CBridgeCountRule BridgeCountRuleOf(const CCamJobSettings& s)
{
    CBridgeCountRule rule;
    rule.byDistance = s.TipoNumBridges != 0;
    rule.distanceMM = s.DistanzaBridgesMM;
    rule.minimum = s.NumMinBridges;
    rule.maximum = s.NumMaxBridges;
    rule.fixed = s.NumeroBridges;
    return rule;
}

// In fixed mode the length and the limits play no part. By distance, a length of 20 in with 127 mm
// between bridges and f = 25.4 has a spacing of 5 in, so 4 bridges before the limits apply.
int CamBridgeCount(double length, double f, const CBridgeCountRule& rule)
{
    if (!rule.byDistance)
        return std::max(0, rule.fixed);
    int n = rule.minimum;
    // A distance of 0 (or one that is not a number) gives the minimum count.
    const double spacing = f > 0 ? rule.distanceMM / f : 0.0;
    if (spacing > 0 && std::isfinite(spacing) && std::isfinite(length) && length > 0)
    {
        // A length that is a whole number of spacings in millimetres stays one after the
        // division by the unit factor.
        const double q = std::floor(length / spacing + 1e-9);
        // Capped before the cast, because converting a double beyond the range of int is
        // undefined.
        n = q > 1e6 ? 1000000 : static_cast<int>(q);
    }
    // The maximum is applied last, so it wins over a larger minimum: minimum 5 with maximum 3
    // gives 3.
    n = std::max(n, rule.minimum);
    n = std::min(n, rule.maximum);
    return std::max(0, n);
}

// Returns the number of bridges added, which can be lower than the rule's count if the division
// yields fewer points. The test on f is written so that a NaN is refused too.
int AddCamBridgesToContour(CCadObject* contour, CBridgeArray* list, const CBridgeCountRule& rule,
                           double lengthMM, double heightMM, int contourIndex, double f)
{
    if (!contour || !list || !(f > 0))
        return 0;
    const int n = CamBridgeCount(contour->GetLength(), f, rule);
    if (n <= 0)
        return 0;
    // Held by pointer, so the objects handed out by the callback stay where they are while the
    // vector grows.
    std::vector<std::unique_ptr<CCadObject>> points;
    const CCadPointStyle style;
    contour->DivideIntoPoints(
        [&points]
        {
            points.push_back(std::make_unique<CCadObject>());
            return points.back().get();
        },
        2 * n, style);
    // Every second division point, half a spacing from the start: some kinds list the
    // start first, others last.
    auto at = [&points](size_t i)
    {
        CRectD r;
        points[i]->GetExtents(&r);
        return r.CenterPoint();
    };
    // For n = 3 on a closed contour there are 6 points. Listed start first, indices 1, 3, 5 are
    // taken; listed start last, indices 0, 2, 4. Both are 1/6, 3/6 and 5/6 of the way round.
    size_t first = 0;
    GeoPoint start;
    if (!points.empty() && contour->GetEndPoint(0, &start))
    {
        const VERTEX p = at(0);
        // The tolerance grows with the contour, as rounding in the coordinates does, with a floor
        // for short ones.
        const double tol = std::max(1e-9, 1e-9 * contour->GetLength());
        if (std::hypot(p.x - start.x, p.y - start.y) <= tol)
            first = 1;
    }
    int added = 0;
    for (size_t i = first; i < points.size() && added < n; i += 2)
    {
        list->AddBridge(at(i), lengthMM / f, contourIndex, heightMM / f);
        ++added;
    }
    return added;
}

bool CamHoleGetsBridges(bool applyToIslands, double holeLength, double minIslandLengthMM, double f)
{
    // f is tested before it divides; a hole exactly at the minimum length qualifies.
    return applyToIslands && f > 0 && holeLength >= minIslandLengthMM / f;
}

// Returns null, with nothing added, when there is no drawing or curve list. The sheet is in
// drawing units.
CCadObject* AddCamMaterialRegion(CCamDrawing* drawing, const CRectD& sheet)
{
    CGVKCurves* curves = drawing ? drawing->GetCurves() : nullptr;
    if (!curves)
        return nullptr;
    CCadObject scratch;
    VERTEX corner;
    corner.x = sheet.left;
    corner.y = sheet.bottom;
    scratch.SetRectangle(corner, sheet.right - sheet.left, sheet.top - sheet.bottom, 0.0, 0.0);
    CCadObject* region = curves->AddNew();
    if (!region)
        return nullptr;
    region->SetRegionFrom(scratch, FALSE, FALSE, FALSE);
    region->SetLayer(-1);
    region->SetRegionTransparency(g_Opzioni.m_iCamMaterialBlockTransparency);
    region->SetRegionFillColor(static_cast<short>(g_Opzioni.m_iCamMaterialBlockColor));
    return region;
}

void BuildCamProjectFromHandover(CCamDrawing* drawing, const CString& name, CGVKCurves* wizard,
                                 const CCamJobSettings& s, bool inches)
{
    if (!drawing)
        return;
    drawing->SetCurves(name, nullptr);
    CGVKCurves* curves = drawing->GetCurves();
    if (!curves)
        return;
    const int ox = std::clamp(s.OriginColumn, 0, 2);
    const int oy = std::clamp(s.OriginRow, 0, 2);
    // The shift uses the sheet size in millimetres, so it comes before the scaling to inches. With
    // a 2540 mm width, a middle origin and curves in millimetres, the parts move by -1270, which
    // scales to -50 in, the left edge CamSheetRect gives for a 100 in sheet.
    if (wizard)
        wizard->MoveAll(-ox * s.GridWidthMM / 2.0, -oy * s.GridHeightMM / 2.0);
    double f = 1.0;
    if (inches)
    {
        if (wizard)
        {
            wizard->ScaleAll(MakeVertex(0, 0), wizard->unitFactor * kInchPerMM);
            wizard->SetUnit("inch", "in", 25.4);
        }
        curves->SetUnit("inch", "in", 25.4);
        drawing->settings.tolerance = g_Opzioni.m_dTollCamInches;
        f = 25.4;
    }
    else
    {
        curves->SetUnit("millimeter", "mm", 1.0);
        drawing->settings.tolerance = g_Opzioni.m_dTollCamMM;
    }
    curves->scaleDrawing = 1.0;
    drawing->settings.sheetWidth = s.GridWidthMM / f;
    drawing->settings.sheetHeight = s.GridHeightMM / f;
    drawing->settings.sheetThickness = s.ThicknessMM / f;
    drawing->settings.zOrigin = s.OriginLevel;
    // Must come before the wizard's curves are appended: the loops below skip index 0 as the
    // material block.
    AddCamMaterialRegion(drawing,
                         CamSheetRect(drawing->settings.sheetWidth, drawing->settings.sheetHeight, ox, oy));

    if (wizard)
    {
        ExplodeLabels(wizard);
        FitWizardArcs(wizard, drawing->settings.tolerance);
        curves->Append(wizard, FALSE, nullptr, FALSE);
    }
    for (int i = 1; i < curves->GetSize(); ++i)
        curves->GetAt(i)->GetCamAttributes(TRUE);

    // Regions with a positive label mark are label pieces, not parts, and get no bridges.
    if (s.ApplyBridges)
        for (int i = 1; i < curves->GetSize(); ++i)
        {
            CCadObject* o = curves->GetAt(i);
            if (o->GetType() == CAD_OBJ_REGION && GetLabelMark(*o) <= 0)
                AddPartBridges(o, s, f);
        }

    // Engraving takes the marked pieces that are not regions, the outlines ExplodeLabels produced.
    // The toolpath is added even when no object matches.
    if (s.ApplyEngraving)
    {
        CToolpath t;
        t.Name = StringOr(IDS_LABELS_ENGRAVING, "Labels engraving");
        t.Type = TOOLPATH_ALONG_VECTOR;
        t.Enabled = 1;
        for (int i = 1; i < curves->GetSize(); ++i)
        {
            const CCadObject* o = curves->GetAt(i);
            if (o->GetType() != CAD_OBJ_REGION && GetLabelMark(*o) != 0)
                t.ObjectIds.push_back(o->id);
        }
        t.MainTool = s.EngravingTool;
        t.StartDepth = 0;
        t.FinalDepth = s.EngravingDepth;
        t.Allowance = 0;
        t.Tolerance = drawing->settings.tolerance;
        t.SafeZ = s.SafeZ;
        t.HomeX = s.HomeX;
        t.HomeY = s.HomeY;
        t.HomeZ = s.HomeZ;
        AddToolpath(drawing, t);
    }
    // Added after the engraving path, so it gets the higher id. Its filter is the one used for
    // bridges, so the regions cut are those that could receive them.
    CToolpath cut;
    cut.Name = StringOr(IDS_PARTS_CUTTING, "Parts cutting");
    cut.Type = TOOLPATH_PROFILING;
    cut.Enabled = 1;
    for (int i = 1; i < curves->GetSize(); ++i)
    {
        const CCadObject* o = curves->GetAt(i);
        if (o->GetType() == CAD_OBJ_REGION && GetLabelMark(*o) <= 0)
            cut.ObjectIds.push_back(o->id);
    }
    cut.MainTool = s.CuttingTool;
    cut.StartDepth = 0;
    cut.FinalDepth = s.ThicknessMM;
    cut.Allowance = 0;
    cut.Tolerance = drawing->settings.tolerance;
    cut.SafeZ = s.SafeZ;
    cut.HomeX = s.HomeX;
    cut.HomeY = s.HomeY;
    cut.HomeZ = s.HomeZ;
    cut.CornerOvercut = s.CornerOvercut;
    AddToolpath(drawing, cut);
    drawing->modifiedCount = 1;
}
