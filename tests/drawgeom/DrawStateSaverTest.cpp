// The render context's state saver: what it keeps comes back on every way out, and the
// context's pen and brush caches stay true across saved target states and target switches.
#include "drawgeom/DrawStateSaver.h"
#include "RecordingSink.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "drawing/SymbolObjects.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
// The context holds plain pointers to its neighbours, so they are declared before it and outlive
// it. They are set before BeginDraw, and the destructor body runs EndDraw while the members still
// exist. A test that leaves other pointers in dc must put these back first.
struct Ctx
{
    CViewMapping mapping;
    CRecordingSink sink{&mapping};
    CCadColorTable colors;
    CCadDC dc;
    Ctx()
    {
        dc.target = &sink;
        dc.mapping = &mapping;
        dc.colorTable = &colors;
        dc.BeginDraw();
    }
    ~Ctx() { dc.EndDraw(); }
};

// Everything a part of the saver keeps, except the tools.
auto Fields(const CCadDC& dc)
{
    // make_tuple copies the values, so the result is a snapshot that later changes to dc do not
    // touch. The background mode and colour come from whichever target is current, with 0 standing
    // in when there is none.
    return std::make_tuple(dc.forcedColor, dc.forcedWidth, dc.previewMode, dc.overrideByLayer, dc.overrideRgb,
                           dc.blockColor, dc.blockLinetype, dc.blockLineWeight, dc.blockLayer, dc.insideBlock,
                           dc.symbols, dc.colorTable, dc.lineWeights, dc.linetypes, dc.hatches, dc.layers,
                           dc.reservedFactor, dc.unitFactor, dc.drawingScale, dc.xrefDepth, dc.mapping,
                           dc.clipRect, dc.target, dc.showPrintArea, dc.collector, dc.textTransform,
                           dc.target ? dc.target->GetBkMode() : 0, dc.target ? dc.target->GetBkColor() : 0);
}

// With all bits set, a part given a new bit is covered without a change here.
constexpr unsigned kEveryPart = ~0u;

// Changes every field a saver keeps, and the tools, and leaves half way.
void ScribbleAndLeaveEarly(CCadDC* dc, CDrawSink* other, unsigned parts)
{
    // Built before the first change, so that it sees the old values. Its destructor does the
    // restoring on the way out.
    CDrawStateSaver saver(dc, parts);
    // These are static because dc still points to them after the return when the given parts do
    // not cover those fields.
    static CViewMapping otherMapping;
    static const CRect otherClip{1, 2, 3, 4};
    static const CTextShape shape;
    dc->SelectPen(PS_DASH, 4, RGB(9, 9, 9));
    dc->SelectBrush2(RGB(8, 8, 8));
    dc->target->IntersectClip(otherClip);
    dc->target->SetBkMode(OPAQUE);
    dc->target->SetBkColor(RGB(7, 7, 7));
    dc->forcedColor = RGB(1, 1, 1);
    dc->forcedWidth = 6;
    dc->previewMode = 1;
    dc->overrideByLayer = 1;
    dc->overrideRgb = RGB(2, 2, 2);
    dc->blockColor = 3;
    dc->blockLinetype = 4;
    dc->blockLineWeight = 5;
    // The context's own address serves as a recognisable non-null value here and in the two casts
    // below. It is there to be compared, not to be used as an object of that type.
    dc->blockLayer = reinterpret_cast<CCadLayer*>(dc);
    dc->insideBlock = 1;
    dc->symbols = nullptr;
    dc->colorTable = nullptr;
    dc->layers = reinterpret_cast<CCadLayers*>(dc);
    dc->reservedFactor = 2;
    dc->unitFactor = 3;
    dc->drawingScale = 4;
    dc->xrefDepth = 5;
    dc->mapping = &otherMapping;
    dc->clipRect = &otherClip;
    dc->showPrintArea = 1;
    dc->collector = reinterpret_cast<CGVKCurvesView*>(dc);
    dc->textTransform = &shape;
    // The switch comes after the changes to the first target, so the saver has to go back to that
    // target and undo its clip and background, although another one is current on leaving.
    dc->SetTarget(other);
    dc->SelectPen(PS_DOT, 0, RGB(6, 6, 6));
    if (dc->forcedWidth == 6)
        return;
    dc->forcedWidth = 0;
}
} // namespace

