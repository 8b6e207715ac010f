// Drawing objects as entities of the export builder.
#include "dxf/DxfObjectWriter.h"

#include "core/Finite.h"
#include "core/RectD.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimLinks.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/Arrowheads.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawgeom/RegionTextDraw.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfBuilderStrokeWriter.h"
#include "dxf/DxfDrawingWrapper.h"
#include "dxf/DxfExport.h"
#include "dxf/DxfImport.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"
#include "styles/LineType.h"
#include "styles/TextStyle.h"
#include "toolpaths/CadObjectCam.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

namespace
{
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// Nested blocks, inserts and references followed no deeper than this.
constexpr int kMaxDepth = 16;

// Kinds that take a linetype's strokes in place of their own form.
bool TakesStrokes(int type)
{
    // The kinds listed here have geometry that a linetype can cut into strokes. Other kinds, such
    // as texts, points and dimensions, still get their layer, colour and lineweight from
    // SetAttributes, but it returns no strokes for them.
    switch (type)
    {
    case CAD_OBJ_LINE:
    case CAD_OBJ_ARC:
    case CAD_OBJ_CIRCLE:
    case CAD_OBJ_POLYLINE:
    case CAD_OBJ_SPLINE:
    case CAD_OBJ_ELLIPSE:
    case CAD_OBJ_ELLIPTICAL_ARC:
    case CAD_OBJ_SMART_SHAPE:
    case CAD_OBJ_REGION:
        return true;
    default:
        return false;
    }
}

// One arc of a polyline from p1 with that bulge to p2; arcs of more than three quarter
// turns go out in two halves, whose bulges stay well inside the reals.
void PushArc(std::vector<DXF_VERTEX>* out, GeoPoint p1, double bulge, GeoPoint p2, double z)
{
    // A bulge is the tangent of a quarter of the sweep, so the sweep is four times its arctangent
    // and keeps its sign, positive for counterclockwise. The limit of three quarter turns
    // corresponds to a bulge of about 2.414.
    const double sweep = 4.0 * std::atan(bulge);
    if (std::fabs(sweep) <= 1.5 * std::numbers::pi)
    {
        out->push_back({p1.x, p1.y, z, bulge});
        return;
    }
    // The arc's middle: the chord's middle moved by the sagitta.
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    // The offset runs along (dy, -dx), to the right of the chord, where a counterclockwise arc
    // lies; a negative bulge turns it to the left. With p1 (0,0), p2 (2,0) and bulge 3 the middle
    // is (1,-3), and each half gets the bulge tan(sweep/8), about 0.72.
    const GeoPoint mid{(p1.x + p2.x) / 2 + bulge / 2 * dy, (p1.y + p2.y) / 2 - bulge / 2 * dx};
    const double half = std::tan(sweep / 8.0);
    // p2 is not pushed: a vertex carries the bulge of the segment that starts at it, and the
    // caller adds the following vertex. A caller that stops after this must still add the end
    // point, or the last arc is lost.
    out->push_back({p1.x, p1.y, z, half});
    out->push_back({mid.x, mid.y, z, half});
}

// The vertices of a line, an arc or a polyline with their bulges; false for other curves.
bool CurveVertices(GeoCurve* c, double z, std::vector<DXF_VERTEX>* out)
{
    // The vector is emptied first, so a false return cannot leave vertices from an earlier curve
    // in it. A null curve is accepted here, which lets callers pass a missing or unbuilt curve
    // straight through.
    out->clear();
    if (!c || !c->data)
        return false;
    switch (c->type)
    {
    case GEO_LINE:
    {
        const auto* l = static_cast<const GeoLineData*>(c->data);
        out->push_back({l->p1.x, l->p1.y, z, 0});
        out->push_back({l->p2.x, l->p2.y, z, 0});
        return true;
    }
    case GEO_ARC:
    {
        GeoPoint centre;
        double r = 0, start = 0, sweep = 0;
        int orientation = 1;
        // Written as !(r > 0) so that a NaN radius is refused along with zero and negative ones.
        if (!GeoArcGetData(c, &centre, &r, &start, &sweep, &orientation) || !(r > 0))
            return false;
        // The sweep is signed by the orientation, and the sign carries over into the bulge. A
        // quarter turn of pi/2 gives tan(pi/8), about 0.414, with orientation 1 and -0.414
        // otherwise.
        const double s = orientation == 1 ? sweep : -sweep;
        const GeoPoint p1{centre.x + r * std::cos(start), centre.y + r * std::sin(start)};
        const GeoPoint p2{centre.x + r * std::cos(start + s), centre.y + r * std::sin(start + s)};
        // A full turn would need the tangent of a right angle, which has no finite value. Split at
        // the middle, a sweep of 2*pi becomes two semicircles with bulge tan(pi/4) = 1, and the
        // first and last vertices coincide.
        if (std::fabs(s) > 1.5 * std::numbers::pi)
        {
            const GeoPoint mid{centre.x + r * std::cos(start + s / 2),
                               centre.y + r * std::sin(start + s / 2)};
            const double half = std::tan(s / 8.0);
            out->push_back({p1.x, p1.y, z, half});
            out->push_back({mid.x, mid.y, z, half});
        }
        else
            out->push_back({p1.x, p1.y, z, std::tan(s / 4.0)});
        // The closing vertex has no segment after it, so its bulge is 0.
        out->push_back({p2.x, p2.y, z, 0});
        return true;
    }
    case GEO_POLYLINE:
    {
        const int n = GeoPolylineGetCount(c);
        GeoPoint last{};
        bool any = false;
        for (int i = 0; i < n; ++i)
        {
            int isArc = 0;
            GeoPoint p1{}, p2{}, centre{};
            double bulge = 0, r = 0, sweep = 0;
            // A segment that cannot be read ends the loop, and the segments before it are still
            // written. If the first one fails, the curve yields nothing and the function returns
            // false.
            if (!GeoPolylineGetSegment(c, i, &isArc, &p1, &p2, &bulge, &centre, &r, &sweep))
                break;
            // An arc whose bulge is almost zero or not finite goes out as a straight segment.
            if (isArc && Finite(bulge) && std::fabs(bulge) > 1e-12)
                PushArc(out, p1, bulge, p2, z);
            else
                out->push_back({p1.x, p1.y, z, 0});
            // Each segment contributes its start point, so the end of the last segment has to be
            // kept and added after the loop. Three joined straight segments give four vertices.
            last = p2;
            any = true;
        }
        if (!any)
            return false;
        out->push_back({last.x, last.y, z, 0});
        return true;
    }
    default:
        return false;
    }
}

// The first corner of the strokes' extents; the origin of the path when it has none.
void StrokeCorner(const CLineTypePath& path, double* left, double* bottom)
{
    // Stroke coordinates are relative to the path's origin, which is added back at the end. The
    // corner serves as both the base point and the insertion point of a block, so it need not be
    // tight: the two cancel out and the strokes stay in place.
    const double ox = path.OriginX(), oy = path.OriginY();
    double x0 = 0, y0 = 0;
    bool any = false;
    auto grow = [&](double x, double y)
    {
        if (!Finite(x) || !Finite(y))
            return;
        // The first finite point sets both minima, whatever their initial zeros, so strokes lying
        // wholly at positive coordinates get their real corner. A point with a non-finite
        // coordinate is left out entirely.
        if (!any || x < x0)
            x0 = x;
        if (!any || y < y0)
            y0 = y;
        any = true;
    };
    for (int i = 0; i < path.GetSize(); ++i)
    {
        const CLineTypeSegment& s = path.GetAt(i);
        switch (s.kind)
        {
        case LTSEG_LINE:
        case LTSEG_OUTLINE_LINE:
            grow(s.x1, s.y1);
            grow(s.x2, s.y2);
            break;
        // The start of such a segment is not among the values read here; just its end point
        // counts.
        case LTSEG_LINETO:
            grow(s.x2, s.y2);
            break;
        case LTSEG_ARC:
        case LTSEG_OUTLINE_ARC:
        case LTSEG_CIRCLE:
            // Arcs are measured as whole circles: (x1, y1) is taken as the centre and the absolute
            // value of extra as the radius. The corner may therefore lie outside a short arc.
            // Centre (5,5) with radius 2 gives (3,3).
            grow(s.x1 - std::fabs(s.extra), s.y1 - std::fabs(s.extra));
            break;
        case LTSEG_FILL:
        case LTSEG_PEN:
            break;
        default:
            grow(s.x1, s.y1);
            break;
        }
    }
    *left = ox + (any ? x0 : 0.0);
    *bottom = oy + (any ? y0 : 0.0);
}

bool AllFinite(const std::vector<DXF_VERTEX>& v)
{
    for (const DXF_VERTEX& p : v)
        if (!Finite(p.x) || !Finite(p.y) || !Finite(p.z) || !Finite(p.bulge))
            return false;
    return true;
}

// The dimension tail of the kinds 17 to 21.
CDimTail* TailOf(CCadObject& obj)
{
    // Each getter is tried in turn and the first that returns data decides. A leader has none of
    // these and yields null, which WriteDxfDimension uses to go on to the leader's own data.
    if (CCadLinearDimData* d = GetLinearDimData(obj))
        return d;
    if (CCadArcLengthDimData* d = GetArcLengthDimData(obj))
        return d;
    if (CCadOrdinateDimData* d = GetOrdinateDimData(obj))
        return d;
    if (CCadAngularDimData* d = GetAngularDimData(obj))
        return d;
    if (CCadRadialDimData* d = GetRadialDimData(obj))
        return d;
    return nullptr;
}

// The generated texts and strokes, built when the dimension has none yet.
void BuildDimension(CCadObject& obj, CCadDC* dc)
{
    switch (obj.type)
    {
    case CAD_OBJ_DIM_LINEAR:
        BuildLinearDimGeometry(obj, dc);
        break;
    case CAD_OBJ_DIM_ARC_LENGTH:
        BuildArcLengthDimGeometry(obj, dc);
        break;
    case CAD_OBJ_DIM_ORDINATE:
        BuildOrdinateDimGeometry(obj, dc);
        break;
    case CAD_OBJ_DIM_ANGULAR:
        BuildAngularDimGeometry(obj, dc);
        break;
    case CAD_OBJ_DIM_RADIAL:
        BuildRadialDimGeometry(obj, dc);
        break;
    case CAD_OBJ_LEADER:
        BuildLeaderGeometry(obj, dc);
        break;
    default:
        break;
    }
}

// The context's tables while a referenced drawing's objects are written, put back after.
class CContextTables
{
public:
    CContextTables(CCadDC* dc, CGVKCurves* content) : m_dc(dc)
    {
        // The old pointers are saved before they are overwritten. The context and the content must
        // both outlive this object, since the context points into the content until the destructor
        // runs.
        m_linetypes = dc->linetypes;
        m_hatches = dc->hatches;
        m_layers = dc->layers;
        dc->linetypes = content->GetLinetypes();
        dc->hatches = content->GetHatches();
        dc->layers = content->GetLayers();
    }
    // Restoring in the destructor covers each way out of the caller. Objects must be destroyed in
    // reverse order of creation, as nested scopes do, for nested references to put the right
    // tables back.
    ~CContextTables()
    {
        m_dc->linetypes = m_linetypes;
        m_dc->hatches = m_hatches;
        m_dc->layers = m_layers;
    }
    // A copy would restore the tables a second time, possibly after others had been set.
    CContextTables(const CContextTables&) = delete;
    CContextTables& operator=(const CContextTables&) = delete;

private:
    CCadDC* m_dc;
    CLineTypeTable* m_linetypes;
    CHatchTable* m_hatches;
    CCadLayers* m_layers;
};

} // namespace

