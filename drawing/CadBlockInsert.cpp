/*
 * Keeps a block insert as a block name, a placement and attribute copies, and fills its expansion
 * with placed copies of the definition's entities. The definition is looked up by name through the
 * tables of the expansion container, so that container must exist even while empty.
 * ExpandBlockInsert first counts what a kept expansion would add, then ExpandInto makes it and the
 * outline is drawn around the result; an insert too large for the drawing's budget gets an outline
 * from its definition instead. Changing the placement empties the expansion, and it stays empty
 * until the insert is expanded again. The record bodies store the name, placement and attributes
 * but not the expansion.
 */
#include "drawing/CadBlockInsert.h"

#include "core/FileString.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectRecord.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

// ---- the data record ----

CCadBlockInsertData::CCadBlockInsertData(const CGVKCurves* tables)
    : attributes(std::make_unique<CGVKCurves>(tables)), expansion(std::make_unique<CGVKCurves>(tables))
{
}

CCadBlockInsertData::CCadBlockInsertData(const CCadBlock& block, const CGVKCurves* tables, VERTEX insertion,
                                         VERTEX offset, double sx, double sy, double rotation)
    : CCadBlockInsertData(tables)
{
    blockName = block.name;
    // Copied at this moment; a later change of the definition's unitRatio does not reach the
    // insert.
    unitScale = block.unitRatio;
    offsetX = offset.x;
    offsetY = offset.y;
    // The order matters, since scaling and rotation are about the origin: with scales 2 and 3, no
    // rotation and insertion (10, 5), the point (1, 1) goes to (2, 3) and then to (12, 8). The
    // origin itself lands on the insertion point, which GetInsertionPoint relies on.
    transform.ScaleAbout(0, 0, sx, sy);
    transform.Rotate(rotation);
    transform.Translate(insertion.x, insertion.y);
}

// budget and charged are not copied: the charge belongs to the source's expansion, and the copy
// starts with an empty one.
CCadBlockInsertData::CCadBlockInsertData(const CCadBlockInsertData& src) : CCadObjectData(src)
{
    CopyFrom(src);
}

CCadBlockInsertData::~CCadBlockInsertData()
{
    GiveBackCharge();
}

// Zeroing charged makes a repeated call harmless: with 120 charged and 880 left, the first call
// gives 1000 and the second adds 0. Release, the destructor and a new expansion can therefore all
// call it.
void CCadBlockInsertData::GiveBackCharge()
{
    if (budget)
        budget->left += charged;
    charged = 0;
}

// Leaves both container pointers null. Write and the attribute loops dereference attributes
// without a test, so new containers have to follow, as they do in CopyFrom.
void CCadBlockInsertData::Release()
{
    GiveBackCharge();
    transform.SetIdentity();
    attributes.reset();
    expansion.reset();
}

void CCadBlockInsertData::CopyFrom(const CCadBlockInsertData& src)
{
    // Release would otherwise destroy the attributes that are about to be copied.
    if (&src == this)
        return;
    Release();
    blockName = src.blockName;
    offsetX = src.offsetX;
    offsetY = src.offsetY;
    unitScale = src.unitScale;
    // Made from the source's containers so that both share its tables; the copied layer indexes
    // and the block name keep their meaning.
    attributes = std::make_unique<CGVKCurves>(src.attributes.get());
    expansion = std::make_unique<CGVKCurves>(src.expansion.get());
    for (CCadObject* a : *src.attributes)
        if (!a->IsErased())
            attributes->AddCopy(a, nullptr, kKeepLayer);
    transform = src.transform;
}

void CCadBlockInsertData::DropDisplayCaches()
{
    // The container itself stays, because FindDefinition reaches the block table through it.
    if (expansion)
        expansion->DeleteContents();
}

void CCadBlockInsertData::SelectContent(BOOL select, int)
{
    if (!expansion)
        return;
    for (CCadObject* o : *expansion)
        o->Select(select, 0);
}

void CCadBlockInsertData::Write(CFile* f) const
{
    // Read takes the fields in exactly this order; a change here needs the same change there.
    WriteCFileString(f, blockName);
    WriteDouble(*f, offsetX);
    WriteDouble(*f, offsetY);
    WriteDouble(*f, unitScale);
    transform.Write(*f);
    attributes->Save(f, FALSE, FALSE);
}

