#pragma once
// A toolpath of a CAM project as its exporters read it: its kind, its id (its generated
// curves carry the negated id as their layer), whether it is enabled and the ids of the
// objects it machines, in machining order.
#include <cstdint>
#include <vector>

enum ToolpathType : std::int32_t
{
    TOOLPATH_PROFILING = 1,
    TOOLPATH_AREA_CLEARANCE = 2,
    TOOLPATH_ALONG_VECTOR = 3,
    TOOLPATH_DRILLING = 4,
};

class CToolpath
{
public:
    virtual ~CToolpath() = default;

    std::int32_t Type = 0;
    std::int32_t Id = -1;
    std::int32_t Enabled = 1;
    std::vector<std::int32_t> ObjectIds;
};
