// Tables, blocks and entities of a DXF store into a drawing container.
#include "dxf/DxfImport.h"

#include "core/VertexList.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfFile.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/MessageBox.h"
#include "styles/DimStyle.h"
#include "styles/LineType.h"
#include "styles/TextStyle.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <set>

namespace
{

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;

// The record is both key and result: it is cleared, given the id and filled by the search. Id 0
// means no layer and leaves out untouched, so callers may read it only after true. FindLtype works
// the same way.
bool FindLayer(HDXF h, int32_t id, DXF_LAYER* out)
{
    if (id == 0)
        return false;
    DxfContext ctx;
    std::memset(out, 0, sizeof(*out));
    out->id = id;
    return DxfFindTableEntry(h, DXF_TABLE_LAYER, DXF_FIND_BYID, out, &ctx) != 0;
}

bool FindLtype(HDXF h, int32_t id, DXF_LTYPE* out)
{
    if (id == 0)
        return false;
    DxfContext ctx;
    std::memset(out, 0, sizeof(*out));
    out->id = id;
    return DxfFindTableEntry(h, DXF_TABLE_LTYPE, DXF_FIND_BYID, out, &ctx) != 0;
}

// Walks one table in order.
template <class R, class F> void ForEachEntry(HDXF h, int kind, F&& f)
{
    // One context serves the first and all following searches, since it carries the position in
    // the table. The record is reused for each entry, so f must copy whatever it wants to keep.
    DxfContext ctx;
    auto rec = std::make_unique<R>();
    for (int32_t id = DxfFindTableEntry(h, kind, DXF_FIND_FIRST, rec.get(), &ctx); id != 0;
         id = DxfFindTableEntry(h, kind, DXF_FIND_NEXT, rec.get(), &ctx))
        f(*rec);
}

// What one import pass shares through the recursion from ConvertEntity to DefineBlock and back.
// drawing stays the outermost container while dest changes with each block; options and report are
// references and must outlive the pass.
struct ImportState
{
    HDXF h;
    CGVKCurves* drawing;
    const DxfImportOptions& options;
    DxfImportReport& report;
    // The cursor of the model space walk. Block walks use contexts of their own, so they neither
    // move this position nor disturb the progress computed from it.
    DxfContext mainCtx;
    int64_t lastPos = 0;
    // Names of the blocks being defined, innermost last.
    std::vector<std::string> chain;
    // Blocks that model space inserts, directly or through other blocks: only what they and
    // model space hold counts as not imported.
    std::set<int32_t> inserted;
    bool counting = true;
};

// The ids of the blocks that the model space entities insert, nested ones included.
std::set<int32_t> InsertedBlocks(HDXF h)
{
    // A worklist rather than recursion: a block enters pending only when its id is new in seen.
    // Blocks that insert each other, A in B and B in A, are thus each visited once and the loop
    // ends.
    std::set<int32_t> seen;
    std::vector<int32_t> pending;
    DXF_ENTITY head;
    auto data = std::make_unique<DXF_ENTITY_DATA>();
    const auto take = [&](const DXF_INSERT_DATA& d)
    {
        // An insert refers to its block by id, or by name when the id is -1. Either way the search
        // fills b, so the set holds ids only.
        DXF_BLOCK b{};
        b.id = d.blockId;
        if (d.blockId == -1)
            DxfCopyString(b.name, d.blockName, sizeof b.name);
        const int32_t id =
            d.blockId == -1 ? DxfFindBlock(h, DXF_FIND_BYNAME, &b) : DxfFindBlock(h, DXF_FIND_BYID, &b);
        if (id && seen.insert(b.id).second)
            pending.push_back(b.id);
    };
    DxfContext ctx;
    for (int32_t e = DxfFindEntity(h, nullptr, &head, data.get(), DXF_FIND_FIRST, nullptr, &ctx); e;
         e = DxfFindEntity(h, nullptr, &head, data.get(), DXF_FIND_NEXT, nullptr, &ctx))
        if (head.kind == DXF_INSERT && !head.paperSpace && !head.erased)
            take(data->insert);
    while (!pending.empty())
    {
        // The buffers of the model space walk can be reused here because take keeps nothing of
        // them but the block's id.
        DXF_BLOCK b{};
        b.id = pending.back();
        pending.pop_back();
        if (!DxfFindBlock(h, DXF_FIND_BYID, &b))
            continue;
        DxfContext inner;
        for (int32_t e = DxfFindEntity(h, b.name, &head, data.get(), DXF_FIND_FIRST, nullptr, &inner); e;
             e = DxfFindEntity(h, b.name, &head, data.get(), DXF_FIND_NEXT, nullptr, &inner))
            if (head.kind == DXF_INSERT && !head.erased)
                take(data->insert);
    }
    return seen;
}

// Declared ahead because the two call each other: an insert met while converting entities may
// define its block, whose entities come back to ConvertEntity.
void ConvertEntity(ImportState& st, CGVKCurves* dest, const DXF_ENTITY& head, const DXF_ENTITY_DATA& data);

// Converts the entities of a DXF block into a definition's container.
void ConvertBlockEntities(ImportState& st, const DXF_BLOCK& blk, CGVKCurves* dest)
{
    DxfContext ctx;
    DXF_ENTITY head;
    auto data = std::make_unique<DXF_ENTITY_DATA>();
    st.chain.emplace_back(blk.name);
    // Whether failures count depends on the block itself, not on the one being defined around it,
    // so the flag is saved and put back. The name stays on the chain just as long as its entities
    // are converted, which is what InChain relies on.
    const bool counting = st.counting;
    st.counting = st.inserted.count(blk.id) > 0;
    for (int32_t id = DxfFindEntity(st.h, blk.name, &head, data.get(), DXF_FIND_FIRST, nullptr, &ctx);
         id != 0; id = DxfFindEntity(st.h, blk.name, &head, data.get(), DXF_FIND_NEXT, nullptr, &ctx))
        ConvertEntity(st, dest, head, *data);
    st.counting = counting;
    st.chain.pop_back();
}

// Adds the definition first and fills it afterwards, so while its entities are converted the block
// is in the table but not complete. Null means that the drawing has no block table or that the
// table refused the name.
CCadBlock* DefineBlock(ImportState& st, const DXF_BLOCK& blk)
{
    CCadBlocks* blocks = st.drawing->GetBlocks();
    if (!blocks)
        return nullptr;
    CCadBlock* def = blocks->AddNew(st.drawing, CString(blk.name));
    if (!def)
        return nullptr;
    def->basePoint.x = blk.base[0];
    def->basePoint.y = blk.base[1];
    def->text1 = blk.name2;
    ConvertBlockEntities(st, blk, def->objects.get());
    return def;
}

bool InChain(const ImportState& st, const char* name)
{
    for (const auto& n : st.chain)
        if (DxfSameName(n.c_str(), name))
            return true;
    return false;
}

// Resolves the five attributes; false when the entity is passed over for its layer.
bool ResolveAttributes(ImportState& st, CGVKCurves* dest, const DXF_ENTITY& head, short* layer, short* color,
                       short* linetype, short* lineweight, double* scale)
{
    DXF_LAYER lay;
    const bool hasLayer = FindLayer(st.h, head.layerId, &lay);
    const bool text = head.kind == DXF_TEXT || head.kind == DXF_MTEXT;
    if (hasLayer)
    {
        // Entities on a layer that is off, or whose flag bit 1 is set, are passed over, and the
        // caller counts them as skipped.
        if (lay.on == 0 || (lay.flags & 1))
            return false;
        // A negative layer colour drops texts and entities with a colour of their own. By block
        // entities pass, and so does geometry coloured by layer, which gets -1 below and leaves
        // the decision to its layer.
        if (head.color != DXF_COLOR_BYBLOCK && lay.color < 0 && (text || head.color != DXF_COLOR_BYLAYER))
            return false;
    }
    *layer = 0;
    // The index is looked up by name in the destination, as ids of the DXF store mean nothing
    // there. The layers must therefore be imported before any entity; a name not found falls back
    // to layer 0.
    if (hasLayer && dest->GetLayers())
    {
        BOOL found = FALSE;
        const int idx = dest->GetLayers()->FindByName(CString(lay.name), &found);
        *layer = found && idx >= 0 ? short(idx) : 0;
    }
    if (text)
    {
        // Texts take the layer's colour number itself; by block stays by block, so that texts
        // of a block show the colour of each insert. Linetype, lineweight and scale stay those
        // of a new object.
        if (head.color == DXF_COLOR_BYBLOCK)
            *color = -2;
        else if (hasLayer && head.color == DXF_COLOR_BYLAYER)
            *color = lay.color;
        else if (!hasLayer && head.color >= DXF_COLOR_BYLAYER)
            *color = 0;
        else
            *color = (head.color >= -2 && head.color <= 255) ? head.color : 7;
        *linetype = -1;
        *lineweight = -1;
        *scale = 1.0;
        return true;
    }
    // Here -1 stands for by layer and -2 for by block. Other values are kept from -2 to 255, and
    // anything outside becomes 7.
    if (head.color == DXF_COLOR_BYLAYER)
        *color = -1;
    else if (head.color == DXF_COLOR_BYBLOCK)
        *color = -2;
    else
        *color = (head.color >= -2 && head.color <= 255) ? head.color : 7;
    *linetype = 0;
    DXF_LTYPE lt;
    // The entity's own linetype wins, and the layer's is used only when the entity has none.
    // FindLtype refuses id 0, so with neither the index stays 0.
    const int32_t ltId = head.ltypeId != 0 ? head.ltypeId : (hasLayer ? lay.ltypeId : 0);
    if (dest->GetLinetypes() && FindLtype(st.h, ltId, &lt))
    {
        const int idx = dest->GetLinetypes()->FindIndex(CString(lt.name));
        *linetype = idx >= 0 ? short(idx) : 0;
    }
    *lineweight = -1;
    if (head.lineweight > 0)
        *lineweight = head.lineweight;
    // A positive thickness overrides the lineweight, in hundredths: 0.5 gives 50. The cap at 32767
    // keeps the conversion to short in range, and infinite or NaN values are ignored.
    if (head.thickness > 0 && std::isfinite(head.thickness))
        *lineweight = short(std::min(head.thickness * 100.0, 32767.0));
    *scale = double(float(std::max(std::fabs(head.ltscale), 0.001)));
    return true;
}

// Counts a kind only while st.counting holds, so that blocks that model space never reaches do not
// add to the message for the user.
void NotImported(ImportState& st, int kind)
{
    if (st.counting)
        ++st.report.notImported[kind];
}

bool ConvertPolyline(CCadObject* obj, const DXF_POLYLINE_DATA& d)
{
    if (d.count < 1 || !d.vertices)
        return false;
    // File order is the stored array read from its end.
    std::vector<const DXF_VERTEX*> v;
    for (int i = d.count - 1; i >= 0; --i)
        v.push_back(&d.vertices[i]);
    // With flags exactly 64 and four or more vertices, the second to fourth in file order are left
    // out: of v0 to v5 there remain v0, v4 and v5.
    if (d.flags == 64 && v.size() >= 4)
        v.erase(v.begin() + 1, v.begin() + 4);
    // The first point begins the curve and the rest are appended. The size asked for is one more
    // than the vertices, which leaves room for the closing point.
    obj->BeginPolylineSized(v[0]->x, v[0]->y, int(v.size()) + 1);
    auto append = [&](const DXF_VERTEX* p, double bulge)
    {
        // The bulge times 10000 truncated is not 0, for any size of bulge.
        if (std::isfinite(bulge) && std::fabs(bulge) * 10000.0 >= 1.0)
            obj->AppendPointWithBulge(p->x, p->y, bulge);
        else
            obj->AppendPoint(p->x, p->y);
    };
    // A vertex carries the bulge of the segment that leaves it, while append takes the segment's
    // end point, hence the bulge of the vertex before. Closing works alike: the last vertex's
    // bulge goes with the first point.
    for (size_t i = 1; i < v.size(); ++i)
        append(v[i], v[i - 1]->bulge);
    if ((d.flags & 1) && v.size() > 1)
        append(v[0], v.back()->bulge);
    obj->UpdateCurveBox();
    return true;
}

// Fit points win over control points when both are there. Control points go to the kernel as a
// B-spline with weights and knots; fit points become a closed spline, or an open one with end
// tangents.
bool ConvertSpline(CCadObject* obj, const DXF_SPLINE_DATA& d)
{
    const bool fit = d.fitCount > 0 && d.fit;
    const DXF_POINT3* pts = fit ? d.fit : d.ctrl;
    int count = fit ? d.fitCount : d.ctrlCount;
    if (!pts || count < 2)
        return false;
    // As with polylines, the stored arrays run backwards, so reading from the end restores file
    // order. Points, weights, knots and the pairing of tangents with ends all depend on this.
    std::vector<GeoPoint> p;
    for (int i = count - 1; i >= 0; --i)
        p.push_back({pts[i].x, pts[i].y});
    // A closed fit spline loses its last point in file order before it goes to SetSplineFromList.
    if ((d.flags & 1) && fit)
        p.pop_back();
    CVertexList list;
    for (const auto& q : p)
        list.AddVertex(q.x, q.y, 1);
    if (!fit)
    {
        // Weights and knots in file order too, beside their points.
        std::vector<double> weights, knots;
        // A missing array starts its loop at -1 and leaves the vector empty, so the kernel is
        // given a count of 0.
        for (int i = d.weights ? d.weightCount - 1 : -1; i >= 0; --i)
            weights.push_back(d.weights[i]);
        for (int i = d.knots ? d.knotCount - 1 : -1; i >= 0; --i)
            knots.push_back(d.knots[i]);
        return obj->SetPolylineFromBSpline(list, weights.data(), int(weights.size()), d.degree, d.flags & 3,
                                           knots.data(), int(knots.size()));
    }
    if (d.flags & 1)
        return obj->SetSplineFromList(&list);
    double d1 = 1.0, d2 = 1.0;
    if (p.size() > 1)
    {
        // Each end tangent is scaled by the length of the chord next to it. With first points
        // (0,0) and (3,4) the chord is 5, so a start tangent of (1,0) is passed as (5,0).
        d1 = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
        d2 = std::hypot(p[p.size() - 1].x - p[p.size() - 2].x, p[p.size() - 1].y - p[p.size() - 2].y);
    }
    return obj->SetSplineFromPoints(&list, {d.startTangent.x * d1, d.startTangent.y * d1},
                                    {d.endTangent.x * d2, d.endTangent.y * d2});
}

// The converter of a text, dimension or leader kind, or null.
const DxfKindConverters::Convert* LaterKind(const DxfImportOptions& o, int kind)
{
    switch (kind)
    {
    case DXF_TEXT:
        return o.kinds.text ? &o.kinds.text : nullptr;
    case DXF_MTEXT:
        return o.kinds.mtext ? &o.kinds.mtext : nullptr;
    case DXF_DIMENSION:
        return o.kinds.dimension ? &o.kinds.dimension : nullptr;
    case DXF_LEADER:
        return o.kinds.leader ? &o.kinds.leader : nullptr;
    default:
        return nullptr;
    }
}

// Turns one entity into at most one new object at the end of dest. Everything that can refuse it
// beforehand, such as layer, converter or block, is settled first; then an object is added, filled
// by kind, and removed again if that fails. Except for erased entities, each outcome goes to a
// counter of the report or through NotImported.
void ConvertEntity(ImportState& st, CGVKCurves* dest, const DXF_ENTITY& head, const DXF_ENTITY_DATA& data)
{
    if (head.erased != 0)
        return;
    // Progress follows model space only: blocks have another dest, and a pass that leaves lastPos
    // at 0 reports nothing, which also avoids dividing by zero. Cursor 50 of 200 gives 25 percent.
    if (dest == st.drawing && st.options.progress && st.lastPos > 0)
    {
        const int64_t percent = std::min<int64_t>(100, st.mainCtx.EntityCursor(0) * 100 / st.lastPos);
        st.mainCtx.Progress(int(percent));
    }
    if (head.paperSpace)
    {
        ++st.report.paperSpace;
        return;
    }
    switch (head.kind)
    {
    case DXF_LINE:
    case DXF_POINT:
    case DXF_CIRCLE:
    case DXF_ARC:
    case DXF_ELLIPSE:
    case DXF_SOLID:
    case DXF_POLYLINE:
    case DXF_SPLINE:
    case DXF_INSERT:
    case DXF_TEXT:
    case DXF_MTEXT:
    case DXF_DIMENSION:
    case DXF_LEADER:
        break;
    default:
        NotImported(st, head.kind);
        return;
    }
    short layer, color, linetype, lineweight;
    double scale;
    if (!ResolveAttributes(st, dest, head, &layer, &color, &linetype, &lineweight, &scale))
    {
        ++st.report.skipped;
        return;
    }

    // The view points at the caller's record and data, which the next search overwrites, so it is
    // good only for the converter call below.
    DxfEntityView view{st.h, &head, &data, {}, {}, dest, st.drawing};
    const DxfKindConverters::Convert* later = nullptr;
    if (head.kind == DXF_TEXT || head.kind == DXF_MTEXT || head.kind == DXF_DIMENSION ||
        head.kind == DXF_LEADER)
    {
        later = LaterKind(st.options, head.kind);
        if (!later)
        {
            NotImported(st, head.kind);
            return;
        }
        // Control codes are decoded first for both text kinds. A TEXT then has its Unicode escapes
        // decoded and stays one line, while an MTEXT is split and may give several.
        if (head.kind == DXF_TEXT)
            view.lines.push_back(DxfDecodeUnicodeEscapes(DxfDecodeControlCodes(data.text.text)));
        else if (head.kind == DXF_MTEXT)
            view.lines = DxfSplitMTextLines(DxfDecodeControlCodes(data.text.text));
        else if (head.kind == DXF_DIMENSION)
        {
            view.dimension = DxfDimensionKindOf(data.dimension.type, data.dimension.rotation);
            if (view.dimension.objectType == 0)
            {
                ++st.report.skipped;
                return;
            }
        }
    }
    if (head.kind == DXF_SOLID && !st.options.kinds.region)
    {
        NotImported(st, head.kind);
        return;
    }
    // Inserts: the block, its definition on demand, nesting bounded.
    CCadBlock* definition = nullptr;
    if (head.kind == DXF_INSERT)
    {
        if (!st.options.kinds.blockInsert)
        {
            NotImported(st, head.kind);
            return;
        }
        const auto& d = data.insert;
        DXF_BLOCK blk;
        std::memset(&blk, 0, sizeof(blk));
        DxfContext ctx;
        int32_t found = 0;
        if (d.blockId != -1)
        {
            blk.id = d.blockId;
            found = DxfFindBlock(st.h, DXF_FIND_BYID, &blk, &ctx);
        }
        else
        {
            DxfCopyString(blk.name, d.blockName, DXF_NAME_SIZE);
            found = DxfFindBlock(st.h, DXF_FIND_BYNAME, &blk, &ctx);
        }
        // A block without entities is treated like one that is not there. DxfImportBlocks passes
        // over such blocks too, so no definition would be waiting for the insert.
        if (!found || DxfEntityCount(st.h, found) == 0)
        {
            ++st.report.missingBlocks;
            return;
        }
        // This must come before the lookup in the table, where a block still being defined may
        // already stand: while A is defined, an insert of A inside it is refused here. The chain's
        // length bounds the nesting as well: with maxInsertDepth 2 and A, B on the chain, a
        // further insert in B is refused.
        if (InChain(st, blk.name) || int(st.chain.size()) >= st.options.maxInsertDepth)
        {
            ++st.report.recursiveInserts;
            return;
        }
        CCadBlocks* blocks = st.drawing->GetBlocks();
        // A block met before its turn is defined now, inside the definition that needs it.
        // DxfImportBlocks later finds it by name and doesn't define it twice.
        definition = blocks ? blocks->Find(CString(blk.name)) : nullptr;
        if (!definition)
            definition = DefineBlock(st, blk);
        if (!definition)
        {
            ++st.report.skipped;
            return;
        }
    }

    const int before = dest->GetSize();
    // A result of 0 or more is not enough; the size must have grown too, or GetAt below would
    // return an older object and the conversion would overwrite it.
    if (dest->AddFromCurve(layer, color, linetype, lineweight, scale, nullptr) < 0 ||
        dest->GetSize() == before)
    {
        ++st.report.skipped;
        return;
    }
    CCadObject* obj = dest->GetAt(dest->GetSize() - 1);
    bool ok = false;
    switch (head.kind)
    {
    case DXF_LINE:
    {
        const auto& d = data.line;
        // Lines whose ends differ by no more than 1e-7 in x and y together leave ok false, so the
        // new object is taken out again and counted as skipped.
        if (std::fabs(d.end.x - d.start.x) + std::fabs(d.end.y - d.start.y) > 1e-7)
        {
            VERTEX a, b;
            a.x = d.start.x;
            a.y = d.start.y;
            b.x = d.end.x;
            b.y = d.end.y;
            obj->SetLine(a, b, 1);
            ok = true;
        }
        break;
    }
    case DXF_POINT:
    {
        CCadPointParams p;
        p.x = data.point.pos.x;
        p.y = data.point.pos.y;
        p.size = 5.0;
        obj->SetPointObject(p);
        ok = true;
        break;
    }
    case DXF_CIRCLE:
        if (data.circle.radius > 0)
        {
            obj->SetCircle({data.circle.centre.x, data.circle.centre.y}, data.circle.radius);
            ok = true;
        }
        break;
    case DXF_ARC:
    {
        // From 350 to 10 degrees raw is -340, and adding 360 gives a sweep of 20. From 0 to 360
        // the sweep is 0 but turns is 1, so it becomes a circle. Equal angles give turns 0 and
        // sweep 0: neither branch takes them and the arc is skipped.
        const auto& d = data.arc;
        // Counter-clockwise from start to end: through 0 degrees when the end is below the start.
        const double raw = d.end - d.start;
        double sweep = std::isfinite(raw) ? std::fmod(raw, 360.0) : 0.0;
        if (sweep < 0)
            sweep += 360.0;
        // A whole turn (angles a multiple of 360 degrees apart, or an end just below the start,
        // closer than the kernel's tolerance, which no arc segment holds) is the circle.
        const double tol = 4 * GeoTolT() / kDegToRad;
        const double turns = std::isfinite(raw) ? std::round(raw / 360.0) : 0.0;
        const bool whole =
            (turns != 0 && std::fabs(raw - 360.0 * turns) <= tol) || (raw < 0 && 360.0 - sweep <= tol);
        const double a0 = d.start * kDegToRad;
        if (whole && d.radius > 0 && std::isfinite(d.radius))
        {
            obj->SetCircle({d.centre.x, d.centre.y}, d.radius);
            ok = true;
        }
        else if (d.radius > 0 && std::isfinite(d.radius) && std::isfinite(a0) && std::fabs(raw) < 1e8 &&
                 sweep > 0)
        {
            const GeoPoint c{d.centre.x, d.centre.y};
            ok = obj->SetArcCentreStartSweep({c.x + d.radius * std::cos(a0), c.y + d.radius * std::sin(a0)},
                                             c, sweep * kDegToRad) != FALSE;
        }
        break;
    }
    case DXF_ELLIPSE:
    {
        const auto& d = data.ellipse;
        // The major axis is a vector from the centre. For (3,4) and ratio 0.5 the half axes are 5
        // and 2.5, and the rotation is atan2(4,3), about 0.927 radians.
        const double major = std::hypot(d.major.x, d.major.y);
        const double minor = major * d.ratio;
        const double angle = std::atan2(d.major.y, d.major.x);
        if (major > 0 && minor > 0)
        {
            const GeoPoint c{d.centre.x, d.centre.y};
            // Start and end are parameters in radians, so 0 to 2 pi is the whole ellipse; anything
            // else becomes an elliptical arc.
            if (std::fabs(d.start) < 1e-7 && std::fabs(d.end - 2 * kPi) < 1e-7)
                obj->SetEllipse(c, major, minor, angle);
            else
                obj->SetEllipticalArc(c, major, minor, angle, d.start, d.end, 1, 1);
            ok = true;
        }
        break;
    }
    case DXF_POLYLINE:
        ok = ConvertPolyline(obj, data.polyline);
        break;
    case DXF_SPLINE:
        ok = ConvertSpline(obj, data.spline);
        break;
    case DXF_SOLID:
    {
        // A DXF solid stores its corners in zigzag order, so the third and fourth are swapped to
        // go round the outline. With (0,0), (1,0), (0,1), (1,1) the stored order would cross
        // itself; 0, 1, 3, 2 gives the square. The outline is a local object that lives only for
        // the converter's call.
        const auto& c = data.solid.corner;
        CCadObject outline;
        outline.id = -1;
        outline.BeginPolyline(c[0].x, c[0].y);
        outline.AppendPoint(c[1].x, c[1].y);
        outline.AppendPoint(c[3].x, c[3].y);
        outline.AppendPoint(c[2].x, c[2].y);
        outline.AppendPoint(c[0].x, c[0].y);
        ok = st.options.kinds.region(obj, &outline);
        break;
    }
    case DXF_INSERT:
        ok = st.options.kinds.blockInsert(obj, definition, st.drawing, data.insert);
        // The drawing's own inserts are expanded now; those inside definitions when they
        // are drawn (an insert of the definition places them afresh anyway).
        if (ok && st.chain.empty() && obj->type == CAD_OBJ_BLOCK_INSERT)
            obj->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
        break;
    default:
        ok = later && (*later)(obj, view);
        break;
    }
    if (!ok || !obj->GetGeometry(0))
    {
        // Texts and dimensions may hold their geometry in their data; only a failed conversion removes them.
        if (!ok || !later)
        {
            // Removing the last object is right only because obj is still the last one of dest; a
            // converter must not add objects to dest itself.
            dest->RemoveLast();
            ++st.report.skipped;
            return;
        }
    }
    ++st.report.converted;
}

} // namespace

