// Leader (kind 23): a path with an arrowhead at its first vertex and an annotation of text
// lines, a tolerance frame or both at its last vertex.
#include "core/RectD.h"
#include "dimensions/DimArcLayout.h"
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/Arrowheads.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"
#include "styles/TextStyle.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

VERTEX Turned(const VERTEX& p, const VERTEX& about, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = p.x - about.x, dy = p.y - about.y;
    return DimPoint(about.x + dx * c - dy * s, about.y + dx * s + dy * c);
}

// Without vertices this gives a default VERTEX; GetLeaderEndPoint checks the count first to tell
// the cases apart.
VERTEX LastVertex(const CCadLeaderData& d)
{
    const INT_PTR n = d.vertices.GetSize();
    return n > 0 ? *d.vertices.GetAt(n - 1) : VERTEX{};
}

// Points of a curve in order: the vertices of a polyline, samples of another curve.
std::vector<VERTEX> PathPoints(const GeoCurve* c)
{
    std::vector<VERTEX> out;
    if (!c)
        return out;
    if (c->type == GEO_POLYLINE)
    {
        const int n = GeoPolylineGetCount(c);
        // n vertices make n - 1 segments. The start is added only once, because each segment
        // begins where the one before it ended. A path of a single vertex therefore gives no
        // points, and later no strokes.
        for (int i = 0; i + 1 < n; ++i)
        {
            int isArc = 0;
            GeoPoint a{}, b{}, centre{};
            double bulge = 0.0, radius = 0.0, sweep = 0.0;
            if (!GeoPolylineGetSegment(c, i, &isArc, &a, &b, &bulge, &centre, &radius, &sweep))
                continue;
            if (out.empty())
                out.push_back(DimPoint(a.x, a.y));
            out.push_back(DimPoint(b.x, b.y));
        }
        return out;
    }
    std::vector<GeoPoint> pts(1024);
    std::vector<GeoParam> params(1024);
    GeoParam cursor{};
    int count = 0;
    // The sampling tolerance is a thousandth of the box's diagonal: 0.5 for a box of 300 by 400.
    // The floor of 1e-9 keeps the diagonal used here above 0 for a curve whose box has shrunk to a
    // point.
    const double tolerance =
        1e-3 * std::max(1e-9, std::hypot(c->box.xmax - c->box.xmin, c->box.ymax - c->box.ymin));
    GeoCurveSamplePoints(c, nullptr, &cursor, tolerance, false, pts.data(), params.data(), 1024, &count);
    for (int i = 0; i < count; ++i)
        out.push_back(DimPoint(pts[static_cast<size_t>(i)].x, pts[static_cast<size_t>(i)].y));
    return out;
}

bool AnnotationOnRight(const CCadObject& obj)
{
    const double a = GetLeaderEndAngle(obj);
    // A path ending at 30 degrees puts the annotation on the right, one ending at 120 degrees on
    // the left. Exactly vertical counts as left, and a leader without a path, whose angle is 0, as
    // right.
    return a < kPi / 2 || a > 3 * kPi / 2;
}

void SetGeneratedColor(const CCadLeaderData& d, const CCadObject& owner)
{
    const short color = d.style->textColor == -2 ? owner.color : d.style->textColor;
    for (const auto& o : *d.generated)
    {
        o->color = color;
        // A tolerance frame keeps its texts and lines in a container of its own, so the colour has
        // to be set one level deeper as well.
        if (CCadToleranceData* t = GetToleranceData(*o))
            for (const auto& inner : *t->generated)
                inner->color = color;
    }
}
} // namespace

CCadLeaderData* GetLeaderData(const CCadObject& obj)
{
    // Both the type code and the class of the record have to match. The other functions use the
    // null result as their guard against foreign objects.
    return obj.type == CAD_OBJ_LEADER ? dynamic_cast<CCadLeaderData*>(obj.data.get()) : nullptr;
}

void SetLeader(CCadObject& obj, const CVertexList* points, BOOL spline, const CDimStyle* style,
               const LeaderOptions* options)
{
    // points, options and style are read only after obj has been cleared, so they should come from
    // outside obj's own record. Text lines and tolerance cells are not among the parameters and
    // have to be put into the record separately.
    obj.Clear(FALSE, FALSE);
    obj.type = CAD_OBJ_LEADER;
    auto data = std::make_unique<CCadLeaderData>();
    if (points)
        data->vertices.Copy(*points);
    data->spline = spline ? 1 : 0;
    if (options)
        data->options = *options;
    if (style)
        data->style->Assign(*style);
    obj.data = std::move(data);
    UpdateLeader(obj);
    obj.flags |= CADOBJ_MODIFIED;
    obj.InvalidateCache();
}