void CCadBlockInsertData::Read(CFile* f)
{
    blockName = ReadCFileString(f);
    offsetX = ReadDouble(*f);
    offsetY = ReadDouble(*f);
    unitScale = ReadDouble(*f);
    transform.Read(*f);
    // GetInsertTransform divides by unitScale, so a value near zero is refused along with the
    // non-finite ones. A negative scale passes, because its magnitude is tested.
    if (!std::isfinite(offsetX) || !std::isfinite(offsetY) || !std::isfinite(unitScale) ||
        std::fabs(unitScale) < 1e-12)
        throw CFileException(CFileException::invalidFile, 0, f->GetFilePath());
    if (!attributes->Load(f, FALSE, TRUE, FALSE, FALSE))
        throw CCadRecordRefused{};
}

// ---- the attribute entry of new inserts ----

namespace
{
InsertAttributeEntry& AttributeEntry()
{
    // Built on first use, so an entry can be installed during static initialisation whatever the
    // order of the source files.
    static InsertAttributeEntry entry;
    return entry;
}
} // namespace

void SetInsertAttributeEntry(InsertAttributeEntry entry)
{
    AttributeEntry() = std::move(entry);
}

bool EnterInsertAttributes(CCadObject* insert)
{
    const InsertAttributeEntry& entry = AttributeEntry();
    // The tests run left to right: the entry is called only for an object that holds insert data,
    // and calling an empty function would throw.
    return insert && insert->GetBlockInsertData() && entry && entry(insert);
}

// ---- placing entities ----

void PlaceEntity(CCadObject* o, const CTransform2D& t, CGVKCurves* target)
{
    if (o)
        o->Transform(&t, target, nullptr, 1);
}

// ---- the entity's insert members ----

CCadBlockInsertData* CCadObject::GetBlockInsertData() const
{
    return type == CAD_OBJ_BLOCK_INSERT ? dynamic_cast<CCadBlockInsertData*>(data.get()) : nullptr;
}

CGVKCurves* CCadObject::GetInsertContainer() const
{
    CCadBlockInsertData* d = GetBlockInsertData();
    return d ? d->expansion.get() : nullptr;
}

// Replaces whatever the object held before. The expansion is left empty; ExpandBlockInsert fills
// it and makes the outline.
void CCadObject::SetBlockInsert(const CCadBlock& block, const CGVKCurves* tables, VERTEX insertion,
                                VERTEX offset, double sx, double sy, double rotation)
{
    ClearGeometry();
    data = std::make_unique<CCadBlockInsertData>(block, tables, insertion, offset, sx, sy, rotation);
    type = CAD_OBJ_BLOCK_INSERT;
    // The insert takes copies of the definition's attributes with their default values.
    auto* d = static_cast<CCadBlockInsertData*>(data.get());
    for (CCadObject* a : *block.attributes)
        if (!a->IsErased())
            d->attributes->AddCopy(a, nullptr, kKeepLayer);
    flags |= CADOBJ_MODIFIED;
}

namespace
{
// Searched anew at each call instead of keeping a pointer, so a definition that was replaced or
// removed is noticed. Null when the name is unknown or there is no block table.
const CCadBlock* FindDefinition(const CCadBlockInsertData& d)
{
    CCadBlocks* blocks = d.expansion ? d.expansion->GetBlocks() : nullptr;
    return blocks ? blocks->Find(d.blockName) : nullptr;
}
} // namespace

void CCadObject::GetInsertTransform(CTransform2D* out) const
{
    out->SetIdentity();
    CCadBlockInsertData* d = GetBlockInsertData();
    if (!d)
        return;
    const CCadBlock* block = FindDefinition(*d);
    const double s = d->unitScale;
    const double bx = block ? block->basePoint.x : 0.0;
    const double by = block ? block->basePoint.y : 0.0;
    // The offset is divided by s because the scaling that follows multiplies it again. With base
    // point (2, 1), offset (4, 0), s = 2 and a transform that only moves by (10, 5), the shift is
    // (-4, -1): the point (5, 1) goes to (1, 0), then (2, 0), then (12, 5).
    out->Translate(-(bx + d->offsetX / s), -(by + d->offsetY / s));
    out->ScaleAbout(0, 0, s, s);
    out->Multiply(d->transform);
}

