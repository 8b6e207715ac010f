/*
 * Turns a project's built outlines into a tree of cuttable parts and feeds the checked ones to the
 * nesting. CollectCutFairingParts gathers pointers to fairing and canopy outlines,
 * BuildCutPartTree copies these and the project's other shapes into groups of parts, and
 * BuildCutSheetingParts later fills the two groups the tree leaves empty. The remaining functions
 * work on the flat pointer list from CCutPartTree::Parts: they filter it by thickness, work out
 * copies and sizes, and hand the outlines to CNesting. Shapes are borrowed from the project until
 * an Adder copies them, so the project must stay unchanged while a tree is being built.
 */
#include "nesting/CutPartList.h"

#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "elements/SheetingPieces.h"
#include "nesting/Nesting.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// A fairing as its record holds it: the flat ribs and sheetings its build left.
CCutFairing FairingParts(const CWingFairingBase& f)
{
    // The result only points into the fairing's own curve containers, so it is valid only as long
    // as the fairing lives and is not rebuilt.
    CCutFairing out;
    out.ribs[0] = {f.APPLICA_CENTINA_ESTERNA, &f.FlatExternalRibs, f.SpessoreCentinaEsternaMM};
    out.ribs[1] = {f.APPLICA_CENTINA_INTERNA, &f.FlatInternalRibs, f.SpessoreCentinaInternaMM};
    // A vertical fairing has no central rib: ribs[2] keeps its default, and AddFairings stops
    // after two ribs for the rudder list.
    if (!f.IsVertical())
        out.ribs[2] = {f.APPLICA_CENTINA_CENTRALE, &f.FlatCentralRibs, f.SpessoreCentinaCentraleMM};
    // Upper and lower, or right and left for the rudder fairing.
    out.sheetings = {&f.SheetingUpper, &f.SheetingLower};
    out.sheetingThicknessMM = f.SpessoreCoperturaMM;
    out.singleCentralRib = f.IsVertical() ? 0 : f.SINGLE_CENTRAL_RIB;
    return out;
}

CString Str(UINT id)
{
    return LoadResString(id);
}

// The string resource must hold exactly one integer placeholder, because the number is passed on
// as a printf-style argument.
CString Fmt(UINT id, int i)
{
    return FormatString(Str(id).GetString(), i);
}

// The former as cut: the last construction stage that holds pieces.
const CGVKCurves* FormerOutline(COrdinata& f)
{
    // Ordered from the last construction stage to the first, so the first container with entries
    // is the most advanced one. A new stage has to be put in its place in this order.
    CGVKCurves* stages[] = {&f.CurvesSplit,       &f.CurvesLightening, &f.CurvesDeckSlots, &f.CurvesSparSlots,
                            &f.CurvesCanopySlots, &f.CurvesAngledCuts, &f.CurvesSheeted};
    // The test counts raw entries, including ones HasShape would reject. Callers therefore check
    // PieceCount on the result as well; that also covers the null returned when every stage is
    // empty.
    for (CGVKCurves* s : stages)
        if (s->GetSize() > 0)
            return s;
    return nullptr;
}

// Here the stages run from first to last, the opposite of FormerOutline, so the walk goes on to
// the null that ends them and remembers the last one with entries. Null if no stage has entries.
const CGVKCurves* AngledOutline(COrdinataAngled& f)
{
    const CGVKCurves* last = nullptr;
    for (int i = 0; CGVKCurves* s = f.GetStageCurves(i); ++i)
        if (s->GetSize() > 0)
            last = s;
    return last;
}

// The one test of what counts as a cuttable piece. PieceCount and Pieces both use it, so a count
// and the list it announces agree. Null is accepted and gives false.
bool HasShape(const CCadObject* o)
{
    return o && !o->IsErased() && o->type != CAD_OBJ_EMPTY && o->curve && o->GetVertexCount() > 0;
}

bool IsRegion(const CCadObject* o)
{
    return HasShape(o) && o->type == CAD_OBJ_REGION;
}