void UpdateLeader(CCadObject& obj)
{
    CCadLeaderData* d = GetLeaderData(obj);
    if (!d)
        return;
    d->annotationFrame.reset();
    obj.curve.reset();
    const INT_PTR n = d->vertices.GetSize();
    if (n > 0)
    {
        const VERTEX* first = d->vertices.GetAt(0);
        GeoCurve* c = nullptr;
        if (d->spline == 1)
        {
            // The temporary object builds the spline and is gone at the end of this block, so its
            // geometry is copied, with a shift of zero, into a curve the leader can keep.
            CCadObject tmp;
            CVertexList copy(d->vertices);
            if (tmp.SetSpline(&copy))
                if (GeoCurve* g = tmp.GetGeometry(0))
                    c = GeoCurveCopyTranslated(g, {0.0, 0.0});
            // When no spline comes out, a path of one vertex stands in, so a leader with vertices
            // still has a curve.
            if (!c)
                c = GeoPolylineNew({first->x, first->y});
        }
        else
        {
            c = GeoPolylineNew({first->x, first->y});
            for (INT_PTR i = 1; i < n; ++i)
                CCadObject::AppendPointToCurve(c, d->vertices.GetAt(i)->x, d->vertices.GetAt(i)->y);
        }
        obj.curve.reset(c);
    }
    // Has to come after the path is set: the side of the annotation is taken from the direction in
    // which obj.curve ends.
    d->annotationFrame.reset(GetLeaderAnnotationFrame(obj));
}

BOOL GetLeaderEndPoint(const CCadObject& obj, VERTEX* out)
{
    const CCadLeaderData* d = GetLeaderData(obj);
    if (!d || !out || d->vertices.GetSize() == 0)
        return FALSE;
    *out = LastVertex(*d);
    return TRUE;
}

double GetLeaderEndAngle(const CCadObject& obj)
{
    if (!GetLeaderData(obj) || !obj.curve)
        return 0.0;
    GeoPoint t{};
    if (!GeoCurveEndTangent(obj.curve.get(), &t) || (t.x == 0.0 && t.y == 0.0))
        return 0.0;
    // atan2 gives -pi .. pi, and negative angles are lifted by a full turn: a path ending straight
    // down gives -pi/2, returned as 3 pi/2.
    double a = std::atan2(t.y, t.x);
    if (a < 0)
        a += 2 * kPi;
    return a;
}