// Fits the blockInsert converter called from ConvertEntity. A scale that is not finite becomes 1
// and such a rotation 0, so one bad number doesn't lose the insert; degrees are turned into
// radians. Success is read from the object's type after the call.
bool DxfConvertBlockInsert(CCadObject* obj, CCadBlock* definition, CGVKCurves* owner,
                           const DXF_INSERT_DATA& d)
{
    if (!obj || !definition || !owner)
        return false;
    const double sx = std::isfinite(d.scale[0]) ? d.scale[0] : 1.0;
    const double sy = std::isfinite(d.scale[1]) ? d.scale[1] : 1.0;
    const double rotation = std::isfinite(d.rotation) ? d.rotation * kDegToRad : 0.0;
    VERTEX at, offset;
    at.x = d.insert.x;
    at.y = d.insert.y;
    offset.x = offset.y = 0.0;
    obj->SetBlockInsert(*definition, owner, at, offset, sx, sy, rotation);
    // Its outline from the definition, without expanding it.
    GiveInsertDefinitionOutline(*obj);
    return obj->type == CAD_OBJ_BLOCK_INSERT;
}

int DxfImportReport::NotImportedCount() const
{
    // The sum runs in 64 bits and is capped at INT_MAX, so that large counts from a damaged file
    // can't overflow into a negative number, for which DxfNotImportedMessage would return no text.
    int64_t n = 0;
    for (const auto& [kind, count] : notImported)
        n += count;
    for (const auto& [name, count] : unread)
        n += count;
    return int(std::min<int64_t>(n, INT_MAX));
}