// A null container counts as 0, which lets callers test a missing outline and an empty one in one
// go.
int PieceCount(const CGVKCurves* c)
{
    int n = 0;
    if (c)
        for (const CCadObject* o : *c)
            if (HasShape(o))
                ++n;
    return n;
}

// The pointers still belong to the container: they must not be deleted, and they go stale once its
// objects are removed. The container's order is kept, and the piece letters and numbers in names
// depend on it.
std::vector<const CCadObject*> Pieces(const CGVKCurves* c)
{
    std::vector<const CCadObject*> out;
    if (c)
        for (const CCadObject* o : *c)
            if (HasShape(o))
                out.push_back(o);
    return out;
}

// Creates parts and puts them at the end of a group. The unit flag only affects the texts that
// callers build from it; thicknesses are stored in millimetres either way.
struct Adder
{
    bool inch;
    CCutPart* Add(CCutPartGroup& g, int kind, const CString& name, const CString& label, double thickness,
                  const CString& text)
    {
        auto part = std::make_unique<CCutPart>();
        part->Type = kind;
        part->Name = name;
        part->Label = label;
        part->ThicknessMM = thickness;
        // Taken before the move, which leaves the local pointer empty. The part itself stays where
        // it is when the item vector grows, so the returned pointer remains valid as long as the
        // group keeps the item.
        CCutPart* raw = part.get();
        g.items.push_back({std::move(part), text});
        return raw;
    }
    // A part of all the shapes of a container.
    void AddAll(CCutPartGroup& g, int kind, const CString& name, const CString& label, double thickness,
                const CString& text, const CGVKCurves* source)
    {
        CCutPart* p = Add(g, kind, name, label, thickness, text);
        for (const CCadObject* o : Pieces(source))
            p->CurvesOriginal.AddCopy(o, nullptr, kKeepLayer);
        // The copies are added one by one, so the extents are recalculated once at the end.
        p->CurvesOriginal.RecalcExtents(FALSE);
    }
    // For kinds where each piece is a part of its own, with its own name and check state, unlike
    // AddAll, which keeps all pieces in one part.
    void AddOne(CCutPartGroup& g, int kind, const CString& name, const CString& label, double thickness,
                const CString& text, const CCadObject* piece)
    {
        CCutPart* p = Add(g, kind, name, label, thickness, text);
        p->CurvesOriginal.AddCopy(piece, nullptr, kKeepLayer);
        p->CurvesOriginal.RecalcExtents(FALSE);
    }
};

// The group of plain formers is added even when it is empty, the angled one only if the project
// has angled formers. Numbers come from the position in the project, so if former 2 has no outline
// the list shows 1 and 3, and labels still match the project.
void AddFormers(CProgetto& p, Adder& a, CCutPartTree* t)
{
    CCutPartGroup g{Str(64153), {}};
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        COrdinata* f = p.Formers.GetAt(i);
        const CGVKCurves* outline = f ? FormerOutline(*f) : nullptr;
        if (PieceCount(outline) == 0)
            continue;
        CString text;
        text.Format(Str(64606).GetString(), i + 1, CutThicknessText(f->SpessoreMM, a.inch).GetString());
        a.AddAll(g, kCutFormer, Fmt(64607, i + 1), Fmt(64607, i + 1), f->SpessoreMM, text, outline);
    }
    t->groups.push_back(std::move(g));
    if (p.FormersAngled.GetSize() == 0)
        return;
    CCutPartGroup ga{Str(64522), {}};
    for (int i = 0; i < p.FormersAngled.GetSize(); ++i)
    {
        COrdinataAngled* f = p.FormersAngled.GetAt(i);
        const CGVKCurves* outline = f ? AngledOutline(*f) : nullptr;
        if (PieceCount(outline) == 0)
            continue;
        CString text;
        text.Format(Str(64608).GetString(), i + 1, CutThicknessText(f->SpessoreMM, a.inch).GetString());
        a.AddAll(ga, kCutAngledFormer, Fmt(64609, i + 1), Fmt(64874, i + 1), f->SpessoreMM, text, outline);
    }
    t->groups.push_back(std::move(ga));
}