void BuildLeaderAnnotation(CCadObject& obj, CRectD* box, BOOL create)
{
    CCadLeaderData* d = GetLeaderData(obj);
    // Emptied before the first return, so a caller that gets no text sees an empty rectangle and
    // not its old contents.
    if (box)
        box->SetRectEmpty();
    if (!d || d->lines.empty())
        return;
    const CDimStyle& st = *d->style;
    const bool right = AnnotationOnRight(obj);
    const bool flushLeft = !right && d->options.leftTextFlushLeft == 1;
    const double th = static_cast<double>(st.textHeight) * static_cast<double>(st.overallScale);
    const double g = static_cast<double>(st.textGap) * static_cast<double>(st.overallScale);
    CTextStyle style = st.textStyle;
    style.height = static_cast<float>(th);
    // The measured sizes are scaled by th / 100: a text height of 2.5 gives k = 0.025, so a
    // measured width of 400 becomes 10 at width factor 1. The width factor acts on widths only.
    const double k = std::fabs(th / 100.0);
    const double wf = static_cast<double>(style.widthFactor);
    const int n = static_cast<int>(d->lines.size());
    std::vector<double> widths(static_cast<size_t>(n)), heights(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        double cx = 0.0, cy = 0.0;
        MeasureDimString(style, d->lines[static_cast<size_t>(i)], &cx, &cy);
        widths[static_cast<size_t>(i)] = wf * cx * k;
        heights[static_cast<size_t>(i)] = cy * k;
    }
    const VERTEX last = LastVertex(*d);
    VERTEX anchor = last;
    double lineHeight = heights[0];
    if (flushLeft)
    {
        double m = 0.0;
        for (int i = 0; i < n; ++i)
        {
            lineHeight = std::max(lineHeight, heights[static_cast<size_t>(i)]);
            m = std::max(m, widths[static_cast<size_t>(i)]);
        }
        // Left-aligned rows on the left side start a full widest line before the vertex, so that
        // line ends just the gap short of it. With widths 30 and 50, gap 2 and the vertex at x =
        // 100 the rows start at 48, and the longer one ends at 98.
        anchor.x -= m;
    }
    anchor.x += right ? g : -g;
    const bool leftAligned = right || flushLeft;
    const int a = right ? d->options.rightAttachment : d->options.leftAttachment;
    // Rows: 0 top, 1 middle, 2 bottom.
    int row = 1;
    // Row i hangs i line heights below the anchor, so the anchor is raised until the wanted part
    // of the block meets the last vertex: 0 the top of the first line, 2 the middle of the block,
    // 3 the middle of the last line, 4 its bottom, and any other value the middle of the first
    // line. With 3 lines of height 4, case 2 raises it by 6 and the block spans -6 .. 6.
    switch (a)
    {
    case 0:
        row = 0;
        break;
    case 2:
        row = 0;
        anchor.y += n * lineHeight / 2;
        break;
    case 3:
        anchor.y += (n - 1) * lineHeight;
        break;
    case 4:
        row = 2;
        anchor.y += (n - 1) * lineHeight;
        break;
    default:
        break;
    }
    // Codes for rows 0 to 2. x0 and y0 below follow the same choice of side and row; if one is
    // changed without the other, the frame no longer fits the texts.
    static constexpr int kLeft[3] = {7, 10, 13};
    static constexpr int kRight[3] = {9, 12, 15};
    const int alignment = leftAligned ? kLeft[row] : kRight[row];
    DimTextMaker maker = create ? GetDimTextMaker() : nullptr;
    bool any = false;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < n; ++i)
    {
        const CString& line = d->lines[static_cast<size_t>(i)];
        // An empty line makes no text and does not widen the box, but it keeps its row, since
        // positions are counted by i.
        if (line.IsEmpty())
            continue;
        const VERTEX p = DimPoint(anchor.x, anchor.y - i * lineHeight);
        const double w = widths[static_cast<size_t>(i)], h = heights[static_cast<size_t>(i)];
        const double x0 = leftAligned ? p.x : p.x - w;
        const double y0 = row == 0 ? p.y - h : row == 1 ? p.y - h / 2 : p.y;
        if (!any)
        {
            xmin = x0;
            xmax = x0 + w;
            ymin = y0;
            ymax = y0 + h;
            any = true;
        }
        else
        {
            xmin = std::min(xmin, x0);
            xmax = std::max(xmax, x0 + w);
            ymin = std::min(ymin, y0);
            ymax = std::max(ymax, y0 + h);
        }
        if (maker)
        {
            CDimTextItem item;
            // The underline codes are added after measuring, so they take no part in the width. An
            // empty last line leaves nothing underlined, since the line before it is not n - 1.
            item.text = d->options.underlineLastLine == 1 && i == n - 1 ? "%%u" + line + "%%u" : line;
            item.position = Turned(p, last, d->annotationAngle);
            item.angle = d->annotationAngle;
            item.height = th;
            item.alignment = alignment;
            // Texts are only appended here, so the caller has to empty the container first, as
            // BuildLeaderGeometry does.
            CCadObject* text = d->generated->AddNew();
            text->layer = obj.layer;
            maker(text, item, style);
        }
    }
    if (box && any)
        box->SetRect(xmin - g, ymin - g, xmax + g, ymax + g);
}

GeoCurve* GetLeaderAnnotationFrame(CCadObject& obj)
{
    CCadLeaderData* d = GetLeaderData(obj);
    if (!d || d->lines.empty())
        return nullptr;
    CRectD box;
    BuildLeaderAnnotation(obj, &box, FALSE);
    // When all lines are empty the box stays empty too, and there is no frame.
    if (box.Width() <= 1e-7)
        return nullptr;
    const VERTEX last = LastVertex(*d);
    // The outline starts at the last vertex, goes round from the nearer side and returns. The gap
    // added to the box cancels the one between vertex and text, so the near edge lies at the
    // vertex's x.
    const bool leftNear = std::fabs(box.left - last.x) <= std::fabs(box.right - last.x);
    const double nearX = leftNear ? box.left : box.right, farX = leftNear ? box.right : box.left;
    const VERTEX corners[4] = {DimPoint(nearX, box.top), DimPoint(farX, box.top), DimPoint(farX, box.bottom),
                               DimPoint(nearX, box.bottom)};
    GeoCurve* c = GeoPolylineNew({last.x, last.y});
    for (const VERTEX& k : corners)
    {
        const VERTEX t = Turned(k, last, d->annotationAngle);
        CCadObject::AppendPointToCurve(c, t.x, t.y);
    }
    CCadObject::AppendPointToCurve(c, last.x, last.y);
    return c;
}

