// Explode: an entity broken into simpler ones appended to a container (TRUE), or a curved
// entity turned into a Polyline in place (FALSE). One row per kind.
#include "core/Glyph.h"
#include "core/RectD.h"
#include "core/Segment.h"
#include "core/Transform2D.h"
#include "drawgeom/GlyphOutlineCache.h"
#include "drawgeom/KindTables.h"
#include "drawgeom/LineTypePath.h"
#include "drawgeom/RegionTextDraw.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "drawing/GlyphContainerTarget.h"
#include "drawing/UndoManager.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "platform/gdi/DC.h"
#include "styles/TextStyle.h"
#include "toolpaths/CadObjectCam.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
// Breaks an entity into simpler ones through a table of functions indexed by the kind tag. Explode
// checks the tag and calls the row, which either appends pieces to out and answers TRUE, or
// replaces the entity's own curve and answers FALSE, so FALSE can mean "changed in place" as well
// as "nothing done". Plain text is first turned into a temporary text on a path and sent through
// the same table again, which yields filled regions. CanExplode reads a second table in the same
// order, and the two must be kept in step.
constexpr double kPi = std::numbers::pi;

// A new entity of out with the exploded entity's attributes and no geometry.
CCadObject* AddPiece(CGVKCurves* out, const CCadObject& from)
{
    // The id that AddNew gave is set aside and put back after Copy, so the piece never goes on
    // with the id of the entity it came from.
    CCadObject* e = out->AddNew();
    const int id = e->id;
    e->Copy(from);
    e->id = id;
    // Clear drops the CAM attributes, which the pieces keep.
    std::unique_ptr<CCadObjectCam> cam = std::move(e->cam);
    e->Clear(FALSE, FALSE);
    e->cam = std::move(cam);
    return e;
}

const CLineTypePath* StrokesOf(const CCadObject& o)
{
    // The cast gives null both for an entity without a line type path and for a path of another
    // class, so callers need only one test.
    return dynamic_cast<const CLineTypePath*>(o.linetypePath.get());
}

void AddStrokes(const CLineTypePath* strokes, CGVKCurves* out, const CCadObject& o)
{
    // The strokes receive colour, layer and line weight and nothing else of o, because they are
    // not made through AddPiece.
    strokes->ToEntities([out]() { return out->AddNew(); }, o.color, o.layer, o.lineweight);
}

using ExplodeFn = BOOL (*)(CCadObject&, CGVKCurves*, CUndoStep*, int);

BOOL ExplodeNothing(CCadObject&, CGVKCurves*, CUndoStep*, int)
{
    return FALSE;
}

BOOL ExplodeLine(CCadObject& o, CGVKCurves* out, CUndoStep*, int)
{
    // A line without line type strokes is already as simple as it can be, so it answers FALSE and
    // out stays as it was.
    const CLineTypePath* strokes = StrokesOf(o);
    if (!strokes || !out)
        return FALSE;
    AddStrokes(strokes, out, o);
    return TRUE;
}

// In place: the entity becomes a Polyline holding the given curve (adopted).
BOOL BecomePolyline(CCadObject& o, CUndoStep* undo, int sizeHint, GeoCurve* made)
{
    // With no curve the function leaves before the undo save and before Clear, so a failed
    // approximation changes nothing.
    if (!made)
        return FALSE;
    // The undo copy has to be taken here, while the entity still has its old type and curve.
    if (undo)
        undo->SaveObject(&o, sizeHint);
    // Clear would drop the CAM attributes, so they are carried round it. The curve in made must
    // not belong to o, because o is emptied before it adopts the curve.
    std::unique_ptr<CCadObjectCam> cam = std::move(o.cam);
    o.Clear(FALSE, FALSE);
    o.cam = std::move(cam);
    o.type = CAD_OBJ_POLYLINE;
    o.SetCurve(made, FALSE, CAD_OBJ_POLYLINE);
    o.SetModified(TRUE);
    // FALSE although the entity has changed, since nothing was appended to out.
    return FALSE;
}

