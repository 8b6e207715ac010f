/*
 * Breaks lines, arcs and circles into the strokes of a line type, keeps them as a flat list of
 * segments, and replays that list to a device, to drawing entities or to a DXF writer. A patterned
 * path scales the dashes with BuildDashes, sets the start with MoveTo and then walks its runs; the
 * place reached in the pattern is kept between runs, so dashes bend around corners. Segment
 * coordinates are floats relative to an origin fixed by the first point added, and the replays add
 * that origin back. Line-to segments store just their end, so the order of the list matters.
 */
#include "drawgeom/LineTypePath.h"

#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawing/CadObject.h"
#include "styles/LineType.h"
#include "styles/TextStyle.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
// Serves as the smallest useful length in drawing units and also as the smallest useful angle in
// radians.
constexpr double kZero = 1e-7;

// The pen colour of the latest outline drawn by any path: the border of the next fill.
COLORREF g_lastOutlineColor = 0;
} // namespace

// One straight or circular run of a walk, addressed by the length walked along it.
struct CLineTypePath::Run
{
    bool arc = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double cx = 0, cy = 0, r = 0, a0 = 0, sweep = 0;
    double length = 0;

    double Dir() const { return sweep >= 0 ? 1.0 : -1.0; }
    // Arc length over radius gives the angle walked: with r 2, a0 0 and a negative sweep, s 1 lies
    // at -0.5 radians. r is not zero here, because WalkArc turns away arcs without length.
    double AngleAt(double s) const { return a0 + Dir() * s / r; }
    void At(double s, double* x, double* y) const
    {
        if (arc)
        {
            double a = AngleAt(s);
            *x = cx + r * std::cos(a);
            *y = cy + r * std::sin(a);
            return;
        }
        double t = length > 0 ? s / length : 0;
        *x = x0 + (x1 - x0) * t;
        *y = y0 + (y1 - y0) * t;
    }
    // The point displaced by o to the left of the walking direction.
    void OffsetAt(double s, double o, double* x, double* y) const
    {
        if (arc)
        {
            double a = AngleAt(s);
            // Left of a counter-clockwise walk is towards the centre, so a positive offset shrinks
            // the radius there and widens it on a clockwise walk. With r 10 and o 2 the radius
            // becomes 8 or 12.
            double rr = r - Dir() * o;
            *x = cx + rr * std::cos(a);
            *y = cy + rr * std::sin(a);
            return;
        }
        At(s, x, y);
        // The unit direction turned a quarter to the left is (-uy, ux). The division needs a run
        // with length, which WalkLineTo ensures before it builds one.
        double ux = (x1 - x0) / length;
        double uy = (y1 - y0) / length;
        *x += -uy * o;
        *y += ux * o;
    }
    // Direction of travel, radians.
    double AngleOfTravel(double s) const
    {
        // The tangent stands a quarter turn ahead of the radius, on the side the arc is walked to.
        if (arc)
            return AngleAt(s) + Dir() * kPi / 2;
        return std::atan2(y1 - y0, x1 - x0);
    }
};

// The copy can be replayed, but it does not take over the dashes or the walk position, so a
// pattern cannot be continued on it without building the dashes again.
std::unique_ptr<CCadDisplayCache> CLineTypePath::Clone() const
{
    auto copy = std::make_unique<CLineTypePath>();
    copy->CopyFrom(*this);
    return copy;
}

void CLineTypePath::RemoveAll()
{
    // The origin stays fixed, so segments added afterwards are still stored relative to the
    // earlier first point.
    m_segments.clear();
}

void CLineTypePath::CopyFrom(const CLineTypePath& other)
{
    m_segments = other.m_segments;
    m_originX = other.m_originX;
    m_originY = other.m_originY;
    m_originSet = other.m_originSet;
    penStyle = other.penStyle;
}

// Must run before a point is stored. Near 5,000,000 neighbouring floats are 0.5 apart, so absolute
// coordinates would lose their fractions, while distances from a nearby origin keep them.
void CLineTypePath::FixOrigin(double x, double y)
{
    if (!m_originSet)
    {
        m_originX = x;
        m_originY = y;
        m_originSet = 1;
    }
}

// The reference points into the vector and is good until the next push, so callers fill the
// segment at once.
CLineTypeSegment& CLineTypePath::Push(BYTE kind, short value)
{
    m_segments.push_back(CLineTypeSegment{});
    CLineTypeSegment& s = m_segments.back();
    s.kind = kind;
    s.value = value;
    return s;
}

void CLineTypePath::AddLine(double x1, double y1, double x2, double y2, int color, BOOL outline)
{
    FixOrigin(x1, y1);
    CLineTypeSegment& s = Push(outline ? LTSEG_OUTLINE_LINE : LTSEG_LINE, static_cast<short>(color));
    s.x1 = static_cast<float>(x1 - m_originX);
    s.y1 = static_cast<float>(y1 - m_originY);
    s.x2 = static_cast<float>(x2 - m_originX);
    s.y2 = static_cast<float>(y2 - m_originY);
}

