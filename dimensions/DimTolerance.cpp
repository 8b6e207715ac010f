// Tolerance frame (kind 22): layout of the cells, the outline and the separators.
#include "dimensions/DimTolerance.h"

#include "dimensions/DimArcLayout.h"
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"
#include "styles/TextStyle.h"

#include <cmath>

namespace
{
// Lays out up to four rows of cells from a text height, either just measuring them or also
// creating their texts and symbols. Updating replaces the generated objects, empties the strokes
// and traces the outline as the object's curve; the strokes for outline and separators are made
// later, when drawing asks for them. Positions are worked out level and turned about the insertion
// point only on output. The insertion point is the left end of the middle line of the first filled
// row, and filled rows have equal height, which the row stepping relies on.
constexpr int kMiddleLeft = 10;

VERTEX Turned(double x, double y, const VERTEX& about, double angle)
{
    // Counter-clockwise where y points up: (3,0) turned a quarter about (1,0) becomes (1,2).
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = x - about.x, dy = y - about.y;
    return DimPoint(about.x + dx * c - dy * s, about.y + dx * s + dy * c);
}

// Runs the element rule over one row's cells.
class CellWriter
{
public:
    CellWriter(CCadObject& owner, CCadToleranceData& d, BOOL create)
        : m_owner(owner), m_d(d), m_create(create),
          m_h(static_cast<double>(d.style->overallScale) * static_cast<double>(d.style->textHeight))
    {
        // A copy of the text style, so the scaled height set on it does not change the dimension
        // style.
        m_plain = d.style->textStyle;
        m_plain.height = static_cast<float>(m_h);
    }
    double Pad() const { return m_h / 2; }
    double RowHeight() const { return 1.7 * m_h; }

    void StartRow(double x, double y)
    {
        // y is the middle line of the row, about which both texts and symbols are placed.
        m_x = x;
        m_y = y;
    }
    double X() const { return m_x; }

    bool Text(const CString& text, bool preceded, double l1, double l0, double r)
    {
        // The result tells the caller whether something was placed; it is passed on as preceded
        // for the next element of the cell. Space before the text is l1 after such an element and
        // l0 otherwise, and r follows it.
        if (text.IsEmpty())
            return Skip(preceded, l0, r);
        m_x += preceded ? l1 : l0;
        double cx = 0.0, cy = 0.0;
        MeasureDimString(m_plain, text, &cx, &cy);
        if (m_create)
            AddText(text);
        // The measured width is taken per 100 units of text height: cx 120 at height 5 and width
        // factor 1 advances 6. This happens with or without create, so a measuring run and a
        // creating run give equal widths.
        m_x += static_cast<double>(m_plain.widthFactor) * cx * std::fabs(m_h / 100.0) + r;
        return true;
    }

    bool Symbol(BYTE code, bool preceded, double l1, double l0, double r)
    {
        if (code == 0)
            return Skip(preceded, l0, r);
        m_x += preceded ? l1 : l0;
        const CToleranceGlyph& glyph = GetToleranceGlyph(code);
        if (m_create)
            AddGlyph(glyph);
        // Glyphs are one unit high, so the text height scales their advance directly.
        m_x += glyph.advance * std::fabs(m_h) + r;
        return true;
    }

private:
    bool Skip(bool preceded, double l0, double r)
    {
        // A missing last element still closes a cell that has content: a value without a material
        // symbol gets its right pad here. A cell with nothing in it has preceded false throughout
        // and keeps width 0. A missing middle element passes r as 0, differs from l0 and adds
        // nothing.
        if (preceded && std::fabs(r - l0) < 1e-7)
            m_x += r;
        return false;
    }

    CCadObject* NewObject()
    {
        CCadObject* o = m_d.generated->AddNew();
        // Only the layer is taken over here; the colour follows for all generated objects in
        // SetGeneratedColor.
        o->layer = m_owner.layer;
        return o;
    }