namespace
{

// Null stands for a kind without a name here; DxfNotImportedMessage then shows its number instead.
const char* KindName(int kind)
{
    switch (kind)
    {
    case DXF_LINE:
        return "LINE";
    case DXF_POINT:
        return "POINT";
    case DXF_CIRCLE:
        return "CIRCLE";
    case DXF_ELLIPSE:
        return "ELLIPSE";
    case DXF_SPLINE:
        return "SPLINE";
    case DXF_TEXT:
        return "TEXT";
    case DXF_ARC:
        return "ARC";
    case DXF_SOLID:
        return "SOLID";
    case DXF_INSERT:
        return "INSERT";
    case DXF_POLYLINE:
        return "POLYLINE";
    case DXF_DIMENSION:
        return "DIMENSION";
    case DXF_MTEXT:
        return "MTEXT";
    case DXF_LEADER:
        return "LEADER";
    default:
        return nullptr;
    }
}

} // namespace

// Merges kinds the reader passed over with those refused here, by name, so a name in both appears
// once. With two HATCH and one TEXT the text is "3 objects of kinds HATCH, TEXT were not
// imported". An empty string means there is nothing to tell.
std::string DxfNotImportedMessage(const DxfImportReport& report)
{
    const int n = report.NotImportedCount();
    if (n <= 0)
        return {};
    std::map<std::string, int> kinds = report.unread;
    for (const auto& [kind, count] : report.notImported)
    {
        const char* name = KindName(kind);
        kinds[name ? name : std::to_string(kind)] += count;
    }
    // A damaged file may name many kinds: the first few of them.
    constexpr int kShown = 8;
    std::string list;
    int shown = 0, named = 0;
    for (const auto& [name, count] : kinds)
    {
        if (count <= 0)
            continue;
        // named counts all kinds and shown only those listed. The ninth kind adds the dots, later
        // ones add nothing, and named alone decides between "kind" and "kinds".
        ++named;
        if (shown == kShown)
        {
            if (named == kShown + 1)
                list += ", ...";
            continue;
        }
        if (shown++)
            list += ", ";
        list += name;
    }
    return std::to_string(n) +
           (n == 1       ? " object of kind"
            : named == 1 ? " objects of kind"
                         : " objects of kinds") +
           " " + list + (n == 1 ? " was" : " were") + " not imported";
}