BOOL BuildLeaderGeometry(CCadObject& obj, CCadDC* dc)
{
    CCadLeaderData* d = GetLeaderData(obj);
    if (!d)
        return FALSE;
    // Existing strokes mean the geometry is already built. After a change to the record they have
    // to be emptied, or the old picture is kept.
    if (d->strokes->GetSize() > 0)
        return TRUE;
    // Coordinates are checked before anything is replaced; a NaN or infinite value ends the build
    // with the earlier texts still in place.
    for (INT_PTR i = 0; i < d->vertices.GetSize(); ++i)
        if (!Finite({d->vertices.GetAt(i)->x, d->vertices.GetAt(i)->y, d->annotationAngle}))
            return FALSE;
    d->generated->DeleteContents();
    d->annotationFrame.reset(GetLeaderAnnotationFrame(obj));
    if (!d->lines.empty())
        BuildLeaderAnnotation(obj, nullptr, TRUE);
    if (d->cells)
    {
        const VERTEX last = LastVertex(*d);
        CCadObject* frame = d->generated->AddNew();
        frame->layer = obj.layer;
        // Placed unturned at the vertex first, because the frame needs its contents before it can
        // be measured; the second call below gives the final place and angle.
        SetToleranceFrame(*frame, last, 0.0, d->cells.get(), d->style.get());
        VERTEX insertion = last;
        if (!AnnotationOnRight(obj))
        {
            double widths[28], heights[5];
            LayoutToleranceFrame(*frame, widths, heights, FALSE);
            // On the left side the frame moves back by the first of these four widths above 1e-7,
            // so that its far end meets the vertex: a width of 24 puts the insertion at last.x -
            // 24. The shift is made unturned and then turned about the vertex with the rest.
            for (int r = 0; r < 4; ++r)
                if (widths[r] > 1e-7)
                {
                    insertion.x -= widths[r];
                    break;
                }
        }
        SetToleranceFrame(*frame, Turned(insertion, last, d->annotationAngle), d->annotationAngle,
                          d->cells.get(), d->style.get());
    }
    // Runs once both the text lines and the tolerance frame exist, so that one call colours them
    // all.
    SetGeneratedColor(*d, obj);

    const CDimStyle& st = *d->style;
    const CLineType* lt = ResolveDimLinetype(dc, &obj, st.dimLineLinetypeMode, st.dimLineLinetype);
    const double scale = lt ? static_cast<double>(obj.linetypeScale) * lt->scale : 1.0;
    const std::vector<VERTEX> pts = PathPoints(obj.curve.get());
    for (size_t i = 1; i < pts.size(); ++i)
    {
        // The first segment opens the stroke path; the later ones continue from the point reached,
        // so the path stays connected.
        if (i == 1)
            AddDimLine(*d->strokes, pts[0], pts[1], lt, scale);
        else if (lt)
            d->strokes->AddPatternLineTo(pts[i].x, pts[i].y, lt);
        else
            d->strokes->AddLineTo(pts[i].x, pts[i].y);
    }
    return TRUE;
}

BOOL DrawLeader(CCadObject& obj, CCadDC* dc)
{
    CCadLeaderData* d = GetLeaderData(obj);
    if (!d || !dc)
        return FALSE;
    // The strokes are taken from obj.curve, so a missing path has to be made before the build.
    if (!obj.curve)
        UpdateLeader(obj);
    if (!BuildLeaderGeometry(obj, dc))
        return FALSE;
    const CDimStyle& st = *d->style;
    dc->SelectObjectPen(&obj);
    DrawDimStrokes(dc, obj, st.dimLineWeight, st.dimLineColor, *d->strokes);
    GeoPoint t{};
    // An arrowhead needs a direction, so a leader of one vertex or with a zero start tangent is
    // drawn without it. The tangent leads into the path and the head faces out of it, hence the
    // added pi: a path starting to the right, angle 0, gets a head at pi.
    if (obj.curve && d->vertices.GetSize() >= 2 && GeoCurveStartTangent(obj.curve.get(), &t) &&
        (t.x != 0.0 || t.y != 0.0))
    {
        const VERTEX* first = d->vertices.GetAt(0);
        DrawDimArrowhead(dc, obj, st.leaderArrow,
                         static_cast<double>(st.arrowSize) * static_cast<double>(st.overallScale), first->x,
                         first->y, std::atan2(t.y, t.x) + kPi, st.dimLineColor);
    }
    if (d->options.drawFrame == 1 && d->annotationFrame)
        obj.DrawCurvePath(dc, d->annotationFrame.get());
    const BOOL selected = obj.IsSelected();
    for (const auto& o : *d->generated)
    {
        o->Select(selected, 0);
        o->Draw(dc);
    }
    return TRUE;
}
