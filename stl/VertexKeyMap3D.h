#pragma once
// CVertexKeyMap3D: for every distinct corner position of a facet list (keyed as the edge
// map keys its points), the corners there as use codes facet x 15 + corner.
#include "stl/EdgeMap3D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CVertexKeyMap3D
{
public:
    using UseList = std::vector<std::uint32_t>;

    CVertexKeyMap3D() = default;
    virtual ~CVertexKeyMap3D() = default;
    CVertexKeyMap3D(const CVertexKeyMap3D&) = delete;
    CVertexKeyMap3D& operator=(const CVertexKeyMap3D&) = delete;

    void Build(CFacetList3D& list);
    // The uses at the point's position, or null.
    const UseList* Find(const CPoint3D& point) const;
    static void DecodeUse(std::uint32_t code, int* facet, int* corner)
    {
        *facet = static_cast<int>(code / 15);
        *corner = static_cast<int>(code % 15);
    }
    static std::uint32_t EncodeUse(int facet, int corner)
    {
        return static_cast<std::uint32_t>(facet) * 15 + static_cast<std::uint32_t>(corner);
    }
    void Clear();
    int GetSize() const { return static_cast<int>(m_uses.size()); }
    const CMeshKeyFormat& Format() const { return m_format; }

private:
    std::unordered_map<std::string, int> m_keys;
    CMeshKeyFormat m_format;
    std::vector<std::unique_ptr<UseList>> m_uses;
};