void DxfTellNotImported(const DxfImportReport& report)
{
    const std::string text = DxfNotImportedMessage(report);
    if (!text.empty())
        AfxMessageBox(text.c_str(), MB_ICONWARNING);
}

// Saves the kernel's two global tolerance settings, and the destructor puts them back on every way
// out of the scope. Guards may nest, as they do when DxfImportStoreInto calls the block and entity
// imports: each restores what it found.
DxfToleranceGuard::DxfToleranceGuard() : m_linear(GeoGetTolerance()), m_factor(GeoGetToleranceFactor()) {}

DxfToleranceGuard::~DxfToleranceGuard()
{
    GeoSetToleranceFactor(m_factor);
    GeoSetTolerance(m_linear);
}

void DxfImportLayers(HDXF h, const CLineTypeTable* linetypes, CCadLayers* layers, BOOL replace)
{
    if (!DxfLockDrawing(h) || !layers)
        return;
    if (replace)
    {
        layers->RemoveAll();
        layers->Add(CCadLayer("0"), FALSE);
    }
    ForEachEntry<DXF_LAYER>(h, DXF_TABLE_LAYER,
                            [&](const DXF_LAYER& d)
                            {
                                CCadLayer values(CString(d.name));
                                values.on = d.on ? 1 : 0;
                                values.color = d.color;
                                values.lineweight = d.lineweight;
                                // -3 remains when the layer's linetype can't be resolved. The
                                // index refers to the drawing's table, so linetypes must be
                                // imported before layers.
                                values.linetype = -3;
                                DXF_LTYPE lt;
                                if (linetypes && FindLtype(h, d.ltypeId, &lt))
                                {
                                    const int idx = linetypes->FindIndex(CString(lt.name));
                                    if (idx >= 0)
                                        values.linetype = short(idx);
                                }
                                CCadLayer* existing =
                                    replace ? nullptr : layers->FindRecordByName(values.name);
                                // When merging, a layer of the same name keeps its place, so
                                // indices held by existing objects stay valid, and takes over just
                                // these four values from the file.
                                if (existing)
                                {
                                    existing->on = values.on;
                                    existing->color = values.color;
                                    existing->lineweight = values.lineweight;
                                    existing->linetype = values.linetype;
                                }
                                else
                                    layers->Add(values, FALSE);
                            });
    DxfUnlockDrawing(h);
}

