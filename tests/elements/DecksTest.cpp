// Decks: their records and mirrored twins, the outline between two formers, the former
// joints, the slots of crossing decks and the list rebuild.
#include "elements/Decks.h"
#include "core/GeosContext.h"
#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "core/PointList3D.h"
#include "drawgeom/GeosConversion.h"
#include "elements/Box.h"
#include "elements/DecksVert.h"
#include "elements/SplitLine.h"
#include "platform/ui/MessageBox.h"
#include "project/Allegg.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace
{
void Rect(CCadObject* out, double x0, double y0, double x1, double y1)
{
    VERTEX a, b, c, d;
    a.x = x0, a.y = y0;
    b.x = x1, b.y = y0;
    c.x = x1, c.y = y1;
    d.x = x0, d.y = y1;
    ASSERT_TRUE(MakeQuadRegion(*out, a, b, c, d));
}

double Area(const CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* e : c)
        if (e->GetType() == CAD_OBJ_REGION)
            a += std::fabs(e->GetArea());
    return a;
}

int Regions(const CGVKCurves& c)
{
    int n = 0;
    for (CCadObject* e : c)
        n += e->GetType() == CAD_OBJ_REGION;
    return n;
}

// A box fuselage: formers at the stations, each a 2w x 2h rectangle inside, 3 mm thick,
// the same list as the dense one.
struct BoxFuselage
{
    BoxFuselage(std::vector<double> stations, double w = 30, double h = 40)
    {
        for (double x : stations)
        {
            COrdinata* f = project.Formers.AddNew();
            f->PosMM = x;
            f->SpessoreMM = 3;
            Rect(&f->OuterRegion, -w - 3, -h - 3, w + 3, h + 3);
            Rect(f->CurvesSheeted.AddNew(), -w, -h, w, h);
        }
        for (int i = 0; i < project.Formers.GetSize(); ++i)
        {
            project.DenseFormers.AppendCopy(*project.Formers.GetAt(i));
            project.DenseFormers.GetAt(i)->Id = project.Formers.GetAt(i)->GetId();
        }
    }
    template <class Deck> Deck* Add(CDeckList<Deck>& list, int from, int to, double pos, int split = 7)
    {
        Deck* d = list.AddNew();
        d->IndOrdinataFrom = from;
        d->IndOrdinataTo = to;
        d->IdOrdinataFrom = project.Formers.GetAt(from)->GetId();
        d->IdOrdinataTo = project.Formers.GetAt(to)->GetId();
        d->SetPosition(pos);
        d->TipoSplit = split;
        d->ADD_MATERIAL_FRONT = 0;
        d->ADD_MATERIAL_REAR = 0;
        return d;
    }
    CProgetto project;
};

// Answers the questions and records every text shown.
struct Answers
{
    explicit Answers(int answer)
    {
        SetMessageBoxHandler(
            [this, answer](const CString& text, UINT)
            {
                shown.push_back(std::string(text));
                return answer;
            });
    }
    ~Answers() { SetMessageBoxHandler({}); }
    std::vector<std::string> shown;
};
} // namespace

// A deck of only its two Ids loads every other field with its default, and a saved deck
// reads back the same (both kinds, their own sections and position keys).
TEST(DeckRecords, DefaultsAndRoundTrip)
{
    CIniFile ini("decks.ini", 1);
    ini.WriteInt("Decks", "Num", 1);
    ini.WriteInt("Deck_#0", "IdOrdinataFrom", 4);
    ini.WriteInt("Deck_#0", "IdOrdinataTo", 6);
    CDecks decks;
    decks.LoadIni(ini);
    ASSERT_EQ(decks.GetSize(), 1);
    const CDeck& d = *decks.GetAt(0);
    EXPECT_EQ(d.IdOrdinataFrom, 4);
    EXPECT_EQ(d.IdOrdinataTo, 6);
    EXPECT_EQ(d.IndOrdinataFrom, 0);
    EXPECT_EQ(d.IndOrdinataTo, 1);
    EXPECT_EQ(d.PosYMM, 0);
    EXPECT_EQ(d.Angolo, 0);
    EXPECT_EQ(d.SpessoreMM, 3.0);
    EXPECT_EQ(d.TipoSplit, 0);
    EXPECT_EQ(d.SmallSplit, 1);
    EXPECT_EQ(d.SplittedByWingSlots, 1);
    EXPECT_EQ(d.ApplicaShapedSparSlots, 1);
    EXPECT_EQ(d.GetLenMaterialFront(), 10.0);
    EXPECT_EQ(d.GetLenMaterialRear(), 10.0);
    EXPECT_EQ(d.Splined, 0);

    CDecksVert verts;
    CDeckVert* v = verts.AddNew();
    v->PosXMM = -12.5;
    v->Angolo = 0.125;
    v->TipoSplit = 5;
    v->ADD_MATERIAL_REAR = 0;
    v->LenMaterialFrontMM = 7;
    v->Splined = 1;
    CIniFile out("out.ini", 1);
    verts.SaveIni(out);
    EXPECT_EQ(out.GetInt("DecksVert", "Num", -1), 1);
    EXPECT_EQ(out.GetDouble("DeckVert_#0", "PosXMM", 0), -12.5);
    EXPECT_FALSE(out.FindSection("Deck_#0"));
    CDecksVert back;
    back.LoadIni(out);
    ASSERT_EQ(back.GetSize(), 1);
    const CDeckVert& b = *back.GetAt(0);
    EXPECT_EQ(b.PosXMM, -12.5);
    EXPECT_EQ(b.Angolo, 0.125);
    EXPECT_EQ(b.TipoSplit, 5);
    EXPECT_EQ(b.GetLenMaterialRear(), 0.0);
    EXPECT_EQ(b.GetLenMaterialFront(), 7.0);
    EXPECT_EQ(b.Splined, 1);
}