// The start is implied by where the previous segment ended. Draw selects no pen for a line-to
// either, so it is drawn with the pen of the segment before it.
void CLineTypePath::AddLineTo(double x, double y)
{
    FixOrigin(x, y);
    CLineTypeSegment& s = Push(LTSEG_LINETO, static_cast<short>(m_strokeColor));
    s.x2 = static_cast<float>(x - m_originX);
    s.y2 = static_cast<float>(y - m_originY);
}

void CLineTypePath::AddArc(double cx, double cy, double r, double start, double sweep, int color,
                           BOOL outline)
{
    FixOrigin(cx, cy);
    CLineTypeSegment& s = Push(outline ? LTSEG_OUTLINE_ARC : LTSEG_ARC, static_cast<short>(color));
    s.x1 = static_cast<float>(cx - m_originX);
    s.y1 = static_cast<float>(cy - m_originY);
    // Arcs reuse the second point for the start angle and the signed sweep, in radians, and extra
    // for the radius. These are not positions, so the origin is not subtracted.
    s.x2 = static_cast<float>(start);
    s.y2 = static_cast<float>(sweep);
    s.extra = static_cast<float>(r);
}

void CLineTypePath::AddCircle(double cx, double cy, double r, int color)
{
    FixOrigin(cx, cy);
    CLineTypeSegment& s = Push(LTSEG_CIRCLE, static_cast<short>(color));
    s.x1 = static_cast<float>(cx - m_originX);
    s.y1 = static_cast<float>(cy - m_originY);
    s.extra = static_cast<float>(r);
}

void CLineTypePath::AddFill(double x, double y, int color, double size, double seedHeight)
{
    FixOrigin(x, y);
    CLineTypeSegment& s = Push(LTSEG_FILL, static_cast<short>(color));
    s.x1 = static_cast<float>(x - m_originX);
    s.y1 = static_cast<float>(y - m_originY);
    // Two lengths rather than a point: Draw measures them in pixels to decide whether the area is
    // large enough to fill.
    s.x2 = static_cast<float>(size);
    s.y2 = static_cast<float>(seedHeight);
}

// A negative colour or lineweight stands for the object's own, which the replays resolve. No
// origin is fixed, as no point is stored.
void CLineTypePath::AddPenChange(int color, int lineweight)
{
    CLineTypeSegment& s = Push(LTSEG_PEN, static_cast<short>(color));
    s.extra = static_cast<float>(lineweight);
}

void CLineTypePath::AddCharacter(int code, double x, double y, double angle)
{
    FixOrigin(x, y);
    // The character code itself serves as the segment kind. A code below LTSEG_FIRST_CHAR would be
    // read as another kind of segment, and one above 255 would wrap in the byte, 300 turning into
    // 44, so both become a question mark.
    CLineTypeSegment& s = Push(static_cast<BYTE>(code < LTSEG_FIRST_CHAR ? '?'
                                                 : code > 255            ? '?'
                                                                         : code),
                               static_cast<short>(m_strokeColor));
    s.x1 = static_cast<float>(x - m_originX);
    s.y1 = static_cast<float>(y - m_originY);
    s.extra = static_cast<float>(angle);
}

// False for a null or solid line type, for fewer than two dashes and for a pattern shorter than
// ten tolerances. The length tested is the unscaled one, so the walks check the scaled length
// again.
bool CLineTypePath::IsWalkable(const CLineType* lt)
{
    return lt && !lt->solid && lt->dashes.GetSize() >= 2 && lt->patternLength >= 10 * CadTolerance();
}

// Scales the dashes into m_dashes, replacing the previous ones. A fitLength of zero or less, such
// as the -1 passed for phased lines, leaves the pattern at its natural length.
void CLineTypePath::BuildDashes(const CLineType* lt, double fitLength, double scale)
{
    m_dashes.clear();
    m_patternLength = 0;
    if (!lt)
        return;
    double c = scale * lt->scale;
    double factor = c;
    m_patternLength = c * lt->patternLength;
    if (lt->adjustPatternLength && fitLength > kZero && lt->patternLength > kZero &&
        c * lt->patternLength > 0)
    {
        // The pattern is stretched or squeezed to fit a whole number of times, at least once. A
        // length of 10 with a scaled pattern of 3 gives floor(3.83) = 3 repeats of 3.333.
        double n = std::floor(fitLength / (c * lt->patternLength) + 0.5);
        if (n < 1)
            n = 1;
        m_patternLength = fitLength / n;
        factor = m_patternLength / lt->patternLength;
    }
    for (INT_PTR i = 0; i < lt->dashes.GetSize(); ++i)
    {
        const VERTEX* v = lt->dashes.GetAt(i);
        m_dashes.push_back(Dash{v->x * factor, v->y * factor, v->flag == 1});
    }
}