TEST(DrawStateSaver, EveryPartComesBackOnAnEarlyReturn)
{
    Ctx x;
    CRecordingSink other;
    x.dc.SelectPen(PS_SOLID, 1, RGB(0, 0, 255));
    x.dc.SelectBrush(RGB(0, 255, 0));
    const auto before = Fields(x.dc);
    const int saves = x.sink.saves, restores = x.sink.restores;
    ScribbleAndLeaveEarly(&x.dc, &other, kEveryPart);
    EXPECT_TRUE(Fields(x.dc) == before);
    EXPECT_EQ(x.sink.saves - saves, 1);
    EXPECT_EQ(x.sink.restores - restores, 1) << "the target's state comes back once";
    // The pen and brush are selected again on the target, the caches saying so.
    CDrawPoint p[2] = {{0, 0}, {5, 5}};
    // Drawing on the sink directly bypasses the context, so the recorded primitive shows what the
    // target really has selected. The context's own values are then checked against it.
    x.sink.Polygon(p, 2);
    EXPECT_EQ(x.sink.primitives.back().penStyle, PS_SOLID);
    EXPECT_EQ(x.sink.primitives.back().penWidth, 1);
    EXPECT_EQ(x.sink.primitives.back().penColor, RGB(0, 0, 255));
    EXPECT_EQ(x.sink.primitives.back().brush, RGB(0, 255, 0));
    EXPECT_EQ(x.dc.GetPenColor(), RGB(0, 0, 255));
    EXPECT_EQ(x.dc.brushSelected, 1);
}

TEST(DrawStateSaver, OnlyTheGivenPartsComeBack)
{
    struct Case
    {
        const char* what;
        unsigned parts;
        bool forcedWidthBack, previewBack, tablesBack;
    };
    const Case cases[] = {
        {"forced width", CDrawStateSaver::kForcedWidth, true, false, false},
        {"width and preview", CDrawStateSaver::kForcedWidth | CDrawStateSaver::kPreviewMode, true, true,
         false},
        {"tables", CDrawStateSaver::kTables, false, false, true},
        {"nothing", 0, false, false, false},
    };
    for (const Case& c : cases)
    {
        Ctx x;
        CRecordingSink other;
        CCadColorTable* table = x.dc.colorTable;
        ScribbleAndLeaveEarly(&x.dc, &other, c.parts);
        // Comparing two truth values checks both directions: a part that was asked for must come
        // back, and one that was not must keep its changed value.
        EXPECT_EQ(x.dc.forcedWidth == -1, c.forcedWidthBack) << c.what;
        EXPECT_EQ(x.dc.previewMode == 0, c.previewBack) << c.what;
        EXPECT_EQ(x.dc.colorTable == table, c.tablesBack) << c.what;
        // The sink other is destroyed before x, whose destructor still calls EndDraw. The context
        // must therefore have its own target, mapping and table again by then.
        x.dc.target = &x.sink;
        x.dc.mapping = &x.mapping;
        x.dc.colorTable = table;
    }
}

TEST(DrawStateSaver, UnknownPenStaysUnknown)
{
    Ctx x;
    x.dc.ForgetPen();
    {
        CDrawStateSaver saver(&x.dc, CDrawStateSaver::kPen);
        x.dc.SelectPen(PS_SOLID, 0, RGB(255, 0, 0));
    }
    EXPECT_EQ(x.dc.GetPenColor(), static_cast<COLORREF>(-1));
    const int changes = x.sink.penChanges;
    // The same red pen is chosen on purpose. If the cache still claimed it, the call would be
    // skipped and the count would stay at 0.
    x.dc.SelectPen(PS_SOLID, 0, RGB(255, 0, 0));
    EXPECT_EQ(x.sink.penChanges - changes, 1) << "the next pen reaches the target";
}