VERTEX CCadObject::GetInsertionPoint() const
{
    VERTEX v;
    CCadBlockInsertData* d = GetBlockInsertData();
    // Without a definition the vertex is returned as constructed; flag is set to 1 only when the
    // point was computed.
    if (!d || !FindDefinition(*d))
        return v;
    // The base point shifted by offset / s lands on T's image of the origin.
    v.x = 0.0;
    v.y = 0.0;
    d->transform.TransformPoint(v.x, v.y);
    v.flag = 1;
    return v;
}

double CCadObject::GetInsertRotation() const
{
    if (!GetBlockInsertData())
        return 0.0;
    CTransform2D m;
    GetInsertTransform(&m);
    double angle = 0.0;
    // The angle is the image of direction 0 under the whole placement, not a stored value, so
    // transforms applied later by TransformInsert are included.
    m.TransformAngle(angle);
    return angle;
}

void CCadObject::GetInsertScale(double* sx, double* sy) const
{
    *sx = 1.0;
    *sy = 1.0;
    if (!GetBlockInsertData())
        return;
    CTransform2D m;
    GetInsertTransform(&m);
    // With the rotation turned back, the image of the vector (1, 1) holds the two scales. They
    // include the unit scale: s = 10 with scales 2 and 3 gives 20 and 30.
    m.Rotate(-GetInsertRotation());
    double x = 1.0, y = 1.0;
    m.TransformVector(x, y);
    *sx = x;
    *sy = y;
}

void CCadObject::TransformInsert(const CTransform2D& t)
{
    CCadBlockInsertData* d = GetBlockInsertData();
    if (!d)
        return;
    // Appended after the existing placement, so the base point shift and unit scaling still come
    // first. The pieces in the expansion were placed by the old transform and have to go.
    d->transform.Multiply(t);
    d->expansion->DeleteContents();
    flags |= CADOBJ_MODIFIED;
}

void CCadObject::ResetInsertExpansion(const CGVKCurves* tables)
{
    CCadBlockInsertData* d = GetBlockInsertData();
    if (!d)
        return;
    d->expansion = std::make_unique<CGVKCurves>(tables);
    // The attribute entities index the same tables.
    auto attributes = std::make_unique<CGVKCurves>(tables);
    // The copies are made while the old container still exists; it is destroyed by the assignment
    // after the loop.
    for (CCadObject* a : *d->attributes)
        attributes->AddCopy(a, nullptr, kKeepLayer);
    d->attributes = std::move(attributes);
}

void CCadObject::RebuildInsertOutline()
{
    CCadBlockInsertData* d = GetBlockInsertData();
    if (!d)
        return;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (CCadObject* o : *d->expansion)
    {
        // A piece the transform replaced (a circle that a non-uniform scale made an ellipse)
        // stays erased in the expansion: only its replacement is drawn.
        if (o->IsErased() || !o->GetGeometry(0))
            continue;
        CRectD e;
        o->GetExtents(&e);
        // The first piece sets the box instead of being joined to the zeros, which would pull the
        // origin in: a piece from 100 to 110 would otherwise give a box from 0 to 110.
        x0 = any ? std::min(x0, e.left) : e.left;
        x1 = any ? std::max(x1, e.right) : e.right;
        y0 = any ? std::min(y0, e.bottom) : e.bottom;
        y1 = any ? std::max(y1, e.top) : e.top;
        any = true;
    }
    // Cleared before the test for content, so an insert whose expansion shows nothing loses its
    // old outline too.
    curve.reset();
    derivedCurve.reset();
    if (!any)
        return;
    GeoCurve* c = NewPolylineAt(x0, y0);
    if (!c)
        return;
    PolylineLineTo(c, x1, y0);
    PolylineLineTo(c, x1, y1);
    PolylineLineTo(c, x0, y1);
    PolylineLineTo(c, x0, y0);
    GeoCurveUpdateBox(c);
    // Set directly: the setters would empty the expansion just made.
    curve.reset(c);
}

