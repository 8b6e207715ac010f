#pragma once
// The DXF writer's side of the stroke export: linetype strokes and arrowhead solids become
// plain LINE, ARC, CIRCLE, TEXT and SOLID entities of an open DXF writer.
#include "drawgeom/LineTypePath.h"
#include "dxf/DxfStream.h"

#include <string>

class CDxfStreamStrokeWriter final : public CDxfStrokeWriter
{
public:
    // The strokes are the pattern already: they are written continuous on the writer's
    // current layer; the writer's linetype, colour and width come back when this ends.
    explicit CDxfStreamStrokeWriter(DxfWriter* writer);
    ~CDxfStreamStrokeWriter() override;
    CDxfStreamStrokeWriter(const CDxfStreamStrokeWriter&) = delete;
    CDxfStreamStrokeWriter& operator=(const CDxfStreamStrokeWriter&) = delete;

    void Line(double x1, double y1, double x2, double y2) override;
    void Arc(double cx, double cy, double r, double startDeg, double endDeg) override;
    void Circle(double cx, double cy, double r) override;
    void Color(int color) override;
    void LineWeight(int weight) override;
    void Text(double x, double y, double height, double widthFactor, double angleDeg,
              const char* text) override;
    void Solid(const double* xy4x2) override;

    // False once an entity could not be written (no section open, a failed write).
    bool Ok() const { return m_ok; }

private:
    DxfWriter* m_writer;
    std::string m_layer;
    std::string m_ltype;
    int m_color;
    int m_width;
    bool m_ok = true;
};
