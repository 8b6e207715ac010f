/*
 * Lays out the selected parts of a project as 2D drawings, either in free rows of unlimited width
 * or wrapped onto sheets of paper. GenerateDrawings empties the drawing list, runs one of the two
 * layouts, lets Finish move and scale the results, and then may append the views drawing. Both
 * layouts pass a cursor x and a row line y by pointer through their helpers, and the last drawing
 * in the list is the one being filled. Rows grow downwards, so the row line falls as parts are
 * added. The source curves belong to the items and are copied before being moved or mirrored.
 * GetLargestElementSize walks the same selection without drawing.
 */
#include "nesting/DrawExport.h"
#include "nesting/NestLabels.h"

#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <tuple>

namespace
{
// Layer names by string id.
constexpr int kLayerFullFormers = 64369;
constexpr int kLayerSides = 64370;
constexpr int kLayerShapedSpars = 64483;
constexpr int kLayerUpperSheeting = 64496;
constexpr int kLayerLowerSheeting = 64497;
constexpr int kLayerVertDecks = 64537;  // "Horizontal_Decks": the names stay crossed
constexpr int kLayerHorizDecks = 64529; // "Vertical_Decks"
constexpr int kLayerBoxes = 64560;
constexpr int kLayerWingFairing = 64905;
constexpr int kLayerRudderFairing = 64918;
constexpr int kLayerCanopySlot = 64955;
// Indexed like the ribs array of a fairing; a rudder fairing reads only the first two entries.
constexpr UINT kRibNames[3] = {64919, 64920, 64921};
constexpr UINT kWingSheetingNames[2] = {64154, 64155};
constexpr UINT kRudderSheetingNames[2] = {64237, 64238};
// The first index is the row of LayoutCanopySlots: 0 for the covers, 1 for the cutting elements.
// The third cover shares its string with the layer name, so changing that text changes both.
constexpr UINT kCanopyPartNames[2][3] = {{64953, 64954, 64955}, {64957, 64958, 64959}};
constexpr int kLayerJigVertical = 64375;
constexpr int kLayerJigSpars = 64376;
// The ids the former label and layer once had are used by other texts now.
const char* const kFormerLabel = "F-%i";
const char* const kLayerFormers = "Formers";

// The share of the paper's width and height that the layout may fill: on a 1000 mm wide sheet a
// row may reach 970 mm.
constexpr double kPaperUse = 0.97;

// A null list gives the rectangle just as its constructor leaves it, so callers test with Empty
// first where the numbers matter.
CRectD ExtentsOf(const CGVKCurves* list)
{
    CRectD e;
    if (list)
        list->MeasureExtents(&e, FALSE);
    return e;
}

// GetExtents is not a const method while the items are held as const pointers, hence the cast.
CRectD ExtentsOf(const CCadObject* o)
{
    CRectD e;
    if (o)
        const_cast<CCadObject*>(o)->GetExtents(&e);
    return e;
}

// Treats a null list and a list without entities alike. Callers rely on it before they measure a
// list or take its first entity.
bool Empty(const CGVKCurves* list)
{
    return !list || list->GetSize() == 0;
}

// A copy of the list with its extents' left edge at x = 0.
std::unique_ptr<CGVKCurves> CopyLeftAtZero(const CGVKCurves* list)
{
    // The shift below works on this copy because the source list belongs to the items and is read
    // again by later runs. A null source gives an empty list, never a null pointer.
    auto copy = std::make_unique<CGVKCurves>();
    if (!list)
        return copy;
    for (const CCadObject* o : *list)
        copy->AddCopy(o, nullptr, kCurrentLayer);
    const CRectD e = ExtentsOf(copy.get());
    // Only x changes: a list starting at x = -20 moves by +20. The heights stay as they were, so
    // callers can still line several lists up by a common top.
    copy->MoveAll(-e.left, 0);
    return copy;
}

// Width and height grow independently, so the result may fit no single part: 300 x 50 and 100 x
// 200 together give 300 x 200.
void Grow(double* w, double* h, const CRectD& e)
{
    *w = std::max(*w, e.Width());
    *h = std::max(*h, e.Height());
}

// The shaped spar kinds of the two groups (upper and lower, left and right) and the switch
// of each group.
constexpr int kSparKinds[2][2] = {{9, 10}, {11, 12}};

// Group 0 takes kinds 9 and 10, group 1 takes 11 and 12. A spar of another kind belongs to neither
// group and is not laid out.
bool InSparGroup(int kind, int group)
{
    return kind == kSparKinds[group][0] || kind == kSparKinds[group][1];
}

int SparGroupOn(const CDrawExportSettings& s, int group)
{
    return group == 0 ? s.shapedSparsUpperLower : s.shapedSparsLeftRight;
}

// The vertical and the horizontal decks: switch, 0-based range, list, label and layer.
struct DeckKind
{
    // The range is inclusive at both ends. The loops that use it clamp it to the list, so it may
    // reach past either end.
    int on, from, to;
    const std::vector<const CGVKCurves*>* decks;
    const char* label;
    int layer;
};

// The entries point into the items' deck lists, so the items must outlive the returned array. Both
// layouts and the size calculation read it, which keeps the ranges, labels and layers of the decks
// in one place.
std::array<DeckKind, 2> DeckKinds(const CDrawExportSettings& s, const CDrawExportItems& items)
{
    return {{{s.decksVert, s.decksVertFrom, s.decksVertTo, &items.decksVert, "DV-%i", kLayerVertDecks},
             {s.decksHoriz, s.decksHorizFrom, s.decksHorizTo, &items.decksHoriz, "DH-%i", kLayerHorizDecks}}};
}

// The lateral sides' captions: outer and inner list, left and mirrored right.
constexpr UINT kSideCaptions[2][2] = {{64371, 64372}, {64629, 64630}};

// Piece k of n of a lateral side: the caption, lettered when there are several.
CString SideLabel(const CDrawExportSettings& s, const CString& caption, int k, int n)
{
    // With three pieces, k = 1 gives "caption - b". The letters start again at 'a' after 26
    // pieces, so labels can repeat on a side with more. With labels switched off the bare caption
    // comes back, and AddEntity then writes no text.
    return s.drawLabels && !caption.IsEmpty() && n > 1
               ? FormatString("%s - %c", caption.GetString(), 'a' + k % 26)
               : caption;
}

// Piece k of n of a box face: box and face names, lettered when there are several.
CString BoxFaceLabel(const CDrawExportBox& box, const CDrawExportBoxFace& face, int k, int n)
{
    // The label switch is not tested here; AddEntity drops the text when labels are off. A face in
    // two pieces gives "box-face a" and "box-face b".
    return n == 1 ? FormatString("%s-%s", box.name.GetString(), face.name.GetString())
                  : FormatString("%s-%s %c", box.name.GetString(), face.name.GetString(), 'a' + k % 26);
}
} // namespace