// Counts out of measure, non-finite values and an unknown split type are bounded.
TEST(DeckRecords, BadValuesAreBounded)
{
    CIniFile ini("bad.ini", 1);
    ini.WriteInt("Decks", "Num", 1000000000);
    ini.WriteString("Deck_#0", "PosYMM", "nan");
    ini.WriteString("Deck_#0", "Angolo", "inf");
    ini.WriteInt("Deck_#0", "TipoSplit", 99);
    CDecks decks;
    decks.LoadIni(ini);
    EXPECT_LE(decks.GetSize(), 2);
    ASSERT_GE(decks.GetSize(), 1);
    EXPECT_TRUE(std::isfinite(decks.GetAt(0)->PosYMM));
    EXPECT_TRUE(std::isfinite(decks.GetAt(0)->Angolo));
    EXPECT_EQ(decks.GetAt(0)->TipoSplit, 0);
}

// Ids found again, vanished Ids taking the stored indices (limited), reversed ranges.
TEST(DeckRecords, ResolveFormerRange)
{
    BoxFuselage f({0, 100, 200, 300});
    const int id0 = f.project.Formers.GetAt(0)->GetId();
    const int id3 = f.project.Formers.GetAt(3)->GetId();
    struct Case
    {
        int idFrom, idTo, indFrom, indTo;
        int wantFrom, wantTo;
    };
    const Case cases[] = {
        {id3, id0, 0, 0, 0, 3},   // reversed Ids
        {999, 998, 2, 1, 1, 2},   // vanished: the indices, ordered
        {999, 998, -5, 50, 0, 3}, // vanished: indices limited
        {id0, 998, 0, 2, 0, 2},
    };
    for (const Case& c : cases)
    {
        CDeck d;
        d.IdOrdinataFrom = c.idFrom;
        d.IdOrdinataTo = c.idTo;
        d.IndOrdinataFrom = c.indFrom;
        d.IndOrdinataTo = c.indTo;
        d.ResolveFormerRange(f.project.Formers);
        EXPECT_EQ(d.IndOrdinataFrom, c.wantFrom);
        EXPECT_EQ(d.IndOrdinataTo, c.wantTo);
        EXPECT_EQ(d.IdOrdinataFrom, f.project.Formers.GetAt(c.wantFrom)->GetId());
        EXPECT_EQ(d.IdOrdinataTo, f.project.Formers.GetAt(c.wantTo)->GetId());
    }
    CDeck untouched;
    COrdinate none;
    untouched.ResolveFormerRange(none);
    EXPECT_EQ(untouched.IdOrdinataFrom, 1);
}

// Mirror with no, one (each answer) and two similar decks, and a central deck.
TEST(DeckRecords, Mirror)
{
    struct Case
    {
        std::vector<double> others;
        double pos;
        int answer;
        bool ok;
        int count;
        std::string last;
    };
    const Case cases[] = {
        {{}, 20, IDYES, true, 2, ""},
        {{-20}, 20, IDYES, true, 2, "I found 1 similar mirrored element, do you want to overwrite it?"},
        {{-20}, 20, IDNO, false, 2, "Mirroring aborted."},
        {{-20, 5}, 20, IDYES, false, 3, "Mirroring aborted."},
        {{}, 0, IDYES, false, 1, "Mirroring aborted."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.others.size());
        BoxFuselage f({0, 100, 200, 300});
        CDeck* src = f.Add(f.project.Decks, 1, 2, c.pos);
        src->Angolo = 0.1;
        for (double p : c.others)
            f.Add(f.project.Decks, 1, 3, p);
        Answers a(c.answer);
        EXPECT_EQ(f.project.Decks.Mirror(0) != FALSE, c.ok);
        EXPECT_EQ(f.project.Decks.GetSize(), c.count);
        if (!c.last.empty())
        {
            ASSERT_FALSE(a.shown.empty());
            EXPECT_EQ(a.shown.back(), c.last);
        }
        if (c.ok)
        {
            const CDeck* twin = f.project.Decks.GetAt(1);
            EXPECT_EQ(twin->PosYMM, -c.pos);
            EXPECT_EQ(twin->Angolo, -0.1);
            EXPECT_EQ(twin->IdOrdinataTo, src->IdOrdinataTo);
            EXPECT_GT(Regions(twin->Parts), 0);
        }
    }
    BoxFuselage f({0, 100});
    Answers a(IDYES);
    f.Add(f.project.Decks, 0, 1, 0);
    f.project.Decks.Mirror(0);
    ASSERT_FALSE(a.shown.empty());
    EXPECT_EQ(a.shown.front(), "I cannot mirror a central element.");
    EXPECT_FALSE(f.project.Decks.Mirror(5));
}