// Each panel becomes one part with the thickness read from the panel itself. Numbers count the
// usable panels, not the positions in the container: an erased first object leaves the next one as
// number 1.
void AddLateralSides(CProgetto& p, Adder& a, CCutPartTree* t)
{
    const UINT captions[2] = {64610, 64627}, labels[2] = {64618, 64628};
    // Internal sides come only after lateral sides: the walk ends at the first empty list.
    for (int side = 0; side < 2; ++side)
    {
        const std::vector<const CCadObject*> panels = Pieces(&p.LateralSides[side]);
        if (panels.empty())
            break;
        CCutPartGroup g{Str(captions[side]), {}};
        for (size_t j = 0; j < panels.size(); ++j)
        {
            const double th = CProgetto::GetPanelThickness(*panels[j]);
            const int n = static_cast<int>(j) + 1;
            CString text;
            text.Format(Str(64611).GetString(), n, CutThicknessText(th, a.inch).GetString());
            a.AddOne(g, kCutLateralSide, Fmt(labels[side], n), Fmt(labels[side], n), th, text, panels[j]);
        }
        t->groups.push_back(std::move(g));
    }
}

// The first pass takes upper and lower shaped spars, the second left and right ones; spars of
// other positions are not listed.
void AddSpars(CProgetto& p, Adder& a, CCutPartTree* t)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        const int k1 = pass == 0 ? CSpar::kUpperShaped : CSpar::kLeftShaped;
        const int k2 = pass == 0 ? CSpar::kLowerShaped : CSpar::kRightShaped;
        CCutPartGroup g{Str(pass == 0 ? 64615 : 64616), {}};
        bool any = false;
        for (int j = 0; j < p.Spars.GetSize(); ++j)
        {
            CSpar* s = p.Spars.GetAt(j);
            if (!s || (s->TipoPosizionamento != k1 && s->TipoPosizionamento != k2))
                continue;
            // Set before the pieces are looked at, so a matching spar without shaped parts still
            // makes its group appear.
            any = true;
            const std::vector<const CCadObject*> pieces = Pieces(&s->ShapedParts);
            for (size_t k = 0; k < pieces.size(); ++k)
            {
                const CString name =
                    pieces.size() == 1 ? s->Nome
                                       : FormatString("%s-%i", s->Nome.GetString(), static_cast<int>(k) + 1);
                // The label number is the position among all spars, not within the group: an upper
                // spar at index 0 and a left one at index 1 are labelled 1 and 2 although they
                // stand in different groups. The pieces of one spar share the label and differ
                // only in the name, such as "Nome-1" and "Nome-2".
                a.AddOne(g, pass == 0 ? kCutSparUpperLower : kCutSparRightLeft, name,
                         Fmt(pass == 0 ? 64878 : 64879, j + 1), s->ShapedThicknessMM,
                         CutPartText(name, s->ShapedThicknessMM, a.inch), pieces[k]);
            }
        }
        if (any)
            t->groups.push_back(std::move(g));
    }
}

// A template because the vertical and horizontal decks are held in separate lists; both need only
// Parts and SpessoreMM on their elements.
template <class List> void AddDecks(List& list, int kind, UINT caption, UINT label, Adder& a, CCutPartTree* t)
{
    if (list.GetSize() == 0)
        return;
    CCutPartGroup g{Str(caption), {}};
    int i = 0;
    for (const auto* d : list)
    {
        // Counted for every deck, also one without pieces, so the number stays tied to the deck's
        // place in the list.
        ++i;
        const CString base = Fmt(64540, i);
        const std::vector<const CCadObject*> pieces = Pieces(&d->Parts);
        for (size_t k = 0; k < pieces.size(); ++k)
        {
            // A single piece keeps the plain deck name; several get a letter, "a" for k = 0 and
            // "b" for k = 1. The modulo keeps it a letter: k = 26 starts again at "a".
            const CString name =
                pieces.size() == 1 ? base
                                   : FormatString("%s %c", base.GetString(), static_cast<char>('a' + k % 26));
            a.AddOne(g, kind, name, Fmt(label, i), d->SpessoreMM, CutPartText(name, d->SpessoreMM, a.inch),
                     pieces[k]);
        }
    }
    t->groups.push_back(std::move(g));
}