// The index is 0-based and the label 1-based: j = 4 gives "F-5", or "F-5(A)" for an angled former.
CString DrawExportFormerLabel(int j, int angled)
{
    CString label = FormatString(kFormerLabel, j + 1);
    if (angled)
        label += "(A)";
    return label;
}

CDrawExport::CDrawExport(const CDrawExportSettings& settings, const CDrawExportItems& items,
                         CCadDrawingList* drawings)
    : m_s(settings), m_items(items), m_drawings(drawings)
{
}

// Returns null while the list has no drawing. A pointer from here goes on naming the old drawing
// once another is started, so callers ask again after each call that may start one.
CGVKCurves* CDrawExport::Current() const
{
    if (m_drawings->GetSize() == 0)
        return nullptr;
    return m_drawings->GetAt(m_drawings->GetSize() - 1)->GetCurves();
}

// An empty current drawing is used again instead of adding another, so several kinds with nothing
// to place do not pile up blank drawings. In that case the cursor and the row line keep their
// values; they go back to 0 only with a newly added drawing.
void CDrawExport::StartNewDrawing(double* cursorX, double* rowY)
{
    CGVKCurves* c = Current();
    if (c && c->GetSize() == 0)
        return;
    CCadDrawing* d = m_drawings->AddNew();
    // The drawing gets its curve list at once, because Current hands that list out and the layouts
    // write to it without a null test.
    d->SetCurves(CString(), std::make_unique<CGVKCurves>());
    *cursorX = 0;
    *rowY = 0;
}

void CDrawExport::RemoveEmptyDrawings()
{
    // Runs from the end so that a removal does not shift the indices still to be visited.
    for (int i = m_drawings->GetSize() - 1; i >= 0; --i)
    {
        CGVKCurves* c = m_drawings->GetAt(i)->GetCurves();
        if (!c || c->GetSize() == 0)
            m_drawings->RemoveAt(i);
    }
}

// The index is valid only in the layer table of this curve list. After a change to another drawing
// the name must be looked up again, even for the same kind of part.
int CDrawExport::FindOrAddLayer(CGVKCurves* c, const CString& name)
{
    CCadLayers* layers = c->GetLayers();
    BOOL found = FALSE;
    const int index = layers->FindByName(name, &found);
    return found ? index : layers->Add(CCadLayer(name), FALSE);
}

// Adds a shifted copy of the entity to c and, with labels on, a text inside it on the same layer.
// Returns the copy, which c owns, so that the caller can go on to change it, such as its fill
// colour; a null entity adds nothing and returns null.
CCadObject* CDrawExport::AddEntity(CGVKCurves* c, const CCadObject* entity, double dx, double dy, int layer,
                                   const CString& label)
{
    if (!entity)
        return nullptr;
    CCadObject* copy = c->GetAt(c->AddCopy(entity, nullptr, kCurrentLayer));
    copy->Move(dx, dy);
    copy->SetLayer(static_cast<short>(layer));
    if (m_s.drawLabels && !label.IsEmpty())
    {
        // Measured on the copy after its move, so the point is already in drawing coordinates and
        // needs no offset of its own.
        const VERTEX at = GetRegionInnerPoint(copy);
        CCadObject* t = c->AddNew();
        t->SetText(label, at, 0.0, 0.0, 2, m_s.textStyle.height, m_s.textStyle);
        t->SetLayer(static_cast<short>(layer));
    }
    return copy;
}

// Pieces of one list are told apart by a letter: "F-3" with two pieces becomes "F-3-a" and
// "F-3-b", while a single piece keeps "F-3". The letters repeat after 26.
CString CDrawExport::ListLabel(const CString& label, int index, int count) const
{
    if (m_s.drawLabels && !label.IsEmpty() && count > 1)
        return FormatString("%s-%c", label.GetString(), 'a' + index % 26);
    return label;
}

// Draws the list's own x = 0 and y = 0 lines at their shifted place, so e must be the extents
// before the shift. Each line runs a third of the spacing past the part: with a spacing of 30 and
// extents from -50 to 50, the horizontal one goes from dx - 60 to dx + 60.
void CDrawExport::AddAxes(CGVKCurves* c, const CRectD& e, double dx, double dy, int layer)
{
    const double s = m_s.spacing / 3;
    CCadObject* h = c->AddNew();
    h->SetLineSegment(e.left + dx - s, dy, e.right + dx + s, dy);
    h->SetColor(1);
    h->SetLayer(static_cast<short>(layer));
    CCadObject* v = c->AddNew();
    v->SetLineSegment(dx, e.bottom + dy - s, dx, e.top + dy + s);
    v->SetColor(1);
    v->SetLayer(static_cast<short>(layer));
}

// One offset serves the whole list, so its entities keep their positions relative to each other.
// The cursor is not touched; the caller advances it by the width it measured.
void CDrawExport::AddEntityList(CGVKCurves* c, const CGVKCurves* list, double dx, double dy,
                                const CString& label, int layer, BOOL axes)
{
    if (!list)
        return;
    const int n = list->GetSize();
    for (int i = 0; i < n; ++i)
        AddEntity(c, list->GetAt(i), dx, dy, layer, ListLabel(label, i, n));
    if (axes)
        AddAxes(c, ExtentsOf(list), dx, dy, layer);
}

void CDrawExport::NewRow(double* cursorX, double* rowY)
{
    CGVKCurves* c = Current();
    if (!c)
        return;
    // AddEntity does not refresh the extents, so they are computed here before use. The new row
    // line lies one spacing below the lowest point of the whole drawing, not just of the last row:
    // a bottom at -120 with a spacing of 10 gives -130. Calling this again with nothing added in
    // between gives the same line.
    c->RecalcExtents(FALSE);
    *cursorX = 0;
    *rowY = c->extents.bottom - m_s.spacing;
}

// This may change which drawing is current, so a caller fetches Current and its layer index after
// the call, not before.
void CDrawExport::NewDrawingPerType(double* cursorX, double* rowY)
{
    if (m_s.drawingPerItemType)
        StartNewDrawing(cursorX, rowY);
}