// Linetypes that the drawing already has by name are kept when merging, unlike layers, which are
// updated. Text and dimension styles follow this same rule.
void DxfImportLinetypes(HDXF h, CLineTypeTable* linetypes, double* ltscale, BOOL replace)
{
    if (!DxfLockDrawing(h) || !linetypes)
        return;
    if (ltscale && DxfHeader(h))
        *ltscale = DxfHeader(h)->ltscale;
    if (replace)
        linetypes->RemoveAll();
    ForEachEntry<DXF_LTYPE>(h, DXF_TABLE_LTYPE,
                            [&](const DXF_LTYPE& d)
                            {
                                if (!replace && linetypes->FindIndex(CString(d.name)) >= 0)
                                    return;
                                auto lt = std::make_unique<CLineType>(CString(d.name));
                                lt->description = d.description;
                                // The count comes from the file, so it is held within the size of
                                // the elements array. No elements at all means a solid line.
                                const int count = std::clamp<int>(d.count, 0, DXF_LTYPE_ELEMENTS);
                                lt->solid = count == 0 ? 1 : 0;
                                lt->dashes.RemoveAll();
                                lt->AddDash(0.0, 0.0, 0);
                                // The sign tells pen from gap and the length is stored without it.
                                // Elements 0.5, -0.25, 0 give lengths 0.5, 0.25, 0 with flags 1,
                                // 0, 1: a zero counts as drawn, which is a dot. The pattern length
                                // is computed once all dashes are in.
                                for (int i = 0; i < count; ++i)
                                    lt->AddDash(std::fabs(d.elements[i]), 0.0,
                                                d.elements[i] > -0.00001 ? 1 : 0);
                                lt->CalcPatternLength();
                                linetypes->AddOwned(lt);
                            });
    DxfUnlockDrawing(h);
}