void AddBoxes(CProgetto& p, Adder& a, CCutPartTree* t)
{
    if (p.Boxes.GetSize() == 0)
        return;
    CCutPartGroup g{Str(64560), {}};
    int i = 0;
    for (const auto* b : p.Boxes)
    {
        // The label number belongs to the box, so all faces of the second box carry 2 and are told
        // apart by name only.
        ++i;
        for (const CBoxSide& face : b->Sides)
        {
            if (!face.ENABLED)
                continue;
            const std::vector<const CCadObject*> pieces = Pieces(&face.Pieces);
            for (size_t k = 0; k < pieces.size(); ++k)
            {
                CString name = FormatString("%s-%s", b->Nome.GetString(), face.Nome.GetString());
                if (pieces.size() > 1)
                    name = FormatString("%s %c", name.GetString(), static_cast<char>('a' + k % 26));
                a.AddOne(g, kCutBoxFace, name, Fmt(64882, i), b->SpessoreMM,
                         CutPartText(name, b->SpessoreMM, a.inch), pieces[k]);
            }
        }
    }
    t->groups.push_back(std::move(g));
}

// Serves both fairing lists with the same walk; the flag picks the captions, the part kind and the
// number of ribs. Each rib and each sheeting is one part holding all its pieces.
void AddFairings(const std::vector<CCutFairing>& list, bool rudder, Adder& a, CCutPartTree* t)
{
    if (list.empty())
        return;
    CCutPartGroup g{Str(rudder ? 64934 : 64923), {}};
    const int kind = rudder ? kCutRudderFairing : kCutWingFairing;
    struct Row
    {
        UINT text, name, label;
    };
    const Row ribs[3] = {{64924, 64919, 64925}, {64926, 64920, 64927}, {64928, 64921, 64929}};
    const Row sheets[2] = {rudder ? Row{64935, 64237, 64937} : Row{64930, 64154, 64931},
                           rudder ? Row{64936, 64238, 64933} : Row{64932, 64155, 64933}};
    for (const CCutFairing& f : list)
    {
        bool ended = false;
        // A rib that is not applied is just passed over and the next one is still tried. Only an
        // applied rib without shapes sets the flag, which also drops the sheetings below; ribs
        // already added for this fairing stay.
        for (int r = 0; r < (rudder ? 2 : 3) && !ended; ++r)
        {
            const CCutFairingRib& rib = f.ribs[static_cast<size_t>(r)];
            if (!rib.applied)
                continue;
            // An applied rib without an outline ends this fairing's listing.
            if (PieceCount(rib.outline) == 0)
            {
                ended = true;
                break;
            }
            CString text;
            text.Format(Str(ribs[r].text).GetString(), CutThicknessText(rib.thicknessMM, a.inch).GetString());
            a.AddAll(g, kind, Str(ribs[r].name), Str(ribs[r].label), rib.thicknessMM, text, rib.outline);
            // Must follow the AddAll directly, since it marks the item just added. CutPartCopies
            // then halves an even number of copies, so 2 fairings get 1 shared central rib.
            if (r == 2 && f.singleCentralRib)
                g.items.back().part->QuantityDivisor = 2;
        }
        if (ended)
            continue;
        for (int s = 0; s < 2; ++s)
        {
            const CGVKCurves* sheet = f.sheetings[static_cast<size_t>(s)];
            // Sheetings have no applied flag; an empty one is simply left out and the other is
            // still listed.
            if (PieceCount(sheet) == 0)
                continue;
            CString text;
            text.Format(Str(sheets[s].text).GetString(),
                        CutThicknessText(f.sheetingThicknessMM, a.inch).GetString());
            a.AddAll(g, kind, Str(sheets[s].name), Str(sheets[s].label), f.sheetingThicknessMM, text, sheet);
        }
    }
    t->groups.push_back(std::move(g));
}