BOOL ExplodeArcInPlace(CCadObject& o, CGVKCurves*, CUndoStep* undo, int sizeHint)
{
    if (!o.curve)
        return FALSE;
    // The approximation is built as an argument, before BecomePolyline clears the arc it is read
    // from.
    return BecomePolyline(o, undo, sizeHint, ApproximateByLines(o.curve.get(), CadTolerance()));
}

BOOL ExplodeDrawnInPlace(CCadObject& o, CGVKCurves*, CUndoStep* undo, int sizeHint)
{
    // The drawn curve is copied because BecomePolyline clears the entity before it takes the new
    // curve over.
    GeoCurve* drawn = o.GetGeometry(0);
    return BecomePolyline(o, undo, sizeHint, drawn ? GeoCurveCopy(drawn) : nullptr);
}

BOOL ExplodePolyline(CCadObject& o, CGVKCurves* out, CUndoStep*, int)
{
    if (!out)
        return FALSE;
    // A polyline with line type strokes breaks into those strokes and not into its segments.
    if (const CLineTypePath* strokes = StrokesOf(o))
    {
        AddStrokes(strokes, out, o);
        return TRUE;
    }
    CSegmentPath path;
    // TRUE here comes with no pieces at all, so TRUE does not promise that out has grown.
    if (!o.GetSegments(&path, TRUE, o.curve.get()))
        return TRUE;
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
    {
        const CSegment& s = *path.GetSegment(i);
        // Segments shorter than 1e-7 give no piece. The negated test also drops a length that is
        // not a number.
        if (!(s.Length() >= 1e-7))
            continue;
        CCadObject* e = AddPiece(out, o);
        // The setters clear the entity, CAM attributes included: they are put back.
        std::unique_ptr<CCadObjectCam> cam = std::move(e->cam);
        // The middle point handed to the arc setter is the centre, and the sign of the sweep gives
        // the direction: a sweep of -1.57 passes -1.
        if (!s.isArc)
            e->SetLine(VERTEX{s.startX, s.startY, 1, 0, 0}, VERTEX{s.endX, s.endY, 1, 0, 0}, CAD_OBJ_LINE);
        else
            e->SetArcFromPointsDirected({s.startX, s.startY}, {s.centerX, s.centerY}, {s.endX, s.endY},
                                        s.sweep >= 0 ? 1 : -1);
        e->cam = std::move(cam);
    }
    return TRUE;
}

void AddContourPolyline(CGVKCurves* out, const CCadObject& o, GeoCurve* c)
{
    if (!c)
        return;
    CCadObject* e = AddPiece(out, o);
    // FALSE lets the new entity adopt the curve, so it gets a copy and the contour stays with the
    // region or hole that holds it.
    e->SetCurve(GeoCurveCopy(c), FALSE, CAD_OBJ_POLYLINE);
}

BOOL ExplodeRegion(CCadObject& o, CGVKCurves* out, CUndoStep*, int)
{
    if (!out)
        return FALSE;
    // Strokes stand in for the contours when there are any. Otherwise the outline and each hole
    // with a curve become a polyline of their own: a region with two such holes gives three.
    if (const CLineTypePath* strokes = StrokesOf(o))
        AddStrokes(strokes, out, o);
    else
    {
        AddContourPolyline(out, o, o.GetGeometry(0));
        for (int i = 0; i < o.GetRegionHoleCount(); ++i)
            if (CCadObject* h = o.GetRegionHole(i))
                AddContourPolyline(out, o, h->curve.get());
    }
    // The hatch strokes are added in both cases, on top of whatever the contours gave.
    if (CCadRegionData* r = o.GetRegionData(); r && r->hatchStrokes)
        AddStrokes(r->hatchStrokes.get(), out, o);
    return TRUE;
}