void DxfImportTextStyles(HDXF h, CTextStyleTable* styles, BOOL replace)
{
    if (!DxfLockDrawing(h) || !styles)
        return;
    if (replace)
        styles->RemoveAll();
    ForEachEntry<DXF_STYLE>(h, DXF_TABLE_STYLE,
                            [&](const DXF_STYLE& d)
                            {
                                if (!replace && styles->FindIndex(CString(d.name)) >= 0)
                                    return;
                                auto s = std::make_unique<CTextStyle>();
                                s->name = d.name;
                                // Everything from the first dot on is cut: "romans.shx" becomes
                                // "romans".
                                std::string font = d.font;
                                if (const size_t dot = font.find('.'); dot != std::string::npos)
                                    font.resize(dot);
                                s->fontName = font.c_str();
                                // The height is stored at one and a half times the file's value,
                                // so 2.0 becomes 3.0. A width of practically zero becomes 1, as it
                                // would flatten the text to nothing.
                                s->height = float(d.height * 1.5);
                                s->obliqueAngle = float(d.oblique * kDegToRad);
                                s->widthFactor = std::fabs(d.width) > 0.0001 ? float(d.width) : 1.0f;
                                s->backwards = (d.genFlags & 2) ? 1 : 0;
                                s->upsideDown = (d.genFlags & 4) ? 1 : 0;
                                styles->AddOwned(s);
                            });
    DxfUnlockDrawing(h);
}