// Reference points and the developed abscissa of level and sloping decks.
TEST(DeckOutline, ReferenceLine)
{
    BoxFuselage f({0, 100, 200});
    CDeck d;
    d.IndOrdinataFrom = 1;
    d.IndOrdinataTo = 2;
    d.PosYMM = 5;
    d.Angolo = std::numbers::pi / 6;
    ASSERT_TRUE(d.ComputeReferencePoints(f.project));
    EXPECT_NEAR(d.RefFrom.x, 100, 1e-12);
    EXPECT_NEAR(d.RefTo.y, 5 + 100 * std::tan(d.Angolo), 1e-9);
    EXPECT_NEAR(d.RefFront.x, 100 - 10 * std::cos(d.Angolo), 1e-9);
    EXPECT_NEAR(d.RefRear.y, d.RefTo.y + 10 * std::sin(d.Angolo), 1e-9);
    EXPECT_NEAR(d.DevelopX(200, -1) - 100, 100 * 1.1547005, 1e-5);
    EXPECT_NEAR(d.DevelopX(200, 1.0), 200, 1e-12);
    CCadObject band;
    ASSERT_TRUE(d.MakeSideBand(band));
    EXPECT_NEAR(std::fabs(band.GetArea()), (d.RefRear.x - d.RefFront.x) * 1.0, 1e-6);
    for (auto [from, to] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{0, 3}, std::pair{-1, 1}})
    {
        d.IndOrdinataFrom = from;
        d.IndOrdinataTo = to;
        EXPECT_FALSE(d.ComputeReferencePoints(f.project));
    }
}

// The outline's area over a 60 mm wide box fuselage, by position, extensions and slope.
TEST(DeckOutline, OutlineAreas)
{
    struct Case
    {
        double pos, angle;
        int front, rear;
        double half;
        bool ok;
        double area;
    };
    const double f30 = 1 / std::cos(0.2);
    const Case cases[] = {
        {0, 0, 0, 0, 30, true, 6000},
        {0, 0, 1, 1, 30, true, 7000},      // two tabs 10 long narrowing 60 to 40
        {0, 0, 1, 1, 6, true, 1200 + 120}, // 12 wide: the tabs end in a point
        {-10, 0.2, 0, 0, 30, true, 6000 * f30},
        {50, 0, 0, 0, 30, false, 0}, // above the fuselage
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.area);
        BoxFuselage f({0, 100, 200, 300}, c.half);
        CDeck* d = f.Add(f.project.Decks, 1, 2, c.pos);
        d->Angolo = c.angle;
        d->ADD_MATERIAL_FRONT = c.front;
        d->ADD_MATERIAL_REAR = c.rear;
        EXPECT_EQ(d->BuildOutline(f.project) != FALSE, c.ok);
        EXPECT_NEAR(Area(d->Outline), c.area, 1e-6);
        if (c.ok)
        {
            EXPECT_EQ(d->Sections.GetSize(), 2);
            EXPECT_EQ(d->Outline.GetAt(0)->GetRegionFillColor(), 81);
        }
    }
}

// The first dense entry is taken just behind its station; the vertical twin spans the
// fuselage's height; a splined outline passes through every section point.
TEST(DeckOutline, FirstEntryVerticalAndSplined)
{
    BoxFuselage f({0, 100, 200, 300});
    CDeck* d = f.Add(f.project.Decks, 0, 1, 0);
    ASSERT_TRUE(d->BuildOutline(f.project));
    EXPECT_NEAR(d->Sections.GetAt(0)->x, 0.02, 1e-12);
    EXPECT_NEAR(Area(d->Outline), 60 * 99.98, 1e-6);

    CDeckVert* v = f.Add(f.project.DecksVert, 1, 3, 10);
    ASSERT_TRUE(v->BuildOutline(f.project));
    EXPECT_EQ(v->SectionsUpper.GetSize(), 3);
    EXPECT_NEAR(Area(v->Outline), 80 * 199.98, 1e-6);
    EXPECT_EQ(v->Outline.GetAt(0)->GetRegionFillColor(), 53);

    CDeck* s = f.Add(f.project.Decks, 0, 3, 0);
    s->Splined = 1;
    ASSERT_TRUE(s->BuildOutline(f.project));
    CRectD r;
    s->Outline.GetAt(0)->GetExtents(&r);
    EXPECT_NEAR(std::max(std::fabs(r.top), std::fabs(r.bottom)), 30, 0.02);
}