BOOL ExplodePathText(CCadObject& o, CGVKCurves* out, CUndoStep*, int)
{
    CCadTextData* d = o.GetTextData();
    if (!d || !out)
        return FALSE;
    const std::vector<CPathTextCharacter> chars = LayOutPathText(&o);
    if (chars.empty())
        return FALSE;
    const CTextStyle& style = d->style;
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    // A negative height asks GDI for the character height without internal leading. The glyphs are
    // taken at this fixed size and scaled to the text height later.
    lf.lfHeight = -1000;
    // Style 1 is bold, 2 is italic and 3 is both, so 3 sets the weight to 900 and the italic flag.
    lf.lfWeight = style.fontStyle == 1 || style.fontStyle == 3 ? 900 : 0;
    lf.lfItalic = style.fontStyle == 2 || style.fontStyle == 3 ? 1 : 0;
    lf.lfOutPrecision = 4;
    lf.lfPitchAndFamily = 0x10;
    // Copying one byte less than the array holds leaves the zero from memset as terminator, even
    // when the font name is too long.
    std::strncpy(lf.lfFaceName, style.fontName.GetString(), sizeof lf.lfFaceName - 1);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);

    const std::shared_ptr<const CGlyphRegions> refP = GlyphRegions('P', &dc, &lf);
    const std::shared_ptr<const CGlyphRegions> refp = GlyphRegions('p', &dc, &lf);
    // The outline height of the letter p sets the scale. With p 700 units high and a text height
    // of 3.5, s is 0.005. A font that gives p no height is refused here, before the division.
    const double hp = refp->outlineExtents.Height();
    if (!(hp > 0))
        return FALSE;
    const double s = style.height / hp;
    const double hP = s * refP->outlineExtents.Height();
    // For alignments 7 to 9 the flip and the shear below are made about the height of P, for the
    // others about the base line.
    const bool top = d->alignment >= 7 && d->alignment <= 9;

    for (const CPathTextCharacter& ch : chars)
    {
        // An empty character counts as code 0 and is skipped. Only the first code point of a
        // longer one is used.
        const char32_t code = ch.character.isEmpty() ? 0 : ch.character.toUcs4().value(0);
        if (code == 0)
            continue;
        const std::shared_ptr<const CGlyphRegions> glyph =
            GlyphRegions(static_cast<unsigned>(code), &dc, &lf);
        const double gw = s * glyph->contourRight;
        const double dx0 = gw / 2, dy0 = top ? hP : 0.0;
        // The glyph's regions in font units, each taken by a new entity of out.
        for (const std::unique_ptr<CCadObject>& region : glyph->regions)
        {
            CCadObject* r = out->AddNew();
            // TRUE, unlike the adopting calls above, because the glyph is shared and goes on
            // owning its curve.
            r->SetCurve(region->curve.get(), TRUE, CAD_OBJ_REGION);
            r->data = region->data->Clone();
            r->flags |= CADOBJ_MODIFIED;
            r->SetColor(o.color);
            r->SetRegionFillColor(o.color);
            r->layer = o.layer;
            // Scaling comes first, since the pivots dx0 and dy0 of the later steps are already in
            // drawing units.
            r->Scale(VERTEX{0, 0, 1, 0, 0}, s);
            if (std::fabs(style.widthFactor - 1.0) > 1e-7)
                r->ScaleXY(VERTEX{0, 0, 1, 0, 0}, style.widthFactor, 1.0, out, nullptr, 1);
            if (style.backwards)
            {
                // Mirrors in the upright line x = dx0: with dx0 at 2, a point at x 0.5 goes to
                // 3.5.
                CTransform2D t;
                t.MirrorLine(dx0, 0, dx0, 10);
                r->Transform(&t, out, nullptr, 1);
            }
            if (style.upsideDown)
            {
                CTransform2D t;
                t.MirrorLine(0, dy0, 10, dy0);
                r->Transform(&t, out, nullptr, 1);
            }
            if (std::fabs(style.obliqueAngle) > 1e-7)
            {
                CTransform2D t;
                // After the flip y runs the other way, so the shear takes the opposite sign. The
                // result equals shearing first and flipping afterwards.
                t.ShearXAbout(dy0, style.upsideDown ? style.obliqueAngle : -style.obliqueAngle);
                r->Transform(&t, out, nullptr, 1);
            }
            // Turning is done about the foot of the character while the glyph is still at its own
            // origin. The move afterwards carries that foot to its place on the path.
            if (std::fabs(ch.angle) > 1e-7)
                r->Rotate(VERTEX{dx0, dy0, 1, 0, 0}, ch.angle);
            // The layout gives each character's foot at its middle in drawing units.
            r->Move(ch.x - dx0, ch.y - dy0);
        }
    }
    return TRUE;
}