// Covers and cutting elements are taken only as regions, so open or empty curves are left out.
// Each cover has its own thickness, while the three cutting elements share one.
void AddCanopySlots(const std::vector<CCutCanopySlot>& list, Adder& a, CCutPartTree* t)
{
    if (list.empty())
        return;
    CCutPartGroup g{Str(64952), {}};
    const UINT coverNames[3] = {64953, 64954, 64955};
    const char* coverLabels[3] = {"FC", "BC", "RC"};
    const UINT cutNames[3] = {64957, 64958, 64959};
    const char* cutLabels[3] = {"FCJ", "VCJ", "RCJ"};
    auto text = [&](const CString& name, double th)
    {
        CString s;
        s.Format(Str(64968).GetString(), CutThicknessText(th, a.inch).GetString());
        return name + s;
    };
    for (const CCutCanopySlot& slot : list)
    {
        for (size_t k = 0; k < 3; ++k)
            if (IsRegion(slot.covers[k]))
                a.AddOne(g, kCutCanopySlot, Str(coverNames[k]), coverLabels[k], slot.coverThicknessMM[k],
                         text(Str(coverNames[k]), slot.coverThicknessMM[k]), slot.covers[k]);
        for (size_t k = 0; k < 3; ++k)
            if (IsRegion(slot.cuttingElements[k]))
                a.AddOne(g, kCutCanopySlot, Str(cutNames[k]), cutLabels[k], slot.cuttingThicknessMM,
                         text(Str(cutNames[k]), slot.cuttingThicknessMM), slot.cuttingElements[k]);
    }
    t->groups.push_back(std::move(g));
}

// A jig counts as present when its spar curves hold a shape; without them its vertical elements
// are not listed either. Each jig that is present adds two groups, verticals first.
void AddJigs(CProgetto& p, Adder& a, CCutPartTree* t)
{
    for (int jig = 0; jig < 2; ++jig)
    {
        const std::vector<const CCadObject*> spars = Pieces(&p.JigCurves[jig]);
        if (spars.empty())
            continue;
        // The second jig uses the same captions, set into a format string that tells it apart from
        // the first.
        auto caption = [&](UINT id)
        { return jig == 0 ? Str(id) : FormatString(Str(64229).GetString(), Str(id).GetString()); };
        CCutPartGroup gv{caption(64227), {}};
        const double tv = p.ScalettoThicknessVertMM[jig];
        for (int f = 0; f < p.Formers.GetSize(); ++f)
        {
            COrdinata* former = p.Formers.GetAt(f);
            const CCadObject* element =
                former ? (jig == 0 ? &former->JigElement0 : &former->JigElement1) : nullptr;
            if (!HasShape(element))
                continue;
            const CString name = Fmt(64373, f + 1);
            a.AddOne(gv, kCutJigVertical, name, name, tv, CutPartText(name, tv, a.inch), element);
        }
        t->groups.push_back(std::move(gv));
        CCutPartGroup gs{caption(64228), {}};
        const double ts = p.ScalettoThicknessSparsMM[jig];
        const CString base =
            jig == 0 ? Str(64374) : FormatString(Str(64377).GetString(), Str(64374).GetString());
        // Every spar piece is listed four times, as separate parts A to D that can be checked one
        // by one. With two pieces this gives eight parts: "-A:1", "-A:2", "-B:1" and so on.
        for (char letter = 'A'; letter <= 'D'; ++letter)
            for (size_t k = 0; k < spars.size(); ++k)
            {
                CString name = FormatString("%s-%c", base.GetString(), letter);
                if (spars.size() > 1)
                    name = FormatString("%s:%i", name.GetString(), static_cast<int>(k) + 1);
                a.AddOne(gs, kCutJigSpar, name, name, ts, CutPartText(name, ts, a.inch), spars[k]);
            }
        t->groups.push_back(std::move(gs));
    }
}
} // namespace