// layerNames is indexed by the layer index of the drawing whose layers are given here. Its names
// are handed to the builder as they are, so they must already be in the form the file uses.
CDxfObjectWriter::CDxfObjectWriter(CDxfDrawing* builder, CCadDC* dc, const CCadLayers* layers,
                                   std::vector<CString> layerNames)
    : m_builder(builder), m_dc(dc), m_layers(layers), m_layerNames(std::move(layerNames))
{
}

// Sets the builder's current layer, colour, lineweight and linetype, which the entities added next
// take on. Returns the strokes to draw in place of the object's own form, or null when it should
// be written as it is. The path belongs to the object and is valid as long as its linetypePath is
// not replaced.
const CLineTypePath* CDxfObjectWriter::SetAttributes(CCadObject& obj, CGVKCurves* container)
{
    // Layer: the name the file gives the object's layer; an unknown one keeps the last.
    const CCadLayers* layers = container ? container->GetLayers() : m_layers;
    // The prepared names fit just the drawing's own layer table. An object in a container with
    // other layers has an index into that table instead, so its name is looked up there and
    // cleaned. Index 2 can thus mean different layers in a drawing and in a drawing it references.
    if (layers == m_layers && obj.layer >= 0 && obj.layer < static_cast<int>(m_layerNames.size()))
        m_builder->SetLayer(m_layerNames[static_cast<size_t>(obj.layer)].GetString());
    else if (container && obj.layer >= 0)
    {
        CString name;
        container->GetLayerName(&name, obj.layer);
        m_builder->SetLayer(DxfSafeName(DxfCleanLayerName(name)).GetString());
    }
    m_builder->SetColor(DxfColorOf(obj.color));
    // A lineweight in hundredths of a millimetre (group 370); the thickness is not a width and
    // stays as it was.
    if (obj.lineweight >= 0)
        m_builder->SetLineweight(obj.lineweight);
    else
        m_builder->SetLineweight(0);

    // Without a context there is no linetype, so patterned is false and the function returns
    // before m_dc is needed to build strokes.
    CLineType* lt = m_dc ? m_dc->GetObjectLinetype(&obj) : nullptr;
    const bool patterned = lt && (!lt->symbols.empty() || (!lt->solid && !lt->IsContinuous()));
    // A patterned object gets the default linetype because its strokes already show the dashes;
    // naming the linetype as well would break up each dash again. The default also serves when the
    // builder does not accept the name.
    if (!lt || patterned || !m_builder->SetLinetype(DxfSafeName(lt->name).GetString()))
        m_builder->SetLinetypeId(m_defaultLinetype);
    if (!patterned || !TakesStrokes(obj.type))
        return nullptr;
    // The cast gives null for an empty slot as well as for a path of another class; in both cases
    // a new path is built and, if that succeeds, takes the slot.
    auto* path = dynamic_cast<CLineTypePath*>(obj.linetypePath.get());
    if (!path)
    {
        // The strokes the drawing shows, built as a drawing pass would build them.
        auto built = std::make_unique<CLineTypePath>();
        if (!obj.BuildLinetypePath(m_dc, lt, built.get()))
            return nullptr;
        path = built.get();
        // The path stays with the object, so writing an object can change it and a later write
        // reuses the strokes.
        obj.linetypePath = std::move(built);
    }
    return path->GetSize() > 0 ? path : nullptr;
}