// The slot width of a former by slope and SmallSplit: type 2 cuts half the deck's width at
// the middle former and a half slot at each end former.
TEST(DeckJoints, SlotWidths)
{
    struct Case
    {
        double angle;
        int small;
        double width;
    };
    const Case cases[] = {
        {0, 1, 3.0}, {0.2, 1, 3 / std::cos(0.2)}, {0.2, 0, 3 / std::cos(0.2) + 2 * std::tan(0.2) * 1.5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        BoxFuselage f({0, 100, 150, 200, 300});
        CDeck* d = f.Add(f.project.Decks, 1, 3, -10, 2);
        d->Angolo = c.angle;
        d->SmallSplit = c.small;
        ASSERT_TRUE(d->Process(f.project, FALSE));
        const double full = Area(d->Outline);
        EXPECT_NEAR(full - Area(d->OutlineFormerSlots), 2 * c.width * 30, 1e-6);
        EXPECT_EQ(Regions(d->OutlineFormerSlots), 1);
    }
}

// Every split type on one deck crossing a middle former: the pieces and area left.
TEST(DeckJoints, SplitTypes)
{
    struct Case
    {
        int type, pieces;
        double removed;
    };
    // Former at 150, deck from 100 to 200, 60 wide: D = 60, s = 10, q = 7.5, h = 1.5; the
    // end formers take half slots of their own.
    const double h = 1.5;
    const Case cases[] = {
        {0, 2, 60 * 2 * h + 2 * 60 * h},
        {1, 1, 0},
        {2, 1, 30 * 2 * h + 2 * 30 * h},
        {3, 2, -1},
        {4, 1, 2 * (2 * h * 10) + 2 * 2 * (h * 10)},
        {5, 2, -1},
        {6, 1, 2 * (2 * h * 15) + 2 * 2 * (h * 15)},
        {7, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        BoxFuselage f({0, 100, 150, 200, 300});
        CDeck* d = f.Add(f.project.Decks, 1, 3, 0, c.type);
        ASSERT_TRUE(d->Process(f.project, FALSE));
        // Slivers of the end formers' tongues are dropped with the small pieces.
        EXPECT_EQ(Regions(d->Parts), c.pieces);
        if (c.removed >= 0)
        {
            EXPECT_NEAR(6000 - Area(d->OutlineFormerSlots), c.removed, 1e-6);
        }
        for (CCadObject* e : d->Parts)
            EXPECT_EQ(e->GetRegionFillColor(), 81);
    }
}

// A vertical deck crossing a level horizontal deck over 50 mm cuts a 3 mm slot 50.1 long;
// one wholly in front cuts nothing; off, nothing is cut.
TEST(DeckElementSlots, CrossingVerticalDeck)
{
    struct Case
    {
        int from, to;
        int on;
        double removed;
    };
    const Case cases[] = {{1, 2, 1, 3 * 50.1}, {-1, 0, 1, 0}, {1, 2, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.removed);
        BoxFuselage f({0, 50, 100, 150, 200});
        CDeckVert* v = f.Add(f.project.DecksVert, c.from + 1, c.to + 1, 0);
        ASSERT_TRUE(v->BuildOutline(f.project));
        CDeck* d = f.Add(f.project.Decks, 2, 4, 0);
        d->SplittedByWingSlots = c.on;
        ASSERT_TRUE(d->BuildOutline(f.project));
        ASSERT_TRUE(d->ApplyElementSlots(f.project));
        EXPECT_NEAR(Area(d->Outline) - Area(d->OutlineSlotted), c.removed, 1e-6);
    }
}

// The list steps: an empty list succeeds, a list before the sheeting fails in its first
// step and builds nothing, a built list fills its preview layer once.
TEST(DeckLists, ApplyAll)
{
    CProgetto empty;
    EXPECT_TRUE(empty.Decks.ApplyAll(FALSE));
    empty.Formers.AddNew();
    empty.Formers.AddNew();
    empty.Decks.AddNew();
    EXPECT_FALSE(empty.Decks.ApplyAll(FALSE));
    EXPECT_EQ(Regions(empty.Decks.GetAt(0)->Parts), 0);

    BoxFuselage f({0, 100, 150, 200, 300});
    f.Add(f.project.Decks, 1, 3, 0, 0);
    f.Add(f.project.DecksVert, 0, 4, 0, 7);
    EXPECT_TRUE(f.project.DecksVert.ApplyAll(FALSE));
    EXPECT_TRUE(f.project.Decks.ApplyAll(FALSE));
    // Cut at the middle former and along the central vertical deck's slot.
    EXPECT_EQ(Regions(f.project.Decks.GetAt(0)->Parts), 4);
    CSceneData3D scene;
    f.project.Decks.Add3D(nullptr, &scene, 0, 1);
    f.project.DecksVert.Add3D(nullptr, &scene, -1, 1);
    CGroup3D* h = scene.groups.FindOrAdd("Horizontal Decks", true);
    ASSERT_FALSE(h->IsEmpty());
    const int n = h->polylines.GetSize();
    EXPECT_EQ(h->polylines.GetAt(0)->name, "Horizontal Deck #1");
    EXPECT_EQ(h->polylines.GetAt(0)->color, RGB(255, 0, 0));
    f.project.Decks.Add3D(nullptr, &scene, 0, 1);
    EXPECT_EQ(h->polylines.GetSize(), n);
    EXPECT_FALSE(scene.groups.FindOrAdd("Vertical Decks", true)->IsEmpty());
}

// Non-finite or upright values and an empty range build nothing, fail, and leave no
// entity that is not finite.
TEST(DeckLists, BadValuesBuildNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double pos, angle;
        int from, to;
    };
    const Case cases[] = {{nan, 0, 1, 2},
                          {0, nan, 1, 2},
                          {0, std::numbers::pi / 2, 1, 2},
                          {0, -std::numbers::pi / 2, 1, 2},
                          {0, 0, 2, 2}};
    for (const Case& c : cases)
    {
        BoxFuselage f({0, 100, 200, 300});
        CDeck* d = f.Add(f.project.Decks, c.from, c.to, c.pos, 0);
        d->Angolo = c.angle;
        CDeckVert* v = f.Add(f.project.DecksVert, c.from, c.to, c.pos, 0);
        v->Angolo = c.angle;
        EXPECT_FALSE(f.project.DecksVert.ApplyAll(FALSE));
        EXPECT_FALSE(f.project.Decks.ApplyAll(FALSE));
        EXPECT_EQ(Regions(d->Parts), 0);
        EXPECT_EQ(Regions(v->Parts), 0);
    }
}

// GEOS as the peer of the former joints: the outline less the slot rectangles of each
// former (built here from the joint's measures) gives the same area as the deck's stage.
TEST(DeckJoints, SlotsMatchGeos)
{
    ASSERT_TRUE(InstallGeosContext());
    GEOSContextHandle_t ctx = GeosContext();
    ASSERT_NE(ctx, nullptr);
    for (int type : {0, 2, 4, 6})
    {
        SCOPED_TRACE(type);
        BoxFuselage f({0, 100, 150, 200, 300});
        CDeck* d = f.Add(f.project.Decks, 1, 3, -10, type);
        d->Angolo = 0.2;
        d->SmallSplit = 0;
        ASSERT_TRUE(d->BuildOutline(f.project));
        ASSERT_TRUE(d->ApplyElementSlots(f.project));
        ASSERT_TRUE(d->ApplyFormerSlots(f.project));
        const double h = 3 / (2 * std::cos(0.2)) + std::tan(0.2) * 1.5;
        CGeosGeometryPtr rest(d->Outline.GetAt(0)->CreateGeosGeometry(FALSE));
        for (double x : {100.0, 150.0, 200.0})
        {
            const double u = d->DevelopX(x, -1);
            std::vector<std::pair<double, double>> bands;
            if (type == 0)
                bands = {{-40, 40}};
            else if (type == 2)
                bands = {{0, 40}};
            else if (type == 4)
                bands = {{10, 20}, {-20, -10}};
            else
                bands = {{7.5, 22.5}, {-22.5, -7.5}};
            for (auto [v0, v1] : bands)
            {
                CCadObject r;
                Rect(&r, u - h, v0, u + h, v1);
                CGeosGeometryPtr g(r.CreateGeosGeometry(FALSE));
                rest = CGeosGeometryPtr(GEOSDifference_r(ctx, rest.Get(), g.Get()));
            }
        }
        double area = 0;
        GEOSArea_r(ctx, rest.Get(), &area);
        EXPECT_NEAR(Area(d->OutlineFormerSlots), area, 1e-6);
    }
}

namespace
{
VERTEX P(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// GEOS side of the peer comparisons: regions and rectangles as geometries, their areas.
struct Geos
{
    Geos()
    {
        EXPECT_TRUE(InstallGeosContext());
        ctx = GeosContext();
    }
    CGeosGeometryPtr Of(const CGVKCurves& c) const
    {
        CGeosGeometryPtr all;
        for (CCadObject* e : c)
        {
            if (e->GetType() != CAD_OBJ_REGION)
                continue;
            CGeosGeometryPtr g(e->CreateGeosGeometry(FALSE));
            all = all.Get() ? CGeosGeometryPtr(GEOSUnion_r(ctx, all.Get(), g.Get())) : std::move(g);
        }
        return all;
    }
    CGeosGeometryPtr Polygon(const std::vector<std::pair<double, double>>& pts) const
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(pts.size() + 1), 2);
        for (size_t i = 0; i <= pts.size(); ++i)
        {
            const auto& p = pts[i % pts.size()];
            GEOSCoordSeq_setXY_r(ctx, s, static_cast<unsigned>(i), p.first, p.second);
        }
        return CGeosGeometryPtr(
            GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, s), nullptr, 0));
    }
    CGeosGeometryPtr Rect(double u0, double v0, double u1, double v1) const
    {
        return Polygon({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
    }
    CGeosGeometryPtr Minus(const CGeosGeometryPtr& a, const CGeosGeometryPtr& b) const
    {
        return CGeosGeometryPtr(GEOSDifference_r(ctx, a.Get(), b.Get()));
    }
    CGeosGeometryPtr And(const CGeosGeometryPtr& a, const CGeosGeometryPtr& b) const
    {
        return CGeosGeometryPtr(GEOSIntersection_r(ctx, a.Get(), b.Get()));
    }
    double Area(const CGeosGeometryPtr& g) const
    {
        double a = 0;
        if (g.Get())
            GEOSArea_r(ctx, g.Get(), &a);
        return a;
    }
    GEOSContextHandle_t ctx = nullptr;
};

// Runs fn on a new deck of the kind (the steps are not virtual).
template <class F>
void WithDeck(BoxFuselage& f, bool vertical, int from, int to, double pos, int split, F&& fn)
{
    if (vertical)
        fn(*f.Add(f.project.DecksVert, from, to, pos, split));
    else
        fn(*f.Add(f.project.Decks, from, to, pos, split));
}

// A centred box over the formers from .. to, w wide, h high, at height z, without tips.
CBox* AddBox(CProgetto& p, int from, int to, double w, double h, double z)
{
    CBox* b = p.Boxes.AddNew();
    b->IdOrdinataFrom = p.Formers.GetAt(from)->GetId();
    b->IdOrdinataTo = p.Formers.GetAt(to)->GetId();
    b->FrontWidthMM = b->RearWidthMM = w;
    b->FrontHeightMM = b->RearHeightMM = h;
    b->PFrontPosMM.y = b->PRearPosMM.y = z;
    b->ADD_MATERIAL_FRONT = b->ADD_MATERIAL_REAR = 0;
    EXPECT_TRUE(b->ComputeCorners(&p));
    return b;
}

// An angled former at station x leaning by a, its own outline a 2w x 2h rectangle.
COrdinataAngled* AddAngled(CProgetto& p, double x, double a, double w = 30, double h = 40)
{
    COrdinataAngled* f = p.FormersAngled.AddNew();
    f->PosMM = x;
    f->Angolo = a;
    f->SpessoreMM = 3;
    Rect(f->CurvesFormerCuts.AddNew(), -w, -h, w, h);
    return f;
}

// A shaped spar of the kind with the plate rectangle x0..x1, v0..v1 in its own view.
CSpar* AddShapedSpar(CProgetto& p, int kind, double x0, double v0, double x1, double v1, double thick)
{
    CSpar* s = p.Spars.AddNew();
    s->TipoPosizionamento = kind;
    s->ShapedThicknessMM = thick;
    CGVKCurves tmp;
    Rect(tmp.AddNew(), x0, v0, x1, v1);
    s->ShapedFlatPart.Copy(*tmp.GetAt(0));
    return s;
}
} // namespace

