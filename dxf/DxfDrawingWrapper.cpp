/*
 * Owns one drawing store and adds entities to it through a current state: layer, linetype, styles,
 * colour, lineweight, thickness and target block. The setters change that state, the typed adders
 * build a kind's data, and Add joins the two into a head and hands both to the store. Create has
 * to come before any of this, since it makes the store and resets the state. Names are turned into
 * ids by lookup, so table records and blocks must be added before they are selected or inserted.
 * Merging opens a second, temporary store and carries its new blocks over, translating ids by
 * name.
 */
#include "dxf/DxfDrawingWrapper.h"

#include "dxf/DxfFile.h"
#include "dxf/DxfImport.h"
#include "dxf/DxfPlot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

CDxfDrawing::~CDxfDrawing()
{
    Destroy();
}

// Id 0 means nothing selected, and block 0 is the main list. Create runs this for each new store
// because ids kept from an earlier one would not fit its tables.
void CDxfDrawing::ResetBuilder()
{
    m_layer = m_ltype = m_dimstyle = m_textStyle = 0;
    m_color = DXF_COLOR_BYLAYER;
    m_lineweight = 0;
    m_thickness = 0;
    m_block = 0;
    m_template = DXF_ENTITY{};
    m_template.ltscale = 1.0;
}

BOOL CDxfDrawing::Create()
{
    // A store already held is kept and the call fails; overwriting the handle would leak it.
    // Destroy has to come first.
    if (m_h)
        return FALSE;
    m_h = DxfCreateDrawing();
    if (!m_h)
        return FALSE;
    ResetBuilder();
    return TRUE;
}

BOOL CDxfDrawing::Destroy()
{
    if (!m_h)
        return FALSE;
    const BOOL ok = DxfDestroyDrawing(m_h);
    // The handle is dropped only when the store was really freed, so after a failure the object
    // still owns it.
    if (ok)
        m_h = nullptr;
    return ok;
}

BOOL CDxfDrawing::Load(const char* path, CModelProgress* progress)
{
    // The 0 sends the file's entities to the main list; AddBlock passes a block id in the same
    // place.
    return DxfReadFile(m_h, 0, path, progress);
}

BOOL CDxfDrawing::Save(const char* path, CModelProgress* progress)
{
    return DxfWriteFile(m_h, path, progress);
}

BOOL CDxfDrawing::Draw(CDrawSink* dc)
{
    if (!m_h || !dc)
        return FALSE;
    DxfContext ctx; // a fresh pen cache; the sink's state is restored by the plot
    ctx.plot.stop = m_stop;
    return DxfPlot(m_h, dc, &ctx);
}

BOOL CDxfDrawing::ImportEntities(CGVKCurves* target, const DxfImportOptions& options, DxfImportReport* report)
{
    return m_h ? DxfImportEntities(m_h, target, options, report) : FALSE;
}

BOOL CDxfDrawing::GetView(DXF_VIEW* view) const
{
    return DxfGetView(m_h, view);
}

BOOL CDxfDrawing::SetView(const DXF_VIEW& view)
{
    return DxfSetView(m_h, &view);
}

namespace
{

// R must be the struct of the given kind, because the lookup copies the whole record found into
// it. The name is cut to the field's size before the search, so a longer name is compared by its
// first characters only.
template <class R> int32_t findByName(HDXF h, int kind, const char* name)
{
    if (!h || !name)
        return 0;
    auto rec = std::make_unique<R>();
    DxfCopyString(rec->name, name, sizeof rec->name);
    return DxfFindTableEntry(h, kind, DXF_FIND_BYNAME, rec.get());
}

} // namespace

BOOL CDxfDrawing::SetLayer(const char* name)
{
    const int32_t id = findByName<DXF_LAYER>(m_h, DXF_TABLE_LAYER, name);
    if (!id)
        return FALSE;
    m_layer = id;
    // Choosing a layer also clears the linetype, so SetLinetype has to follow SetLayer, not
    // precede it. A layer that is not found changes neither.
    m_ltype = 0;
    return TRUE;
}

BOOL CDxfDrawing::SetLinetype(const char* name)
{
    // A null or empty name is not an error: it goes back to no linetype of its own, id 0. An
    // unknown name fails and keeps the current one.
    if (!name || !name[0])
    {
        m_ltype = 0;
        return TRUE;
    }
    const int32_t id = findByName<DXF_LTYPE>(m_h, DXF_TABLE_LTYPE, name);
    if (!id)
        return FALSE;
    m_ltype = id;
    return TRUE;
}

