// Kernel-internal: whether a loop's area is plainly above a limit, summed up while the loop
// is built or simplified, before its box is known.
#pragma once

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoTopologyTypes.h"

#include <cmath>
#include <cstdint>
#include <vector>

// Whether the loop's area (GeoLoopArea) is plainly larger than a limit, worked out from its
// lines and the chords of its arcs: each arc's part differs from its chord's by less than
// twice its box (the part between an arc and its chord lies in the arc's box), and rounding
// by far less than the allowance. Not settled (false) for other kinds of curve.
//
// The edges are added one by one, in any order, each once its curve is final: the chords'
// parts are summed from a point q of the loop's own, and the sum from the box centre r that
// GeoLoopArea takes follows at the end, as the sum over chords a b of (a - r) x (b - r) is
// the sum of (a - q) x (b - q) and (q - r) x (b - a). Its rounding is of the size of that
// from r, far inside the allowance.
class GeoLoopPlainArea
{
public:
    void add(const GeoEdge* e)
    {
        ++m_n;
        const GeoCurve* c = e->curve;
        if (!m_settles || !c || !c->data)
            return;
        GeoPoint a{}, b{};
        if (c->type == GEO_LINE)
        {
            const auto* l = static_cast<const GeoLineData*>(c->data);
            const double s = c->start.t, t = c->end.t;
            a = {(1 - s) * l->p1.x + s * l->p2.x, (1 - s) * l->p1.y + s * l->p2.y};
            b = {(1 - t) * l->p1.x + t * l->p2.x, (1 - t) * l->p1.y + t * l->p2.y};
        }
        else if (c->type == GEO_ARC)
        {
            const auto* d = static_cast<const GeoArcData*>(c->data);
            if (d->degenerate)
                return;
            if (c->start.t == 0 && c->end.t == 1)
            {
                a = d->p1;
                b = d->p2;
            }
            else if (!GeoCurveStartPoint(c, &a) || !GeoCurveEndPoint(c, &b))
            {
                m_settles = false;
                return;
            }
            m_slack += 2 * (c->box.xmax - c->box.xmin) * (c->box.ymax - c->box.ymin);
        }
        else
        {
            m_settles = c->type == GEO_CORNER;
            return;
        }
        if (!m_hasQ)
        {
            m_q = a;
            m_hasQ = true;
        }
        const double term = ((a.x - m_q.x) * (b.y - m_q.y) - (a.y - m_q.y) * (b.x - m_q.x)) / 2;
        const bool back = e->direction == -1;
        m_sum += back ? -term : term;
        m_dx += back ? a.x - b.x : b.x - a.x;
        m_dy += back ? a.y - b.y : b.y - a.y;
    }

    // How many edges were added.
    int64_t count() const { return m_n; }

    // |GeoLoopArea(loop)| > limit, for the loop of the edges added, with its box.
    bool magnitudeAbove(const GeoLoop* loop, double limit) const
    {
        double sum = 0, margin = 0;
        return settle(loop, limit, &sum, &margin) && std::fabs(sum) > margin;
    }

    // GeoLoopArea(loop) > limit, for the loop of the edges added (with its box), run the
    // other way round when `reversed`.
    bool above(const GeoLoop* loop, double limit, bool reversed) const
    {
        double sum = 0, margin = 0;
        return settle(loop, limit, &sum, &margin) && (reversed ? -sum : sum) > margin;
    }

private:
    bool settle(const GeoLoop* loop, double limit, double* sum, double* margin) const
    {
        if (!m_settles)
            return false;
        const GeoPoint r = GeoBoxCentre(&loop->box);
        *sum = m_sum + ((m_q.x - r.x) * m_dy - (m_q.y - r.y) * m_dx) / 2;
        const double size = (loop->box.xmax - loop->box.xmin) + (loop->box.ymax - loop->box.ymin);
        const double allowance = 1e-9 * (double(m_n) + 1) * size * size;
        *margin = limit + m_slack + allowance;
        return std::isfinite(*sum) && std::isfinite(*margin);
    }

    GeoPoint m_q{};
    bool m_hasQ = false;
    bool m_settles = true;
    double m_sum = 0, m_slack = 0, m_dx = 0, m_dy = 0;
    int64_t m_n = 0;
};

struct GeoOffsetOptions;

// GeoLoopSimplify, the edges of the simplified loop added to `area` (when not null) once
// their curves are final; area->count() is then the loop's edge count unless that could
// not be done. With `reverse` the loop is then turned round as GeoLoopReverse does, in the
// same pass (the area is that of the loop before).
double GeoLoopSimplifyAddingArea(GeoLoop* loop, double tolerance, GeoLoopPlainArea* area,
                                 bool reverse = false);

// GeoLoopOffset, with one entry appended to `plainAbove` (when not null) for each loop
// appended to the result: 1 where the loop's area is plainly above the point tolerance
// (GeoLoopPlainArea::above), else 0 (not known).
GeoList* GeoLoopOffsetPlainAreas(GeoLoop* loop, double distance, const GeoOffsetOptions* options,
                                 GeoList* result, std::vector<int8_t>* plainAbove);
