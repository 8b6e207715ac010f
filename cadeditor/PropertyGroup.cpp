/*
 * Holds the copying and the row layout of one entry in the properties panel. A copy takes over the
 * values and flags of the source but owns its own clone of the representative, so edits to one
 * group do not reach the other. The row flags are arrays indexed by row id; SetRowsOfKey fills the
 * one that tells which rows exist for an object type key.
 */
#include "cadeditor/PropertyGroup.h"

CPropertyGroup::CPropertyGroup()
{
    // The header's initializer would leave these flags false; a new group starts with no
    // difference recorded on any row.
    sameValue.fill(true);
}

CPropertyGroup::CPropertyGroup(const CPropertyGroup& other)
{
    *this = other;
}

CPropertyGroup& CPropertyGroup::operator=(const CPropertyGroup& other)
{
    // Assigning to itself would swap the representative for its own clone and leave pointers to
    // the old one dangling.
    if (this == &other)
        return *this;
    radius = other.radius;
    length = other.length;
    totalLength = other.totalLength;
    area = other.area;
    totalArea = other.totalArea;
    count = other.count;
    representative = other.representative ? other.representative->Clone() : nullptr;
    typeKey = other.typeKey;
    rowExists = other.rowExists;
    sameValue = other.sameValue;
    modified = other.modified;
    return *this;
}

void CPropertyGroup::SetRowsOfKey(int key)
{
    // Cleared first, so the group can change to another key without keeping rows of the old one.
    // typeKey and the other two flag arrays stay as they are.
    rowExists.fill(false);
    for (int id = PROP_LAYER; id <= PROP_LINETYPE_SCALE; ++id)
        rowExists[static_cast<size_t>(id)] = true;
    // The ids index the array directly, without the range check that Has makes.
    auto add = [this](std::initializer_list<int> ids, bool on)
    {
        for (int id : ids)
            rowExists[static_cast<size_t>(id)] = on;
    };
    switch (key)
    {
    case 5:
        add({PROP_RADIUS}, true);
        break;
    case 10:
        add({PROP_POINT_SYMBOL, PROP_POINT_SIZE_TYPE, PROP_POINT_SIZE, PROP_POINT_SYMBOL_NAME,
             PROP_POINT_ROTATION},
            true);
        break;
    case 12:
        add({PROP_HATCH_STYLE, PROP_HATCH_SCALE, PROP_HATCH_ANGLE, PROP_FILL_COLOR, PROP_FILL_TRANSPARENCY},
            true);
        break;
    case 13:
        // Takes rows out of the common five set above: layer and colour remain. Key 15 below keeps
        // only the layer.
        add({PROP_LINETYPE, PROP_LINEWEIGHT, PROP_LINETYPE_SCALE}, false);
        add({PROP_TEXT_STYLE, PROP_TEXT_STYLE_LOCAL, PROP_TEXT}, true);
        break;
    case 15:
        add({PROP_COLOR, PROP_LINETYPE, PROP_LINEWEIGHT, PROP_LINETYPE_SCALE}, false);
        add({PROP_RTF_ROTATION, PROP_RTF_MARGIN, PROP_RTF_SCALE, PROP_RTF_BACKGROUND, PROP_RTF_TEXT}, true);
        break;
    case 17:
        add({PROP_DIM_STYLE, PROP_DIM_STYLE_LOCAL}, true);
        break;
    case 22:
        add({PROP_DIM_STYLE, PROP_DIM_STYLE_LOCAL, PROP_TOLERANCE}, true);
        break;
    default:
        break;
    }
}