// Places the kinds one after another with no limit on width. Formers and vertical jig parts
// advance the shared cursor; the other kinds mostly count their own x from 0 in each row and use
// the shared pair only for the row line.
void CDrawExport::LayoutFree()
{
    const double sp = m_s.spacing;
    double cx = 0, ry = 0;
    StartNewDrawing(&cx, &ry);
    const int formerCount = static_cast<int>(m_items.formers.size());
    // Gives an empty text when labels are off. The index must already be within the former list.
    auto formerLabel = [&](int j)
    {
        return m_s.drawLabels ? DrawExportFormerLabel(j, m_items.formers[static_cast<size_t>(j)].angled)
                              : CString();
    };

    // 1. Formers, their part outlines, each own y = 0 axis on the row line.
    if (m_s.formers)
    {
        CGVKCurves* c = Current();
        const int layer = FindOrAddLayer(c, kLayerFormers);
        // The range is inclusive and cut to the list at both ends: 2 to 9 with five formers visits
        // 2, 3 and 4. A range that lies wholly outside visits nothing.
        for (int j = std::max(0, m_s.formersFrom); j <= m_s.formersTo && j < formerCount; ++j)
        {
            const CDrawExportFormer& f = m_items.formers[static_cast<size_t>(j)];
            if (Empty(f.partOutline))
                continue;
            const CRectD e = ExtentsOf(f.partOutline);
            // The shift puts the left edge one spacing right of the cursor, and the cursor then
            // moves to the right edge. With a spacing of 10 and extents from -50 to 50, dx is 60,
            // the part covers 10 to 110 and the cursor ends at 110.
            AddEntityList(c, f.partOutline, cx - e.left + sp, ry, formerLabel(j), layer, m_s.drawFormerAxes);
            cx += e.Width() + sp;
        }
        NewRow(&cx, &ry);
    }
    // 2. Formers with sheeting and spars, their tops on the row line.
    if (m_s.fullFormers)
    {
        NewDrawingPerType(&cx, &ry);
        CGVKCurves* c = Current();
        const int layer = FindOrAddLayer(c, LoadResString(kLayerFullFormers));
        double t = 0;
        for (int j = std::max(0, m_s.fullFormersFrom); j <= m_s.fullFormersTo && j < formerCount; ++j)
            t = std::max(t, m_items.formers[static_cast<size_t>(j)].top);
        // One offset for the whole range keeps the formers' own y = 0 axes in line. With tops of
        // 80 and 120 the higher one touches the row line and the other ends 40 below it.
        const double dy = ry - t;
        for (int j = std::max(0, m_s.fullFormersFrom); j <= m_s.fullFormersTo && j < formerCount; ++j)
        {
            const CDrawExportFormer& f = m_items.formers[static_cast<size_t>(j)];
            if (!f.angled)
            {
                if (!f.shape)
                    continue;
                // The shape alone sets the width and the left edge. Sheeting, spar sections and
                // outline all use the dx derived from it, so that they stay on top of each other
                // as in the former.
                const CRectD e = ExtentsOf(f.shape);
                const double dx = cx - e.left + sp;
                // The fill is set on the copy that AddEntity returns, which leaves the source
                // region as it was. Sheeting and spar sections carry no label, so the name appears
                // only with the outline.
                for (const auto& [region, fill] : f.sheeting)
                    if (region && region->GetType() == CAD_OBJ_REGION)
                        if (CCadObject* r = AddEntity(c, region, dx, dy, layer, CString()))
                            r->SetRegionFillColor(fill);
                AddEntityList(c, f.sparSections, dx, dy, CString(), layer, FALSE);
                AddEntityList(c, f.fullOutline, dx, dy, formerLabel(j), layer, m_s.drawFormerAxes);
                cx += e.Width() + sp;
            }
            else if (!Empty(f.fullOutline))
            {
                // An angled former is placed by its outline alone; its sheeting and spar sections
                // are not drawn.
                const CRectD e = ExtentsOf(f.fullOutline);
                AddEntityList(c, f.fullOutline, cx - e.left + sp, dy, formerLabel(j), layer,
                              m_s.drawFormerAxes);
                cx += e.Width() + sp;
            }
        }
        NewRow(&cx, &ry);
    }
    // 3. Lateral sides, left and then mirrored right, of both lists.
    if (m_s.lateralSides)
    {
        NewDrawingPerType(&cx, &ry);
        CGVKCurves* c = Current();
        const int layer = FindOrAddLayer(c, LoadResString(kLayerSides));
        const CGVKCurves* lists[2] = {m_items.sides, m_items.sidesInternal};
        for (int l = 0; l < 2; ++l)
        {
            const CGVKCurves* list = lists[l];
            if (Empty(list))
                continue;
            // The top of the whole list, not of each piece, goes on the row line, so the pieces of
            // a side keep their heights relative to each other.
            const double t = ExtentsOf(list).top;
            for (int side = 0; side < 2; ++side)
            {
                const CString caption = LoadResString(kSideCaptions[l][side]);
                double runX = 0;
                const int n = list->GetSize();
                for (int k = 0; k < n; ++k)
                {
                    // Mirror and Move change the entity they are called on, so they work on a
                    // local copy. AddEntity copies it once more into the drawing, which lets this
                    // one end with the loop step.
                    CCadObject piece;
                    piece.Copy(*list->GetAt(k));
                    CRectD e = ExtentsOf(&piece);
                    if (side == 1)
                    {
                        // The mirror axis is the piece's own vertical centre line, so the piece
                        // turns over in place: for extents from 200 to 500 it lies at x = 350. The
                        // heights -100 and 100 only give the axis its direction.
                        const double mx = (e.left + e.right) / 2;
                        piece.Mirror(MakeVertex(mx, -100), MakeVertex(mx, 100));
                        // Measured again because the shift below needs the left edge of the
                        // mirrored shape.
                        e = ExtentsOf(&piece);
                    }
                    piece.Move(-e.left, 0);
                    AddEntity(c, &piece, runX, ry - t, layer, SideLabel(m_s, caption, k, n));
                    runX += e.Width() + sp;
                }
                // The left and the right sides each get a row of their own; the next pass reads
                // the row line set here.
                NewRow(&cx, &ry);
            }
        }
    }
    // 4. Upper and lower sheeting parts.
    LayoutSheetings(false, &cx, &ry);
    // 5, 6. Shaped spars keep their place along the fuselage; one row per spar, so that
    // spars of one kind side by side do not overlap.
    for (int s = 0; s < 2; ++s)
    {
        if (!SparGroupOn(m_s, s))
            continue;
        NewDrawingPerType(&cx, &ry);
        CGVKCurves* c = Current();
        const int layer = FindOrAddLayer(c, LoadResString(kLayerShapedSpars));
        for (const CDrawExportSpar& spar : m_items.spars)
        {
            if (!InSparGroup(spar.kind, s) || Empty(spar.pieces))
                continue;
            // The x offset is 0, so each spar keeps its own x, and its top goes on the row line.
            AddEntityList(c, spar.pieces, 0, ry - ExtentsOf(spar.pieces).top, spar.name, layer, FALSE);
            NewRow(&cx, &ry);
        }
    }
    // 7, 8. Decks: copies of their pieces, left edge at 0, side by side.
    for (const DeckKind& k : DeckKinds(m_s, m_items))
    {
        if (!k.on)
            continue;
        NewDrawingPerType(&cx, &ry);
        CGVKCurves* c = Current();
        const int layer = FindOrAddLayer(c, LoadResString(static_cast<UINT>(k.layer)));
        double runX = 0;
        const int n = static_cast<int>(k.decks->size());
        for (int j = std::max(0, k.from); j <= k.to && j < n; ++j)
        {
            const CGVKCurves* pieces = (*k.decks)[static_cast<size_t>(j)];
            if (Empty(pieces))
                continue;
            auto copy = CopyLeftAtZero(pieces);
            const CRectD e = ExtentsOf(copy.get());
            // The deck index is 0-based and the label 1-based, so the first vertical deck reads
            // "DV-1". A deck skipped as empty keeps its number, and the others are not renumbered.
            AddEntityList(c, copy.get(), runX, ry - e.top, FormatString(k.label, j + 1), layer, FALSE);
            runX += e.Width() + sp;
        }
        NewRow(&cx, &ry);
    }
    // 9. Boxes: one row per box, its enabled faces side by side.
    if (m_s.boxes)
    {
        NewDrawingPerType(&cx, &ry);
        CGVKCurves* c = Current();
        const int layer = FindOrAddLayer(c, LoadResString(kLayerBoxes));
        const int n = static_cast<int>(m_items.boxes.size());
        for (int b = std::max(0, m_s.boxesFrom); b <= m_s.boxesTo && b < n; ++b)
        {
            const CDrawExportBox& box = m_items.boxes[static_cast<size_t>(b)];
            // The highest top among the box's enabled faces, so that the faces side by side share
            // one height reference. It starts at 0, so faces lying wholly below 0 do not pull it
            // down.
            double t = 0;
            for (const CDrawExportBoxFace& face : box.faces)
                if (face.enabled && !Empty(face.pieces))
                    t = std::max(t, ExtentsOf(face.pieces).top);
            double runX = 0;
            const double dy = ry - t;
            for (const CDrawExportBoxFace& face : box.faces)
            {
                if (!face.enabled || Empty(face.pieces))
                    continue;
                auto copy = CopyLeftAtZero(face.pieces);
                // The step is the width of the whole face, not of the piece, because each piece
                // keeps its x offset within the face. With a face 200 wide, a spacing of 10 and a
                // second piece at 110 to 200, that piece lands at 320 to 410, clear of the first.
                const double w = ExtentsOf(copy.get()).Width();
                const int pieces = copy->GetSize();
                for (int k = 0; k < pieces; ++k)
                {
                    AddEntity(c, copy->GetAt(k), runX, dy, layer, BoxFaceLabel(box, face, k, pieces));
                    runX += w + sp;
                }
            }
            NewRow(&cx, &ry);
        }
    }
    LayoutFairings(false, false, &cx, &ry);
    LayoutFairings(false, true, &cx, &ry);
    LayoutCanopySlots(false, &cx, &ry);
    LayoutJigs(false, &cx, &ry);
    if (CGVKCurves* c = Current())
        c->RecalcExtents(FALSE);
    // A kind that is switched on but has nothing to place can leave the last drawing blank. If
    // nothing at all was placed, the drawing list ends up empty.
    RemoveEmptyDrawings();
}