void CLineTypePath::MoveTo(double x, double y, int color)
{
    m_curX = x;
    m_curY = y;
    // The index names the last finished dash, so -1 makes the walk begin with dash 0.
    m_dashIndex = -1;
    m_dashTravel = 0;
    m_newStroke = 1;
    m_strokeStartSet = 0;
    m_strokeColor = color;
    m_hasPrevious = m_hasNext = false;
}

// Holds for one run, since a completed walk clears it. MoveTo clears it too, so it has to be given
// after MoveTo and before the run that ends at the corner.
void CLineTypePath::SetNextDirection(double angle)
{
    m_nextAngle = angle;
    m_hasNext = true;
}

// Takes the end point of a dash of an offset line type and joins it to the end of the dash before.
// With visible dashes throughout, the first call after MoveTo just records its point, the second
// adds a line and later ones add line-tos. An invisible dash moves the start along without
// drawing.
void CLineTypePath::Boundary(double x, double y, int dash)
{
    const int n = static_cast<int>(m_dashes.size());
    if (!m_strokeStartSet)
    {
        m_strokeX = x;
        m_strokeY = y;
        m_strokeStartSet = 1;
        return;
    }
    if (m_dashes[static_cast<size_t>(dash)].visible)
    {
        // Adding n keeps the index from going negative: the dash before 0 is n - 1.
        bool previousVisible = m_dashes[static_cast<size_t>((dash - 1 + n) % n)].visible;
        if (m_newStroke || !previousVisible)
            AddLine(m_strokeX, m_strokeY, x, y, m_strokeColor, FALSE);
        else
            AddLineTo(x, y);
        m_newStroke = 0;
    }
    m_strokeX = x;
    m_strokeY = y;
}

// Lays the pattern along one run, resuming at the dash and the distance into it where the previous
// run stopped, and leaves both ready for the next. Without offsets the visible dashes are added
// directly; with offsets the dash ends go through Boundary. last tells that no further run
// follows, so an open offset stroke is finished at the run's end.
void CLineTypePath::Walk(const Run& run, BOOL hasOffsets, BOOL last)
{
    const int n = static_cast<int>(m_dashes.size());
    const double L = run.length;
    double ex, ey;
    run.At(L, &ex, &ey);
    if (n == 0 || m_patternLength <= 0)
        return;
    // The number of dashes the run would need: length 1000 with four dashes in a pattern of 0.5
    // comes to 8000.
    if (L / m_patternLength * n > kMaxDashesPerRun)
    {
        // Finer than anything a screen or a printer can show: the run as it is.
        if (run.arc)
            AddArc(run.cx, run.cy, run.r, run.a0, run.sweep, m_strokeColor, FALSE);
        else
            AddLine(run.x0, run.y0, ex, ey, m_strokeColor, FALSE);
        m_curX = ex;
        m_curY = ey;
        // The plain run interrupts the stroke, so the next offset stroke must open with a full
        // line and not a line-to.
        m_newStroke = 1;
        m_previousAngle = run.AngleOfTravel(L);
        m_hasPrevious = true;
        m_hasNext = false;
        return;
    }
    // A straight piece of a dash begun on the previous run becomes a line-to, which keeps the
    // corner joined in one polyline. Arc pieces are stored whole either way.
    auto addDash = [&](double s0, double s1, bool continuing)
    {
        if (run.arc)
        {
            AddArc(run.cx, run.cy, run.r, run.AngleAt(s0), run.Dir() * (s1 - s0) / run.r, m_strokeColor,
                   FALSE);
            return;
        }
        double ax, ay, bx, by;
        run.At(s0, &ax, &ay);
        run.At(s1, &bx, &by);
        if (continuing)
            AddLineTo(bx, by);
        else
            AddLine(ax, ay, bx, by, m_strokeColor, FALSE);
    };
    // Turns at the corners before and after the run, positive to the left.
    auto turn = [](double from, double to)
    {
        // The remainder brings the difference into half a turn either way, so going from 170 to
        // -170 degrees is a left turn of 20. A full reversal has no inner side and counts as no
        // turn.
        double t = std::remainder(to - from, 2 * kPi);
        return std::fabs(t) > kPi - 1e-9 ? 0.0 : t;
    };
    const double turnBefore = m_hasPrevious ? turn(m_previousAngle, run.AngleOfTravel(0)) : 0.0;
    const double turnAfter = m_hasNext ? turn(run.AngleOfTravel(L), m_nextAngle) : 0.0;
    // An offset on the inside of a corner is cut to reach the corner's bisector at most, so a
    // dash end near a sharp corner does not land beyond the other leg.
    auto cornerOffset = [&](double s, double o)
    {
        double most = std::fabs(o);
        // At distance d from a corner turning by t, the bisector lies d / tan(t / 2) to the
        // inside. Half a unit before a right-angled corner an inner offset of 2 is cut to 0.5.
        // Offsets to the outer side pass unchanged.
        for (const auto& [distance, t] : {std::pair{s, turnBefore}, std::pair{L - s, turnAfter}})
            if (std::fabs(t) > 1e-6 && (o > 0) == (t > 0))
                most = std::min(most, std::max(0.0, distance) / std::tan(std::fabs(t) / 2));
        return o > 0 ? most : -most;
    };
    double pos = 0;
    // The dash under way is the one after the last finished dash.
    int i = (m_dashIndex + 1) % n;
    if (i < 0)
        i += n;
    // True when part of this dash was already walked. A dash of 5 with 2 walked has 3 remaining.
    bool continuing = m_dashTravel > kZero;
    double remaining = m_dashes[static_cast<size_t>(i)].length - m_dashTravel;
    for (;;)
    {
        const Dash& d = m_dashes[static_cast<size_t>(i)];
        // A dash ending exactly at the run's end is left to the other branch. Dashes of 6 and 4 on
        // a run of 10 stop with 4 walked in the second dash; the next run finds 0 remaining, draws
        // nothing for it and moves on.
        if (pos + remaining < L)
        {
            // The dash ends on this run.
            if (hasOffsets)
            {
                double bx, by;
                run.OffsetAt(pos + remaining, cornerOffset(pos + remaining, d.offset), &bx, &by);
                Boundary(bx, by, i);
            }
            else if (d.visible && remaining > 0)
                addDash(pos, pos + remaining, continuing);
            pos += remaining;
            m_dashIndex = i;
            m_dashTravel = 0;
            continuing = false;
            i = (i + 1) % n;
            remaining = m_dashes[static_cast<size_t>(i)].length;
            continue;
        }
        // The run ends inside this dash.
        if (hasOffsets)
        {
            // The closing stroke goes to the end point itself, without an offset, so the path ends
            // where the caller asked. When another run follows, the stroke stays open and its next
            // dash end is found there.
            if (last && d.visible && m_strokeStartSet)
            {
                bool previousVisible = m_dashes[static_cast<size_t>((i - 1 + n) % n)].visible;
                if (m_newStroke || !previousVisible)
                    AddLine(m_strokeX, m_strokeY, ex, ey, m_strokeColor, FALSE);
                else
                    AddLineTo(ex, ey);
                m_newStroke = 0;
            }
        }
        else if (d.visible && L > pos)
            addDash(pos, L, continuing);
        // Distances add up when a dash spans several runs: 2 walked before and 3 on this run leave
        // 5.
        m_dashTravel = (continuing ? m_dashTravel : 0) + (L - pos);
        break;
    }
    m_curX = ex;
    m_curY = ey;
    m_previousAngle = run.AngleOfTravel(L);
    m_hasPrevious = true;
    m_hasNext = false;
}