// Boxes crossing a level deck over formers 1 to 3: a box on, off, missed by the deck's
// plane, and a box through a vertical deck; the slot is the box's section.
TEST(DeckElementSlots, Boxes)
{
    struct Case
    {
        bool vertical;
        int apply;
        double z;
        double removed;
    };
    // The 20 x 20 box from 100 to 200 (a 60 x 80 fuselage); a vertical deck on the centre
    // plane sees its side, 20 high.
    const Case cases[] = {{false, 1, 0, 20 * 100},
                          {false, 0, 0, 0},
                          {false, 1, 35, 0},
                          {true, 1, 0, 20 * 100},
                          {true, 0, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.apply << " " << c.z);
        BoxFuselage f({0, 100, 200, 300});
        AddBox(f.project, 1, 2, 20, 20, c.z)->APPLY_TO_DECKS = c.apply;
        WithDeck(f, c.vertical, 1, 3, 0, 7,
                 [&](auto& d)
                 {
                     ASSERT_TRUE(d.BuildOutline(f.project));
                     ASSERT_TRUE(d.ApplyElementSlots(f.project));
                     EXPECT_NEAR(Area(d.Outline) - Area(d.OutlineSlotted), c.removed, 1e-6);
                     if (c.removed > 0)
                     {
                         EXPECT_EQ(d.OutlineSlotted.GetAt(0)->GetRegionFillColor(), c.vertical ? 53 : 40);
                     }
                 });
    }
}