// Wraps the entity in a list of one so that it follows the same wrapping rules as a whole list.
// With a count of 1 the label gets no letter, so callers add their own letters beforehand.
void CDrawExport::PlaceEntity(CGVKCurves* c, const CCadObject* entity, double* cursorX, double* rowY,
                              double top, const CString& layer, const CString& label)
{
    if (!entity)
        return;
    CGVKCurves one;
    one.AddCopy(entity, nullptr, kCurrentLayer);
    PlaceEntityList(c, &one, cursorX, rowY, top, layer, label, FALSE, FALSE);
}

// Places a list as one unit that is never split between rows or drawings. The height top is given
// in the list's own coordinates and lands on the row line, so parts passed with the same top share
// their alignment. The caller must pass the current drawing's curves.
void CDrawExport::PlaceEntityList(CGVKCurves* c, const CGVKCurves* list, double* cursorX, double* rowY,
                                  double top, const CString& layer, const CString& label, BOOL labelLastOnly,
                                  BOOL axes)
{
    if (Empty(list))
        return;
    const CRectD e = ExtentsOf(list);
    const double w = e.Width(), h = e.Height();
    const double sp = m_s.spacing;
    // A wrap tests the height; an element on an empty drawing is never tested.
    if (c->GetSize() > 0 && kPaperUse * m_s.paperWidth < w + *cursorX)
    {
        *cursorX = 0;
        c->RecalcExtents(FALSE);
        const CRectD d = c->extents;
        // The height of everything drawn so far counts, not that of the last row. On paper 1000
        // high the limit is 970: with 700 in use and a spacing of 10, an element 250 high needs
        // 960 and opens a new row, while one of 270 needs 980 and opens a new drawing.
        if (kPaperUse * m_s.paperHeight >= h + d.Height() + sp)
            *rowY = d.bottom - sp;
        else
        {
            // The drawing left behind has content, so a new one is really added and the cursor and
            // row line are reset. The pointer must then follow, or the list would go into the full
            // drawing.
            StartNewDrawing(cursorX, rowY);
            c = Current();
        }
    }
    // Looked up only after the wrap, since a new drawing has its own layer table. The offsets
    // below also wait for it, as the wrap changes both the cursor and the row line.
    const int layerIndex = FindOrAddLayer(c, layer);
    const double dx = *cursorX - e.left + sp;
    const double dy = *rowY - top;
    const int n = list->GetSize();
    for (int i = 0; i < n; ++i)
    {
        // For a list put together from several layers of one part, a single text on its last
        // entity is enough. Otherwise every entity is labelled, with letters when there are
        // several.
        CString l;
        if (labelLastOnly)
            l = i == n - 1 ? label : CString();
        else
            l = ListLabel(label, i, n);
        AddEntity(c, list->GetAt(i), dx, dy, layerIndex, l);
    }
    *cursorX += w + sp;
    if (axes)
        AddAxes(c, e, dx, dy, layerIndex);
}