void CLineTypePath::WalkLineTo(double x, double y, BOOL hasOffsets, BOOL last)
{
    double dx = x - m_curX;
    double dy = y - m_curY;
    // A run too short to have a direction is dropped and the current point stays, so a chain of
    // tiny steps is measured from the last accepted point.
    if (std::fabs(dx) + std::fabs(dy) < kZero)
        return;
    Run run;
    run.x0 = m_curX;
    run.y0 = m_curY;
    run.x1 = x;
    run.y1 = y;
    run.length = std::hypot(dx, dy);
    Walk(run, hasOffsets, last);
    // The caller's point replaces the one computed by Walk, so rounding does not build up along a
    // chain of runs.
    m_curX = x;
    m_curY = y;
}

// The end point is passed in so that the next run starts at the exact vertex and not at one
// recomputed from cosine and sine. An arc without length leaves the current point alone.
void CLineTypePath::WalkArc(double cx, double cy, double r, double start, double sweep, double endX,
                            double endY, BOOL hasOffsets, BOOL last)
{
    double length = std::fabs(sweep) * std::fabs(r);
    if (length < kZero)
        return;
    Run run;
    run.arc = true;
    run.cx = cx;
    run.cy = cy;
    run.r = std::fabs(r);
    run.a0 = start;
    run.sweep = sweep;
    run.length = length;
    Walk(run, hasOffsets, last);
    m_curX = endX;
    m_curY = endY;
}

void CLineTypePath::AddPatternLine(double x1, double y1, double x2, double y2, const CLineType* lt,
                                   double scale, int color)
{
    if (!lt)
        return;
    if (std::fabs(x2 - x1) + std::fabs(y2 - y1) < kZero)
        return;
    if (!IsWalkable(lt))
    {
        // Too fine a pattern is a plain line; fewer than two dashes draw nothing.
        if (lt->solid || lt->dashes.GetSize() >= 2)
            AddLine(x1, y1, x2, y2, color, FALSE);
        return;
    }
    // The whole line is the length to fit, and MoveTo then starts the pattern afresh, so
    // neighbouring lines added this way do not share a phase.
    BuildDashes(lt, std::hypot(x2 - x1, y2 - y1), scale);
    MoveTo(x1, y1, color);
    WalkLineTo(x2, y2, lt->hasOffsets, TRUE);
}

