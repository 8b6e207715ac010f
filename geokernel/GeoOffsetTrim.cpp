// The offset use of the crossing engine: chains cut at their crossings, the sections
// that lie at the offset distance from the source kept and chained into loops.
#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"

namespace
{

// A section is kept when a point inside one of its first few edge pieces lies at the
// offset distance; pieces of sharp or chamfered corners lie farther out, so one probe
// is not enough. End caps are kept as they are.
bool sectionIsValid(const GeoLoop* source, double distance, const GeoOffsetOptions* options, const GeoSection* s)
{
    constexpr int maxProbes = 4;
    GeoEdge* e = s->startEdge;
    for (int probe = 0; probe < maxProbes && e; ++probe)
    {
        GeoSection piece = *s;
        if (e != s->startEdge || (e == s->endEdge && probe > 0))
        {
            piece.startEdge = e;
            piece.startParam = *GeoEdgeStartParam(e);
            GeoEdgeStartPoint(e, &piece.startPoint);
        }
        if (e != s->endEdge)
        {
            piece.endEdge = e;
            piece.endParam = *GeoEdgeEndParam(e);
            GeoEdgeEndPoint(e, &piece.endPoint);
        }
        GeoPoint q{};
        GeoEdge* at = nullptr;
        if (GeoSectionSamplePoint(&piece, &q, &at) &&
            ((at->flags & GEO_EDGE_END_CAP) || GeoOffsetPointIsValid(source, distance, options, q)))
            return true;
        if (e == s->endEdge)
            break;
        e = GeoEdgeNext(e);
    }
    return false;
}

} // namespace

GeoList* GeoOffsetTrim(const GeoLoop* source, double distance, const GeoOffsetOptions* options, GeoList* chains)
{
    GeoList* kept = GeoListNew();
    if (!source || !chains || !kept)
        return kept;
    GeoLoopListCrossings(chains, true, source->closed);
    // Each section is judged by a point inside it; the end caps are kept as they are.
    for (GeoListNode* n = chains->first; n; n = n->next)
    {
        auto* chain = static_cast<GeoLoop*>(n->data);
        GeoList* sections = GeoListNew();
        if (!sections)
            continue;
        GeoLoopSections(chain, sections);
        while (sections->count)
        {
            auto* s = static_cast<GeoSection*>(sections->first->data);
            GeoListRemoveFirst(sections);
            const bool keep = sectionIsValid(source, distance, options, s);
            if (keep)
                GeoListAppend(kept, s);
            else
                GeoFree(s);
        }
        GeoListDelete(sections);
    }
    for (GeoListNode* n = chains->first; n; n = n->next)
        GeoLoopFreeCrossings(static_cast<GeoLoop*>(n->data));
    return kept;
}

void GeoOffsetCollectLoops(GeoList* sections, GeoList* result)
{
    if (!sections || !result)
        return;
    GeoListNode* before = result->last;
    GeoSectionsToLoops(sections, result);
    GeoLoopListJoinOpen(result, before ? before->next : result->first, 1000 * GeoTolP());
}