// Shaped spars through the decks: an upper plate 5 mm thick slots a level deck 5 mm wide
// over the length where it overlaps the deck's band, centred; a side plate slots a
// vertical deck along its own plane; switched off or missed, nothing.
TEST(DeckElementSlots, ShapedSpars)
{
    struct Case
    {
        int kind;
        bool vertical;
        int on;
        double v0, v1;
        double removed;
    };
    const Case cases[] = {
        {CSpar::kUpperShaped, false, 1, -20, 20, 5 * 60},  {CSpar::kUpperShaped, false, 0, -20, 20, 0},
        {CSpar::kLowerShaped, false, 1, -39, -25, 0},      {CSpar::kLeftShaped, false, 1, -20, 20, 0},
        {CSpar::kRightShaped, true, 1, -20, 20, 4 * 60.2}, {CSpar::kUpperShaped, true, 1, -20, 20, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.vertical << " " << c.on);
        BoxFuselage f({0, 100, 200, 300});
        AddShapedSpar(f.project, c.kind, 120, c.v0, 180, c.v1, c.vertical ? 4 : 5);
        WithDeck(f, c.vertical, 1, 3, 0, 7,
                 [&](auto& d)
                 {
                     d.ApplicaShapedSparSlots = c.on;
                     ASSERT_TRUE(d.Process(f.project, FALSE));
                     EXPECT_NEAR(Area(d.OutlineFormerSlots) - Area(d.OutlineSparSlots), c.removed, 1e-6);
                     if (c.removed > 0)
                     {
                         // Centred on the plate's plane: the deck's two halves keep equal areas.
                         CGVKCurves half;
                         Rect(half.AddNew(), 0, 0, 1000, 100);
                         CGVKCurves upper;
                         ASSERT_TRUE(upper.IntersectWithEntity(&d.OutlineSparSlots, half.GetAt(0)));
                         EXPECT_NEAR(Area(upper), Area(d.OutlineSparSlots) / 2, 1e-6);
                     }
                 });
    }
}

// Angled formers: a horizontal deck takes a joint where its side line crosses the former's
// trace (leaning or upright), none for a former beyond its ends; a vertical deck takes it
// at the station, turned with the lean.
TEST(DeckJoints, AngledFormers)
{
    struct Case
    {
        bool vertical;
        double x, lean;
        double removed;
    };
    const double hl = 1.5 / std::cos(0.3);
    const Case cases[] = {
        {false, 150, 0, 2 * 1.5 * 30},
        {false, 150, 0.3, 2 * hl * 30},
        {false, 400, 0, 0},
        {true, 150, 0, 2 * 1.5 * 40},
        {true, 150, 0.3, 2 * 1.5 * 40 / std::cos(0.3)},
        {true, 400, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.x << " " << c.lean);
        double left[2];
        for (int with = 0; with < 2; ++with)
        {
            BoxFuselage f({0, 100, 200, 300, 450});
            if (with)
                AddAngled(f.project, c.x, c.lean);
            WithDeck(f, c.vertical, 1, 3, 0, 2,
                     [&](auto& d)
                     {
                         ASSERT_TRUE(d.Process(f.project, FALSE));
                         left[with] = Area(d.OutlineFormerSlots);
                     });
        }
        EXPECT_NEAR(left[0] - left[1], c.removed, 1e-6);
    }
}

// Each list step shows its own text with the number of decks as total; a rebuild of one
// deck shows six steps; the result is the conjunction, every deck and step still run.
TEST(DeckLists, ProgressTextsAndResults)
{
    struct Recorder : CModelProgress
    {
        explicit Recorder(std::vector<std::string>* s) : steps(s) {}
        bool Step(long long done, long long total) override
        {
            steps->push_back(std::to_string(done) + "/" + std::to_string(total));
            return true;
        }
        std::vector<std::string>* steps;
    };
    std::vector<std::string> texts, steps;
    SetModelProgressFactory(
        [&](const CModelProgressRequest& r)
        {
            texts.push_back(r.text.GetString());
            return std::make_unique<Recorder>(&steps);
        });
    BoxFuselage f({0, 100, 200, 300});
    f.Add(f.project.Decks, 1, 2, 0);
    f.Add(f.project.Decks, 1, 2, 50); // above the fuselage: its outline fails
    EXPECT_FALSE(f.project.Decks.ApplyAll(TRUE));
    const std::vector<std::string> want = {
        "Applying sheeting.....",         "Applying Wing, Rudder and Box slots .....",
        "Applying Formers slots .....",   "Applying wing slots.....",
        "Applying lightening holes.....", "Applying splitting....."};
    EXPECT_EQ(texts, want);
    EXPECT_EQ(steps.size(), 12u);
    EXPECT_EQ(steps[1], "1/2");
    EXPECT_GT(Regions(f.project.Decks.GetAt(0)->Parts), 0);
    texts.clear();
    steps.clear();
    EXPECT_TRUE(f.project.Decks.GetAt(0)->Process(f.project, TRUE));
    EXPECT_EQ(texts, std::vector<std::string>{"Processing deck....."});
    EXPECT_EQ(steps, (std::vector<std::string>{"0/6", "1/6", "2/6", "3/6", "4/6", "5/6", "6/6"}));
    texts.clear();
    EXPECT_TRUE(f.project.Decks.GetAt(0)->Process(f.project, FALSE));
    EXPECT_TRUE(texts.empty());
    SetModelProgressFactory({});
}