    void AddText(const CString& text)
    {
        DimTextMaker maker = GetDimTextMaker();
        // With no text maker no object is created, but Text still advances, so the cell keeps its
        // width.
        if (!maker)
            return;
        CDimTextItem item;
        item.text = text;
        item.position = Turned(m_x, m_y, m_d.insertion, m_d.angle);
        item.angle = m_d.angle;
        item.height = m_h;
        item.alignment = kMiddleLeft;
        maker(NewObject(), item, m_plain);
    }

    void AddGlyph(const CToleranceGlyph& glyph)
    {
        for (const auto& stroke : glyph.strokes)
        {
            // A stroke needs two points to form a line.
            if (stroke.size() < 2)
                continue;
            auto at = [&](const CToleranceGlyph::Point& p)
            {
                const VERTEX v = Turned(m_x + p.x * m_h, m_y + p.y * m_h, m_d.insertion, m_d.angle);
                return GeoPoint{v.x, v.y};
            };
            GeoCurve* c = GeoPolylineNew(at(stroke.front()));
            for (size_t i = 1; i < stroke.size(); ++i)
                GeoPolylineLineTo(c, at(stroke[i]));
            NewObject()->SetPolylineCurve(c, TRUE);
        }
    }

    CCadObject& m_owner;
    CCadToleranceData& m_d;
    BOOL m_create;
    double m_h;
    CTextStyle m_plain;
    double m_x = 0.0;
    double m_y = 0.0;
};

void SetGeneratedColor(CCadToleranceData& d, const CCadObject& owner)
{
    // -2 takes the colour of the frame object itself.
    const short color = d.style->textColor == -2 ? owner.color : d.style->textColor;
    for (const auto& o : *d.generated)
        o->color = color;
}

void AddPathPoint(CLineTypePath& path, bool first, const VERTEX& a, const VERTEX& b, const CLineType* lt,
                  double scale)
{
    // Only the first segment uses a and scale; later ones continue from the end of the path, so
    // the outline is one connected run.
    if (first)
        AddDimLine(path, a, b, lt, scale);
    else if (lt)
        path.AddPatternLineTo(b.x, b.y, lt);
    else
        path.AddLineTo(b.x, b.y);
}
} // namespace

CCadToleranceData* GetToleranceData(const CCadObject& obj)
{
    return obj.type == CAD_OBJ_TOLERANCE_FRAME ? dynamic_cast<CCadToleranceData*>(obj.data.get()) : nullptr;
}

void LayoutToleranceFrame(CCadObject& obj, double widths[28], double heights[5], BOOL create)
{
    // Cleared before the data check, so a caller with another kind of object reads zeros.
    for (int i = 0; i < 28; ++i)
        widths[i] = 0.0;
    for (int i = 0; i < 5; ++i)
        heights[i] = 0.0;
    CCadToleranceData* d = GetToleranceData(obj);
    if (!d)
        return;
    const CToleranceCells& c = d->cells;
    CellWriter w(obj, *d, create);
    const double p = w.Pad(), H = w.RowHeight();
    const double x0 = d->insertion.x;
    double y = d->insertion.y;
    // A cell's width is how far the writer moved since from. Cell 2 of row 1 goes to index 4 + 8 +
    // 1 = 13.
    auto cell = [&](int k, int r, double from) { widths[4 + 4 * k + r] = w.X() - from; };
    auto finishRow = [&](int r)
    {
        widths[r] = w.X() - x0;
        // An empty row gets no height and does not move y, so the next filled row takes its place.
        // At text height 10, with only rows 0 and 3 filled, the heights are 34, 17, 0, 0, 17.
        if (widths[r] > 1e-7)
        {
            heights[r + 1] = H;
            y -= H;
        }
    };
    for (int r = 0; r < 2; ++r)
    {
        w.StartRow(x0, y);
        double from = w.X();
        w.Symbol(c.symbol[r], false, p, p, p);
        cell(0, r, from);
        for (int i = 0; i < 2; ++i)
        {
            from = w.X();
            // Diameter and value leave no space behind them, because the material step closes the
            // cell whether or not it has a symbol. With pad 5, a value 12 wide and nothing else
            // gives 5 + 12 + 5 = 22.
            const bool dia = w.Symbol(c.diameter[r][i], false, p, p, 0.0);
            const bool val = w.Text(c.tolerance[r][i], dia, 0.0, p, 0.0);
            w.Symbol(c.material[r][i], dia || val, 0.0, p, p);
            cell(1 + i, r, from);
        }
        for (int j = 0; j < 3; ++j)
        {
            from = w.X();
            const bool datum = w.Text(c.datum[r][j], false, p, p, 0.0);
            w.Symbol(c.datumMaterial[r][j], datum, 0.0, p, p);
            cell(3 + j, r, from);
        }
        finishRow(r);
    }
    w.StartRow(x0, y);
    const bool height = w.Text(c.height, false, p, p, 0.0);
    w.Symbol(c.projectedZone, height, 0.0, p, p);
    // The last two rows are a single cell, so its width equals that of the row.
    cell(0, 2, x0);
    finishRow(2);
    w.StartRow(x0, y);
    w.Text(c.datumIdentifier, false, p, p, p);
    cell(0, 3, x0);
    finishRow(3);
    heights[0] = heights[1] + heights[2] + heights[3] + heights[4];
}

