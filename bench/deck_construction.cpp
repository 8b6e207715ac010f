// The deck list rebuild: 20 horizontal decks over 120 dense formers through all six steps
// (outline, a box's slot, the former joints of every crossing strategy, a lightening hole,
// a split), beside GEOS doing the same region differences and intersections alone on the
// same inputs (the target: within 3x). The summary prints both times and their ratio.
#include "BenchShapes.h"
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/PointList3D.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/Box.h"
#include "elements/Boxes.h"
#include "elements/Decks.h"
#include "elements/SplitLine.h"
#include "project/Allegg.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
constexpr int kFormers = 120;
constexpr int kDecks = 20;
// Half the inner width of a former. PeerInputs also derives its joint sizes from it.
constexpr double kHalfWidth = 30;

VERTEX At(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// 120 box formers 60 x 80 inside, 10 mm apart; a box over formers 40 to 60; 20 decks of
// 12 formers each, every crossing strategy in turn, each with a hole and a split.
struct Scene
{
    Scene()
    {
        g_Opzioni.m_dTollUnits = 0.02;
        // The region work below relies on GEOS, so the context is installed before the first shape
        // is made.
        if (!InstallGeosContext())
            std::abort();
        for (int i = 0; i < kFormers; ++i)
        {
            COrdinata* f = p.Formers.AddNew();
            f->PosMM = 10.0 * i;
            f->SpessoreMM = 3;
            // The outer region is 66 x 86, which leaves 3 mm on every side of the 60 x 80 sheeted
            // curve.
            bench_shapes::SetRectRegion(&f->OuterRegion, -kHalfWidth - 3, -43, kHalfWidth + 3, 43);
            bench_shapes::SetRectRegion(f->CurvesSheeted.AddNew(), -kHalfWidth, -40, kHalfWidth, 40);
        }
        for (int i = 0; i < kFormers; ++i)
        {
            p.DenseFormers.AppendCopy(*p.Formers.GetAt(i));
            // The dense copy is given its source's id, so index i and its id mean the same former
            // in both lists.
            p.DenseFormers.GetAt(i)->Id = p.Formers.GetAt(i)->GetId();
        }
        CBox* box = p.Boxes.AddNew();
        // Formers 40 to 60 stand at 400 to 600 mm. Decks 6 (formers 31 to 42) to 11 (formers 56 to
        // 67) have formers in that span.
        box->IdOrdinataFrom = p.Formers.GetAt(40)->GetId();
        box->IdOrdinataTo = p.Formers.GetAt(60)->GetId();
        box->FrontWidthMM = box->RearWidthMM = 16;
        box->FrontHeightMM = box->RearHeightMM = 60;
        box->ADD_MATERIAL_FRONT = box->ADD_MATERIAL_REAR = 0;
        // Comes after the end formers and the sizes are set, as the corners are worked out from
        // them.
        box->ComputeCorners(&p);
        static const int kTypes[] = {0, 2, 3, 4, 5, 6};
        for (int k = 0; k < kDecks; ++k)
        {
            CDeck* d = p.Decks.AddNew();
            // Each deck starts five formers after the one before, so neighbours overlap. The last,
            // k = 19, covers formers 96 to 107 and stays below kFormers.
            const int from = 5 * k + 1, to = from + 11;
            d->IndOrdinataFrom = from;
            d->IndOrdinataTo = to;
            d->IdOrdinataFrom = p.Formers.GetAt(from)->GetId();
            d->IdOrdinataTo = p.Formers.GetAt(to)->GetId();
            d->PosYMM = -20 + 2 * k;
            // Cycles through -0.02, 0 and 0.02 radians, so tilted and level decks are both
            // covered.
            d->Angolo = 0.02 * (k % 3 - 1);
            d->TipoSplit = kTypes[k % 6];
            // Set for odd k. As the strategies repeat every six decks, it always falls on 2, 4 and
            // 6 and never on 0, 3 and 5.
            d->SmallSplit = k % 2;
            // For the first deck, formers 1 and 12 give 10 * 13 / 2 + 5 = 70. PeerInputs repeats
            // this formula for its hole and split, so the two must change together.
            const double mid = 10.0 * (from + to) / 2 + 5;
            CAllegg* hole = d->Alleggs.AddNew();
            hole->SetRectangleShape(At(mid, 15), 6, 8, 0);
            hole->valid = 1;
            CSplitLine* s = d->SplitLines.AddNew();
            s->Pc = At(mid, 0);
            s->TipoFilletting = 0;
        }
        // One full rebuild has to succeed before any timing, because PeerInputs reads the finished
        // outlines and reference points of the decks.
        if (!p.Decks.ApplyAll(FALSE))
            std::abort();
    }
    CProgetto p;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// A polygon of the points, closed.
GEOSGeometry* Polygon(GEOSContextHandle_t ctx, const std::vector<std::pair<double, double>>& pts)
{
    // One coordinate more than there are points; the modulo below repeats the first point to close
    // the ring. The polygon owns the ring and its sequence, and the caller owns the polygon.
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(pts.size() + 1), 2);
    for (size_t i = 0; i <= pts.size(); ++i)
        GEOSCoordSeq_setXY_r(ctx, s, static_cast<unsigned>(i), pts[i % pts.size()].first,
                             pts[i % pts.size()].second);
    return GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, s), nullptr, 0);
}

