#pragma once
// One entry of the object-properties panel's type combo: the objects of one type key, a
// copy of the first of them that holds the edits, and three flags per row.
#include "drawing/CadObject.h"

#include <array>
#include <memory>

// The rows of the panel: the key of a row's tree item and the index of its flags.
enum PropertyRowId : int
{
    PROP_LAYER = 0,
    PROP_COLOR = 1,
    PROP_LINETYPE = 2,
    PROP_LINEWEIGHT = 3,
    PROP_LINETYPE_SCALE = 4,
    PROP_POS_X = 5,
    PROP_POS_Y = 6,
    PROP_POINT_SYMBOL = 9,
    PROP_POINT_SIZE_TYPE = 10,
    PROP_POINT_SIZE = 11,
    PROP_POINT_SYMBOL_NAME = 12,
    PROP_POINT_ROTATION = 13,
    PROP_TEXT_STYLE = 14,
    PROP_TEXT_STYLE_LOCAL = 15,
    PROP_TEXT = 16,
    PROP_HATCH_STYLE = 17,
    PROP_HATCH_SCALE = 18,
    PROP_HATCH_ANGLE = 19,
    PROP_FILL_COLOR = 20,
    PROP_FILL_TRANSPARENCY = 21,
    PROP_RADIUS = 22,
    PROP_DIAMETER = 23,
    PROP_CIRCUMFERENCE = 24,
    PROP_AREA = 25,
    PROP_RTF_ROTATION = 26,
    PROP_RTF_MARGIN = 27,
    PROP_RTF_SCALE = 28,
    PROP_RTF_BACKGROUND = 29,
    PROP_RTF_TEXT = 30,
    PROP_DIM_STYLE = 31,
    PROP_DIM_STYLE_LOCAL = 32,
    PROP_TOLERANCE = 33,
    PROP_FORCED_TEXT = 34,
    PROP_MEASUREMENT = 35,
    PROP_LENGTH = 36,
    PROP_VERTICES = 37,
    PROP_ROW_COUNT = 38,
};

class CPropertyGroup
{
public:
    CPropertyGroup();
    // Field by field; the representative keeps its id.
    CPropertyGroup(const CPropertyGroup& other);
    CPropertyGroup& operator=(const CPropertyGroup& other);

    double radius = 0.0;
    double length = 0.0;
    double totalLength = 0.0;
    double area = 0.0;
    double totalArea = 0.0;
    int count = 0;
    std::unique_ptr<CCadObject> representative;
    int typeKey = 0;
    std::array<bool, PROP_ROW_COUNT> rowExists{};
    std::array<bool, PROP_ROW_COUNT> sameValue{};
    std::array<bool, PROP_ROW_COUNT> modified{};

    // The rows of the key: 0 to 4, then the key's own.
    void SetRowsOfKey(int key);
    bool Has(int id) const { return id >= 0 && id < PROP_ROW_COUNT && rowExists[static_cast<size_t>(id)]; }
    bool Same(int id) const { return sameValue[static_cast<size_t>(id)]; }
    bool Modified(int id) const { return modified[static_cast<size_t>(id)]; }
    void SetModified(int id, bool on) { modified[static_cast<size_t>(id)] = on; }
};