namespace
{
// One state is passed by reference through the whole recursion, so the limits apply to the sum
// over all nesting levels and not to each block.
struct ExpandState
{
    int budget = kInsertExpansionBudget;
    int added = 0;
    // The drawing's, for expansions kept by the insert.
    CExpansionBudget* drawing = nullptr;
    bool Full() const { return budget <= 0 || (drawing && drawing->left.load() <= 0); }
    void Take()
    {
        // added and the drawing's left move together, because added later becomes the charge that
        // is given back.
        --budget;
        ++added;
        if (drawing)
            --drawing->left;
    }
};

short ReplaceByBlock(short value, short replacement)
{
    return value == -2 ? replacement : value;
}

// A depth of -1 explodes one level: nested inserts are copied as inserts and attributes stay
// attributes. From 0 upwards nested inserts are resolved down to their entities and attributes
// become plain texts. Without a target the pieces go into the insert's own expansion.
void ExpandInto(CCadObject& insert, CGVKCurves* target, int depth, short bColor, short bLinetype,
                short bLineWeight, const CTransform2D* parent, ExpandState& state)
{
    CCadBlockInsertData* d = insert.GetBlockInsertData();
    if (!d)
        return;
    const bool explode = depth == -1;
    if (!explode)
        insert.ClearGeometry();
    d->expansion->DeleteContents();
    const CCadBlock* block = FindDefinition(*d);
    if (!block)
        return;
    CTransform2D m;
    insert.GetInsertTransform(&m);
    // The insert's own placement acts first, then the parent's. If the nested insert moves by (1,
    // 0) and the parent doubles, the origin goes to (1, 0) and then to (2, 0).
    if (parent)
        m.Multiply(*parent);
    CGVKCurves* into = target ? target : d->expansion.get();

    short color = bColor, linetype = bLinetype, lineweight = bLineWeight;
    // For the top insert and an explode the values passed in are replaced by the insert's own. A
    // color of -1 on a layer with color 3 gives 3; -2, or -1 without a valid layer, gives 7.
    if (depth <= 0)
    {
        CCadLayer* layer = nullptr;
        if (CCadLayers* layers = d->expansion->GetLayers())
            if (insert.layer >= 0 && insert.layer < layers->GetSize())
                layer = layers->GetAt(insert.layer);
        color = insert.color == -2 ? 7 : insert.color;
        if (color == -1)
            color = layer ? static_cast<short>(layer->color) : 7;
        linetype = insert.linetype == -2 ? -3 : insert.linetype;
        if (linetype == -1)
            linetype = layer ? layer->linetype : -3;
        lineweight = insert.lineweight == -2 ? 0 : insert.lineweight;
        if (lineweight == -1)
            lineweight = layer ? layer->lineweight : 0;
    }

    for (CCadObject* e : *block->objects)
    {
        if (state.Full())
            return;
        if (e->IsErased())
            continue;
        if (e->type != CAD_OBJ_BLOCK_INSERT || explode)
        {
            CCadObject* n = into->AddNew();
            // Copy overwrites the id with that of the definition's entity, so the one the
            // container assigned is saved and put back.
            const int id = n->id;
            n->Copy(*e);
            n->id = id;
            // Only an explode brings an insert here. Its containers must use the tables of the
            // receiving container, where its block name will be looked up.
            if (n->type == CAD_OBJ_BLOCK_INSERT)
                n->ResetInsertExpansion(into);
            // A nested insert's own properties reach its ByBlock content, as they reach its
            // attribute texts; only the top insert's are left to the drawing pass.
            if (explode || depth > 0)
            {
                n->color = ReplaceByBlock(n->color, color);
                n->linetype = ReplaceByBlock(n->linetype, linetype);
                n->lineweight = ReplaceByBlock(n->lineweight, lineweight);
            }
            PlaceEntity(n, m, into);
            // One is taken per entity copied, the same figure ExpansionCounter adds. If the two
            // walks drift apart, the check made before a kept expansion no longer holds.
            state.Take();
            continue;
        }
        // Ends the recursion for a block that contains itself: with a limit of 50 the deepest call
        // runs at depth 49, and deeper inserts are skipped without a message.
        if (depth + 1 >= kMaxInsertNesting)
            continue;
        // Expanding clears geometry and expansion of the insert it works on, and e belongs to the
        // shared definition, hence a clone. It can be dropped after the call because its pieces
        // were put into the outer container.
        std::unique_ptr<CCadObject> nested = e->Clone();
        nested->ResetInsertExpansion(into);
        ExpandInto(*nested, into, depth + 1, nested->color, nested->linetype, nested->lineweight, &m, state);
    }

    for (CCadObject* a : *d->attributes)
    {
        if (state.Full())
            return;
        const CCadAttributeData* ad = a->GetAttributeData();
        if (a->IsErased() || !ad)
            continue;
        if (explode)
        {
            CCadObject* n = into->AddNew();
            const int id = n->id;
            n->Copy(*a);
            n->id = id;
            PlaceEntity(n, m, into);
            // Cleared before UpdateTextGeometry, so that the text is rebuilt from the changed
            // attribute data.
            if (CCadAttributeData* nd = n->GetAttributeData())
                nd->useValue = 0;
            n->UpdateTextGeometry();
            state.Take();
            continue;
        }
        const CString text = GetAttributeDisplayText(*ad);
        // An empty text takes nothing from the budget; ExpansionCounter applies the same test.
        if (text.IsEmpty())
            continue;
        CCadObject* n = into->AddNew();
        n->SetText(text, ad->insertion, ad->rotation, ad->width, ad->alignment, ad->style.height, ad->style);
        // SetText receives only text, position and style, so layer, color and line properties are
        // carried over one by one.
        n->layer = a->layer;
        n->color = a->color;
        n->linetype = a->linetype;
        n->lineweight = a->lineweight;
        n->linetypeScale = a->linetypeScale;
        if (depth > 0)
        {
            n->color = ReplaceByBlock(n->color, color);
            n->linetype = ReplaceByBlock(n->linetype, linetype);
            n->lineweight = ReplaceByBlock(n->lineweight, lineweight);
        }
        PlaceEntity(n, m, into);
        state.Take();
    }
}
} // namespace