// GEOS as the peer of every stage: the polygon through the outline's section points, and
// the same differences and intersections done by GEOS on the stage before, give each
// stage's area within 1e-6 (element slots of a box and a crossing vertical deck, the
// split pieces of types 3 and 5, an upper shaped spar, a lightening hole, a split line).
TEST(DeckStages, MatchGeos)
{
    Geos g;
    ASSERT_NE(g.ctx, nullptr);
    for (int type : {3, 5})
    {
        SCOPED_TRACE(type);
        BoxFuselage f({0, 100, 150, 200, 300, 400});
        CBox* box = AddBox(f.project, 1, 2, 16, 20, 0);
        CDeckVert* v = f.Add(f.project.DecksVert, 1, 2, 12, 7);
        ASSERT_TRUE(v->BuildOutline(f.project));
        CSpar* spar = AddShapedSpar(f.project, CSpar::kUpperShaped, 210, -20, 260, 20, 5);
        CDeck* d = f.Add(f.project.Decks, 1, 4, -5, type);
        d->Angolo = 0.1;
        CAllegg* hole = d->Alleggs.AddNew();
        hole->SetRectangleShape(P(d->DevelopX(250, -1), 15), 20, 8, 0);
        hole->valid = 1;
        CSplitLine* split = d->SplitLines.AddNew();
        split->Pc = P(d->DevelopX(230, -1), 0);
        split->Angolo = std::numbers::pi / 2;
        split->TipoFilletting = 0;
        ASSERT_TRUE(d->Process(f.project, FALSE));
        const double fd = d->GetDevelopFactor();

        // Step 1: the polygon through the section points, developed, and their mirror.
        std::vector<std::pair<double, double>> edge;
        for (const auto& q : d->Sections)
            edge.push_back({d->DevelopX(q->x, fd), q->y});
        for (int i = d->Sections.GetSize() - 1; i >= 0; --i)
            edge.push_back({d->DevelopX(d->Sections.GetAt(i)->x, fd), -d->Sections.GetAt(i)->y});
        ASSERT_GE(d->Sections.GetSize(), 4);
        EXPECT_NEAR(Area(d->Outline), g.Area(g.Polygon(edge)), 1e-6);

        // Step 2: the box's section developed, the vertical deck's trace 5 tol longer.
        CPointList3D pts;
        ASSERT_TRUE(box->GetSection(pts, CPoint3D(d->RefFrom.x, 0, d->RefFrom.y),
                                    CPoint3D(std::sin(d->Angolo), 0, -std::cos(d->Angolo))));
        std::vector<std::pair<double, double>> poly;
        for (const auto& p : pts)
            poly.push_back({d->DevelopX(p->x, fd), p->y});
        CGeosGeometryPtr s2 = g.Minus(g.Of(d->Outline), g.Polygon(poly));
        CCadObject band;
        ASSERT_TRUE(d->MakeSideBand(band));
        CGVKCurves bandC;
        bandC.AddCopy(&band, nullptr, -1);
        CGeosGeometryPtr cross = g.And(g.Of(v->Outline), g.Of(bandC));
        double x0, x1, y0, y1;
        ASSERT_EQ(GEOSGeom_getXMin_r(g.ctx, cross.Get(), &x0), 1);
        GEOSGeom_getXMax_r(g.ctx, cross.Get(), &x1);
        GEOSGeom_getYMin_r(g.ctx, cross.Get(), &y0);
        GEOSGeom_getYMax_r(g.ctx, cross.Get(), &y1);
        s2 = g.Minus(s2, g.Rect(d->DevelopX(x0, -1) - 0.1, 12 - 1.5, d->DevelopX(x1, -1) + 0.1, 12 + 1.5));
        EXPECT_NEAR(Area(d->OutlineSlotted), g.Area(s2), 1e-6);
        EXPECT_LT(Area(d->OutlineSlotted), Area(d->Outline) - 100);

        // Step 3: at each former the intersections with the front and the rear piece.
        CRectD e;
        d->Outline.GetAt(0)->GetExtents(&e);
        const double far = std::max(e.top, e.bottom) + 10, near = std::min(e.top, e.bottom) - 10;
        const double front = std::min(e.left, e.right) - 10, rear = std::max(e.left, e.right) + 10;
        const double h = 1.5 / std::cos(0.1);
        CGeosGeometryPtr s3 = g.Of(d->OutlineSlotted);
        for (double x : {100.0, 150.0, 200.0, 300.0})
        {
            const double U = d->DevelopX(x, fd), D = 60, b = -30, s = D / 6, q = D / 8;
            std::vector<std::pair<double, double>> a, r;
            if (type == 3)
            {
                a = {{U - h, b},     {U - h, b + s},     {U, b + s},
                     {U, b + 2 * s}, {U - h, b + 2 * s}, {U - h, b + 4 * s},
                     {U, b + 4 * s}, {U, b + 5 * s},     {U - h, b + 5 * s}};
                r = {{U + h, b},     {U + h, b + s},     {U, b + s},
                     {U, b + 2 * s}, {U + h, b + 2 * s}, {U + h, b + 4 * s},
                     {U, b + 4 * s}, {U, b + 5 * s},     {U + h, b + 5 * s}};
            }
            else
            {
                a = {{U - h, b},         {U - h, b + 2 * q}, {U + h, b + 2 * q},
                     {U + h, b + 3 * q}, {U - h, b + 3 * q}, {U - h, b + 5 * q},
                     {U + h, b + 5 * q}, {U + h, b + 6 * q}, {U - h, b + 6 * q}};
                r = {{U + h, b},         {U + h, b + q},     {U - h, b + q},
                     {U - h, b + 2 * q}, {U + h, b + 2 * q}, {U + h, b + 6 * q},
                     {U - h, b + 6 * q}, {U - h, b + 7 * q}, {U + h, b + 7 * q}};
            }
            const double la = a.back().first, lr = r.back().first;
            a.insert(a.end(), {{la, far}, {front, far}, {front, near}, {la, near}});
            r.insert(r.end(), {{lr, far}, {rear, far}, {rear, near}, {lr, near}});
            CGeosGeometryPtr pa = g.And(s3, g.Polygon(a)), pb = g.And(s3, g.Polygon(r));
            s3 = CGeosGeometryPtr(GEOSUnion_r(g.ctx, pa.Get(), pb.Get()));
        }
        EXPECT_NEAR(Area(d->OutlineFormerSlots), g.Area(s3), 1e-6);
        EXPECT_GT(Regions(d->OutlineFormerSlots), 3);

        // Step 4: the plate's overlap with the band, 5 mm wide on the centre line.
        CGVKCurves plate;
        plate.AddCopy(&spar->ShapedFlatPart, nullptr, -1);
        CGeosGeometryPtr over = g.And(g.Of(plate), g.Of(bandC));
        GEOSGeom_getXMin_r(g.ctx, over.Get(), &x0);
        GEOSGeom_getXMax_r(g.ctx, over.Get(), &x1);
        CGeosGeometryPtr s4 =
            g.Minus(g.Of(d->OutlineFormerSlots), g.Rect(d->DevelopX(x0, fd), -2.5, d->DevelopX(x1, fd), 2.5));
        EXPECT_NEAR(Area(d->OutlineSparSlots), g.Area(s4), 1e-6);

        // Step 5: the hole.
        const double uc = d->DevelopX(250, -1);
        CGeosGeometryPtr s5 = g.Minus(g.Of(d->OutlineSparSlots), g.Rect(uc - 10, 11, uc + 10, 19));
        EXPECT_NEAR(Area(d->OutlineHoles), g.Area(s5), 1e-6);
        EXPECT_NEAR(Area(d->OutlineSparSlots) - Area(d->OutlineHoles), 160, 1e-6);

        // Step 6: each piece of the stage before on each side of the line, slivers below
        // 200 mm2 dropped.
        const double us = d->DevelopX(230, -1);
        std::vector<double> pieces;
        for (CCadObject* e6 : d->OutlineHoles)
        {
            CGeosGeometryPtr piece(e6->CreateGeosGeometry(FALSE));
            for (int side = 0; side < 2; ++side)
            {
                CGeosGeometryPtr part =
                    g.And(piece, side ? g.Rect(us, -1e4, 1e4, 1e4) : g.Rect(-1e4, -1e4, us, 1e4));
                for (int i = 0; i < GEOSGetNumGeometries_r(g.ctx, part.Get()); ++i)
                {
                    double a = 0;
                    GEOSArea_r(g.ctx, GEOSGetGeometryN_r(g.ctx, part.Get(), i), &a);
                    if (a > 0)
                        pieces.push_back(a);
                }
            }
        }
        double want = 0;
        int kept = 0;
        for (double a : pieces)
            if (a >= 200 || pieces.size() < 2)
            {
                want += a;
                ++kept;
            }
        EXPECT_GT(pieces.size(), static_cast<size_t>(Regions(d->OutlineHoles)));
        EXPECT_NEAR(Area(d->Parts), want, 1e-6);
        EXPECT_EQ(Regions(d->Parts), kept);
    }
}