// Goes on with the dashes and the pattern position of the preceding call, so lt should be the line
// type those dashes were built from. The dashes are not fitted again to the added length.
void CLineTypePath::AddPatternLineTo(double x, double y, const CLineType* lt)
{
    if (IsWalkable(lt) && !m_dashes.empty())
        WalkLineTo(x, y, lt->hasOffsets, TRUE);
    else
    {
        AddLineTo(x, y);
        m_curX = x;
        m_curY = y;
    }
}

void CLineTypePath::AddPatternLineWithPhase(double x1, double y1, double x2, double y2, const CLineType* lt,
                                            double scale, int color, double phase)
{
    if (!lt)
        return;
    double len = std::hypot(x2 - x1, y2 - y1);
    if (len < kZero)
        return;
    if (!IsWalkable(lt))
    {
        if (lt->solid || lt->dashes.GetSize() >= 2)
            AddLine(x1, y1, x2, y2, color, FALSE);
        return;
    }
    // No fitting here: a stretched pattern would shift the dashes away from the requested phase.
    BuildDashes(lt, -1, scale);
    // Boundary draws nothing before the first dash end, so without the extra length an offset
    // stroke would begin inside the line. Moving the start by a whole pattern leaves the phase as
    // it was.
    if (lt->hasOffsets)
    {
        // Lengthened by one pattern at both ends.
        double ux = (x2 - x1) / len * m_patternLength;
        double uy = (y2 - y1) / len * m_patternLength;
        x1 -= ux;
        y1 -= uy;
        x2 += ux;
        y2 += uy;
    }
    MoveTo(x1, y1, color);
    // Brings the phase into one pattern length, negative ones included: with a pattern of 10, -3
    // becomes 7.
    double t = std::fmod(phase, m_patternLength);
    if (t < 0)
        t += m_patternLength;
    // The distance into the pattern at which the line begins. With dashes of 6 and 4 and a phase
    // of 3 this is 7, so the loop picks the second dash with 1 already walked. A phase of 0 gives
    // 10, no dash matches, and the walk starts at the first dash as MoveTo left it.
    double startAt = m_patternLength - std::fabs(t);
    double sum = 0;
    const int n = static_cast<int>(m_dashes.size());
    for (int i = 0; i < n; ++i)
    {
        if (sum + m_dashes[static_cast<size_t>(i)].length > startAt)
        {
            m_dashIndex = i - 1;
            m_dashTravel = startAt - sum;
            break;
        }
        sum += m_dashes[static_cast<size_t>(i)].length;
    }
    // A zero-length line marks the start.
    AddLine(x1, y1, x1, y1, color, FALSE);
    // A start inside a dash counts as continuing, so Walk may open with a line-to; the zero-length
    // line just added gives it a starting point.
    WalkLineTo(x2, y2, lt->hasOffsets, TRUE);
}

void CLineTypePath::AddPatternCircle(double cx, double cy, double r, const CLineType* lt, double scale,
                                     int color)
{
    AddPatternArc(cx, cy, r, 0.0, 2 * kPi, lt, scale, color);
}

// Works through the dashes by angle in its own loop, without Walk, and begins with the first dash.
// The current point and pattern position of a chained path are not advanced.
void CLineTypePath::AddPatternArc(double cx, double cy, double r, double start, double sweep,
                                  const CLineType* lt, double scale, int color)
{
    if (!lt)
        return;
    r = std::fabs(r);
    const bool full = std::fabs(std::fabs(sweep) - 2 * kPi) < kZero;
    if (!IsWalkable(lt))
    {
        if (lt->solid || lt->dashes.GetSize() >= 2)
        {
            if (full)
                AddCircle(cx, cy, r, color);
            else
                AddArc(cx, cy, r, start, sweep, color, FALSE);
        }
        return;
    }
    const double length = std::fabs(sweep) * r;
    // Also keeps a zero radius away from the division that turns dash lengths into angles.
    if (length < kZero)
        return;
    BuildDashes(lt, length, scale);
    m_strokeColor = color;
    const int n = static_cast<int>(m_dashes.size());
    const double dir = sweep >= 0 ? 1.0 : -1.0;
    const double total = std::fabs(sweep);
    // A pattern without length would not advance the loop below, and an extremely fine one would
    // flood the list, so both give a plain arc.
    if (m_patternLength <= 0 || length / m_patternLength * n > kMaxDashesPerRun)
    {
        AddArc(cx, cy, r, start, sweep, color, FALSE);
        return;
    }
    double walked = 0; // radians
    bool havePrevious = false;
    double px = 0, py = 0, prevAngle = 0;
    for (int k = 0; walked < total; ++k)
    {
        const Dash& d = m_dashes[static_cast<size_t>(k % n)];
        // A dash of 2 on a radius of 4 covers 0.5 radians. The last dash is cut at the total
        // sweep.
        double step = d.length / r;
        double end = std::min(walked + step, total);
        if (!lt->hasOffsets)
        {
            if (d.visible && end - walked > 0)
                AddArc(cx, cy, r, start + dir * walked, dir * (end - walked), color, FALSE);
        }
        else
        {
            double a = start + dir * end;
            // The offset is added to the radius, so a positive one lies outside the circle
            // whichever way the arc runs. Consecutive dash ends are joined by straight chords, and
            // the first one just sets the starting point.
            double qx = cx + (r + d.offset) * std::cos(a);
            double qy = cy + (r + d.offset) * std::sin(a);
            if (!havePrevious)
                havePrevious = true;
            else if (std::fabs(end - prevAngle) >= kZero && d.visible && end > kZero)
                AddLine(px, py, qx, qy, color, FALSE);
            px = qx;
            py = qy;
            prevAngle = end;
        }
        walked = end;
    }
}

