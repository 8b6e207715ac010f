#pragma once
// The seven dimension kinds (17 to 23) in one table: the one place that tells them apart.
// The record body, the transforms' shared steps and the style links reach a kind's
// operation through its row; the transforms' own steps are rows of their kind tables.
#include "core/VertexList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class CCadObject;
class CCadObjectData;
class CFile;

struct DimKindOps
{
    std::int16_t tag;
    // The kind's empty record.
    std::unique_ptr<CCadObjectData> (*make)();
    // Whether a record is this kind's.
    bool (*holds)(const CCadObjectData* data);
    void (*write)(const CCadObjectData& data, CFile& f);
    void (*read)(CCadObjectData& data, CFile& f);
    // Every point the record holds, the layout points included.
    void (*forEachPoint)(CCadObjectData& data, const std::function<void(VERTEX*)>& fn);
    // The cached 32-bit values set to 0; null: the kind caches none.
    void (*resetCache)(CCadObjectData& data);
    // The layout regenerated from the record.
    void (*update)(CCadObject& obj);
    // The own curve set from the record after a read; null: the kind keeps the curve read.
    void (*setOwnCurve)(CCadObject& obj);
    // A new style drops the display caches before the update.
    bool styleDropsCaches;
};

// The row of a kind 17..23; null for any other kind.
const DimKindOps* FindDimKindOps(int type);
// The row whose record the data is; null when none.
const DimKindOps* FindDimKindOpsOf(const CCadObjectData* data);
std::span<const DimKindOps> DimKindOpsTable();