// Goes through the kinds in the same order as LayoutFree but sends each part through PlaceEntity
// or PlaceEntityList. Either of them may start a new drawing, so Current is asked anew for each
// part instead of being kept in a variable.
void CDrawExport::LayoutOnPaper()
{
    double cx = 0, ry = 0;
    StartNewDrawing(&cx, &ry);
    const int formerCount = static_cast<int>(m_items.formers.size());
    auto formerLabel = [&](int j)
    {
        return m_s.drawLabels ? DrawExportFormerLabel(j, m_items.formers[static_cast<size_t>(j)].angled)
                              : CString();
    };
    // The highest top of the formers in the range, at least 0. Using it for the whole range keeps
    // the formers' own axes in line within a row.
    auto rangeTop = [&](int from, int to)
    {
        double t = 0;
        for (int j = std::max(0, from); j <= to && j < formerCount; ++j)
            t = std::max(t, m_items.formers[static_cast<size_t>(j)].top);
        return t;
    };
    if (m_s.formers)
    {
        const double t = rangeTop(m_s.formersFrom, m_s.formersTo);
        for (int j = std::max(0, m_s.formersFrom); j <= m_s.formersTo && j < formerCount; ++j)
            PlaceEntityList(Current(), m_items.formers[static_cast<size_t>(j)].partOutline, &cx, &ry, t,
                            kLayerFormers, formerLabel(j), FALSE, m_s.drawFormerAxes);
        NewRow(&cx, &ry);
    }
    if (m_s.fullFormers)
    {
        NewDrawingPerType(&cx, &ry);
        const double t = rangeTop(m_s.fullFormersFrom, m_s.fullFormersTo);
        for (int j = std::max(0, m_s.fullFormersFrom); j <= m_s.fullFormersTo && j < formerCount; ++j)
        {
            const CDrawExportFormer& f = m_items.formers[static_cast<size_t>(j)];
            // Everything that belongs to one former is gathered in one list so that a wrap moves
            // it as a whole. The order matters: the outline goes in last, because the label is
            // written on the last entity only.
            CGVKCurves temp;
            if (!f.angled)
            {
                for (const auto& [region, fill] : f.sheeting)
                    if (region && region->GetType() == CAD_OBJ_REGION)
                        temp.GetAt(temp.AddCopy(region, nullptr, kCurrentLayer))->SetRegionFillColor(fill);
                if (f.sparSections)
                    for (const CCadObject* o : *f.sparSections)
                        temp.AddCopy(o, nullptr, kCurrentLayer);
            }
            // Angled formers come here too, with nothing but their outline. If this is missing as
            // well, the list stays empty and PlaceEntityList skips it.
            if (f.fullOutline)
                for (const CCadObject* o : *f.fullOutline)
                    temp.AddCopy(o, nullptr, kCurrentLayer);
            PlaceEntityList(Current(), &temp, &cx, &ry, t, LoadResString(kLayerFullFormers), formerLabel(j),
                            TRUE, m_s.drawFormerAxes);
        }
        NewRow(&cx, &ry);
    }
    if (m_s.lateralSides)
    {
        NewDrawingPerType(&cx, &ry);
        const CGVKCurves* lists[2] = {m_items.sides, m_items.sidesInternal};
        const CString layer = LoadResString(kLayerSides);
        for (int l = 0; l < 2; ++l)
        {
            const CGVKCurves* list = lists[l];
            if (Empty(list))
                continue;
            const double t = ExtentsOf(list).top;
            const int n = list->GetSize();
            for (int side = 0; side < 2; ++side)
            {
                const CString caption = LoadResString(kSideCaptions[l][side]);
                for (int k = 0; k < n; ++k)
                {
                    CCadObject piece;
                    piece.Copy(*list->GetAt(k));
                    // The mirrored piece is not moved to x = 0, since PlaceEntityList subtracts
                    // its left edge anyway. A vertical axis leaves the heights alone, so the top
                    // of the unmirrored list still fits.
                    if (side == 1)
                    {
                        const CRectD e = ExtentsOf(&piece);
                        const double mx = (e.left + e.right) / 2;
                        piece.Mirror(MakeVertex(mx, -100), MakeVertex(mx, 100));
                    }
                    PlaceEntity(Current(), &piece, &cx, &ry, t, layer, SideLabel(m_s, caption, k, n));
                }
            }
            // Left and right sides follow each other along the cursor here, and only the next list
            // starts a new row.
            NewRow(&cx, &ry);
        }
    }
    LayoutSheetings(true, &cx, &ry);
    for (int s = 0; s < 2; ++s)
    {
        if (!SparGroupOn(m_s, s))
            continue;
        NewDrawingPerType(&cx, &ry);
        // On paper the spars of a group stand side by side at the cursor, each with its own top on
        // the row line, and do not keep their place along the fuselage.
        for (const CDrawExportSpar& spar : m_items.spars)
            if (InSparGroup(spar.kind, s) && !Empty(spar.pieces))
                PlaceEntityList(Current(), spar.pieces, &cx, &ry, ExtentsOf(spar.pieces).top,
                                LoadResString(kLayerShapedSpars), spar.name, FALSE, FALSE);
        NewRow(&cx, &ry);
    }
    for (const DeckKind& k : DeckKinds(m_s, m_items))
    {
        if (!k.on)
            continue;
        const int n = static_cast<int>(k.decks->size());
        for (int j = std::max(0, k.from); j <= k.to && j < n; ++j)
        {
            const CGVKCurves* pieces = (*k.decks)[static_cast<size_t>(j)];
            if (!Empty(pieces))
                PlaceEntityList(Current(), pieces, &cx, &ry, ExtentsOf(pieces).top,
                                LoadResString(static_cast<UINT>(k.layer)), FormatString(k.label, j + 1),
                                FALSE, FALSE);
        }
        NewRow(&cx, &ry);
    }
    if (m_s.boxes)
    {
        const int n = static_cast<int>(m_items.boxes.size());
        for (int b = std::max(0, m_s.boxesFrom); b <= m_s.boxesTo && b < n; ++b)
        {
            const CDrawExportBox& box = m_items.boxes[static_cast<size_t>(b)];
            for (const CDrawExportBoxFace& face : box.faces)
            {
                if (!face.enabled || Empty(face.pieces))
                    continue;
                // Shared by the pieces of one face, so their relative heights survive, while each
                // piece is set against the cursor by its own left edge.
                const double t = ExtentsOf(face.pieces).top;
                const int pieces = face.pieces->GetSize();
                for (int k = 0; k < pieces; ++k)
                {
                    PlaceEntity(Current(), face.pieces->GetAt(k), &cx, &ry, t, LoadResString(kLayerBoxes),
                                BoxFaceLabel(box, face, k, pieces));
                }
            }
        }
        NewRow(&cx, &ry);
    }
    LayoutFairings(true, false, &cx, &ry);
    LayoutFairings(true, true, &cx, &ry);
    LayoutCanopySlots(true, &cx, &ry);
    LayoutJigs(true, &cx, &ry);
    if (CGVKCurves* c = Current())
        c->RecalcExtents(FALSE);
    RemoveEmptyDrawings();
}