GEOSGeometry* Rect(GEOSContextHandle_t ctx, double u0, double v0, double u1, double v1)
{
    return Polygon(ctx, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
}

// What GEOS gets per deck: the outline, the box section, the slots or the two pieces of
// each joint, the hole and the two half planes of the split.
struct PeerDeck
{
    // These are owning raw pointers without a destructor. DecksPeer destroys them after its loop,
    // so a copy of this struct must not be released as well.
    GEOSGeometry* outline = nullptr;
    GEOSGeometry* box = nullptr;
    std::vector<GEOSGeometry*> cuts;
    std::vector<std::pair<GEOSGeometry*, GEOSGeometry*>> pieces;
    GEOSGeometry* hole = nullptr;
    GEOSGeometry* halves[2] = {nullptr, nullptr};
};

std::vector<PeerDeck> PeerInputs(GEOSContextHandle_t ctx)
{
    Scene& scene = TheScene();
    std::vector<PeerDeck> out;
    for (CDeck* d : scene.p.Decks)
    {
        PeerDeck peer;
        peer.outline = d->Outline.GetAt(0)->CreateGeosGeometry(FALSE);
        CPointList3D pts;
        const CBox* box = scene.p.Boxes.GetAt(0);
        // The deck's 2D reference point goes in as X and Z, with Y at 0. At angle 0 the vector is
        // (0, 0, -1). When there is no section, peer.box stays null and the peer starts from the
        // plain outline.
        if (box->GetSection(pts, CPoint3D(d->RefFrom.x, 0, d->RefFrom.y),
                            CPoint3D(std::sin(d->Angolo), 0, -std::cos(d->Angolo))))
        {
            std::vector<std::pair<double, double>> poly;
            for (const auto& q : pts)
                poly.push_back({d->DevelopX(q->x, -1), q->y});
            // DevelopX brings each section point into the deck's own flat coordinates, the same
            // ones the outline and the joints use.
            peer.box = Polygon(ctx, poly);
        }
        CRectD e;
        d->Outline.GetAt(0)->GetExtents(&e);
        // Taking the larger and smaller value makes the order of top and bottom irrelevant. The 10
        // mm margin carries the joint pieces past the outline, so their outer edges do not trim
        // it.
        const double far = std::max(e.top, e.bottom) + 10, nearV = std::min(e.top, e.bottom) - 10;
        const double front = std::min(e.left, e.right) - 10, rear = std::max(e.left, e.right) + 10;
        // Extra half width for a tilted deck, from its thickness and the slope. It is zero for
        // level decks and for those with SmallSplit.
        const double h0 = d->SmallSplit ? 0.0 : std::fabs(std::tan(d->Angolo)) * d->SpessoreMM / 2;
        for (int i = d->IndOrdinataFrom; i <= d->IndOrdinataTo; ++i)
        {
            const double X = scene.p.DenseFormers.GetPlacementX(i);
            // U is the former's position along the deck, and h is half the slot width. For a level
            // deck h is 3 / 2 = 1.5 mm; tilting widens it by the cosine, and h0 comes on top.
            const double U = d->DevelopX(X, -1), h = 3 / (2 * std::cos(d->Angolo)) + h0;
            // With an inner width of 60 these are b = -30, s = 10 and q = 7.5.
            const double D = 2 * kHalfWidth, b = -kHalfWidth, s = D / 6, q = D / 8;
            switch (d->TipoSplit)
            {
            case 0:
                // One slot right across, from -40 to 40, which is 10 mm past the inner width at
                // both ends.
                peer.cuts.push_back(Rect(ctx, U - h, -D / 2 - 10, U + h, D / 2 + 10));
                break;
            case 2:
                // A slot across one half only, from 0 to 40.
                peer.cuts.push_back(Rect(ctx, U - h, 0, U + h, D / 2 + 10));
                break;
            case 4:
                // Two slots, from 10 to 20 and from -20 to -10.
                peer.cuts.push_back(Rect(ctx, U - h, s, U + h, 2 * s));
                peer.cuts.push_back(Rect(ctx, U - h, -2 * s, U + h, -s));
                break;
            case 6:
                // Two wider slots, from 7.5 to 22.5 and from -22.5 to -7.5.
                peer.cuts.push_back(Rect(ctx, U - h, q, U + h, 3 * q));
                peer.cuts.push_back(Rect(ctx, U - h, -3 * q, U + h, -q));
                break;
            default:
            {
                // Strategies 3 and 5. This piece covers the deck in front of the former. Its edge
                // runs at U - h but reaches forward to U between -20 and -10 and between 10 and
                // 20, which forms two tabs.
                std::vector<std::pair<double, double>> a = {
                    {U - h, b},         {U - h, b + s},     {U, b + s},     {U, b + 2 * s},
                    {U - h, b + 2 * s}, {U - h, b + 4 * s}, {U, b + 4 * s}, {U, b + 5 * s},
                    {U - h, b + 5 * s}, {U - h, far},       {front, far},   {front, nearV},
                    {U - h, nearV}};
                std::vector<std::pair<double, double>> r = a;
                for (auto& pt : r)
                {
                    // Mirrors the piece about U for the rear side: U - h becomes U + h and the tab
                    // ends stay at U. The mirrored front edge is then moved to the real rear end.
                    // The exact comparison holds because both sides come from the same expression.
                    pt.first = 2 * U - pt.first;
                    if (pt.first == 2 * U - front)
                        pt.first = rear;
                }
                peer.pieces.push_back({Polygon(ctx, a), Polygon(ctx, r)});
            }
            }
        }
        const double mid = 10.0 * (d->IndOrdinataFrom + d->IndOrdinataTo) / 2 + 5;
        // The same hole as in Scene: 6 x 8 centred on (mid, 15), so from 11 to 19 across the deck.
        peer.hole = Rect(ctx, mid - 3, 11, mid + 3, 19);
        peer.halves[0] = Rect(ctx, -1e4, -1e4, mid, 1e4);
        peer.halves[1] = Rect(ctx, mid, -1e4, 1e4, 1e4);
        out.push_back(std::move(peer));
    }
    return out;
}

void DecksOurs(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.p.Decks.ApplyAll(FALSE));
}