namespace
{
struct DevicePoint
{
    int x;
    int y;
};

// Shifts red by one step so that an outline differs from a plain line in the same colour, and the
// flood fill can stop at it. Red 255 becomes 254, and 0 becomes 1 instead of wrapping.
COLORREF OutlineColor(COLORREF c)
{
    int red = static_cast<int>(c & 0xFF);
    red = red == 0 ? 1 : red - 1;
    return (c & 0xFFFF00) | static_cast<COLORREF>(red);
}

// The arc as device points; false when it is too small to draw.
bool ArcPoints(const CViewMapping& m, double cx, double cy, double r, double start, double sweep, int penPx,
               std::vector<CDrawPoint>* out)
{
    out->clear();
    int rpx = std::abs(m.LengthToPixels(r));
    if (!((penPx >= 2 || std::fabs(sweep) >= 1e-7) && rpx >= 2))
    {
        out->push_back(
            CDrawPoint{m.ToPixelX(cx + r * std::cos(start)), m.ToPixelY(cy + r * std::sin(start))});
        return false;
    }
    double rr = rpx < 2 ? 1 : rpx;
    // The step at which a chord strays half a pixel from the arc: a radius of 100 pixels gives
    // about 0.2 radians, some 31 steps to a full circle. Small radii are held to about an eighth
    // of a turn.
    double step = 2 * std::acos(1 - 0.5 / rr);
    if (step > 0.785)
        step = 0.785;
    // Limits a huge arc to about a thousand steps.
    if (step < std::fabs(sweep) / 1000)
        step = std::fabs(sweep) / 1000;
    int count = CViewMapping::ClampToPixel(std::fabs(sweep) / step);
    double dir = sweep >= 0 ? 1.0 : -1.0;
    for (int i = 0; i <= count; ++i)
    {
        double a = start + dir * step * i;
        out->push_back(CDrawPoint{m.ToPixelX(cx + r * std::cos(a)), m.ToPixelY(cy + r * std::sin(a))});
    }
    // Whole steps seldom land on the end angle, so the exact end is added as a last point.
    double a = start + sweep;
    out->push_back(CDrawPoint{m.ToPixelX(cx + r * std::cos(a)), m.ToPixelY(cy + r * std::sin(a))});
    return true;
}
} // namespace