// Writes one object into the builder's current block. The attributes are set before the kind is
// looked at, so the builder's current values change even when FALSE is returned, and callers that
// need the old layer must save it themselves.
BOOL CDxfObjectWriter::WriteDxf(CCadObject& obj, CGVKCurves* container)
{
    if (obj.IsErased() || !m_builder)
        return FALSE;
    const CLineTypePath* strokes = SetAttributes(obj, container);
    double z[2] = {0, 0};
    // Heights count just when both are finite. They take precedence over strokes, whose
    // coordinates are flat.
    const bool cam = GetCam3DData(obj, z, nullptr) && Finite(z[0]) && Finite(z[1]);
    // A region is held back from this shortcut because it puts the strokes into its own block
    // together with its fill.
    if (strokes && !cam && obj.type != CAD_OBJ_REGION)
        return WriteDxfStrokes(*strokes, nullptr);
    switch (obj.type)
    {
    case CAD_OBJ_LINE:
    {
        GeoPoint a{}, b{};
        if (!obj.GetEndPoint(0, &a) || !obj.GetEndPoint(1, &b))
            return FALSE;
        if (cam)
            return m_builder->AddLine3D({a.x, a.y, z[0]}, {b.x, b.y, z[1]}) != 0;
        return m_builder->AddLine(a.x, a.y, b.x, b.y) != 0;
    }
    case CAD_OBJ_ARC:
    case CAD_OBJ_POLYLINE:
        // An arc with heights goes out as a polyline at its height like a polyline does.
        if (cam)
            return WriteDxf3DPolyline(obj, obj.curve.get(), z[1]);
        return WriteDxfPolyline(obj, obj.curve.get());
    case CAD_OBJ_CIRCLE:
    {
        GeoPoint centre{};
        double r = 0;
        if (!obj.curve || !GeoArcGetCentre(obj.curve.get(), &centre) ||
            !GeoArcGetRadius(obj.curve.get(), &r) || !(r > 0))
            return FALSE;
        return m_builder->AddCircle(centre.x, centre.y, r) != 0;
    }
    case CAD_OBJ_SPLINE:
    case CAD_OBJ_ELLIPSE:
    case CAD_OBJ_ELLIPTICAL_ARC:
    case CAD_OBJ_SMART_SHAPE:
    {
        // A derived curve built here is the writer's own and goes when it is written.
        GeoCurvePtr built;
        GeoCurve* c = obj.derivedCurve.get();
        // A derived curve already kept by the object is used first. If none can be built, the null
        // goes on to WriteDxfPolyline, which answers FALSE.
        if (!c)
        {
            built.reset(obj.BuildDerivedCurve());
            c = built.get();
        }
        return WriteDxfPolyline(obj, c);
    }
    case CAD_OBJ_POINT:
    {
        GeoPoint p{};
        if (!obj.GetEndPoint(0, &p))
            return FALSE;
        // A point with heights becomes a vertical line from z[0] to z[1].
        if (cam)
            return m_builder->AddLine3D({p.x, p.y, z[0]}, {p.x, p.y, z[1]}) != 0;
        return m_builder->AddPoint(p.x, p.y) != 0;
    }
    case CAD_OBJ_REGION:
        return WriteRegion(obj, strokes);
    case CAD_OBJ_TEXT:
        return WriteText(obj);
    case CAD_OBJ_PATH_TEXT:
        return WritePathText(obj, container);
    case CAD_OBJ_DIM_LINEAR:
    case CAD_OBJ_DIM_ARC_LENGTH:
    case CAD_OBJ_DIM_ORDINATE:
    case CAD_OBJ_DIM_ANGULAR:
    case CAD_OBJ_DIM_RADIAL:
    case CAD_OBJ_LEADER:
        return WriteDxfDimension(obj, container);
    case CAD_OBJ_TOLERANCE_FRAME:
        return WriteToleranceFrame(obj, container);
    case CAD_OBJ_BLOCK_INSERT:
        return WriteInsert(obj);
    case CAD_OBJ_ATTRIBUTE:
        return WriteAttribute(obj);
    case CAD_OBJ_XREF:
        return WriteXRef(obj);
    default:
        // Construction lines and rays, rich texts, rasters and print areas have no form here.
        return FALSE;
    }
}