// Serves wing and rudder fairings on both layouts; the two flags pick the switch, the list, the
// names and the way of placing.
void CDrawExport::LayoutFairings(bool paper, bool rudder, double* cx, double* ry)
{
    if (!(rudder ? m_s.rudderFairings : m_s.wingFairings))
        return;
    const std::vector<CDrawExportFairing>& list = rudder ? m_items.rudderFairings : m_items.wingFairings;
    // A rudder fairing has two ribs, so its third slot is not read.
    const int ribs = rudder ? 2 : 3;
    const UINT* sheetingNames = rudder ? kRudderSheetingNames : kWingSheetingNames;
    const CString layerName = LoadResString(rudder ? kLayerRudderFairing : kLayerWingFairing);
    const double sp = m_s.spacing;
    // On paper the fairings go on in the current drawing, even when each kind otherwise gets its
    // own.
    if (!paper)
        NewDrawingPerType(cx, ry);
    for (const CDrawExportFairing& f : list)
    {
        // Joins the fairing's name and the part's name from the string table with a hyphen.
        // AddEntity drops the text when labels are off.
        auto label = [&](UINT part)
        { return FormatString("%s-%s", f.name.GetString(), LoadResString(part).GetString()); };
        if (paper)
        {
            for (int r = 0; r < ribs; ++r)
            {
                const CGVKCurves* rib = f.ribs[static_cast<size_t>(r)];
                if (Empty(rib))
                    continue;
                // The pieces of a rib are placed one by one and may wrap separately, but they
                // share the rib's top and so keep their height reference within a row.
                const double t = ExtentsOf(rib).top;
                const int n = rib->GetSize();
                for (int k = 0; k < n; ++k)
                    PlaceEntity(Current(), rib->GetAt(k), cx, ry, t, layerName,
                                n == 1
                                    ? label(kRibNames[r])
                                    : FormatString("%s %c", label(kRibNames[r]).GetString(), 'a' + k % 26));
            }
            // Ends the row of ribs so that the sheetings start below them.
            NewRow(cx, ry);
            // The next fairing goes on along the sheetings' row.
            for (int s = 0; s < 2; ++s)
            {
                const CGVKCurves* sheeting = f.sheetings[static_cast<size_t>(s)];
                if (!Empty(sheeting))
                    PlaceEntityList(Current(), sheeting, cx, ry, ExtentsOf(sheeting).top, layerName,
                                    label(sheetingNames[s]), FALSE, FALSE);
            }
            continue;
        }
        CGVKCurves* c = Current();
        const int layer = FindOrAddLayer(c, layerName);
        // Row 1 the applied ribs, own left at 0; row 2 the sheetings, top-left at 0.
        double t = 0, runX = 0;
        // The highest top of the ribs in use, so that they stand in one row with a common height
        // reference. It must be known before the first rib is placed.
        for (int r = 0; r < ribs; ++r)
            if (!Empty(f.ribs[static_cast<size_t>(r)]))
                t = std::max(t, ExtentsOf(f.ribs[static_cast<size_t>(r)]).top);
        for (int r = 0; r < ribs; ++r)
        {
            const CGVKCurves* rib = f.ribs[static_cast<size_t>(r)];
            if (Empty(rib))
                continue;
            auto copy = CopyLeftAtZero(rib);
            AddEntityList(c, copy.get(), runX, *ry - t, label(kRibNames[r]), layer, FALSE);
            runX += ExtentsOf(copy.get()).Width() + sp;
        }
        NewRow(cx, ry);
        t = 0;
        runX = 0;
        for (const CGVKCurves* sheeting : f.sheetings)
            if (!Empty(sheeting))
                t = std::max(t, ExtentsOf(sheeting).top);
        for (int s = 0; s < 2; ++s)
        {
            const CGVKCurves* sheeting = f.sheetings[static_cast<size_t>(s)];
            if (Empty(sheeting))
                continue;
            auto copy = CopyLeftAtZero(sheeting);
            copy->MoveAll(0, -ExtentsOf(copy.get()).top);
            AddEntityList(c, copy.get(), runX, *ry - t, label(sheetingNames[s]), layer, FALSE);
            runX += ExtentsOf(copy.get()).Width() + sp;
        }
        NewRow(cx, ry);
    }
    // The last fairing's sheetings leave the cursor in the middle of a row. This ends it before
    // the next kind is placed.
    if (paper)
        NewRow(cx, ry);
}

// Each slot takes two rows, the covers and then the cutting elements, and each part has its own
// top on the row line.
void CDrawExport::LayoutCanopySlots(bool paper, double* cx, double* ry)
{
    if (!m_s.canopySlots)
        return;
    const CString layerName = LoadResString(kLayerCanopySlot);
    for (const CDrawExportCanopySlot& slot : m_items.canopySlots)
        for (int row = 0; row < 2; ++row)
        {
            const std::array<const CCadObject*, 3>& parts = row == 0 ? slot.covers : slot.cuttingElements;
            double runX = 0;
            for (size_t k = 0; k < parts.size(); ++k)
            {
                const CCadObject* o = parts[k];
                // Only regions are drawn; a null or another kind of object is passed over. The
                // name index k does not shift, so the remaining parts keep their own names.
                if (!o || o->GetType() != CAD_OBJ_REGION)
                    continue;
                const CString label = FormatString("%s-%s", slot.name.GetString(),
                                                   LoadResString(kCanopyPartNames[row][k]).GetString());
                const CRectD e = ExtentsOf(o);
                if (paper)
                    PlaceEntity(Current(), o, cx, ry, e.top, layerName, label);
                else
                {
                    CGVKCurves* c = Current();
                    // The layer is looked up when a part is placed, so a slot without regions adds
                    // no layer to the drawing.
                    AddEntity(c, o, runX - e.left, *ry - e.top, FindOrAddLayer(c, layerName), label);
                    runX += e.Width() + m_s.spacing;
                }
            }
            // Also runs for a row in which nothing was placed. It costs no space then, because the
            // row line comes from the drawing's content.
            NewRow(cx, ry);
        }
}