void UpdateToleranceFrame(CCadObject& obj)
{
    CCadToleranceData* d = GetToleranceData(obj);
    if (!d)
        return;
    // The layout below appends new objects, so the old ones must go first.
    d->generated->DeleteContents();
    double widths[28], heights[5];
    LayoutToleranceFrame(obj, widths, heights, TRUE);
    SetGeneratedColor(*d, obj);
    // BuildToleranceFrameStrokes keeps a list that is not empty, so clearing it is what makes a
    // changed frame get new strokes.
    d->strokes->RemoveAll();

    const double x0 = d->insertion.x, y0 = d->insertion.y;
    GeoCurve* outline = GeoPolylineNew({x0, y0});
    auto to = [&](double x, double y)
    {
        const VERTEX v = Turned(x, y, d->insertion, d->angle);
        CCadObject::AppendPointToCurve(outline, v.x, v.y);
    };
    double y = y0;
    bool first = true;
    for (int r = 0; r < 4; ++r)
    {
        if (widths[r] <= 1e-7)
            continue;
        if (first)
        {
            // From the insertion point the outline goes up half a row, then down the right side in
            // steps and back along the bottom. One row 40 by 17 at (0,0) gives (0,0), (0,8.5),
            // (40,8.5), (40,-8.5), (0,-8.5), (0,0).
            y = y0 + heights[r + 1] / 2;
            to(x0, y);
            first = false;
        }
        to(x0 + widths[r], y);
        y -= heights[r + 1];
        to(x0 + widths[r], y);
    }
    to(x0, y);
    to(x0, y0);
    obj.curve.reset(outline);
}

void SetToleranceFrame(CCadObject& obj, VERTEX insertion, double angle, const CToleranceCells* cells,
                       const CDimStyle* style)
{
    obj.Clear(FALSE, FALSE);
    obj.type = CAD_OBJ_TOLERANCE_FRAME;
    auto data = std::make_unique<CCadToleranceData>();
    data->insertion = insertion;
    data->angle = angle;
    if (cells)
        data->cells = *cells;
    if (style)
        data->style->Assign(*style);
    // The data must be attached before the update, which looks it up through the object.
    obj.data = std::move(data);
    UpdateToleranceFrame(obj);
    obj.flags |= CADOBJ_MODIFIED;
    obj.InvalidateCache();
}