BOOL CDxfDrawing::SetTextStyle(const char* name)
{
    const int32_t id = findByName<DXF_STYLE>(m_h, DXF_TABLE_STYLE, name);
    if (!id)
        return FALSE;
    m_textStyle = id;
    return TRUE;
}

// As with the text style, an unknown name leaves the former choice in force. AddDimension takes
// its style id from here.
BOOL CDxfDrawing::SetDimStyle(const char* name)
{
    const int32_t id = findByName<DXF_DIMSTYLE>(m_h, DXF_TABLE_DIMSTYLE, name);
    if (!id)
        return FALSE;
    m_dimstyle = id;
    return TRUE;
}

BOOL CDxfDrawing::SetColor(int16_t color)
{
    m_color = color;
    return TRUE;
}

BOOL CDxfDrawing::SetLineweight(int16_t lineweight)
{
    m_lineweight = lineweight;
    return TRUE;
}

BOOL CDxfDrawing::SetThickness(double thickness)
{
    m_thickness = thickness;
    return TRUE;
}

int32_t CDxfDrawing::AddLayer(const DXF_LAYER& layer)
{
    return DxfAddTableEntry(m_h, DXF_TABLE_LAYER, &layer);
}

int32_t CDxfDrawing::AddLinetype(const DXF_LTYPE& ltype)
{
    return DxfAddTableEntry(m_h, DXF_TABLE_LTYPE, &ltype);
}

int32_t CDxfDrawing::AddTextStyle(const DXF_STYLE& style)
{
    return DxfAddTableEntry(m_h, DXF_TABLE_STYLE, &style);
}

int32_t CDxfDrawing::AddDimStyle(const DXF_DIMSTYLE& style)
{
    return DxfAddTableEntry(m_h, DXF_TABLE_DIMSTYLE, &style);
}

// With a path, the file's entities are read into the new block. The id says that the block was
// made, not that the file could be read; 0 means no block was made and the file is not opened.
int32_t CDxfDrawing::AddBlock(const DXF_BLOCK& block, const char* path)
{
    const int32_t id = DxfAddBlock(m_h, &block);
    if (id && path && path[0])
        DxfReadFile(m_h, id, path, DxfProgressFn());
    return id;
}

BOOL CDxfDrawing::SetCurrentBlock(int32_t blockId)
{
    // 0 selects the main list and needs no lookup. The test is for a negative index because 0 is a
    // valid place in the block table.
    if (blockId != 0 && DxfBlockIndexById(m_h, blockId) < 0)
        return FALSE;
    m_block = blockId;
    return TRUE;
}

int32_t CDxfDrawing::FindBlock(const char* name) const
{
    if (!m_h || !name)
        return 0;
    DXF_BLOCK b{};
    DxfCopyString(b.name, name, sizeof b.name);
    return DxfFindBlock(m_h, DXF_FIND_BYNAME, &b);
}

CString CDxfDrawing::UniqueBlockName(const char* letter) const
{
    int next = 0;
    return UniqueBlockName(letter, &next);
}

// Tries "*D", "*D1", "*D2" and so on for the letter "D" until no block has the name. The counter
// lets a caller making many names skip those already tried: with *next 3 and "*D3" in use, it
// returns "*D4" and sets *next to 5. Nothing is reserved, so the name stays free only until a
// block is added under it.
CString CDxfDrawing::UniqueBlockName(const char* letter, int* next) const
{
    char base[DXF_NAME_SIZE];
    std::snprintf(base, sizeof base, "*%s", letter ? letter : "");
    int i = next ? std::max(*next, 0) : 0;
    char name[DXF_NAME_SIZE + 16];
    for (;; ++i)
    {
        if (i == 0)
            std::snprintf(name, sizeof name, "%s", base);
        else
            std::snprintf(name, sizeof name, "%s%i", base, i);
        if (DxfBlockIndexByName(m_h, name) < 0)
            break;
    }
    if (next)
        *next = i + 1;
    return CString(name);
}

// The data must be the struct that belongs to the kind, as the void pointer hides any mismatch
// from the compiler. The builder's values overwrite those of the template, so a later setter call
// does not touch entities already added.
int32_t CDxfDrawing::Add(int16_t kind, const void* data)
{
    if (!m_h)
        return 0;
    DXF_ENTITY e = m_template;
    e.kind = kind;
    e.layerId = m_layer;
    e.ltypeId = m_ltype;
    e.color = m_color;
    e.lineweight = m_lineweight;
    e.thickness = m_thickness;
    e.ltscale = 1.0;
    // The z part of the extrusion is 1, the DXF default direction, for entities lying in the
    // drawing plane; a reset template has 0 there.
    e.extrusion[2] = 1.0;
    return DxfAddEntity(m_h, m_block, &e, data);
}