void CDrawExport::LayoutSheetings(bool paper, double* cx, double* ry)
{
    if (!m_s.upperLowerSides)
        return;
    NewDrawingPerType(cx, ry);
    for (const CDrawExportSheeting& part : m_items.sheetings)
    {
        if (!part.enabled || Empty(part.pieces))
            continue;
        // Side 1 goes on the lower layer; every other value counts as upper.
        const CString layer = LoadResString(part.side == 1 ? kLayerLowerSheeting : kLayerUpperSheeting);
        const double t = ExtentsOf(part.pieces).top;
        const int n = part.pieces->GetSize();
        double runX = 0;
        for (int k = 0; k < n; ++k)
        {
            const CCadObject* piece = part.pieces->GetAt(k);
            // Pieces are numbered from 1 here, not lettered: a part in two pieces gives "name-1"
            // and "name-2".
            const CString label = n == 1 ? part.name : FormatString("%s-%i", part.name.GetString(), k + 1);
            if (paper)
            {
                PlaceEntity(Current(), piece, cx, ry, t, layer, label);
                continue;
            }
            CGVKCurves* c = Current();
            AddEntity(c, piece, runX, *ry - t, FindOrAddLayer(c, layer), label);
            runX += ExtentsOf(piece).Width() + m_s.spacing;
        }
        // Each sheeting part gets a row of its own, on both layouts.
        NewRow(cx, ry);
    }
}

CString CDrawExport::JigLabel(int jig, const CString& label) const
{
    // The string table text serves as the format and receives the label as its only argument, so a
    // translation must keep exactly one string placeholder. Jig 0 uses the label unchanged.
    return jig == 1 ? FormatString(LoadResString(64377).GetString(), label.GetString()) : label;
}

void CDrawExport::LayoutJigs(bool paper, double* cx, double* ry)
{
    const double sp = m_s.spacing;
    // Only the first plainFormers formers are considered, and the list size caps the count so that
    // the index stays within the list.
    const int formers = std::min(m_items.plainFormers, static_cast<int>(m_items.formers.size()));
    for (int jig = 0; jig < 2; ++jig)
    {
        if (m_s.jigVertical[jig])
        {
            NewDrawingPerType(cx, ry);
            const CString layer = LoadResString(kLayerJigVertical);
            const int from = std::max(0, m_s.jigFrom[jig]);
            // Clamped to the last former considered. With no formers this gives -1 and neither
            // loop runs.
            const int to = std::min(m_s.jigTo[jig], formers - 1);
            // The common top is used by the free layout only; on paper each element is placed by
            // its own top.
            double t = 0;
            for (int k = from; k <= to; ++k)
                if (const CCadObject* e = m_items.formers[static_cast<size_t>(k)].jigVertical[jig])
                    t = std::max(t, ExtentsOf(e).top);
            for (int k = from; k <= to; ++k)
            {
                const CCadObject* e = m_items.formers[static_cast<size_t>(k)].jigVertical[jig];
                // Formers without a usable element are skipped, but the label number comes from
                // the former's index, so the others still match their formers.
                if (!e || e->GetType() == CAD_OBJ_EMPTY)
                    continue;
                const CString label = JigLabel(jig, FormatString(LoadResString(64373).GetString(), k + 1));
                if (paper)
                {
                    PlaceEntity(Current(), e, cx, ry, ExtentsOf(e).top, layer, label);
                    continue;
                }
                CGVKCurves* c = Current();
                const CRectD r = ExtentsOf(e);
                AddEntity(c, e, *cx - r.left + sp, *ry - t, FindOrAddLayer(c, layer), label);
                *cx += r.Width() + sp;
            }
            NewRow(cx, ry);
        }
        const CGVKCurves* spars = m_items.jigSpars[jig];
        if (m_s.jigSpars[jig])
        {
            NewDrawingPerType(cx, ry);
            if (!Empty(spars))
            {
                const CString layer = LoadResString(kLayerJigSpars);
                const CString base = JigLabel(jig, LoadResString(64374));
                const double t0 = ExtentsOf(spars->GetAt(0)).top;
                const int n = spars->GetSize();
                for (int m = 0; m < n; ++m)
                {
                    const CCadObject* e = spars->GetAt(m);
                    // The letter marks the piece, not the copy: the four copies of a piece carry
                    // the same text.
                    const CString label =
                        n == 1 ? base : FormatString("%s - %c", base.GetString(), 'a' + m % 26);
                    // Every piece is laid out four times. In the free layout each copy gets its
                    // own row; on paper the copies follow the cursor and wrap like other parts.
                    for (int copy = 0; copy < 4; ++copy)
                    {
                        if (paper)
                        {
                            PlaceEntity(Current(), e, cx, ry, ExtentsOf(e).top, layer, label);
                            continue;
                        }
                        CGVKCurves* c = Current();
                        AddEntity(c, e, *cx - ExtentsOf(e).left, *ry - t0, FindOrAddLayer(c, layer), label);
                        NewRow(cx, ry);
                    }
                }
            }
            // The free layout has already ended its row after each copy, so only the paper layout
            // has one left open.
            if (paper)
                NewRow(cx, ry);
        }
    }
}