// Copies only flags, thicknesses and addresses. The result must be used before the project's
// fairings or canopy slots are changed or deleted.
CCutFairingParts CollectCutFairingParts(CProgetto& project)
{
    CCutFairingParts parts;
    for (const CWingFairing* f : project.WingFairings)
        parts.wingFairings.push_back(FairingParts(*f));
    for (const CWingFairingVert* f : project.WingFairingsVert)
        parts.rudderFairings.push_back(FairingParts(*f));
    for (const CCanopySlot* c : project.CanopySlots)
    {
        CCutCanopySlot slot;
        for (size_t k = 0; k < 3; ++k)
        {
            // These are addresses of members and so are never null; whether a cover or element
            // exists is decided later by IsRegion.
            slot.covers[k] = &c->CoversCut[k];
            slot.coverThicknessMM[k] = c->CoversThicknessMM[k];
            slot.cuttingElements[k] = &c->JigParts[k];
        }
        slot.cuttingThicknessMM = c->CuttingJigThicknessMM;
        parts.canopySlots.push_back(slot);
    }
    return parts;
}

// Flat list in display order. The tree keeps ownership, so the pointers die with it, and those of
// the sheeting groups already when BuildCutSheetingParts clears them.
std::vector<CCutPart*> CCutPartTree::Parts() const
{
    std::vector<CCutPart*> out;
    for (const CCutPartGroup& g : groups)
        for (const CCutPartItem& i : g.items)
            out.push_back(i.part.get());
    return out;
}

// For display only: 3 mm gives "3.00 mm" or "0.118 in".
CString CutThicknessText(double thicknessMM, bool inch)
{
    return inch ? FormatString("%.3lf in", thicknessMM / 25.4) : FormatString("%.2lf mm", thicknessMM);
}

CString CutPartText(const CString& name, double thicknessMM, bool inch)
{
    return FormatString(Str(64617).GetString(), name.GetString(),
                        CutThicknessText(thicknessMM, inch).GetString());
}

bool CheckProjectHasFormers(const CProgetto& project)
{
    if (project.Formers.GetSize() > 0)
        return true;
    AfxMessageBox(64467, MB_OK | MB_ICONINFORMATION);
    return false;
}

// The order of the calls is the order of the groups in the tree. The project is only read for
// outlines, which are copied into the parts.
CCutPartTree BuildCutPartTree(CProgetto& project, const CCutFairingParts& fairings, bool inch)
{
    CCutPartTree t;
    Adder a{inch};
    AddFormers(project, a, &t);
    AddLateralSides(project, a, &t);
    // The index is noted just before the push because the groups ahead vary in number: with
    // formers alone it is 1, with angled formers and one set of lateral sides it is 3. An index
    // also survives the later pushes, which may move the groups in memory.
    t.upperGroup = static_cast<int>(t.groups.size());
    t.groups.push_back({Str(64613), {}});
    t.lowerGroup = static_cast<int>(t.groups.size());
    t.groups.push_back({Str(64614), {}});
    AddSpars(project, a, &t);
    AddDecks(project.DecksVert, kCutDeckVert, 64538, 64880, a, &t);
    AddDecks(project.Decks, kCutDeckHoriz, 64539, 64881, a, &t);
    AddBoxes(project, a, &t);
    AddFairings(fairings.wingFairings, false, a, &t);
    AddFairings(fairings.rudderFairings, true, a, &t);
    AddCanopySlots(fairings.canopySlots, a, &t);
    AddJigs(project, a, &t);
    return t;
}