BOOL CDxfObjectWriter::WriteDxfPolyline(CCadObject&, GeoCurve* curve)
{
    // The result is written when the curve is a line, an arc or a polyline and all its numbers are
    // finite; one bad vertex drops the whole polyline, so no partial shape reaches the builder.
    std::vector<DXF_VERTEX> v;
    if (!CurveVertices(curve, 0.0, &v) || v.size() < 2 || !AllFinite(v))
        return FALSE;
    return m_builder->AddPolyline(v.data(), static_cast<int32_t>(v.size()), 0, 0.0) != 0;
}

BOOL CDxfObjectWriter::WriteDxf3DPolyline(CCadObject&, GeoCurve* curve, double z)
{
    // One height applies to the whole curve: it is stored in each vertex and also passed as the
    // polyline's own.
    std::vector<DXF_VERTEX> v;
    if (!CurveVertices(curve, z, &v) || v.size() < 2 || !AllFinite(v))
        return FALSE;
    return m_builder->AddPolyline(v.data(), static_cast<int32_t>(v.size()), 0, z) != 0;
}

// Adds an empty block on the current layer and returns its id, or 0 on failure. It does not make
// the block current; the caller does that and switches back afterwards. The name is filled in just
// on success.
int32_t CDxfObjectWriter::BeginAnonymousBlock(const char* letter, double baseX, double baseY, CString* name)
{
    DXF_BLOCK b{};
    // Each letter has its own counter in m_nextBlock, and a null letter shares the one of the
    // empty string. UniqueBlockName gets the counter's address, so numbering can go on from the
    // last call.
    const CString unique = m_builder->UniqueBlockName(letter, &m_nextBlock[letter ? letter : ""]);
    DxfCopyString(b.name, unique.GetString(), sizeof b.name);
    // In DXF block flags, 1 marks an anonymous block.
    b.flags = 1;
    b.base[0] = Finite(baseX) ? baseX : 0.0;
    b.base[1] = Finite(baseY) ? baseY : 0.0;
    b.layerId = m_builder->GetCurrentLayer();
    const int32_t id = m_builder->AddBlock(b);
    if (id && name)
        *name = unique;
    return id;
}