int32_t CDxfDrawing::AddLine(double x1, double y1, double x2, double y2)
{
    DXF_LINE_DATA d{{x1, y1, 0}, {x2, y2, 0}};
    return Add(DXF_LINE, &d);
}

int32_t CDxfDrawing::AddLine3D(const DXF_POINT3& start, const DXF_POINT3& end)
{
    DXF_LINE_DATA d{start, end};
    return Add(DXF_LINE, &d);
}

int32_t CDxfDrawing::AddCircle(double cx, double cy, double radius)
{
    DXF_CIRCLE_DATA d{{cx, cy, 0}, radius};
    return Add(DXF_CIRCLE, &d);
}

int32_t CDxfDrawing::AddArc(double cx, double cy, double radius, double startDeg, double endDeg)
{
    DXF_ARC_DATA d{{cx, cy, 0}, radius, startDeg, endDeg};
    return Add(DXF_ARC, &d);
}

int32_t CDxfDrawing::AddPoint(double x, double y)
{
    DXF_POINT_DATA d{{x, y, 0}};
    return Add(DXF_POINT, &d);
}

int32_t CDxfDrawing::AddSolid(const DXF_POINT3 corners[4])
{
    DXF_SOLID_DATA d{};
    for (int i = 0; i < 4; ++i)
        d.corner[i] = corners[i];
    return Add(DXF_SOLID, &d);
}

// Null text is stored as empty and long text is cut to the field. The style is the one from
// SetTextStyle, or 0 when none was chosen.
int32_t CDxfDrawing::AddText(const char* text, double x, double y, double alignX, double alignY,
                             double height, uint16_t align, double rotationDeg, double widthFactor)
{
    auto d = std::make_unique<DXF_TEXT_DATA>();
    DxfCopyString(d->text, text ? text : "", sizeof d->text);
    d->insert = {x, y, 0};
    d->alignPt = {alignX, alignY, 0};
    d->height = height;
    d->align = align;
    d->rotation = rotationDeg;
    d->width = widthFactor;
    d->styleId = m_textStyle;
    return Add(DXF_TEXT, d.get());
}

int32_t CDxfDrawing::AddPolyline(const DXF_VERTEX* vertices, int32_t count, int16_t flags, double elevation)
{
    // Zero vertices are accepted, even with a null pointer; a negative count, or a positive one
    // without vertices, adds nothing.
    if (count < 0 || (count > 0 && !vertices))
        return 0;
    // The store holds the last vertex first.
    std::vector<DXF_VERTEX> v(vertices, vertices + count);
    // Callers pass drawing order: A, B, C is stored as C, B, A.
    std::reverse(v.begin(), v.end());
    // The record only points into the local vector. That is enough because the store copies the
    // array before Add returns.
    DXF_POLYLINE_DATA d{v.data(), count, flags, elevation};
    return Add(DXF_POLYLINE, &d);
}

int32_t CDxfDrawing::AddInsert(int32_t blockId, double x, double y, double scaleX, double scaleY,
                               double rotationDeg)
{
    DXF_BLOCK b{};
    b.id = blockId;
    // The lookup both rejects an unknown block and fetches its name, since the insert carries id
    // and name together.
    if (!m_h || !DxfFindBlock(m_h, DXF_FIND_BYID, &b))
        return 0;
    auto d = std::make_unique<DXF_INSERT_DATA>();
    d->insert = {x, y, 0};
    d->scale[0] = scaleX;
    d->scale[1] = scaleY;
    d->scale[2] = 1;
    d->rotation = rotationDeg;
    d->blockId = blockId;
    DxfCopyString(d->blockName, b.name, sizeof d->blockName);
    return Add(DXF_INSERT, d.get());
}

int32_t CDxfDrawing::AddInsertByName(const char* blockName, double x, double y, double scaleX, double scaleY,
                                     double rotationDeg)
{
    const int32_t id = FindBlock(blockName);
    return id ? AddInsert(id, x, y, scaleX, scaleY, rotationDeg) : 0;
}

// Bypasses the builder state: layer, colour and the rest are taken from the head as given. Arrays
// must already be last element first, as nothing is reversed here, unlike in AddPolyline.
int32_t CDxfDrawing::AddEntity(int32_t blockId, const DXF_ENTITY& head, const void* data)
{
    return DxfAddEntity(m_h, blockId, &head, data);
}