// Many formers and decks, some of them bad: the list ends false, the good decks build,
// nothing is not finite, and the memory stays bounded.
TEST(DeckLists, ManyFormersAndDecks)
{
    const auto rss = []
    {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::atoll(line.c_str() + 6) / 1024;
        return 0LL;
    };
    std::vector<double> stations;
    for (int i = 0; i < 10000; ++i)
        stations.push_back(10.0 * i);
    BoxFuselage f(stations);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < 1000; ++i)
    {
        CDeck* d = f.Add(f.project.Decks, 10 * i, 10 * i + 2, 0, i % 8);
        if (i % 100 == 7)
            d->PosYMM = nan;
        if (i % 100 == 9)
            d->Angolo = std::numbers::pi / 2;
    }
    const long long before = rss();
    EXPECT_FALSE(f.project.Decks.ApplyAll(FALSE));
    const long long grown = rss() - before;
    int built = 0;
    for (int i = 0; i < f.project.Decks.GetSize(); ++i)
    {
        const CDeck* d = f.project.Decks.GetAt(i);
        built += Regions(d->Parts) > 0;
        for (CCadObject* e : d->Parts)
            EXPECT_TRUE(std::isfinite(e->GetArea()));
    }
    EXPECT_EQ(built, 980);
    // The rebuild keeps only the stages of each deck (a few MB with the checker's overhead).
    EXPECT_LT(grown, 400);
}