// Applies the switches and ranges of the layouts without touching the drawings, so a kind or a
// filter changed there has to be changed here too. Both results are -1 when nothing is selected,
// which tells that case from a real size.
void CDrawExport::GetLargestElementSize(double* width, double* height) const
{
    double w = -1.0, h = -1.0;
    const int formerCount = static_cast<int>(m_items.formers.size());
    if (m_s.formers)
        for (int j = std::max(0, m_s.formersFrom); j <= m_s.formersTo && j < formerCount; ++j)
            if (!Empty(m_items.formers[static_cast<size_t>(j)].partOutline))
                Grow(&w, &h, ExtentsOf(m_items.formers[static_cast<size_t>(j)].partOutline));
    if (m_s.fullFormers)
        for (int j = std::max(0, m_s.fullFormersFrom); j <= m_s.fullFormersTo && j < formerCount; ++j)
        {
            const CDrawExportFormer& f = m_items.formers[static_cast<size_t>(j)];
            // The shape is preferred when there is one, and the outline is the fallback, as for
            // angled formers, which are placed by their outline.
            if (f.shape)
                Grow(&w, &h, ExtentsOf(f.shape));
            else if (!Empty(f.fullOutline))
                Grow(&w, &h, ExtentsOf(f.fullOutline));
        }
    // Measured over the whole list although its pieces are placed one by one, so the figure can be
    // larger than the largest single piece.
    if (m_s.lateralSides)
        for (const CGVKCurves* l : {m_items.sides, m_items.sidesInternal})
            if (!Empty(l))
                Grow(&w, &h, ExtentsOf(l));
    for (const CDrawExportSpar& spar : m_items.spars)
    {
        const bool on = (InSparGroup(spar.kind, 0) && SparGroupOn(m_s, 0)) ||
                        (InSparGroup(spar.kind, 1) && SparGroupOn(m_s, 1));
        if (on && !Empty(spar.pieces))
            Grow(&w, &h, ExtentsOf(spar.pieces));
    }
    for (const DeckKind& k : DeckKinds(m_s, m_items))
    {
        if (!k.on)
            continue;
        const std::vector<const CGVKCurves*>& list = *k.decks;
        for (int j = std::max(0, k.from); j <= k.to && j < static_cast<int>(list.size()); ++j)
            if (!Empty(list[static_cast<size_t>(j)]))
                Grow(&w, &h, ExtentsOf(list[static_cast<size_t>(j)]));
    }
    if (m_s.boxes)
        for (int b = std::max(0, m_s.boxesFrom);
             b <= m_s.boxesTo && b < static_cast<int>(m_items.boxes.size()); ++b)
            for (const CDrawExportBoxFace& face : m_items.boxes[static_cast<size_t>(b)].faces)
                if (face.enabled && !Empty(face.pieces))
                    Grow(&w, &h, ExtentsOf(face.pieces));
    // A rudder fairing has no central rib.
    const std::tuple<int, const std::vector<CDrawExportFairing>*, size_t> fairings[2] = {
        {m_s.wingFairings, &m_items.wingFairings, 3}, {m_s.rudderFairings, &m_items.rudderFairings, 2}};
    for (const auto& [on, list, ribs] : fairings)
        if (on)
            for (const CDrawExportFairing& f : *list)
            {
                for (size_t r = 0; r < ribs; ++r)
                    if (!Empty(f.ribs[r]))
                        Grow(&w, &h, ExtentsOf(f.ribs[r]));
                for (const CGVKCurves* sheeting : f.sheetings)
                    if (!Empty(sheeting))
                        Grow(&w, &h, ExtentsOf(sheeting));
            }
    if (m_s.canopySlots)
        for (const CDrawExportCanopySlot& slot : m_items.canopySlots)
            for (const auto* parts : {&slot.covers, &slot.cuttingElements})
                for (const CCadObject* o : *parts)
                    if (o && o->GetType() == CAD_OBJ_REGION)
                        Grow(&w, &h, ExtentsOf(o));
    // Measured by piece, as the pieces are placed separately.
    if (m_s.upperLowerSides)
        for (const CDrawExportSheeting& part : m_items.sheetings)
            if (part.enabled && part.pieces)
                for (const CCadObject* piece : *part.pieces)
                    Grow(&w, &h, ExtentsOf(piece));
    const int formers = std::min(m_items.plainFormers, static_cast<int>(m_items.formers.size()));
    for (int jig = 0; jig < 2; ++jig)
    {
        if (m_s.jigVertical[jig])
            for (int k = std::max(0, m_s.jigFrom[jig]); k <= m_s.jigTo[jig] && k < formers; ++k)
                if (const CCadObject* e = m_items.formers[static_cast<size_t>(k)].jigVertical[jig])
                    if (e->GetType() != CAD_OBJ_EMPTY)
                        Grow(&w, &h, ExtentsOf(e));
        if (m_s.jigSpars[jig] && !Empty(m_items.jigSpars[jig]))
            Grow(&w, &h, ExtentsOf(m_items.jigSpars[jig]));
    }
    *width = w;
    *height = h;
}

// Can be called repeatedly: the drawings of an earlier run are removed first. A paperMode other
// than 1 gives the free layout.
void CDrawExport::GenerateDrawings()
{
    while (m_drawings->GetSize() > 0)
        m_drawings->RemoveAt(m_drawings->GetSize() - 1);
    if (m_s.paperMode == 1)
        LayoutOnPaper();
    else
        LayoutFree();
    // Must come before the views drawing is added. That one converts itself to inches, and passing
    // it through Finish as well would scale it twice and move it away from its background image.
    Finish();
    if (m_s.viewsDrawing)
        AddViewsDrawing();
}

// Brings each drawing to the origin, converts it to inches if asked, and stores its final extents.
// Curves are used without a null test, which relies on both layouts ending with
// RemoveEmptyDrawings.
void CDrawExport::Finish()
{
    // One millimetre in inches, 1 / 25.4.
    constexpr double kToInch = 0.03937007874015748;
    for (int i = 0; i < m_drawings->GetSize(); ++i)
    {
        CCadDrawing* d = m_drawings->GetAt(i);
        CGVKCurves* c = d->GetCurves();
        if (!m_s.applyFillColour)
            for (CCadObject* o : *c)
                if (o->GetType() == CAD_OBJ_REGION)
                    o->SetRegionTransparency(255);
        // The move needs current extents. Rows were laid out downwards into negative y; with a
        // left edge at 10 and a bottom at -430 everything moves by -10 and +430, which puts the
        // lower left corner at (0, 0).
        c->RecalcExtents(FALSE);
        c->MoveAll(-c->extents.left, -c->extents.bottom);
        c->unitFactor = 1.0;
        if (m_s.inch)
        {
            // Scales about the origin, so the corner just placed there stays put. A drawing 254 mm
            // wide becomes 10 inches wide. Scaling before the move would make the measured offsets
            // wrong.
            c->ScaleAll(MakeVertex(0, 0), kToInch);
            c->SetUnit("inch", "in", 25.4);
        }
        // The move and the scaling have made the earlier extents stale, and the drawing keeps its
        // own copy, which must match the curves.
        c->RecalcExtents(FALSE);
        d->extents = c->extents;
    }
}

void CDrawExport::AddViewsDrawing()
{
    // The outline drawing's tables and entities are copied straight across: no file is
    // written for it.
    const CCadDrawing* outline = m_items.outlineDrawing;
    // Without an outline drawing, or with one that has no curves, no views drawing is added and
    // the list stays as it is.
    if (!outline || !outline->GetCurves())
        return;
    auto c = std::make_unique<CGVKCurves>();
    // A full copy, because the scaling below must not reach the project's outline drawing.
    c->ReplaceWithCopies(*outline->GetCurves());
    CCadDrawing* d = m_drawings->AddNew();
    d->SetCurves(CString(), std::move(c));
    d->background.imageFile = outline->background.imageFile;
    d->background.imageRect = outline->background.imageRect;
    // The local pointer gave up its list in the move above, so the curves are reached through the
    // drawing from here on.
    CGVKCurves* curves = d->GetCurves();
    curves->unitFactor = 1.0;
    if (m_s.inch)
    {
        constexpr double kToInch = 0.03937007874015748;
        curves->ScaleAll(MakeVertex(0, 0), kToInch);
        curves->SetUnit("inch", "in", 25.4);
        // The image rectangle belongs to the drawing and not to its curves, so ScaleAll does not
        // reach it. It takes the same factor about the same origin, which keeps the image under
        // the outline.
        CRectD& r = d->background.imageRect;
        r.left *= kToInch;
        r.top *= kToInch;
        r.right *= kToInch;
        r.bottom *= kToInch;
    }
    curves->RecalcExtents(FALSE);
    d->extents = curves->extents;
}