namespace
{

// The id in the store of the record that has the same name as the record with that id in
// the other store; 0 when either is missing.
int32_t sameNamedEntry(HDXF from, HDXF to, int kind, int32_t id)
{
    if (id == 0)
        return 0;
    auto rec = std::make_unique<DXF_TABLE_RECORD>();
    rec->head.id = id;
    // The lookup by id fills the record with its name, and the same record then serves as the key
    // for the lookup by name.
    if (!DxfFindTableEntry(from, kind, DXF_FIND_BYID, rec.get()))
        return 0;
    return DxfFindTableEntry(to, kind, DXF_FIND_BYNAME, rec.get());
}

} // namespace

// Takes over only the blocks whose names are new here; the file's main list and table records are
// not copied. The temporary store is freed by its destructor on every return. The builder is left
// on layer "0" with no linetype if that layer exists.
BOOL CDxfDrawing::MergeBlocksFile(const char* path)
{
    if (!m_h)
        return FALSE;
    CDxfDrawing other;
    if (!other.Create() || !DxfReadFile(other.m_h, 0, path, DxfProgressFn()))
        return FALSE;
    SetLayer("0");
    // The blocks first, so that inserts between them find each other by name.
    std::vector<std::pair<std::string, int32_t>> added;
    DXF_BLOCK b{};
    DxfContext blocks;
    for (int32_t id = DxfFindBlock(other.m_h, DXF_FIND_FIRST, &b, &blocks); id;
         id = DxfFindBlock(other.m_h, DXF_FIND_NEXT, &b, &blocks))
    {
        // A block already here wins over the file's block of the same name and keeps its contents.
        // Inserts that refer to it will use the one here.
        if (DxfBlockIndexByName(m_h, b.name) >= 0)
            continue;
        DXF_BLOCK copy = b;
        copy.layerId = m_layer;
        if (const int32_t into = DxfAddBlock(m_h, &copy))
            added.emplace_back(b.name, into);
    }
    // Ids of the other store mean nothing here: linetypes, styles and blocks are found again
    // by name. Arrays stay in the store's order.
    auto head = std::make_unique<DXF_ENTITY>();
    auto data = std::make_unique<DXF_ENTITY_DATA>();
    DxfContext walk;
    for (const auto& [name, into] : added)
        for (int32_t e = DxfFindEntity(other.m_h, name.c_str(), head.get(), data.get(), DXF_FIND_FIRST,
                                       nullptr, &walk);
             e; e = DxfFindEntity(other.m_h, name.c_str(), head.get(), data.get(), DXF_FIND_NEXT, nullptr,
                                  &walk))
        {
            head->layerId = m_layer;
            // A linetype with no namesake here becomes 0; text and dimension styles below are
            // treated the same way.
            head->ltypeId = sameNamedEntry(other.m_h, m_h, DXF_TABLE_LTYPE, head->ltypeId);
            switch (head->kind)
            {
            case DXF_TEXT:
            case DXF_MTEXT:
                data->text.styleId = sameNamedEntry(other.m_h, m_h, DXF_TABLE_STYLE, data->text.styleId);
                break;
            case DXF_INSERT:
            {
                DXF_BLOCK target{};
                target.id = data->insert.blockId;
                // A valid id gives the block's current name in the other store, which replaces the
                // name in the record. With -1 or an id not found, the recorded name is used as it
                // is.
                if (data->insert.blockId != -1 && DxfFindBlock(other.m_h, DXF_FIND_BYID, &target))
                    DxfCopyString(data->insert.blockName, target.name, sizeof data->insert.blockName);
                const int32_t here = FindBlock(data->insert.blockName);
                // An insert is kept even when its block is not here, with -1 as the mark. If the
                // other store's block 40 is "VALVE" and that name has id 22 here, 40 becomes 22.
                data->insert.blockId = here ? here : -1;
                break;
            }
            case DXF_DIMENSION:
            {
                auto& d = data->dimension;
                d.dimstyleId = sameNamedEntry(other.m_h, m_h, DXF_TABLE_DIMSTYLE, d.dimstyleId);
                // A dimension marks a missing block with 0, not with the -1 of an insert.
                d.blockId = std::max(FindBlock(d.blockName), 0);
                break;
            }
            default:
                break;
            }
            // Arrays in the data still belong to the other store. The copy made here is what lets
            // them outlast it.
            DxfAddEntity(m_h, into, head.get(), data.get());
        }
    return TRUE;
}
