#pragma once
// The export builder's side of the stroke export: linetype strokes, hatch lines and
// arrowhead solids of a stroke cache become LINE, ARC, CIRCLE, TEXT and SOLID entities of
// the builder's current block or main list.
#include "drawgeom/LineTypePath.h"
#include "dxf/DxfDrawingWrapper.h"

class CDxfBuilderStrokeWriter final : public CDxfStrokeWriter
{
public:
    // The strokes are the pattern already: they go out without a linetype; the builder's
    // linetype, colour and lineweight come back when this ends.
    explicit CDxfBuilderStrokeWriter(CDxfDrawing* builder);
    ~CDxfBuilderStrokeWriter() override;
    CDxfBuilderStrokeWriter(const CDxfBuilderStrokeWriter&) = delete;
    CDxfBuilderStrokeWriter& operator=(const CDxfBuilderStrokeWriter&) = delete;

    void Line(double x1, double y1, double x2, double y2) override;
    void Arc(double cx, double cy, double r, double startDeg, double endDeg) override;
    void Circle(double cx, double cy, double r) override;
    void Color(int color) override;
    void LineWeight(int weight) override;
    void Text(double x, double y, double height, double widthFactor, double angleDeg,
              const char* text) override;
    void Solid(const double* xy4x2) override;

    // Entities the builder refused.
    int Refused() const { return m_refused; }

private:
    void Count(int32_t id) { m_refused += id ? 0 : 1; }

    CDxfDrawing* m_builder;
    int32_t m_ltype;
    int16_t m_color;
    int16_t m_lineweight;
    int m_refused = 0;
};