// The differences and intersections alone: box slot, joints, hole, split.
void DecksPeer(benchmark::State& state)
{
    GEOSContextHandle_t ctx = GeosContext();
    // All inputs are built before the loop, so only the GEOS operations are timed.
    std::vector<PeerDeck> decks = PeerInputs(ctx);
    for (auto _ : state)
    {
        double total = 0;
        for (const PeerDeck& d : decks)
        {
            // g is the working shape and is owned here; each step below replaces it and destroys
            // the old one. Without a box the outline is cloned, because the original is needed
            // again on the next pass.
            GEOSGeometry* g =
                d.box ? GEOSDifference_r(ctx, d.outline, d.box) : GEOSGeom_clone_r(ctx, d.outline);
            if (!d.cuts.empty())
            {
                std::vector<GEOSGeometry*> copies;
                // The collection takes ownership of its members and destroys them with itself.
                // Clones go in so that d.cuts survives for the next pass.
                for (GEOSGeometry* s : d.cuts)
                    copies.push_back(GEOSGeom_clone_r(ctx, s));
                GEOSGeometry* all = GEOSGeom_createCollection_r(ctx, GEOS_MULTIPOLYGON, copies.data(),
                                                                static_cast<unsigned>(copies.size()));
                // All slots of the deck are removed in a single difference, not one at a time.
                GEOSGeometry* next = GEOSDifference_r(ctx, g, all);
                GEOSGeom_destroy_r(ctx, all);
                GEOSGeom_destroy_r(ctx, g);
                g = next;
            }
            for (const auto& [a, b] : d.pieces)
            {
                GEOSGeometry* pa = GEOSIntersection_r(ctx, g, a);
                GEOSGeometry* pb = GEOSIntersection_r(ctx, g, b);
                GEOSGeom_destroy_r(ctx, g);
                // What lies in neither piece is lost, which leaves the slot. The two parts meet
                // only where the tabs touch at U.
                g = GEOSUnion_r(ctx, pa, pb);
                GEOSGeom_destroy_r(ctx, pa);
                GEOSGeom_destroy_r(ctx, pb);
            }
            GEOSGeometry* holed = GEOSDifference_r(ctx, g, d.hole);
            GEOSGeom_destroy_r(ctx, g);
            for (GEOSGeometry* half : d.halves)
            {
                GEOSGeometry* part = GEOSIntersection_r(ctx, holed, half);
                double a = 0;
                // The area gives every result a use, and the total is what keeps the work from
                // being optimised away.
                GEOSArea_r(ctx, part, &a);
                total += a;
                GEOSGeom_destroy_r(ctx, part);
            }
            GEOSGeom_destroy_r(ctx, holed);
        }
        benchmark::DoNotOptimize(total);
    }
    for (PeerDeck& d : decks)
    {
        // The null test is for box, which is missing when the section found nothing.
        for (GEOSGeometry* g : {d.outline, d.box, d.hole, d.halves[0], d.halves[1]})
            if (g)
                GEOSGeom_destroy_r(ctx, g);
        for (GEOSGeometry* g : d.cuts)
            GEOSGeom_destroy_r(ctx, g);
        for (auto& [a, b] : d.pieces)
        {
            GEOSGeom_destroy_r(ctx, a);
            GEOSGeom_destroy_r(ctx, b);
        }
    }
}
} // namespace

BENCHMARK(DecksOurs)->Name("Deck rebuild, 20 decks x 120 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(DecksPeer)->Name("Deck rebuild, 20 decks x 120 formers/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