void DxfImportDimStyles(HDXF h, CDimStyleTable* dimStyles, const CTextStyleTable* textStyles, BOOL replace)
{
    if (!DxfLockDrawing(h) || !dimStyles)
        return;
    if (replace)
        dimStyles->RemoveAll();
    ForEachEntry<DXF_DIMSTYLE>(h, DXF_TABLE_DIMSTYLE,
                               [&](const DXF_DIMSTYLE& d)
                               {
                                   if (!replace && dimStyles->FindIndex(CString(d.name)) >= 0)
                                       return;
                                   auto s = std::make_unique<CDimStyle>();
                                   s->name = d.name;
                                   // The text style of the same name in the drawing, else the drawing's
                                   // standard one.
                                   if (textStyles)
                                   {
                                       const CTextStyle* ts = nullptr;
                                       DXF_STYLE st;
                                       std::memset(&st, 0, sizeof(st));
                                       // The style's id is valid only in the DXF store, so it is
                                       // turned into a name there and the name looked up in the
                                       // drawing. The text styles must therefore be imported
                                       // first, and a missing one falls back to "Standard".
                                       st.id = d.styleId;
                                       DxfContext ctx;
                                       if (d.styleId &&
                                           DxfFindTableEntry(h, DXF_TABLE_STYLE, DXF_FIND_BYID, &st, &ctx))
                                           ts = textStyles->Find(CString(st.name));
                                       if (!ts)
                                           ts = textStyles->Find(CString("Standard"));
                                       if (ts)
                                       {
                                           const CString keep = s->textStyle.name;
                                           s->textStyle = *ts;
                                       }
                                   }
                                   // Values and group codes sit in parallel arrays: entry i of the
                                   // code table says which setting entry i of the record belongs
                                   // to, so both must keep the same order. Code 176 has a field of
                                   // its own and is applied separately.
                                   for (int i = 0; i < DXF_DIM_TEXTS; ++i)
                                   {
                                       char text[DXF_NAME_SIZE];
                                       DxfCopyString(text, d.texts[i], DXF_NAME_SIZE);
                                       DxfApplyDimText(*s, kDxfDimTextCodes[i], text);
                                   }
                                   DxfApplyDimInt(*s, 176, d.dimclrd);
                                   for (int i = 0; i < DXF_DIM_REALS; ++i)
                                       DxfApplyDimReal(*s, kDxfDimRealCodes[i], d.reals[i]);
                                   for (int i = 0; i < DXF_DIM_INTS; ++i)
                                       DxfApplyDimInt(*s, kDxfDimIntCodes[i], d.ints[i]);
                                   dimStyles->AddOwned(s);
                               });
    DxfUnlockDrawing(h);
}

// Defines the blocks of the store that have entities. Returns FALSE only if there is no target, no
// block table or no lock; blocks that fail on the way don't change the result. A null report is
// replaced by a local one, so the code below can always count.
BOOL DxfImportBlocks(HDXF h, CGVKCurves* target, BOOL replace, const DxfImportOptions& options,
                     DxfImportReport* report)
{
    if (!target || !target->GetBlocks() || !DxfLockDrawing(h))
        return FALSE;
    DxfToleranceGuard guard;
    DxfImportReport local;
    ImportState st{h, target, options, report ? *report : local, {}, 0, {}, {}, true};
    st.inserted = InsertedBlocks(h);
    if (replace)
        target->GetBlocks()->RemoveAll();
    CCadBlocks::CBulkAdd bulk(target->GetBlocks());
    DxfContext ctx;
    DXF_BLOCK blk;
    for (int32_t id = DxfFindBlock(h, DXF_FIND_FIRST, &blk, &ctx); id != 0;
         id = DxfFindBlock(h, DXF_FIND_NEXT, &blk, &ctx))
    {
        // The name may be taken because an earlier block's insert had it defined on demand, or
        // because the drawing had it before. In a merge the drawing's own definition thus stays as
        // it is.
        if (DxfEntityCount(h, id) == 0 || target->GetBlocks()->Find(CString(blk.name)))
            continue;
        DefineBlock(st, blk);
    }
    DxfUnlockDrawing(h);
    return TRUE;
}