// Draws the strokes inside a new anonymous block and places that block with one insert, so the
// pieces of a dashed line remain a single entity. Base and insertion point are equal at scale 1
// and rotation 0, so nothing moves.
BOOL CDxfObjectWriter::WriteDxfStrokes(const CLineTypePath& strokes, const CTextStyle* text)
{
    if (strokes.GetSize() == 0)
        return FALSE;
    double bx = 0, by = 0;
    StrokeCorner(strokes, &bx, &by);
    const int32_t previous = m_builder->GetCurrentBlock();
    const int32_t block = BeginAnonymousBlock("B", bx, by, nullptr);
    if (!block)
        return FALSE;
    m_builder->SetCurrentBlock(block);
    {
        CDxfBuilderStrokeWriter writer(m_builder);
        strokes.ToDxf(&writer, text, m_builder->GetColor());
    }
    // The earlier block must be current again before the insert is added, or the block would
    // contain an insert of itself.
    m_builder->SetCurrentBlock(previous);
    return m_builder->AddInsert(block, bx, by, 1, 1, 0) != 0;
}

BOOL CDxfObjectWriter::WriteRegion(CCadObject& obj, const CLineTypePath* strokes)
{
    CCadRegionData* d = obj.GetRegionData();
    if (!d)
        return FALSE;
    // The block's base is the hatch origin, and the insert uses the same point, so the region's
    // coordinates stay as they are.
    const double bx = d->hatchOrigin.x, by = d->hatchOrigin.y;
    const int32_t previous = m_builder->GetCurrentBlock();
    CString name;
    const int32_t block = BeginAnonymousBlock("R", bx, by, &name);
    if (!block)
        return FALSE;
    m_builder->SetCurrentBlock(block);
    // Strokes stand for the region's outline; without them the outer boundary goes out first and
    // then each hole as a polyline of its own. The holes are written without SetAttributes and so
    // share the region's layer and colour.
    if (strokes)
    {
        CDxfBuilderStrokeWriter writer(m_builder);
        strokes->ToDxf(&writer, nullptr, m_builder->GetColor());
    }
    else
    {
        WriteDxfPolyline(obj, obj.GetGeometry(0));
        for (int i = 0; i < obj.GetRegionHoleCount(); ++i)
            if (CCadObject* hole = obj.GetRegionHole(i))
                WriteDxfPolyline(*hole, hole->curve.get());
    }
    // The fill is written just when the context asks for it. The hatch strokes are read after
    // BuildRegionHatchStrokes has succeeded, since that call prepares them.
    if (m_dc && m_dc->exportRegionFill && BuildRegionHatchStrokes(&obj, m_dc) && d->hatchStrokes)
    {
        CDxfBuilderStrokeWriter writer(m_builder);
        d->hatchStrokes->ToDxf(&writer, nullptr, m_builder->GetColor());
    }
    m_builder->SetCurrentBlock(previous);
    return m_builder->AddInsert(block, bx, by, 1, 1, 0) != 0;
}

namespace
{
// The style of a text made current: its own name, else the first style of the file.
void UseTextStyle(CDxfDrawing* builder, const CTextStyle& style, int32_t fallback)
{
    // The name goes through DxfSafeName before the lookup, so it can match just a style that the
    // builder holds under its safe name.
    if (!builder->SetTextStyle(DxfSafeName(style.name).GetString()))
        builder->SetTextStyleId(fallback);
}

double Degrees(double radians)
{
    // A non-finite angle becomes 0 instead of dropping the entity: pi/2 gives 90, NaN gives 0.
    return Finite(radians) ? radians * kRadToDeg : 0.0;
}
} // namespace