namespace
{
// Counts what ExpandInto adds to a kept expansion by the same walk over the definitions,
// without making anything: memoised per definition and level, so that a definition reached
// along many paths is counted once, and saturating at the limit. A definition that reaches
// itself is cut at the nesting limit as the expansion is.
class ExpansionCounter
{
public:
    ExpansionCounter(const CCadBlocks* blocks, long long limit) : m_blocks(blocks), m_limit(limit) {}

    long long Insert(const CCadObject& insert, int depth)
    {
        const CCadBlockInsertData* d = insert.GetBlockInsertData();
        const CCadBlock* block = d && m_blocks ? m_blocks->Find(d->blockName) : nullptr;
        if (!block)
            return 0;
        long long n = Block(*block, depth);
        // Attributes belong to the single insert, so they are added outside the memoised count of
        // the definition.
        for (CCadObject* a : *d->attributes)
        {
            if (n >= m_limit)
                break;
            const CCadAttributeData* ad = a->GetAttributeData();
            if (!a->IsErased() && ad && !GetAttributeDisplayText(*ad).IsEmpty())
                n = Add(n, 1);
        }
        return n;
    }

private:
    // Both in [0, limit].
    long long Add(long long a, long long b) const { return a >= m_limit - b ? m_limit : a + b; }

    long long Block(const CCadBlock& block, int depth)
    {
        // The depth is part of the key because the nesting limit cuts the same definition
        // differently: at depth 48 its inserts are still followed, at 49 they are not. A block
        // with two inserts of itself is thus walked once per depth instead of doubling at every
        // level.
        const auto key = std::make_pair(&block, depth);
        if (const auto it = m_memo.find(key); it != m_memo.end())
            return it->second;
        long long n = 0;
        for (CCadObject* e : *block.objects)
        {
            // Once saturated, the count cannot change any more. With a limit of 100, 60 and 50
            // give 100 because 60 >= 100 - 50, while 60 and 30 give 90; the sum is formed only
            // when it stays below the limit, so it cannot overflow.
            if (n >= m_limit)
                break;
            if (e->IsErased())
                continue;
            if (e->type != CAD_OBJ_BLOCK_INSERT)
                n = Add(n, 1);
            else if (depth + 1 < kMaxInsertNesting)
                n = Add(n, Insert(*e, depth + 1));
        }
        m_memo.emplace(key, n);
        return n;
    }