BOOL DxfImportEntities(HDXF h, CGVKCurves* target, const DxfImportOptions& options, DxfImportReport* report)
{
    DxfImportReport local;
    ImportState st{h, target, options, report ? *report : local, {}, 0, {}, {}, true};
    st.mainCtx.progress = options.progress;
    st.mainCtx.lastPercent = 0;
    if (options.progress)
        options.progress(0);
    // The lock is tested last, so a null target leaves with nothing to unlock. progress(0) has
    // been sent by then even if the import fails here.
    if (!target || !DxfLockDrawing(h))
        return FALSE;
    DxfToleranceGuard guard;
    // An Esc still down from before does not stop the import.
    if (options.escape)
        for (int i = 0; i < 1000 && options.escape(); ++i)
        {
        }
    st.lastPos = DxfMainLastPosition(h);
    st.inserted = InsertedBlocks(h);
    CCadBlocks::CBulkAdd bulk(target->GetBlocks());
    if (DxfIsValid(h))
    {
        DXF_ENTITY head;
        auto data = std::make_unique<DXF_ENTITY_DATA>();
        for (int32_t id = DxfFindEntity(h, nullptr, &head, data.get(), DXF_FIND_FIRST, nullptr, &st.mainCtx);
             id != 0; id = DxfFindEntity(h, nullptr, &head, data.get(), DXF_FIND_NEXT, nullptr, &st.mainCtx))
        {
            // Escape is polled before the conversion but acted on after it, so the entity at hand
            // is finished. What was converted stays, and the result is still TRUE; only
            // report.cancelled tells the caller.
            const bool esc = options.escape && options.escape();
            ConvertEntity(st, target, head, *data);
            if (esc)
            {
                st.report.cancelled = true;
                break;
            }
        }
    }
    DxfUnlockDrawing(h);
    return TRUE;
}

// Brings a whole store into c in an order the steps depend on: linetypes before layers, text
// styles before dimension styles, and all tables before blocks and entities, which look up layers
// and linetypes by name. With replace FALSE it merges into what c holds.
BOOL DxfImportStoreInto(HDXF h, CGVKCurves* c, BOOL replace, const DxfImportOptions& options,
                        DxfImportReport* report)
{
    if (!c || !c->GetLinetypes() || !c->GetTextStyles() || !c->GetDimStyles() || !c->GetLayers() ||
        !DxfLockDrawing(h))
        return FALSE;
    // The lock was taken only as a trial. The table imports return nothing and would quietly do no
    // work without it, so failure is found here, before anything in c changes; each step then
    // locks for itself.
    DxfUnlockDrawing(h);
    DxfToleranceGuard guard;
    double ltscale = 1.0;
    DxfImportLinetypes(h, c->GetLinetypes(), &ltscale, replace);
    // Guarantees at least one linetype, since entities without a resolved linetype get index 0.
    // The same is done for layers below.
    if (c->GetLinetypes()->GetSize() == 0)
    {
        auto solid = std::make_unique<CLineType>(CString("Solid"));
        solid->description = "Solid line";
        c->GetLinetypes()->AddOwned(solid);
    }
    DxfImportTextStyles(h, c->GetTextStyles(), replace);
    c->GetTextStyles()->EnsureStandard();
    DxfImportDimStyles(h, c->GetDimStyles(), c->GetTextStyles(), replace);
    c->GetDimStyles()->EnsureStandard();
    DxfImportLayers(h, c->GetLinetypes(), c->GetLayers(), replace);
    if (c->GetLayers()->GetSize() == 0)
        c->GetLayers()->Add(CCadLayer("0"), FALSE);
    DxfImportBlocks(h, c, replace, options, report);
    if (!DxfImportEntities(h, c, options, report))
        return FALSE;
    if (report)
    {
        // Kinds the reader passed over, of model space and of the blocks it inserts.
        std::set<int32_t> shown = InsertedBlocks(h);
        // Id 0 stands for model space, which InsertedBlocks never returns, as it takes only ids
        // other than 0. Counts are added to what the report holds, so a report used for two
        // imports gives the sum.
        shown.insert(0);
        for (int32_t block : shown)
            for (const auto& [name, count] : DxfUnreadEntitiesIn(h, block))
                report->unread[name] += count;
    }
    // Comes last, since the extents depend on all objects that were added.
    c->RecalcExtents(FALSE);
    return TRUE;
}

// Imports into a new container with replace on. On failure the partly filled container is freed
// and null returned; after a cancelled import the caller gets the part converted so far.
std::unique_ptr<CGVKCurves> DxfImportStore(HDXF h, const DxfImportOptions& options, DxfImportReport* report)
{
    auto c = std::make_unique<CGVKCurves>();
    if (!DxfImportStoreInto(h, c.get(), TRUE, options, report))
        return nullptr;
    return c;
}

// The store exists only inside this call and is destroyed whether or not reading succeeded. Null
// means no path, no store, a failed read or a failed import, without telling which.
std::unique_ptr<CGVKCurves> DxfImportFile(const char* path, const DxfImportOptions& options,
                                          DxfImportReport* report)
{
    if (!path)
        return nullptr;
    HDXF h = DxfCreateDrawing();
    if (!h)
        return nullptr;
    std::unique_ptr<CGVKCurves> result;
    if (DxfReadFile(h, 0, path, DxfProgressFn{}))
        result = DxfImportStore(h, options, report);
    DxfDestroyDrawing(h);
    return result;
}