BOOL CDxfObjectWriter::WriteText(CCadObject& obj)
{
    const CCadTextData* d = obj.GetTextData();
    if (!d)
        return FALSE;
    UseTextStyle(m_builder, d->style, 0);
    // The style's height is divided by the factor to get the height in the file. A bad position or
    // height refuses the text, while a bad rotation or width factor falls back to 0 or 1.
    const double h = static_cast<double>(d->style.height) / kDxfTextHeightFactor;
    const double wf = static_cast<double>(d->style.widthFactor);
    if (!Finite(d->insertion.x) || !Finite(d->insertion.y) || !Finite(h))
        return FALSE;
    return m_builder->AddText(d->text.GetString(), d->insertion.x, d->insertion.y, d->insertion.x,
                              d->insertion.y, h, DxfTextAlignmentCode(d->alignment), Degrees(d->rotation),
                              Finite(wf) && wf > 0 ? wf : 1.0) != 0;
}

BOOL CDxfObjectWriter::WriteAttribute(CCadObject& obj)
{
    // What the attribute shows: its value as a TEXT; a hidden one shows nothing.
    const CCadAttributeData* a = obj.GetAttributeData();
    if (!a || a->invisible)
        return FALSE;
    UseTextStyle(m_builder, a->style, 0);
    const double h = static_cast<double>(a->style.height) / kDxfTextHeightFactor;
    const double wf = static_cast<double>(a->style.widthFactor);
    if (!Finite(a->insertion.x) || !Finite(a->insertion.y) || !Finite(h))
        return FALSE;
    // The text written is the one GetAttributeDisplayText makes from the attribute's data, placed
    // and scaled by the same rules as in WriteText.
    const CString shown = GetAttributeDisplayText(*a);
    return m_builder->AddText(shown.GetString(), a->insertion.x, a->insertion.y, a->insertion.x,
                              a->insertion.y, h, DxfTextAlignmentCode(a->alignment), Degrees(a->rotation),
                              Finite(wf) && wf > 0 ? wf : 1.0) != 0;
}

BOOL CDxfObjectWriter::WritePathText(CCadObject& obj, CGVKCurves* container)
{
    const CCadTextData* d = obj.GetTextData();
    if (d)
        UseTextStyle(m_builder, d->style, 0);
    // SetAttributes returns no strokes for this kind, so the object's own path is read here. The
    // text style goes along for the characters; without text data it is null.
    if (const auto* strokes = dynamic_cast<const CLineTypePath*>(obj.linetypePath.get());
        strokes && strokes->GetSize() > 0)
        return WriteDxfStrokes(*strokes, d ? &d->style : nullptr);
    // Without strokes: the outlines of its characters, as the explode makes them.
    if (!container)
        return FALSE;
    // The exploded pieces live in this local container and are gone on return, so they are written
    // before that. The container is also passed on so that the pieces' layer indexes are resolved
    // in its own layer table.
    CGVKCurves pieces(container);
    if (!obj.Explode(&pieces, nullptr, 0) || pieces.GetSize() == 0)
        return FALSE;
    return WriteBlockOf("B", 0, 0, pieces.Pointers(), &pieces, nullptr, 0);
}

// Writes objects and then strokes into one new block and inserts it at its base point. Null or
// erased objects and null strokes are skipped, and an object that cannot be written does not stop
// the rest. With strokeCount 0 the strokes array may be null.
BOOL CDxfObjectWriter::WriteBlockOf(const char* letter, double baseX, double baseY,
                                    const std::vector<CCadObject*>& objects, CGVKCurves* container,
                                    const CLineTypePath* const* strokes, int strokeCount)
{
    // The depth grows by one around the nested writes, since WriteDxf can come back here through
    // references and frames. At 16 the call is refused, which ends the recursion for drawings that
    // reference each other in a circle.
    if (m_depth >= kMaxDepth)
        return FALSE;
    const int32_t layer = m_builder->GetCurrentLayer();
    const int32_t previous = m_builder->GetCurrentBlock();
    const int32_t block = BeginAnonymousBlock(letter, baseX, baseY, nullptr);
    if (!block)
        return FALSE;
    m_builder->SetCurrentBlock(block);
    ++m_depth;
    for (CCadObject* o : objects)
        if (o && !o->IsErased())
            WriteDxf(*o, container);
    for (int i = 0; i < strokeCount; ++i)
        if (strokes[i])
        {
            CDxfBuilderStrokeWriter writer(m_builder);
            strokes[i]->ToDxf(&writer, nullptr, m_builder->GetColor());
        }
    --m_depth;
    m_builder->SetCurrentBlock(previous);
    // The nested objects have changed the current layer, so the saved one is set again for the
    // insert to lie on the outer object's layer.
    m_builder->SetLayerId(layer);
    return m_builder->AddInsert(block, baseX, baseY, 1, 1, 0) != 0;
}