// Can be called again whenever the choice changes, as both groups are emptied first. That destroys
// their old parts, so a list taken from Parts() before the call must be fetched anew.
void BuildCutSheetingParts(const CSheetingPieces& chosen, CCutPartGroup* upper, CCutPartGroup* lower,
                           bool inch)
{
    upper->items.clear();
    lower->items.clear();
    Adder a{inch};
    for (int i = 0; i < chosen.GetSize(); ++i)
    {
        const CSheetingPiece* e = chosen.GetAt(i);
        if (!e || !e->Enabled)
            continue;
        // Side 0 is the upper side; any other value goes to the lower group.
        const bool isUpper = e->Side == 0;
        // Pieces of one entry become separate parts with the same name and label. The label number
        // is the place in the chosen list with disabled entries counted, so disabling one does not
        // renumber the others.
        for (const CCadObject* piece : Pieces(&e->Pieces))
            a.AddOne(isUpper ? *upper : *lower, isUpper ? kCutUpperSide : kCutLowerSide, e->Name,
                     Fmt(isUpper ? 64876 : 64877, i + 1), e->Thickness,
                     CutPartText(e->Name, e->Thickness, inch), piece);
    }
}

std::vector<CString> CutThicknessList(const std::vector<CCutPart*>& parts, bool inch)
{
    std::vector<double> values;
    for (const CCutPart* p : parts)
        values.push_back(p->ThicknessMM);
    std::vector<CString> texts;
    for (double v : values)
    {
        // Shown in the display unit, so that the selection reads back what it shows.
        CString s = inch ? FormatString("%.3lf", v / 25.4) : FormatString("%.2lf", v);
        // Duplicates are judged by the shown text, not the value: 3.001 and 3.004 mm both read
        // "3.00" and give one entry.
        if (std::none_of(texts.begin(), texts.end(),
                         [&](const CString& t) { return t.CompareNoCase(s) == 0; }))
            texts.push_back(s);
    }
    std::sort(texts.begin(), texts.end(),
              [](const CString& x, const CString& y) { return x.CompareNoCase(y) < 0; });
    return texts;
}

// Reads back a text made by CutThicknessList; inch must be the same as when the text was made.
// Text that does not start with a finite number gives an empty list.
std::vector<CCutPart*> CutPartsOfThickness(const std::vector<CCutPart*>& parts, const CString& text,
                                           bool inch)
{
    std::vector<CCutPart*> out;
    char* end = nullptr;
    const double v = std::strtod(text.GetString(), &end);
    if (end == text.GetString() || !std::isfinite(v))
        return out;
    // An inch text has 3 decimals: half its last digit is the tolerance.
    const double mm = inch ? v * 25.4 : v;
    // A 3 mm part shows as "0.118", which reads back as 2.9972 mm; the difference of 0.0028 lies
    // within the 0.0127 allowed. The tiny extra term covers floating-point error right at the
    // limit. In millimetres, rounding to two decimals is off by at most 0.005, well inside 0.01.
    const double tol = inch ? 0.0005 * 25.4 + 1e-9 : 0.01;
    for (CCutPart* p : parts)
        if (std::fabs(p->ThicknessMM - mm) <= tol)
            out.push_back(p);
    return out;
}

int CutPartCopies(const CCutPart& part, const CCutCopies& copies)
{
    // A custom quantity wins over everything else: neither the part's kind nor the divisor is
    // looked at.
    if (part.CustomQuantity)
        return part.Quantity;
    // The kind is used as an index into the copies below, so it must be within range.
    if (part.Type < 0 || part.Type >= kCutPartKinds)
        return 0;
    int n = copies[static_cast<size_t>(part.Type)];
    // Divides only when it comes out even: with a divisor of 2, 4 copies become 2, while 3 stay 3.
    if (part.QuantityDivisor > 1 && n % part.QuantityDivisor == 0)
        n /= part.QuantityDivisor;
    return n;
}