TEST(DrawStateSaver, ToolsAreSelectedAgainAfterTheTargetsStateComesBack)
{
    // The target's own restore takes its pen and brush back: the caches must not claim
    // the ones chosen inside.
    Ctx x;
    {
        CDrawStateSaver clip(&x.dc, CDrawStateSaver::kClip);
        x.dc.SelectPen(PS_SOLID, 2, RGB(255, 0, 0));
        x.dc.SelectBrush(RGB(255, 0, 0));
    }
    const int pens = x.sink.penChanges, brushes = x.sink.brushChanges;
    x.dc.SelectPen(PS_SOLID, 2, RGB(255, 0, 0));
    x.dc.SelectBrush(RGB(255, 0, 0));
    EXPECT_EQ(x.sink.penChanges - pens, 1);
    EXPECT_EQ(x.sink.brushChanges - brushes, 1);
}

TEST(DrawStateSaver, AdoptedStateComesBackOnceAndCanBeHandedOn)
{
    Ctx x;
    const int restores = x.sink.restores;
    {
        CDrawStateSaver outer(&x.dc, CDrawStateSaver::kClip);
        // ReleaseClip passes the saved state to inner and leaves outer with nothing to put back.
        // Both go out of scope here, yet a single restore is counted.
        CDrawStateSaver inner(&x.dc, CDrawStateSaver::AdoptedClip{outer.ReleaseClip()});
    }
    EXPECT_EQ(x.sink.restores - restores, 1);
    {
        // An adopted state of 0 means there is nothing to restore, so the count of 2 below comes
        // from early alone.
        CDrawStateSaver none(&x.dc, CDrawStateSaver::AdoptedClip{0});
        CDrawStateSaver early(&x.dc, CDrawStateSaver::kClip);
        early.Restore();
        EXPECT_EQ(x.sink.restores - restores, 2);
    }
    EXPECT_EQ(x.sink.restores - restores, 2) << "a saver puts back only once";
    // A null context must be accepted both when the saver is built and when it is destroyed.
    CDrawStateSaver nothing(nullptr, kEveryPart);
}

TEST(DrawStateSaver, StampingKeepsTheTargetsPenTrue)
{
    // A symbol of one horizontal line, stamped in red while the target has a blue pen.
    CSymbol symbol;
    auto* objects = dynamic_cast<CContainerSymbolObjects*>(symbol.GetObjects());
    ASSERT_NE(objects, nullptr);
    CCadObject* line = objects->GetContainer()->AddNew();
    line->type = CAD_OBJ_LINE;
    line->SetLineSegment(-1, 0, 1, 0);
    Ctx x;
    x.dc.forcedColor = RGB(255, 0, 0);
    x.dc.SelectPen(PS_SOLID, 0, RGB(255, 0, 0));
    CStampingResult r;
    ASSERT_TRUE(RenderSymbolForStamping(symbol, &x.dc, 20, 0, FALSE, &r));
    // The mask drops the top byte. Red is the high byte of the rest here, whereas RGB() puts it in
    // the low one.
    EXPECT_EQ(r.image.pixel(20, 20) & 0xFFFFFF, 0xFF0000u) << "the stamp's own pen is red";
    x.dc.SelectPen(PS_SOLID, 0, RGB(0, 0, 255));
    ASSERT_TRUE(RenderSymbolForStamping(symbol, &x.dc, 20, 0, FALSE, &r));
    // The second stamp was drawn in red while the target held blue. If stamping left red in the
    // pen cache, this call would be skipped and the line below would come out blue.
    x.dc.SelectPen(PS_SOLID, 0, RGB(255, 0, 0));
    CDrawPoint p[2] = {{0, 0}, {5, 5}};
    x.sink.Polyline(p, 2);
    EXPECT_EQ(x.sink.primitives.back().penColor, RGB(255, 0, 0)) << "the target's pen is red again";
}