BOOL ExplodeText(CCadObject& o, CGVKCurves* out, CUndoStep* undo, int)
{
    CCadTextData* d = o.GetTextData();
    if (!d || !out)
        return FALSE;
    // The text is laid along a straight line through the insertion point. For an insertion at (10,
    // 0), width 4 and no rotation, fwd is (14, 0) and back is (6, 0).
    const VERTEX P = d->insertion;
    const double a = d->rotation, w = d->width;
    const VERTEX fwd{P.x + w * std::cos(a), P.y + w * std::sin(a), 1, 0, 0};
    const VERTEX back{P.x + w * std::cos(a + kPi), P.y + w * std::sin(a + kPi), 1, 0, 0};
    int m = d->alignment;
    VERTEX S = P, E = fwd;
    // Picks the base line and the path alignment m. Alignments 2, 3 and 5 all use m = 3 but on
    // different lines: with the numbers above, 10 to 14, 6 to 14 and 6 to 10. For 8, 11 and 14 the
    // insertion is the middle of the line, for 9, 12 and 15 its end; the values not listed run
    // from the insertion forward.
    switch (d->alignment)
    {
    case 0:
        m = 0;
        break;
    case 1:
        m = 1;
        break;
    case 2:
        m = 3;
        break;
    case 3:
        m = 3;
        S = back;
        break;
    case 4:
        m = 4;
        S = back;
        break;
    case 5:
        m = 3;
        S = back;
        E = P;
        break;
    case 8:
    case 11:
    case 14:
        S = back;
        break;
    case 9:
    case 12:
    case 15:
        S = back;
        E = P;
        break;
    default:
        break;
    }
    CCadObject line;
    line.SetLine(S, E, CAD_OBJ_LINE);
    CCadObject path;
    path.SetPathText(d->text, d->style.height, m, d->style, line);
    // The row for text on a path colours its regions from the entity it explodes, so the temporary
    // one needs colour and layer before Explode.
    path.SetColor(o.color);
    path.layer = o.layer;
    path.DrawPathText(nullptr);
    return path.Explode(out, undo, d->text.GetLength());
}

BOOL ExplodeInsert(CCadObject& o, CGVKCurves* out, CUndoStep*, int)
{
    if (!out)
        return FALSE;
    o.ExpandBlockInsert(out, -1, -1, -1, -1, nullptr);
    return TRUE;
}

BOOL ExplodeXRef(CCadObject& o, CGVKCurves* out, CUndoStep*, int)
{
    if (!out)
        return FALSE;
    CGVKCurves* c = o.GetXRefContainer();
    // A reference that is not loaded, or is empty, is reloaded on demand, and the container is
    // asked for again afterwards. If there still is none, the answer is TRUE with nothing
    // appended.
    if (!c || c->GetSize() == 0)
    {
        o.ReloadXRef(CString());
        c = o.GetXRefContainer();
    }
    if (c)
        out->Append(c, FALSE, nullptr, FALSE);
    return TRUE;
}