    const CCadBlocks* m_blocks;
    long long m_limit;
    // Keyed by address, so the block table must not change while a counter is in use.
    std::map<std::pair<const CCadBlock*, int>, long long> m_memo;
};
} // namespace

namespace
{
// The box of what a definition shows at the identity, nested inserts by their own boxes
// placed, by the walk of the expansion without making anything; memoised per definition
// and level.
class DefinitionExtents
{
public:
    explicit DefinitionExtents(const CCadBlocks* blocks) : m_blocks(blocks) {}

    // On false the contents of out are not to be used: a non-finite corner can end the loop after
    // earlier corners were already joined in. Attribute texts do not enter the box.
    bool Insert(const CCadObject& insert, int depth, CRectD* out)
    {
        const CCadBlockInsertData* d = insert.GetBlockInsertData();
        const CCadBlock* block = d && m_blocks ? m_blocks->Find(d->blockName) : nullptr;
        CRectD box;
        if (!block || !Block(*block, depth, &box))
            return false;
        CTransform2D m;
        insert.GetInsertTransform(&m);
        bool any = false;
        // All four corners are needed under a rotation. The square from (0, 0) to (2, 2) turned by
        // 45 degrees has these two corners at the same x; its width comes from the other two.
        for (VERTEX v : {MakeVertex(box.left, box.bottom), MakeVertex(box.right, box.bottom),
                         MakeVertex(box.right, box.top), MakeVertex(box.left, box.top)})
        {
            m.TransformPoint(v.x, v.y);
            if (!std::isfinite(v.x) || !std::isfinite(v.y))
                return false;
            Add(out, any, CRectD(v, v));
        }
        return any;
    }

private:
    static void Add(CRectD* into, bool& any, const CRectD& r)
    {
        if (any)
            into->UnionRect(*into, r);
        else
            *into = r;
        any = true;
    }

    bool Block(const CCadBlock& block, int depth, CRectD* out)
    {
        const auto key = std::make_pair(&block, depth);
        if (const auto it = m_memo.find(key); it != m_memo.end())
        {
            *out = it->second.second;
            return it->second.first;
        }
        bool any = false;
        CRectD box;
        for (CCadObject* e : *block.objects)
        {
            if (e->IsErased())
                continue;
            CRectD r;
            if (e->type == CAD_OBJ_BLOCK_INSERT)
            {
                if (depth + 1 < kMaxInsertNesting && Insert(*e, depth + 1, &r))
                    Add(&box, any, r);
            }
            else if (e->GetGeometry(0))
            {
                e->GetExtents(&r);
                Add(&box, any, r);
            }
        }
        // A definition that shows nothing is remembered as well, with any false, so it is not
        // walked again at this depth.
        m_memo.emplace(key, std::make_pair(any, box));
        *out = box;
        return any;
    }

    const CCadBlocks* m_blocks;
    std::map<std::pair<const CCadBlock*, int>, std::pair<bool, CRectD>> m_memo;
};
} // namespace

void GiveInsertDefinitionOutline(CCadObject& insert)
{
    CCadBlockInsertData* d = insert.GetBlockInsertData();
    if (!d)
        return;
    // Cleared first, so an unknown or empty definition leaves the insert without an outline rather
    // than with an outdated one.
    insert.ClearGeometry();
    DefinitionExtents extents(d->expansion ? d->expansion->GetBlocks() : nullptr);
    CRectD box;
    if (!extents.Insert(insert, 0, &box))
        return;
    GeoCurve* c = NewPolylineAt(box.left, box.bottom);
    if (!c)
        return;
    PolylineLineTo(c, box.right, box.bottom);
    PolylineLineTo(c, box.right, box.top);
    PolylineLineTo(c, box.left, box.top);
    PolylineLineTo(c, box.left, box.bottom);
    GeoCurveUpdateBox(c);
    insert.curve.reset(c);
}

long long CountInsertExpansion(const CCadObject& insert, long long limit)
{
    const CCadBlockInsertData* d = insert.GetBlockInsertData();
    if (!d || limit <= 0)
        return 0;
    limit = std::min(limit, std::numeric_limits<long long>::max() / 2);
    ExpansionCounter counter(d->expansion ? d->expansion->GetBlocks() : nullptr, limit);
    return counter.Insert(insert, 0);
}