// Replays the segments in order. Connected lines are gathered in run and sent as one polyline,
// which has to be flushed before the pen changes or something else is drawn; otherwise they would
// appear in the wrong pen or order.
void CLineTypePath::Draw(CCadDC* dc, const CCadObject* obj) const
{
    if (!dc || !dc->target || !dc->mapping)
        return;
    CDrawSink* sink = dc->target;
    const CViewMapping& m = *dc->mapping;
    const int style = dc->GetPenStyle();
    int width = dc->GetPenWidth();
    COLORREF penColor = dc->GetPenColor();
    bool failed = false;
    std::vector<CDrawPoint> run; // the open polyline of lines and line-tos
    std::vector<CDrawPoint> pts;
    auto flush = [&]
    {
        if (run.size() >= 2)
            sink->Polyline(run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    auto toPx = [&](float x, float y) {
        return CDrawPoint{m.ToPixelX(m_originX + x), m.ToPixelY(m_originY + y)};
    };
    CDrawPoint current{0, 0};
    for (const CLineTypeSegment& s : m_segments)
    {
        const BYTE k = s.kind;
        if (k != LTSEG_LINETO && k != LTSEG_FILL && k != LTSEG_PEN)
        {
            COLORREF c;
            // A forced colour wins over the segment's own. After it come the marker for keeping
            // the current pen, the override for other negative values, and the palette.
            if (dc->forcedColor != static_cast<COLORREF>(-1))
                c = dc->forcedColor;
            else if (s.value == kLtKeepPen)
                c = dc->GetPenColor();
            else if (s.value < 0)
                c = dc->overrideRgb;
            else
                c = dc->PaletteRGB(s.value);
            int st = style;
            // Outlines are drawn solid whatever the pen style, since gaps would let the flood fill
            // leak out.
            if (k == LTSEG_OUTLINE_LINE || k == LTSEG_OUTLINE_ARC)
            {
                c = OutlineColor(c);
                if (st != PS_SOLID)
                    st = PS_SOLID;
            }
            if (c != penColor || st != dc->GetPenStyle() || width != dc->GetPenWidth())
                flush();
            dc->SelectPen(st, width, c);
            penColor = dc->GetPenColor();
        }
        switch (k)
        {
        case LTSEG_LINE:
        case LTSEG_OUTLINE_LINE:
        {
            CDrawPoint a = toPx(s.x1, s.y1);
            CDrawPoint b = toPx(s.x2, s.y2);
            // A thin line shorter than two pixels becomes a dot. If it belonged to an outline the
            // border may be incomplete, so failed blocks the fills in the rest of this call.
            if (dc->GetPenWidth() < 2 && std::abs(b.x - a.x) + std::abs(b.y - a.y) < 2)
            {
                flush();
                sink->SetPixel(a.x, a.y, dc->GetPenColor());
                if (k == LTSEG_OUTLINE_LINE)
                    failed = true;
            }
            else
            {
                // A line starting on the pixel where the run ends extends it; another start opens
                // a new polyline.
                if (run.empty() || run.back().x != a.x || run.back().y != a.y)
                {
                    flush();
                    run.push_back(a);
                }
                run.push_back(b);
            }
            g_lastOutlineColor = dc->GetPenColor();
            current = b;
            break;
        }
        case LTSEG_LINETO:
        {
            CDrawPoint b = toPx(s.x2, s.y2);
            // After a flush the line-to picks up from the last pixel reached, which may be the end
            // of an arc or of a line drawn as a dot.
            if (run.empty())
                run.push_back(current);
            run.push_back(b);
            current = b;
            break;
        }
        case LTSEG_ARC:
        case LTSEG_OUTLINE_ARC:
        case LTSEG_CIRCLE:
        {
            flush();
            double start = k == LTSEG_CIRCLE ? 0.0 : s.x2;
            double sweep = k == LTSEG_CIRCLE ? 2 * kPi : s.y2;
            bool ok = ArcPoints(m, m_originX + s.x1, m_originY + s.y1, s.extra, start, sweep,
                                dc->GetPenWidth(), &pts);
            if (ok)
                sink->Polyline(pts.data(), static_cast<int>(pts.size()));
            else
            {
                sink->SetPixel(pts[0].x, pts[0].y, dc->GetPenColor());
                if (k == LTSEG_OUTLINE_ARC)
                    failed = true;
            }
            if (k == LTSEG_OUTLINE_ARC)
                g_lastOutlineColor = dc->GetPenColor();
            current = pts.back();
            break;
        }
        case LTSEG_FILL:
        {
            flush();
            // The fill looks for the border by its exact pixel colour, which raster operations
            // other than plain copying need not leave on the device.
            if (failed || !dc->drawFills || sink->GetRasterOp() != R2_COPYPEN)
                break;
            if (std::abs(m.LengthToPixels(s.x2)) < 4 || std::abs(m.LengthToPixels(s.y2)) <= 3)
                break;
            CDrawPoint seed = toPx(s.x1, s.y1);
            COLORREF border = g_lastOutlineColor;
            // A seed on the border itself means that there is no open interior at that point.
            if (sink->GetPixel(seed.x, seed.y) == border)
                break;
            COLORREF fill = s.value < 0 ? border : (dc->PaletteRGB(s.value));
            dc->SelectBrush(fill);
            sink->FloodFill(seed.x, seed.y, border, fill);
            break;
        }
        case LTSEG_PEN:
        {
            flush();
            COLORREF c;
            if (dc->forcedColor != static_cast<COLORREF>(-1))
                c = dc->forcedColor;
            else if (s.value < 0)
                c = dc->overrideRgb;
            else
                c = dc->PaletteRGB(s.value);
            // The width chosen here also serves the segments that follow, until the next pen
            // change.
            int w = s.extra < 0 ? dc->ResolveLineWeight(obj)
                                : dc->LineWeightToPixels(static_cast<short>(s.extra));
            dc->SelectPen(style, w, c);
            width = dc->GetPenWidth();
            penColor = dc->GetPenColor();
            break;
        }
        default:
        {
            flush();
            VERTEX at{};
            at.x = m_originX + s.x1;
            at.y = m_originY + s.y1;
            char text[2] = {static_cast<char>(k), 0};
            // Declared outside the inner block so that it outlives the saver, while the dc may be
            // pointing at it.
            CTextShape shape;
            {
                CDrawStateSaver saver(dc, CDrawStateSaver::kTextTransform);
                if (!dc->textTransform)
                    dc->textTransform = &shape;
                dc->SetTextTransform(at, s.extra);
                sink->SetTextColor(dc->GetPenColor());
                // The text goes to 0, 0 because the transform set above carries the position and
                // the rotation.
                sink->TextOut(0, 0, CString(text));
            }
            dc->ResetWorldTransform();
            break;
        }
        }
    }
    // Sends the polyline still open after the last segment.
    flush();
}

// Turns lines, arcs and circles into entities obtained from addNew, skipping a segment when it
// returns null. Fills and characters produce nothing. Colour and weight come from the arguments
// until a pen change replaces them; the colours stored with the strokes are not used.
void CLineTypePath::ToEntities(const std::function<CCadObject*()>& addNew, int color, int layer,
                               int lineweight) const
{
    const double tol = CadTolerance();
    int curColor = color;
    int curWeight = lineweight;
    double lastX = m_originX, lastY = m_originY;
    auto finish = [&](CCadObject* o)
    {
        o->layer = static_cast<std::int16_t>(layer);
        o->SetColor(static_cast<short>(curColor));
        o->lineweight = static_cast<std::int16_t>(curWeight);
    };
    for (const CLineTypeSegment& s : m_segments)
    {
        switch (s.kind)
        {
        case LTSEG_LINE:
        case LTSEG_OUTLINE_LINE:
        case LTSEG_LINETO:
        {
            double x1 = s.kind == LTSEG_LINETO ? lastX : m_originX + s.x1;
            double y1 = s.kind == LTSEG_LINETO ? lastY : m_originY + s.y1;
            double x2 = m_originX + s.x2;
            double y2 = m_originY + s.y2;
            // The end is noted before the length test, so a line-to after a dropped piece, such as
            // the zero-length start of a phased line, still begins in the right place.
            lastX = x2;
            lastY = y2;
            if (std::fabs(x2 - x1) <= tol && std::fabs(y2 - y1) <= tol)
                break;
            if (CCadObject* o = addNew())
            {
                o->type = CAD_OBJ_LINE;
                o->SetLineSegment(x1, y1, x2, y2);
                finish(o);
            }
            break;
        }
        case LTSEG_ARC:
        case LTSEG_OUTLINE_ARC:
            if (CCadObject* o = addNew())
            {
                o->type = CAD_OBJ_ARC;
                // The entity takes the size of the sweep and its direction apart: -1.5 is passed
                // as 1.5 and -1.
                o->SetArc(GeoPoint{m_originX + s.x1, m_originY + s.y1}, s.extra, s.x2, std::fabs(s.y2),
                          s.y2 >= 0 ? 1 : -1);
                finish(o);
                double a = s.x2 + s.y2;
                lastX = m_originX + s.x1 + s.extra * std::cos(a);
                lastY = m_originY + s.y1 + s.extra * std::sin(a);
            }
            break;
        case LTSEG_CIRCLE:
            if (CCadObject* o = addNew())
            {
                o->SetCircle(GeoPoint{m_originX + s.x1, m_originY + s.y1}, s.extra);
                finish(o);
            }
            break;
        case LTSEG_PEN:
            // Negative values return to the caller's colour and weight, not to those of the
            // previous pen change.
            curColor = s.value < 0 ? color : s.value;
            curWeight = s.extra < 0 ? lineweight : static_cast<int>(s.extra);
            break;
        default:
            break;
        }
    }
}

// Writes the strokes in list order with absolute coordinates and angles in degrees. A line-to is
// written as a full line from the remembered end, and fills are left out.
void CLineTypePath::ToDxf(CDxfStrokeWriter* w, const CTextStyle* style, int color) const
{
    if (!w)
        return;
    double lastX = m_originX, lastY = m_originY;
    for (const CLineTypeSegment& s : m_segments)
    {
        switch (s.kind)
        {
        case LTSEG_LINE:
        case LTSEG_OUTLINE_LINE:
            w->Line(m_originX + s.x1, m_originY + s.y1, m_originX + s.x2, m_originY + s.y2);
            lastX = m_originX + s.x2;
            lastY = m_originY + s.y2;
            break;
        case LTSEG_LINETO:
            w->Line(lastX, lastY, m_originX + s.x2, m_originY + s.y2);
            lastX = m_originX + s.x2;
            lastY = m_originY + s.y2;
            break;
        case LTSEG_ARC:
        case LTSEG_OUTLINE_ARC:
        {
            double a0 = s.x2;
            double a1 = s.x2 + s.y2;
            // DXF arcs run counter-clockwise, so a clockwise one swaps its ends: start 90 with
            // sweep -90 is written as 0 to 90.
            if (a1 < a0)
                std::swap(a0, a1); // counter-clockwise from the smaller angle
            w->Arc(m_originX + s.x1, m_originY + s.y1, s.extra, a0 * 180 / kPi, a1 * 180 / kPi);
            break;
        }
        case LTSEG_CIRCLE:
            w->Circle(m_originX + s.x1, m_originY + s.y1, s.extra);
            break;
        case LTSEG_FILL:
            break;
        case LTSEG_PEN:
            w->Color(s.value < 0 ? color : s.value);
            w->LineWeight(static_cast<int>(s.extra * 0.2));
            break;
        default:
        {
            char text[2] = {static_cast<char>(s.kind), 0};
            // Characters are written at two thirds of the style's height, 2 for a height of 3;
            // without a style the height and width factor are 1.
            double h = style ? style->height * 2.0 / 3.0 : 1.0;
            double wf = style ? style->widthFactor : 1.0;
            w->Text(m_originX + s.x1, m_originY + s.y1, h, wf, s.extra * 180 / kPi, text);
            break;
        }
        }
    }
}