BOOL CDxfObjectWriter::WriteInsert(CCadObject& obj)
{
    const CCadBlockInsertData* d = obj.GetBlockInsertData();
    if (!d)
        return FALSE;
    const VERTEX at = obj.GetInsertionPoint();
    double sx = 1, sy = 1;
    obj.GetInsertScale(&sx, &sy);
    const double rotation = Degrees(obj.GetInsertRotation());
    if (!Finite(at.x) || !Finite(at.y) || !Finite(sx) || !Finite(sy))
        return FALSE;
    // The insert refers to its block by name, so the name must go through the same two cleaning
    // steps as the block's definition, or the two would not meet.
    const CString name = DxfSafeName(DxfCleanBlockName(d->blockName));
    return m_builder->AddInsertByName(name.GetString(), at.x, at.y, sx, sy, rotation) != 0;
}

BOOL CDxfObjectWriter::WriteToleranceFrame(CCadObject& obj, CGVKCurves* container)
{
    // What the frame draws: its cells' texts and lines, as a block of parts.
    BuildToleranceFrameStrokes(obj, m_dc);
    CCadToleranceData* d = GetToleranceData(obj);
    if (!d)
        return FALSE;
    // These are pointers into the frame's generated container, which keeps the parts alive while
    // they are written.
    std::vector<CCadObject*> parts;
    if (d->generated)
        parts = d->generated->Pointers();
    const CLineTypePath* strokes[1] = {d->strokes.get()};
    // A frame with neither parts nor strokes writes nothing, so no empty block is left behind.
    if (parts.empty() && (!strokes[0] || strokes[0]->GetSize() == 0))
        return FALSE;
    // The parts hold the frame's layer index in a container of their own: no container, so
    // that the index names the drawing's layer.
    (void)container;
    return WriteBlockOf("B", 0, 0, parts, nullptr, strokes, 1);
}

BOOL CDxfObjectWriter::WriteXRef(CCadObject& obj)
{
    // What the reference draws: the referenced drawing's objects, placed already, in a block.
    CGVKCurves* content = obj.GetXRefContainer();
    if (!content || !m_dc || m_depth >= kMaxDepth)
        return FALSE;
    // The swap must cover the whole nested write, because SetAttributes looks up linetypes through
    // m_dc for each object in the reference. The old tables come back once the return value has
    // been worked out.
    CContextTables tables(m_dc, content);
    return WriteBlockOf("X", 0, 0, content->Pointers(), content, nullptr, 0);
}

