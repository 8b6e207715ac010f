#pragma once
// CLineTypePath: the strokes of an entity drawn with a dashed or complex linetype, built
// once from the entity's geometry and its linetype, cached in the entity and replayed on
// every redraw. Explode and the DXF export turn the same strokes into plain entities.
#include "drawing/CadObjectData.h"
#include "platform/afx/AfxTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCadDC;
class CCadObject;
class CLineType;
class CTextStyle;

enum : BYTE
{
    LTSEG_LINE = 0,
    LTSEG_LINETO = 1,
    LTSEG_ARC = 2,
    LTSEG_CIRCLE = 3,
    LTSEG_OUTLINE_LINE = 4,
    LTSEG_OUTLINE_ARC = 5,
    LTSEG_FILL = 6,
    LTSEG_PEN = 7,
    LTSEG_FIRST_CHAR = 8,
};

// Colour value of a segment that keeps the current pen.
inline constexpr short kLtKeepPen = -99;

struct CLineTypeSegment
{
    BYTE kind = 255;
    short value = -1;
    // Relative to the path origin.
    float x1 = 0, y1 = 0;
    float x2 = 0, y2 = 0;
    float extra = 0;
};

// What the DXF writer offers the stroke export (angles in degrees).
class CDxfStrokeWriter
{
public:
    virtual ~CDxfStrokeWriter() = default;
    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    virtual void Arc(double cx, double cy, double r, double startDeg, double endDeg) = 0;
    virtual void Circle(double cx, double cy, double r) = 0;
    virtual void Color(int color) = 0;
    virtual void LineWeight(int weight) = 0;
    virtual void Text(double x, double y, double height, double widthFactor, double angleDeg,
                      const char* text) = 0;
    virtual void Solid(const double* xy4x2) = 0;
};

class CLineTypePath : public CCadDisplayCache
{
public:
    struct Dash
    {
        double length;
        double offset;
        bool visible;
    };

    CLineTypePath() = default;
    ~CLineTypePath() override = default;
    std::unique_ptr<CCadDisplayCache> Clone() const override;

    void RemoveAll();
    void CopyFrom(const CLineTypePath& other);
    int GetSize() const { return static_cast<int>(m_segments.size()); }
    const CLineTypeSegment& GetAt(int i) const { return m_segments[static_cast<size_t>(i)]; }
    double OriginX() const { return m_originX; }
    double OriginY() const { return m_originY; }

    // ---- segment builders ----
    void AddLine(double x1, double y1, double x2, double y2, int color, BOOL outline);
    void AddLineTo(double x, double y);
    void AddArc(double cx, double cy, double r, double start, double sweep, int color, BOOL outline);
    void AddCircle(double cx, double cy, double r, int color);
    void AddFill(double x, double y, int color, double size, double seedHeight);
    void AddPenChange(int color, int lineweight);
    void AddCharacter(int code, double x, double y, double angle);

    // ---- pattern builders ----
    // True when the linetype's dashes can be walked (dash kind, two dashes, long enough).
    static bool IsWalkable(const CLineType* lt);
    void BuildDashes(const CLineType* lt, double fitLength, double scale);
    void MoveTo(double x, double y, int color);
    // The direction the curve takes after the run walked next (radians): offset dashes near
    // that corner keep to its inside instead of crossing the other leg. The direction a
    // run ends in is kept for the corner at the start of the run after it.
    void SetNextDirection(double angle);
    void WalkLineTo(double x, double y, BOOL hasOffsets, BOOL last);
    void WalkArc(double cx, double cy, double r, double start, double sweep, double endX, double endY,
                 BOOL hasOffsets, BOOL last);
    void AddPatternLine(double x1, double y1, double x2, double y2, const CLineType* lt, double scale,
                        int color);
    void AddPatternLineTo(double x, double y, const CLineType* lt);
    void AddPatternLineWithPhase(double x1, double y1, double x2, double y2, const CLineType* lt,
                                 double scale, int color, double phase);
    void AddPatternCircle(double cx, double cy, double r, const CLineType* lt, double scale, int color);
    void AddPatternArc(double cx, double cy, double r, double start, double sweep, const CLineType* lt,
                       double scale, int color);

    void Draw(CCadDC* dc, const CCadObject* obj) const;
    // Plain entities through addNew (the container's AddNew).
    void ToEntities(const std::function<CCadObject*()>& addNew, int color, int layer, int lineweight) const;
    void ToDxf(CDxfStrokeWriter* writer, const CTextStyle* style, int color) const;

    double PatternLength() const { return m_patternLength; }
    const std::vector<Dash>& ScaledDashes() const { return m_dashes; }
    double CurrentX() const { return m_curX; }
    double CurrentY() const { return m_curY; }
    int penStyle = 0;

private:
    void FixOrigin(double x, double y);
    CLineTypeSegment& Push(BYTE kind, short value);
    struct Run;
    void Walk(const Run& run, BOOL hasOffsets, BOOL last);
    void Boundary(double x, double y, int dash);

    std::vector<CLineTypeSegment> m_segments;
    double m_curX = 0, m_curY = 0;
    double m_strokeX = 0, m_strokeY = 0;
    int m_strokeStartSet = 0;
    int m_dashIndex = -1;
    double m_dashTravel = 0;
    int m_newStroke = 1;
    int m_strokeColor = -1;
    bool m_hasPrevious = false, m_hasNext = false;
    double m_previousAngle = 0, m_nextAngle = 0;
    std::vector<Dash> m_dashes;
    double m_patternLength = 0;
    double m_originX = 0, m_originY = 0;
    int m_originSet = 0;
};

// Every walked run stops short at this many dashes: a pattern thousands of times finer
// than its curve would otherwise fill the memory with strokes no one can see.
inline constexpr long kMaxDashesPerRun = 200000;