BOOL BuildToleranceFrameStrokes(CCadObject& obj, CCadDC* dc)
{
    CCadToleranceData* d = GetToleranceData(obj);
    if (!d)
        return FALSE;
    if (d->strokes->GetSize() > 0)
        return TRUE;
    // Has to come before any stroke is added, since the update empties the list.
    if (!obj.curve)
        UpdateToleranceFrame(obj);
    double widths[28], heights[5];
    // Measures only; creating here would double the generated texts and symbols.
    LayoutToleranceFrame(obj, widths, heights, FALSE);
    const CDimStyle& st = *d->style;
    const CLineType* lt = ResolveDimLinetype(dc, &obj, st.dimLineLinetypeMode, st.dimLineLinetype);
    const double scale = lt ? static_cast<double>(obj.linetypeScale) * lt->scale : 1.0;
    CLineTypePath& path = *d->strokes;

    const GeoCurve* outline = obj.curve.get();
    const int n = outline ? GeoPolylineGetCount(outline) : 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        int isArc = 0;
        GeoPoint a{}, b{}, centre{};
        double bulge = 0.0, radius = 0.0, sweep = 0.0;
        if (!GeoPolylineGetSegment(outline, i, &isArc, &a, &b, &bulge, &centre, &radius, &sweep))
            continue;
        AddPathPoint(path, i == 0, DimPoint(a.x, a.y), DimPoint(b.x, b.y), lt, scale);
    }

    const VERTEX& ins = d->insertion;
    const double x0 = ins.x;
    double y = ins.y;
    for (int r = 0; r < 4; ++r)
    {
        const double hr = heights[r + 1];
        const double wr = widths[r];
        if (wr > 1e-7)
        {
            // Rows 0 and 1 have six cells: symbol, two tolerances and three datums.
            const int cells = r < 2 ? 6 : 1;
            double x = x0;
            for (int k = 0; k < cells; ++k)
            {
                const double wc = widths[4 + 4 * k + r];
                if (wc <= 1e-7)
                    continue;
                x += wc;
                // A cell that ends short of the row width gets a vertical line at its right edge;
                // the one that reaches it gets the line along the bottom of the row. Cells of 10
                // and 20 give a separator at 10 and the bottom line at 30. The small margin
                // absorbs rounding in the summed widths.
                if (x < x0 + wr - 1e-9)
                    AddDimLine(path, Turned(x, y - hr / 2, ins, d->angle),
                               Turned(x, y + hr / 2, ins, d->angle), lt, scale);
                else
                    AddDimLine(path, Turned(x, y - hr / 2, ins, d->angle),
                               Turned(x0, y - hr / 2, ins, d->angle), lt, scale);
            }
        }
        // Moves from one middle line to the next by a full row height; empty rows add 0.
        y -= hr;
    }
    return TRUE;
}

BOOL DrawToleranceFrame(CCadObject& obj, CCadDC* dc)
{
    CCadToleranceData* d = GetToleranceData(obj);
    if (!d || !dc || !Finite({d->insertion.x, d->insertion.y, d->angle}))
        return FALSE;
    // Must precede the stroke build, because the update discards existing strokes.
    if (d->generated->GetSize() == 0)
        UpdateToleranceFrame(obj);
    BuildToleranceFrameStrokes(obj, dc);
    dc->SelectObjectPen(&obj);
    DrawDimStrokes(dc, obj, d->style->dimLineWeight, d->style->dimLineColor, *d->strokes);
    const BOOL selected = obj.IsSelected();
    for (const auto& o : *d->generated)
    {
        // The generated objects take on the frame's selection state at each drawing, so they show
        // selected together with it.
        o->Select(selected, 0);
        o->Draw(dc);
    }
    return TRUE;
}

BOOL GetToleranceFrameInsertPoint(const CCadObject& obj, VERTEX* out)
{
    const CCadToleranceData* d = GetToleranceData(obj);
    // On failure out is left untouched.
    if (!d || !out)
        return FALSE;
    *out = d->insertion;
    return TRUE;
}

double GetToleranceFrameAngle(const CCadObject& obj)
{
    const CCadToleranceData* d = GetToleranceData(obj);
    return d ? d->angle : 0.0;
}