// Collects the dimension's picture in one anonymous block: generated parts, strokes, texts,
// arrowheads and measured points. The block is then placed by an insert for arc lengths and
// leaders, or named by a dimension entity for the other kinds.
BOOL CDxfObjectWriter::WriteDxfDimension(CCadObject& obj, CGVKCurves* container)
{
    if (m_depth >= kMaxDepth)
        return FALSE;
    // This comes before the generated parts and strokes are read, since it is the step that
    // provides them.
    BuildDimension(obj, m_dc);
    if (const CDimStyle* style = GetDimStyle(obj))
        m_builder->SetDimStyle(DxfSafeName(style->name).GetString());
    CGVKCurves* generated = nullptr;
    std::vector<const CLineTypePath*> strokes;
    if (CDimTail* t = TailOf(obj))
    {
        generated = t->generated.get();
        strokes = {t->strokes1.get(), t->strokes2.get()};
    }
    else if (CCadLeaderData* l = GetLeaderData(obj))
    {
        generated = l->generated.get();
        strokes = {l->strokes.get()};
    }
    else
        return FALSE;
    // An ordinate dimension has a further path on the object itself, which goes in front of the
    // others. The cast may give null, which the loop over the strokes skips.
    if (obj.type == CAD_OBJ_DIM_ORDINATE)
        strokes.insert(strokes.begin(), dynamic_cast<const CLineTypePath*>(obj.linetypePath.get()));

    double bx = 0, by = 0;
    if (obj.type != CAD_OBJ_DIM_ARC_LENGTH && generated && generated->GetSize() > 0)
    {
        // The extents are worked out afresh before they are read. Parts spanning (0,0) to (10,4)
        // give the base point (5,2); without usable parts, and for arc lengths, it stays at the
        // origin.
        generated->RecalcExtents(FALSE);
        CRectD e;
        generated->GetExtents(&e, FALSE);
        const VERTEX c = e.CenterPoint();
        if (Finite(c.x) && Finite(c.y))
        {
            bx = c.x;
            by = c.y;
        }
    }
    const int32_t layer = m_builder->GetCurrentLayer();
    const int32_t previous = m_builder->GetCurrentBlock();
    CString name;
    const int32_t block = BeginAnonymousBlock("B", bx, by, &name);
    if (!block)
        return FALSE;
    m_builder->SetCurrentBlock(block);
    // From here to the matching decrement there must be no early return, or the depth would stay
    // raised and the builder would remain inside this block.
    ++m_depth;
    std::vector<CCadObject*> texts;
    if (generated)
        for (CCadObject* o : *generated)
        {
            if (!o || o->IsErased())
                continue;
            // Texts are set aside because each gets a block of its own, while the other parts go
            // straight into the dimension's block.
            if (o->type == CAD_OBJ_TEXT)
                texts.push_back(o);
            else
                // The parts hold the dimension's layer index in a container of their own.
                WriteDxf(*o, nullptr);
        }
    for (const CLineTypePath* s : strokes)
        if (s && s->GetSize() > 0)
        {
            // The parts just written have changed the current colour, so the dimension's own is
            // set again for each path.
            m_builder->SetColor(DxfColorOf(obj.color));
            CDxfBuilderStrokeWriter writer(m_builder);
            s->ToDxf(&writer, nullptr, m_builder->GetColor());
        }
    // Each text in a block of its own, on the dimension's layer.
    for (CCadObject* text : texts)
    {
        const int32_t own = BeginAnonymousBlock("B", 0, 0, nullptr);
        if (!own)
            continue;
        m_builder->SetCurrentBlock(own);
        // The text borrows the dimension's layer index for the write and gets its own back
        // afterwards. That index belongs to the dimension's container, which is why the container
        // is passed here and not null as for the other parts.
        const std::int16_t keep = text->layer;
        text->layer = obj.layer;
        WriteDxf(*text, container);
        text->layer = keep;
        // The text's insert belongs in the dimension's block, so that block is made current again
        // first. The layer is reset too, since writing the text has set one.
        m_builder->SetCurrentBlock(block);
        m_builder->SetLayerId(layer);
        m_builder->AddInsert(own, 0, 0, 1, 1, 0);
    }
    // Layer, colour and linetype are put back to the dimension's for the arrowheads, curve and
    // points that follow.
    m_builder->SetLayerId(layer);
    m_builder->SetColor(DxfColorOf(obj.color));
    m_builder->SetLinetypeId(m_defaultLinetype);
    // The arrowheads, as inserts of the arrow blocks.
    static const CArrowStyles arrows;
    const CDimArrowheads a = GetArrowheads(obj);
    const auto arrowhead = [&](int style, double size, const VERTEX& tip, double angle)
    {
        // The last entry of the arrow table is left out: with 20 entries, styles 0 to 18 are
        // drawn. A negative style or a non-finite size or tip gives no arrowhead.
        if (style < 0 || style >= arrows.GetCount() - 1 || !Finite(size) || !Finite(tip.x) || !Finite(tip.y))
            return;
        // Arrow blocks go by the table's name with an underscore in front. The size is the
        // insert's scale in both directions.
        const CString arrowBlock = "_" + arrows.GetName(static_cast<short>(style));
        m_builder->AddInsertByName(arrowBlock.GetString(), tip.x, tip.y, size, size, Degrees(angle));
    };
    arrowhead(a.style1, a.size1, a.tip1, a.angle1);
    arrowhead(a.style2, a.size2, a.tip2, a.angle2);
    // These two kinds also have a curve of their own to draw. A missing curve is harmless, as
    // WriteDxfPolyline then just returns FALSE.
    if (obj.type == CAD_OBJ_DIM_ORDINATE || obj.type == CAD_OBJ_LEADER)
        WriteDxfPolyline(obj, obj.curve.get());
    // The measured points.
    std::vector<VERTEX> points;
    // The number of points depends on the kind: two for linear and arc length, one for ordinate
    // and radial, three for angular. A leader matches none of the branches and gets no points.
    if (const CCadLinearDimData* d = GetLinearDimData(obj))
        points = {d->first, d->second};
    else if (obj.type == CAD_OBJ_DIM_ARC_LENGTH)
        points = {GetArcDimStart(obj), GetArcDimEnd(obj)};
    else if (obj.type == CAD_OBJ_DIM_ORDINATE)
        points = {GetOrdinateDimFeaturePoint(obj)};
    else if (obj.type == CAD_OBJ_DIM_RADIAL)
        points = {GetRadialDimPoint(obj)};
    else if (obj.type == CAD_OBJ_DIM_ANGULAR)
        points = {GetAngularDimVertex(obj), GetAngularDimPoint1(obj), GetAngularDimPoint2(obj)};
    for (const VERTEX& p : points)
        if (Finite(p.x) && Finite(p.y))
            m_builder->AddPoint(p.x, p.y);
    --m_depth;
    m_builder->SetCurrentBlock(previous);
    // Arc lengths and leaders are placed as plain inserts at the block's base point. For the other
    // kinds AddDimension is given the block's name, by which a DXF dimension refers to its
    // picture.
    if (obj.type == CAD_OBJ_DIM_ARC_LENGTH || obj.type == CAD_OBJ_LEADER)
        return m_builder->AddInsert(block, bx, by, 1, 1, 0) != 0;
    return m_builder->AddDimension(obj, name.GetString()) != 0;
}