int CCadObject::ExpandBlockInsert(CGVKCurves* target, int depth, short blockColor, short blockLinetype,
                                  short blockLineWeight, const CTransform2D* parent)
{
    CCadBlockInsertData* d = GetBlockInsertData();
    if (!d)
        return 0;
    ExpandState state;
    // Only an expansion that stays in the insert is charged to the drawing. An explode, a copy
    // into a target, or tables without a budget keep the fixed limit of kInsertExpansionBudget.
    const bool kept = !target && depth != -1;
    if (kept)
    {
        // Must come before the count, so that the insert's old share is available to it again:
        // with 10 left and 100 charged, a renewed expansion of 100 fits into 110 but would be
        // refused against 10.
        d->GiveBackCharge();
        const CCadBlocks* blocks = d->expansion ? d->expansion->GetBlocks() : nullptr;
        d->budget = blocks ? blocks->GetExpansionBudget() : nullptr;
        state.drawing = d->budget.get();
        // An expansion that would not fit into what the drawing has left is not begun: the
        // count costs a walk over the definitions, filling the budget first would cost
        // making (and holding) all it allows.
        if (d->budget)
        {
            const long long left = std::max(0LL, d->budget->left.load());
            // Counting up to left + 1 is enough to decide: with 500 left, a result of 500 fits and
            // 501 means too many, however large the true number is.
            if (CountInsertExpansion(*this, left + 1) > left)
            {
                // Kept in its place by the outline of its definition, holding nothing.
                d->expansion->DeleteContents();
                GiveInsertDefinitionOutline(*this);
                // exchange returns the previous value, so only the first refusal under this budget
                // shows the message.
                if (!d->budget->told.exchange(true))
                    AfxMessageBox(FormatString("The block inserts of this drawing would hold more than %lld "
                                               "entities: the inserts past them are drawn incomplete.",
                                               kDrawingExpansionBudget),
                                  MB_ICONWARNING);
                return 0;
            }
            // What fits is made whole.
            state.budget = INT_MAX;
        }
    }
    ExpandInto(*this, target, depth, blockColor, blockLinetype, blockLineWeight, parent, state);
    // Records exactly what ExpandInto took from the drawing, so that GiveBackCharge can return the
    // same amount.
    if (kept)
        d->charged = state.added;
    // An explode leaves the insert's geometry alone. When the pieces went into another container,
    // the insert's own expansion is empty and this removes its outline.
    if (depth != -1)
        RebuildInsertOutline();
    return state.added;
}

// ---- object record bodies ----

namespace
{
// An object without insert data still writes a default record, so the reader finds a complete
// body.
void WriteInsertBody(CCadObject& o, CFile& f)
{
    o.WriteCurveRecord(&f);
    if (CCadBlockInsertData* d = o.GetBlockInsertData())
        d->Write(&f);
    else
        CCadBlockInsertData().Write(&f);
}

BOOL ReadInsertBody(CCadObject& o, CFile& f, CGVKCurves* container, BOOL)
{
    o.ReadCurveRecord(&f);
    // Filled apart from the object and handed over only after Read succeeded; an exception leaves
    // the object's previous data in place. The container supplies the tables for the attributes
    // and the later expansion.
    auto d = std::make_unique<CCadBlockInsertData>(container);
    d->Read(&f);
    o.data = std::move(d);
    return TRUE;
}

void WriteXRefBody(CCadObject& o, CFile& f)
{
    o.WriteCurveRecord(&f);
    if (CCadXRefData* d = o.GetXRefData())
        d->Write(&f);
    else
        CCadXRefData().Write(&f);
}

BOOL ReadXRefBody(CCadObject& o, CFile& f, CGVKCurves*, BOOL withFilePath)
{
    o.ReadCurveRecord(&f);
    auto d = std::make_unique<CCadXRefData>();
    d->Read(&f);
    o.data = std::move(d);
    // An unloadable reference stays with its data; the reader keeps it.
    o.ReloadXRef(withFilePath ? f.GetFilePath() : CString());
    return TRUE;
}
} // namespace

const CadRecordBody kBlockInsertRecordBody{&WriteInsertBody, &ReadInsertBody, -1};
const CadRecordBody kXRefRecordBody{&WriteXRefBody, &ReadXRefBody, -1};