// True for a former of several pieces that has not been split, when the option is on.
// LargestCutPartExtents and AddCutPartsToNesting both ask here, so a part is measured in the same
// form in which it is nested.
bool CutPartKeptTogether(CCutPart& part, int keepFormersTogether)
{
    return (part.Type == kCutFormer || part.Type == kCutAngledFormer) && keepFormersTogether &&
           part.Splits.GetSize() == 0 && PieceCount(part.GetCurvesFinal()) > 1;
}

// Width and height are maxima taken separately and may come from different parts: 200 x 50 and 80
// x 120 give 200 x 120. Sizes are those of the outlines as they lie, without the nesting angle.
// Both stay -1 if nothing was measured.
void LargestCutPartExtents(const std::vector<CCutPart*>& checked, const CCutCopies& copies,
                           int keepFormersTogether, double* width, double* height)
{
    *width = -1.0;
    *height = -1.0;
    for (CCutPart* p : checked)
    {
        if (p->Type < 0 || p->Type >= kCutPartKinds || copies[static_cast<size_t>(p->Type)] <= 0)
            continue;
        CGVKCurves* c = p->GetCurvesFinal();
        auto take = [&](const CRectD& e)
        {
            *width = std::max(*width, e.Width());
            *height = std::max(*height, std::fabs(e.Height()));
        };
        if (CutPartKeptTogether(*p, keepFormersTogether))
        {
            CRectD e;
            c->MeasureExtents(&e, FALSE);
            take(e);
            continue;
        }
        for (const CCadObject* o : Pieces(c))
        {
            // A container with just this piece, so that the extents are those of the piece and not
            // of the whole part.
            CGVKCurves one;
            one.AddCopy(o, nullptr, kKeepLayer);
            CRectD e;
            one.MeasureExtents(&e, FALSE);
            take(e);
        }
    }
}

int CutPartLabelKind(int kind)
{
    if (kind == kCutAngledFormer || kind == kCutSparUpperLower || kind == kCutSparRightLeft)
        return 1;
    return kind == kCutDeckVert ? 2 : 0;
}

// Returns how many parts and groups were handed over, not how many will be cut: a part of three
// loose pieces with 4 copies counts as 3, since the copies are passed on as a number.
int AddCutPartsToNesting(CNesting* nesting, const std::vector<CCutPart*>& checked, const CCutCopies& copies,
                         int keepFormersTogether, double angle)
{
    int units = 0;
    for (CCutPart* p : checked)
    {
        const int n = CutPartCopies(*p, copies);
        if (n < 1)
            continue;
        const int labelKind = CutPartLabelKind(p->Type);
        CGVKCurves* c = p->GetCurvesFinal();
        if (CutPartKeptTogether(*p, keepFormersTogether))
        {
            nesting->AddPartGroup(c, angle, n, p->Label, labelKind);
            ++units;
            continue;
        }
        const std::vector<const CCadObject*> pieces = Pieces(c);
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            // Loose pieces get a letter after the label so they can be told apart once cut; it
            // follows the same wrap after 26 as the deck names.
            const CString label = pieces.size() == 1 ? p->Label
                                                     : FormatString("%s %c", p->Label.GetString(),
                                                                    static_cast<char>('a' + i % 26));
            nesting->AddPart(pieces[i], angle, n, label, labelKind);
            ++units;
        }
    }
    return units;
}

// Looks at the final curves, the same ones that are measured and nested.
bool CutPartHasOutline(CCutPart& part)
{
    return PieceCount(part.GetCurvesFinal()) > 0;
}

// Replaces the nine characters Windows forbids in file names, so project "A/B" with label "F1"
// gives "A_B-F1". No extension or folder is added. The string is built from a C string and holds
// no zero character, which strchr would otherwise match as well.
CString CutPartStlName(const CString& projectName, const CString& label)
{
    std::string s = (projectName + "-" + label).GetString();
    for (char& c : s)
        if (std::strchr("\\/:*?\"<>|", c))
            c = '_';
    return CString(s.c_str());
}
