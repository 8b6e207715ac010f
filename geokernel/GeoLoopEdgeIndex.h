// The edges of one loop in order with their positions, for walks between two places of
// the loop; long loops are keyed, short ones searched directly.
#pragma once

#include "geokernel/GeoList.h"
#include "geokernel/GeoTopologyTypes.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

struct GeoLoopEdgeIndex
{
    static constexpr size_t kDirectSearch = 16;

    std::vector<GeoEdge*> edges;
    std::vector<GeoListNode*> nodes; // of the edges, so that a whole edge can be taken out
    std::unordered_map<const GeoEdge*, size_t> at;

    // Indexes the loop's edges afresh; keyed only when the loop is long.
    void Fill(const GeoLoop* loop)
    {
        edges.clear();
        nodes.clear();
        // clearing a map that once held a long loop wipes all its buckets
        if (!at.empty())
            at.clear();
        const size_t count = loop && loop->edges && loop->edges->count > 0 ? size_t(loop->edges->count) : 0;
        edges.reserve(count);
        nodes.reserve(count);
        for (GeoListNode* n = loop && loop->edges ? loop->edges->first : nullptr; n; n = n->next)
        {
            edges.push_back(static_cast<GeoEdge*>(n->data));
            nodes.push_back(n);
        }
        if (edges.size() > kDirectSearch)
            for (size_t i = 0; i < edges.size(); ++i)
                at[edges[i]] = i;
    }

    bool find(const GeoEdge* e, size_t* i) const
    {
        if (at.empty())
        {
            for (size_t k = 0; k < edges.size(); ++k)
                if (edges[k] == e)
                {
                    *i = k;
                    return true;
                }
            return false;
        }
        auto it = at.find(e);
        if (it == at.end())
            return false;
        *i = it->second;
        return true;
    }
};