// The position in the table is the kind tag, so rows must not be reordered, and a new kind needs a
// row here and in the table below.
constexpr ExplodeFn kExplodeByKind[kCadObjectKindCount] = {
    &ExplodeNothing,      // 0
    &ExplodeLine,         // 1 Line
    &ExplodeNothing,      // 2 Construction line
    &ExplodeNothing,      // 3 Ray
    &ExplodeArcInPlace,   // 4 Arc
    &ExplodeArcInPlace,   // 5 Circle
    &ExplodePolyline,     // 6 Polyline
    &ExplodeDrawnInPlace, // 7 Spline
    &ExplodeDrawnInPlace, // 8 Ellipse
    &ExplodeDrawnInPlace, // 9 Elliptical arc
    &ExplodeNothing,      // 10 Point
    &ExplodeDrawnInPlace, // 11 Smart shape
    &ExplodeRegion,       // 12 Region
    &ExplodeText,         // 13 Text
    &ExplodePathText,     // 14 Text on a path
    &ExplodeNothing,      // 15 Rich-text box
    &ExplodeNothing,      // 16 Raster image
    &ExplodeNothing,      // 17 Linear dimension
    &ExplodeNothing,      // 18 Arc length
    &ExplodeNothing,      // 19 Ordinate
    &ExplodeNothing,      // 20 Angular
    &ExplodeNothing,      // 21 Radial
    &ExplodeNothing,      // 22 Tolerance frame
    &ExplodeNothing,      // 23 Leader
    &ExplodeNothing,      // 24
    &ExplodeInsert,       // 25 Block insert
    &ExplodeNothing,      // 26 Attribute
    &ExplodeXRef,         // 27 External reference
    &ExplodeNothing,      // 28 Print area
};

// CanExplode; inserts answer by their definition.
constexpr bool kCanExplodeByKind[kCadObjectKindCount] = {
    false, // 0
    true,  // 1 Line
    false, // 2 Construction line
    false, // 3 Ray
    true,  // 4 Arc
    true,  // 5 Circle
    true,  // 6 Polyline
    true,  // 7 Spline
    true,  // 8 Ellipse
    true,  // 9 Elliptical arc
    false, // 10 Point
    true,  // 11 Smart shape
    true,  // 12 Region
    true,  // 13 Text
    true,  // 14 Text on a path
    false, // 15 Rich-text box
    false, // 16 Raster image
    false, // 17 Linear dimension
    false, // 18 Arc length
    false, // 19 Ordinate
    false, // 20 Angular
    false, // 21 Radial
    false, // 22 Tolerance frame
    false, // 23 Leader
    false, // 24
    false, // 25 Block insert: by its definition
    false, // 26 Attribute
    true,  // 27 External reference
    false, // 28 Print area
};
} // namespace

bool HasExplodeRow(int kind)
{
    // A row left out at the end of the table would be a null pointer, which this test reports.
    return kind >= 0 && kind < kCadObjectKindCount && kExplodeByKind[kind];
}

BOOL CCadObject::CanExplode() const
{
    // An insert needs its data, an expansion with blocks and a definition found by name before the
    // definition's own flag counts; if one is missing the answer is no. Explode does not ask this
    // itself.
    if (type == CAD_OBJ_BLOCK_INSERT)
    {
        CCadBlockInsertData* d = GetBlockInsertData();
        CCadBlocks* blocks = d && d->expansion ? d->expansion->GetBlocks() : nullptr;
        const CCadBlock* b = blocks ? blocks->Find(d->blockName) : nullptr;
        return b && b->explodable;
    }
    // The answer is for the kind and not for this entity: a line without strokes gets TRUE here,
    // while Explode gives FALSE for it.
    return type >= 0 && type < kCadObjectKindCount && kCanExplodeByKind[type];
}

BOOL CCadObject::Explode(CGVKCurves* out, CUndoStep* undo, int sizeHint)
{
    if (type < 0 || type >= kCadObjectKindCount)
        return FALSE;
    return kExplodeByKind[type](*this, out, undo, sizeHint);
}
