// Spars: the settings section and its defaults, copies, former ranges, the custom path's
// conversions, mirrored couples, the volume, then the spar step over a row of formers and the
// shaped plates.
#include "FormerFixture.h"
#include "MoldTestSupport.h"
#include "ProjectTestSupport.h"
#include "TempDir.h"

#include "core/IniFile.h"
#include "core/RectD.h"
#include "elements/Element3DAdders.h"
#include "elements/SceneData3D.h"
#include "elements/Spars.h"
#include "project/OrdinataAngled.h"
#include "project/PreviewCustomization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// Slot of a curve's links array that holds the Id of the spar owning a section in a former. The
// sign carries extra meaning, so a search has to accept both Id and -Id.
constexpr int kOwnerTag = 4;

// Builds a closed outline, turns it into a region and adds that to the list. The returned pointer
// is the list's own element, so a caller can tag it after both local objects are gone. The corners
// may be given in any coordinates, as only area and extents are used later.
CCadObject* AddRect(CGVKCurves* c, double x1, double y1, double x2, double y2)
{
    CCadObject outline;
    outline.BeginPolyline(x1, y1);
    outline.AppendPoint(x2, y1);
    outline.AppendPoint(x2, y2);
    outline.AppendPoint(x1, y2);
    // The first corner is repeated to close the outline before it is made into a region.
    outline.AppendPoint(x1, y1);
    CCadObject region;
    EXPECT_TRUE(region.SetRegionFrom(outline, FALSE, FALSE, FALSE));
    return c->GetAt(c->AddCopy(&region, nullptr, kCurrentLayer));
}

// Rewrites an existing object in place: the first point begins the polyline and the others are
// appended. An empty list leaves the object as it was.
void Polyline(CCadObject* o, std::initializer_list<GeoPoint> pts)
{
    bool first = true;
    for (const GeoPoint& p : pts)
    {
        if (first)
            o->BeginPolyline(p.x, p.y);
        else
            o->AppendPoint(p.x, p.y);
        first = false;
    }
}

// A rectangular former of half width w and height from -h/2 to h/2 at station x, with 3 mm of
// sheeting inside its outline.
COrdinata* AddFormer(CProgetto& p, double x, double w, double h, int id)
{
    // The Id and the rounded outline are set before CreateShape builds the curves; the inner
    // curves are then written by hand, so the sheeting is exactly 3 mm whatever the project's
    // covering settings are.
    COrdinata* f = p.Formers.AddNew();
    f->Id = id;
    SetRounded(f, p, w, -h / 2, h / 2);
    f->CreateShape(p);
    // w is already a half width, while h is the full height and has to be halved. With w 40 and h
    // 100 the inner outline ends at 37 across and 47 up.
    const double iw = w - 3, ih = h / 2 - 3;
    // The four inner sides do not form one directed loop: the upper one runs from +iw to -iw, the
    // lower one back, and both sides run upwards.
    Polyline(&f->UpperInner, {{iw, ih}, {-iw, ih}});
    Polyline(&f->LowerInner, {{-iw, -ih}, {iw, -ih}});
    Polyline(&f->RightInternalInner, {{iw, -ih}, {iw, ih}});
    Polyline(&f->LeftInternalInner, {{-iw, -ih}, {-iw, ih}});
    AddRect(&f->CurvesSheeted, -iw, -ih, iw, ih);
    // The boxes start as the same region as the sheeted outline, so nothing but the spars changes
    // the area between the two stages.
    f->CurvesBoxes.Copy(f->CurvesSheeted);
    // The station and the 4 mm thickness feed the expected numbers further down: slots are 4 mm
    // wide, and the front face of an inner former at 100 lies at 98.
    f->PosMM = x;
    f->SpessoreMM = 4;
    return f;
}

// Formers at the stations with PosPerc over a 1000 mm fuselage.
void AddRow(CProgetto& p, std::initializer_list<double> stations, double w = 40, double h = 100)
{
    // Ids count up from 1 in the order of the stations, so the former at index i has Id i + 1.
    // Several tests rely on this when they turn an index into an Id.
    int id = 1;
    for (double x : stations)
        AddFormer(p, x, w, h, id++)->PosPerc = x / 1000;
    // Must agree with the divisor used for PosPerc above: station 100 is 0.1 of the length.
    p.LunghezzaMM = 1000;
}

// Returns the bounding box by value. The y axis points up here, so top is the larger value, and
// the centre of a section is the mean of opposite sides.
CRectD ExtentsOf(CCadObject* o)
{
    CRectD r;
    o->GetExtents(&r);
    return r;
}

// Collects the curves owned by one spar, with either sign of its Id, in list order. The pointers
// still belong to the list, so they go stale once the spar step rebuilds it.
std::vector<CCadObject*> Tagged(const CGVKCurves& c, int id)
{
    std::vector<CCadObject*> out;
    for (CCadObject* o : c)
        if (o->links[kOwnerTag] == id || o->links[kOwnerTag] == -id)
            out.push_back(o);
    return out;
}

// Adds no state of its own to ProjectTest; it groups the tests that work on records and lists,
// mostly without running the spar step.
class Spars : public ProjectTest
{
};

// ---- the record ----

TEST_F(Spars, MissingKeysReadTheDefaultsOfTheSection)
{
    CIniFile ini(nullptr, 1);
    // The section name is built from the index passed to LoadIni, not from the spar's Id.
    ini.WriteInt("Spar_#0", "WidthMM", 6);
    ini.WriteInt("Spar_#0", "HeightMM", 7);
    CSpar s;
    // These fields get values other than the defaults first, so a load that merely skipped missing
    // keys would leave "old", 0 and 3 behind and fail.
    s.Nome = "old";
    s.INTERPOLA_DRITTO_TOP = 0;
    s.LenMaterialRearMM = 3;
    s.LoadIni(ini, 0);
    EXPECT_EQ(s.Id, 0);
    EXPECT_EQ(s.Nome, "");
    // The default range covers the first two formers: Ids 1 and 2, with 1 as the end index.
    EXPECT_EQ(s.IdOrdinataFrom, 1);
    EXPECT_EQ(s.IdOrdinataTo, 2);
    EXPECT_EQ(s.IndOrdinataTo, 1);
    EXPECT_EQ(s.INTERPOLA_DRITTO_TOP, 1);
    EXPECT_EQ(s.INTERPOLA_DRITTO_SIDE, 1);
    // The end sizes default to the start sizes just read.
    EXPECT_EQ(s.WidthEndMM, 6);
    EXPECT_EQ(s.HeightEndMM, 7);
    EXPECT_EQ(s.FixedHeightMM, 10);
    EXPECT_EQ(s.PropHeightPerc, 0.1);
    EXPECT_EQ(s.SlotHeightPerc, 0.5);
    EXPECT_EQ(s.LenMaterialRearMM, 10);
    EXPECT_EQ(s.ADD_MATERIAL_FRONT, 1);
    EXPECT_EQ(s.Material.Id, CMaterial::kPlaceholderId);
}

TEST_F(Spars, SavedSparReadsBackEveryField)
{
    CSpar a;
    a.Id = 4;
    a.Nome = "Main";
    a.IdOrdinataFrom = 3;
    a.IdOrdinataTo = 8;
    a.CodiceWizard = 12;
    a.TipoPosizionamento = 7;
    a.PosPerc = 0.25;
    a.USE_POSX_PERC = 1;
    a.PosXPerc_To = 0.4;
    a.PosYMM_From = -12.5;
    a.Angolo_To = 30;
    a.CUSTOM_PATH = 1;
    // The lists have different lengths on purpose: two points, one point, and
    // CustomPathPointsTopMM left empty, so each list must store its own count.
    a.CustomPathPointsSideMM = {{150, 3}, {250, 4}};
    a.CustomPathPointsTopPerc = {{0.5, -0.25}};
    a.Forma = 5;
    a.Tapered = 1;
    a.WidthEndMM = 3;
    a.Phantom = 1;
    a.HeightType = 1;
    a.ADD_MATERIAL_REAR = 0;
    // Not in ascending order, to show that the list is stored as given and not sorted.
    a.ArrayIdOrdinateEccezione = {5, 2};
    a.Material.Id = 9;
    a.Material.Nome = "Balsa";
    CIniFile ini(nullptr, 1);
    // Saved at index 3 although the Id is 4: the section follows the position in the list and the
    // Id is an ordinary key in it.
    a.SaveIni(ini, 3);
    CSpar b;
    b.LoadIni(ini, 3);
    EXPECT_EQ(b.Id, 4);
    EXPECT_EQ(b.Nome, "Main");
    EXPECT_EQ(b.IdOrdinataFrom, 3);
    EXPECT_EQ(b.IdOrdinataTo, 8);
    EXPECT_EQ(b.CodiceWizard, 12);
    EXPECT_EQ(b.TipoPosizionamento, 7);
    EXPECT_EQ(b.PosPerc, 0.25);
    EXPECT_EQ(b.USE_POSX_PERC, 1);
    EXPECT_EQ(b.PosXPerc_To, 0.4);
    EXPECT_EQ(b.PosYMM_From, -12.5);
    EXPECT_EQ(b.Angolo_To, 30);
    EXPECT_EQ(b.CUSTOM_PATH, 1);
    EXPECT_EQ(b.CustomPathPointsSideMM, a.CustomPathPointsSideMM);
    EXPECT_EQ(b.CustomPathPointsTopPerc, a.CustomPathPointsTopPerc);
    EXPECT_TRUE(b.CustomPathPointsTopMM.empty());
    EXPECT_EQ(b.Forma, 5);
    EXPECT_EQ(b.Tapered, 1);
    EXPECT_EQ(b.WidthEndMM, 3);
    EXPECT_EQ(b.Phantom, 1);
    EXPECT_EQ(b.HeightType, 1);
    EXPECT_EQ(b.ADD_MATERIAL_REAR, 0);
    EXPECT_EQ(b.ArrayIdOrdinateEccezione, (std::vector<int>{5, 2}));
    EXPECT_EQ(b.Material.Id, 9);
    EXPECT_EQ(b.Material.Nome, "Balsa");
    // The material lies in the spar's own section's material section.
    EXPECT_EQ(ini.GetString("Spar_#3_MAT_#0", "Nome", ""), "Balsa");
    // The points are stored as a count plus zero-based items, so item 1 is the second point and
    // its x is 250.
    EXPECT_EQ(ini.GetInt("Spar_#3", "CustomPathPointsSideMM_NumItems", 0), 2);
    EXPECT_EQ(ini.GetDouble("Spar_#3", "CustomPathPointsSideMM_#1_x", 0), 250);
}

// Kinds 9 to 12 store the plate thickness under the section width's key.
TEST_F(Spars, PlateThicknessTakesTheWidthKeyOfShapedKinds)
{
    struct Case
    {
        // The kind under test, then what the WidthMM key must hold, and what WidthMM and
        // ShapedThicknessMM must be after reading it back.
        int kind;
        double stored, width, plate;
    };
    // Both edges of the shaped range and their neighbours are tried. Every record has width 6 and
    // plate 4. Kind 9 stores 4, and both fields read back as 4, so the width 6 is lost. Kind 8
    // stores 6, and the plate thickness comes back as its default 5 because it was not stored.
    for (const Case c : {Case{9, 4, 4, 4}, Case{12, 4, 4, 4}, Case{0, 6, 6, 5}, Case{8, 6, 6, 5}})
    {
        CSpar a;
        a.TipoPosizionamento = c.kind;
        a.WidthMM = 6;
        a.ShapedThicknessMM = 4;
        CIniFile ini(nullptr, 1);
        a.SaveIni(ini, 0);
        EXPECT_EQ(ini.GetDouble("Spar_#0", "WidthMM", 0), c.stored) << c.kind;
        CSpar b;
        b.LoadIni(ini, 0);
        EXPECT_EQ(b.WidthMM, c.width) << c.kind;
        EXPECT_EQ(b.ShapedThicknessMM, c.plate) << c.kind;
    }
}

TEST_F(Spars, BadStoredValuesAreBoundedAndFallBackToDefaults)
{
    CIniFile ini(nullptr, 1);
    // A count far beyond what the sections hold; the list must cap it instead of allocating a
    // billion records.
    ini.WriteInt("Spars", "Num", 1000000000);
    ini.WriteString("Spar_#0", "WidthMM", "nan");
    ini.WriteString("Spar_#0", "HeightMM", "1e308");
    ini.WriteInt("Spar_#0", "TipoPosizionamento", 99);
    ini.WriteInt("Spar_#0", "Forma", -3);
    CSpars list;
    list.LoadIni(ini);
    EXPECT_LE(list.GetSize(), 10000);
    // Fatal on purpose, since the first element is dereferenced next.
    ASSERT_GT(list.GetSize(), 0);
    const CSpar* s = list.GetAt(0);
    // Text that is not a finite number and a finite but absurd size are both replaced by the
    // default of 8 mm.
    EXPECT_EQ(s->WidthMM, 8);
    EXPECT_EQ(s->HeightMM, 8);
    // Only the legal range 0 to 12 is required for the kind, not which value 99 turns into.
    EXPECT_GE(s->TipoPosizionamento, 0);
    EXPECT_LE(s->TipoPosizionamento, 12);
    EXPECT_EQ(s->Forma, 0);
}

TEST_F(Spars, ListIdsCopiesAndRemoval)
{
    CSpars list;
    // An empty list reports 0, which makes 1 the first Id handed out.
    EXPECT_EQ(list.GetMaxId(), 0);
    CSpar* a = list.AddNew();
    EXPECT_EQ(a->Id, 1);
    a->Id = 7;
    a->Nome = "A";
    AddRect(&a->Sections, 0, 0, 2, 3);
    a->Material.Nome = "Spruce";
    // AddCopy returns the new index, not the Id. The copy gets the highest Id plus one, here 7 + 1
    // = 8, so the two spars' sections can be told apart in the formers.
    EXPECT_EQ(list.AddCopy(*a), 1);
    CSpar* b = list.GetAt(1);
    EXPECT_EQ(b->Id, 8);
    EXPECT_EQ(b->Nome, "A");
    ASSERT_EQ(b->Sections.GetSize(), 1);
    // The copy must own its sections: different pointers with the same content. Sharing them would
    // let one spar's rebuild change the other.
    EXPECT_NE(b->Sections.GetAt(0), a->Sections.GetAt(0));
    EXPECT_EQ(b->Material.Nome, "Spruce");
    EXPECT_EQ(list.FindIndexById(8), 1);
    EXPECT_EQ(list.FindIndexById(3), -1);
    EXPECT_EQ(list.GetById(3), nullptr);
    list.SetAllModified();
    // The pointer a is still used after AddCopy grew the list, so elements must keep their
    // addresses when the list grows.
    EXPECT_EQ(a->Modified + b->Modified, 2);
    list.ClearModifiedFlags();
    EXPECT_EQ(a->Modified + b->Modified, 0);
    list.RemoveLast();
    EXPECT_EQ(list.GetSize(), 1);
    CSpars other;
    // Copying the whole list keeps the Ids, unlike AddCopy, which gives out a new one.
    other.CopyFrom(list);
    EXPECT_EQ(other.GetAt(0)->Id, 7);
    CIniFile ini(nullptr, 1);
    list.SaveIni(ini);
    EXPECT_EQ(ini.GetInt("Spars", "Num", 0), 1);
    CSpars read;
    read.LoadIni(ini);
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_EQ(read.GetAt(0)->Id, 7);
}

TEST_F(Spars, FormerRangeOrdersIdsAndFallsBackToIndices)
{
    CProgetto p;
    AddRow(p, {100, 200, 300, 400, 500, 600, 700});
    struct Case
    {
        // The Ids are tried first; an index counts only when its Id is not among the formers.
        int idFrom, idTo, indFrom, indTo;
        int wantFrom, wantTo;
    };
    const Case cases[] = {
        {7, 3, 0, 0, 2, 6},   // reversed Ids
        {42, 3, 5, 0, 2, 5},  // start Id gone: its stored index
        {42, 2, 20, 0, 1, 6}, // clamped to the last former
        {2, 2, 0, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        CSpar s;
        s.IdOrdinataFrom = c.idFrom;
        s.IdOrdinataTo = c.idTo;
        s.IndOrdinataFrom = c.indFrom;
        s.IndOrdinataTo = c.indTo;
        ASSERT_TRUE(s.ResolveFormerRange(&p.Formers));
        // The range is written back in ascending order. In the first case Ids 7 and 3 lie at
        // indices 6 and 2, so the spar ends up with 2 to 6.
        EXPECT_EQ(s.IndOrdinataFrom, c.wantFrom) << c.idFrom;
        EXPECT_EQ(s.IndOrdinataTo, c.wantTo) << c.idFrom;
        // The Ids are rewritten to match the resolved indices, so a vanished Id such as 42 does
        // not stay in the record. Index 2 becomes Id 3.
        EXPECT_EQ(s.IdOrdinataFrom, c.wantFrom + 1);
        EXPECT_EQ(s.IdOrdinataTo, c.wantTo + 1);
    }
    CSpar s;
    COrdinate empty;
    // With no former to point at, the call reports failure for an empty list and for a null one,
    // so callers have to check the result before they use the indices.
    EXPECT_FALSE(s.ResolveFormerRange(&empty));
    EXPECT_FALSE(s.ResolveFormerRange(nullptr));
}

TEST_F(Spars, CustomPathPointsConvertBetweenMillimetresAndFractions)
{
    CProgetto p;
    // The two formers differ in half width (20 and 40) and height (50 and 70), so a fraction
    // depends on where along the range it is taken.
    AddFormer(p, 100, 20, 50, 1);
    AddFormer(p, 300, 40, 70, 2);
    CSpar s;
    s.PosXMM_From = 10;
    s.PosXMM_To = 30;
    s.PosYMM_From = 5;
    s.PosYMM_To = 15;
    // Creates a single control point halfway along the range, on the straight line between the
    // ends: X (100 + 300) / 2 = 200, side height (5 + 15) / 2 = 10.
    s.InitCustomPath(&p.Formers);
    ASSERT_EQ(s.CustomPathPointsTopMM.size(), 1u);
    // The top view stores the lateral position with its sign reversed: the mean of 10 and 30 gives
    // -20.
    EXPECT_EQ(s.CustomPathPointsTopMM[0], (CSparPathPoint{200, -20}));
    EXPECT_EQ(s.CustomPathPointsSideMM[0], (CSparPathPoint{200, 10}));
    // At X 200 the half width is 30 and the height 60.
    ASSERT_EQ(s.CustomPathPointsTopPerc.size(), 1u);
    // x is a fraction of the range: (200 - 100) / (300 - 100) = 0.5. y is divided by the size of
    // the former interpolated at that X, the half width in the top view but the full height in the
    // side view.
    EXPECT_NEAR(s.CustomPathPointsTopPerc[0].x, 0.5, 1e-12);
    EXPECT_NEAR(s.CustomPathPointsTopPerc[0].y, -20.0 / 30, 1e-12);
    EXPECT_NEAR(s.CustomPathPointsSidePerc[0].y, 10.0 / 60, 1e-12);
    s.CustomPathPointsTopMM.clear();
    s.CustomPathPointsSideMM.clear();
    // Both millimetre lists were emptied, so the points can come only from the fractions. This is
    // the inverse of UpdateFromFormers.
    s.UpdateMMFromFractions(&p.Formers);
    ASSERT_EQ(s.CustomPathPointsTopMM.size(), 1u);
    EXPECT_NEAR(s.CustomPathPointsTopMM[0].x, 200, 1e-9);
    EXPECT_NEAR(s.CustomPathPointsTopMM[0].y, -20, 1e-9);
    // Lists of different sizes, or formers less than 1 mm apart, are left alone.
    s.CustomPathPointsSideMM.push_back({150, 1});
    // The side list now has two points and the top list one; the fractions are kept to show that
    // the update changes nothing in that state.
    const CSparPath before = s.CustomPathPointsSidePerc;
    s.UpdateFromFormers(&p.Formers);
    EXPECT_EQ(s.CustomPathPointsSidePerc, before);
    // Leaves 0.5 mm between the formers, a span too short to divide by.
    p.Formers.GetAt(1)->PosMM = 100.5;
    s.CustomPathPointsSideMM.pop_back();
    // The lists match in size again and the point is changed, so an update that did run would be
    // visible. The old fraction -20/30 has to survive.
    s.CustomPathPointsTopMM[0].y = -1;
    s.UpdateFromFormers(&p.Formers);
    EXPECT_NEAR(s.CustomPathPointsTopPerc[0].y, -20.0 / 30, 1e-12);
}

TEST_F(Spars, DroppedPointsGiveTheEditTexts)
{
    CProgetto p;
    AddFormer(p, 100, 20, 50, 1);
    AddFormer(p, 300, 40, 70, 2);
    CSpar s;
    s.USE_POSX_PERC = 1;
    s.PosXPerc_From = 0.5;
    s.PosYMM_From = 4;
    VERTEX v;
    ASSERT_TRUE(s.ShowStartPoint(p, &v));
    // The fraction 0.5 of the start former's half width 20 gives 10; the height is taken in
    // millimetres as it is.
    EXPECT_EQ(v.x, 10);
    EXPECT_EQ(v.y, 4);
    // Dropping converts the other way and only returns texts. Since USE_POSX_PERC is set, x is
    // shown as a percentage of the half width: 5 of 20 is "25.00". y stays in millimetres with two
    // decimals.
    const CSparPointTexts t = s.OnStartPointDropped(p, 5, 12.345);
    EXPECT_EQ(t.x, "25.00");
    EXPECT_EQ(t.y, "12.35");
    // There are just two formers, so index 9 has no former to measure against and no point is
    // shown.
    s.IndOrdinataFrom = 9;
    EXPECT_FALSE(s.ShowStartPoint(p, &v));
}

TEST_F(Spars, MirroredCouplesOfEachKind)
{
    struct Case
    {
        const char* name;
        int kindA, kindB;
        double a1, a2, b1, b2; // PosXMM_From/To or PosPerc in a1/b1
        double ha, hb;         // PosYMM_From of each
        bool couple;
    };
    // Free spars must have opposite lateral positions at both ends and equal heights. On the upper
    // contour the fractions must add up to 1 (0.3 and 0.7), while left and right sides need equal
    // fractions. Heights match within a small tolerance: 5e-8 passes, 0.1 does not. Among plates,
    // two on the same side with equal values count as a couple, but a left and a right one do not.
    const Case cases[] = {
        {"free mirrored", 0, 0, 20, 15, -20, -15, 10, 10, true},
        {"free heights differ", 0, 0, 20, 15, -20, -15, 10, 10.1, false},
        {"upper 0.3 and 0.7", 1, 1, 0.3, 0, 0.7, 0, 0, 0, true},
        {"upper 0.3 and 0.3", 1, 1, 0.3, 0, 0.3, 0, 0, 0, false},
        {"left and right sides", 3, 4, 0.4, 0, 0.4, 0, 0, 0, true},
        {"left and right at a height", 7, 8, 0, 0, 0, 0, 5, 5 + 5e-8, true},
        {"upper plates", 9, 9, 0, 0, 0, 0, 0, 0, false},
        {"left and right plates", 11, 12, 0.2, 0, 0.2, 0, 0, 0, false},
        {"two left plates", 11, 11, 0.2, 0, 0.2, 0, 0, 0, true},
        {"kinds differ", 1, 2, 0.3, 0, 0.7, 0, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        CSpars list;
        CSpar* a = list.AddNew();
        CSpar* b = list.AddNew();
        a->TipoPosizionamento = c.kindA;
        b->TipoPosizionamento = c.kindB;
        // For the free kind the four numbers are lateral positions in millimetres; for the other
        // kinds just the first of each pair is used, as a fraction.
        if (c.kindA == 0)
        {
            a->PosXMM_From = c.a1, a->PosXMM_To = c.a2, b->PosXMM_From = c.b1, b->PosXMM_To = c.b2;
        }
        else
            a->PosPerc = c.a1, b->PosPerc = c.b1;
        a->PosYMM_From = a->PosYMM_To = c.ha;
        b->PosYMM_From = b->PosYMM_To = c.hb;
        // Starts with an unrelated entry, so a search that appends without clearing the output
        // would fail, also in the cases that expect nothing.
        std::vector<int> out{99};
        // -1 asks for couples without limiting them to one former.
        list.FindMirroredCouples(&out, -1);
        EXPECT_EQ(out, c.couple ? std::vector<int>({0, 1}) : std::vector<int>()) << c.name;
    }
}

TEST_F(Spars, MirroredCouplesNeedTheSameRangeExceptionsAndFormer)
{
    CSpars list;
    // Alternating sides give each spar several possible partners, which shows which one is chosen.
    for (double x : {20.0, -20.0, 20.0, -20.0})
    {
        CSpar* s = list.AddNew();
        s->PosXMM_From = s->PosXMM_To = x;
        s->IndOrdinataFrom = 2;
        s->IndOrdinataTo = 5;
    }
    std::vector<std::pair<int, int>> pairs;
    list.CollectMirroredCouples(&pairs, -1);
    // Each spar takes the first later match: 0-1, 1-2, 2-3.
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}}));
    // The spars span 2 to 5, so none of them reaches 6. The pairs left from the previous call must
    // be cleared as well.
    list.CollectMirroredCouples(&pairs, 6);
    EXPECT_TRUE(pairs.empty());
    // Spar 1 now has an exception that the others lack and drops out. Spar 0 then passes over it
    // to spar 3, and spar 2 still finds spar 3.
    list.GetAt(1)->ArrayIdOrdinateEccezione = {3};
    list.CollectMirroredCouples(&pairs, 3);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 3}, {2, 3}}));
    // Spar 3 now ends earlier than the rest. It was the last partner on its side, and spar 1 is
    // still out, so no couple remains even though 3 lies inside both ranges.
    list.GetAt(3)->IndOrdinataTo = 4;
    list.CollectMirroredCouples(&pairs, 3);
    EXPECT_TRUE(pairs.empty());
}

TEST_F(Spars, VolumeIsTheFrustumSumOverTheFormersSections)
{
    CProgetto p;
    AddRow(p, {100, 200, 300, 400});
    CSpar* s = p.Spars.AddNew();
    // The range is given by index alone, without resolving Ids, because the volume is read
    // straight from the indices.
    s->IndOrdinataFrom = 0;
    s->IndOrdinataTo = 3;
    // Sections 4, 16 and 0 (missing) and 9 mm2, one tagged with the negative Id.
    AddRect(&p.Formers.GetAt(0)->CurvesSpars, 0, 0, 2, 2)->links[kOwnerTag] = s->Id;
    AddRect(&p.Formers.GetAt(1)->CurvesSpars, 0, 0, 4, 4)->links[kOwnerTag] = -s->Id;
    // A large section that belongs to another Id; if it were counted, the result would be far off.
    AddRect(&p.Formers.GetAt(1)->CurvesSpars, 0, 0, 50, 50)->links[kOwnerTag] = s->Id + 1;
    AddRect(&p.Formers.GetAt(3)->CurvesSpars, 0, 0, 3, 3)->links[kOwnerTag] = s->Id;
    // Each pair of neighbouring formers adds (A1 + A2 + sqrt(A1 * A2)) * distance / 3. The first
    // pair gives (4 + 16 + 8) * 100 / 3, about 933.3. Both pairs that touch the former without a
    // section add nothing, so the 9 mm2 at the end has no effect.
    EXPECT_NEAR(s->GetVolume(p), (4 + 16 + std::sqrt(64.0)) * 100 / 3, 1e-9);
    s->IndOrdinataTo = 1;
    EXPECT_NEAR(s->GetVolume(p), (4 + 16 + 8) * 100.0 / 3, 1e-9);
    // The only pair left has one section missing, so the volume is 0 and not half a body.
    s->IndOrdinataFrom = 2;
    s->IndOrdinataTo = 3;
    EXPECT_EQ(s->GetVolume(p), 0);
}

// ---- the spar step ----

class SparStep : public ProjectTest
{
protected:
    // Adds a spar with a 6 x 6 mm section over all formers. The formers must be in the project
    // already, because the end Id is taken from their count and this works only while Ids run from
    // 1 without gaps. Pointers to spars added earlier stay in use after later calls.
    CSpar* FreeSpar(double xFrom, double xTo, double y = 0)
    {
        CSpar* s = p.Spars.AddNew();
        s->IdOrdinataFrom = 1;
        s->IdOrdinataTo = p.Formers.GetSize();
        s->PosXMM_From = xFrom;
        s->PosXMM_To = xTo;
        s->PosYMM_From = s->PosYMM_To = y;
        s->WidthMM = s->HeightMM = 6;
        return s;
    }
    // Google Test makes a new fixture object for each test, so Ids and formers start afresh every
    // time.
    CProgetto p;
};

TEST_F(SparStep, FreeSparInterpolatesInMillimetresOrFractions)
{
    AddRow(p, {100, 200, 300}, 40);
    // Only the middle former is narrower, which separates interpolating in millimetres from
    // interpolating in fractions.
    p.Formers.GetAt(1)->HalfWidthMM = 30;
    CSpar* s = FreeSpar(20, 40);
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    ASSERT_EQ(s->Sections.GetSize(), 3);
    CRectD r = ExtentsOf(s->Sections.GetAt(1));
    // Straight interpolation ignores the narrower former: halfway between 20 and 40 lies 30.
    EXPECT_NEAR((r.left + r.right) / 2, 30, 1e-9);
    s->INTERPOLA_DRITTO_TOP = 0;
    s->PosXMM_From = 20;
    s->PosXMM_To = 20;
    s->USE_POSX_PERC = 1;
    s->PosXPerc_From = s->PosXPerc_To = 0.5;
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    r = ExtentsOf(s->Sections.GetAt(1));
    // With straight interpolation off, the fraction is carried along the spar: 0.5 of the local
    // half width 30 is 15. In millimetres it would have stayed at 20.
    EXPECT_NEAR((r.left + r.right) / 2, 15, 1e-6);
    // The ends were written from the fractions.
    EXPECT_EQ(s->PosXMM_From, 20);
}

TEST_F(SparStep, ProportionalSidePathKeepsItsShareOfTheTopHeight)
{
    AddRow(p, {100, 200, 300}, 40, 100);
    // Raises the top of the middle former without changing the end formers, so a constant height
    // and a constant share give different results.
    p.Formers.GetAt(1)->YUpperMM = 80;
    CSpar* s = FreeSpar(0, 0, 40);
    s->INTERPOLA_DRITTO_SIDE = 0;
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    // 10 mm below a 50 mm top: 20 % below the top everywhere.
    const CRectD r = ExtentsOf(s->Sections.GetAt(1));
    // The spar keeps 40/50 = 0.8 of the top height, and 0.8 * 80 = 64. Straight interpolation
    // would give 40.
    EXPECT_NEAR((r.top + r.bottom) / 2, 64, 1e-6);
}

TEST_F(SparStep, BuildingTwiceLeavesOneSetOfSections)
{
    AddRow(p, {100, 200, 300});
    CSpar* s = FreeSpar(10, 10);
    CSpar* t = FreeSpar(-10, -10);
    // The second run works on formers that already hold sections from the first; without removal
    // each spar would have two per former.
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Tagged(p.Formers.GetAt(i)->CurvesSpars, s->Id).size(), 1u) << i;
        EXPECT_EQ(Tagged(p.Formers.GetAt(i)->CurvesSpars, t->Id).size(), 1u) << i;
    }
    EXPECT_EQ(s->Sections.GetSize(), 3);
    // Only the modified spar is rebuilt; the other keeps its sections in the formers, but
    // the working outline holds only the modified spar's cut.
    const double full = std::fabs(p.Formers.GetAt(1)->CurvesSparSlots.GetAt(0)->GetArea());
    // The flags are cleared first so that t alone counts as modified; the third argument then
    // limits the rebuild to such spars.
    p.Spars.ClearModifiedFlags();
    t->Modified = 1;
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE, TRUE));
    EXPECT_EQ(Tagged(p.Formers.GetAt(1)->CurvesSpars, s->Id).size(), 1u);
    // The slot outline was last measured with both cuts in it. Rebuilding t alone leaves out the 6
    // x 6 mm cut of s, so the area is 36 mm2 larger.
    EXPECT_NEAR(std::fabs(p.Formers.GetAt(1)->CurvesSparSlots.GetAt(0)->GetArea()), full + 36, 1e-6);
    // A removed spar's sections go.
    const int removed = t->Id;
    // t points to the last spar and must not be used after this, which is why its Id was read
    // before. The next run also has to clear sections whose Id no longer belongs to any spar.
    p.Spars.RemoveLast();
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE, TRUE));
    EXPECT_TRUE(Tagged(p.Formers.GetAt(1)->CurvesSpars, removed).empty());
}

TEST_F(SparStep, MissingRangeAndSingleFormer)
{
    AddRow(p, {100, 200, 300});
    CSpar* s = FreeSpar(0, 0);
    // Start and end are the same former, so there is no neighbour to take a direction from and
    // both slopes must be 0.
    s->IdOrdinataFrom = s->IdOrdinataTo = 2;
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    EXPECT_EQ(p.Formers.GetAt(1)->SparTopSlope, 0);
    EXPECT_EQ(p.Formers.GetAt(1)->SparSideSlope, 0);
    EXPECT_EQ(s->Sections.GetSize(), 1);
    // Without formers no range can be resolved; the step reports failure and creates no sections.
    CProgetto empty;
    CSpar* e = empty.Spars.AddNew();
    EXPECT_FALSE(empty.Spars.ApplyAll(empty, FALSE));
    EXPECT_EQ(e->Sections.GetSize(), 0);
}

TEST_F(SparStep, ExceptionFormerTakesTheGuideCurves)
{
    AddRow(p, {100, 200, 300, 400, 500});
    CSpar* s = FreeSpar(0, 0);
    s->TipoPosizionamento = 1;
    s->PosPerc = 0.5;
    // The exception is an Id: 3 is the former at index 2, the one changed on the next line.
    s->ArrayIdOrdinateEccezione = {3};
    p.Formers.GetAt(2)->YUpperMM = 200; // its own contour would put the spar far off
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    const COrdinata* f = p.Formers.GetAt(2);
    EXPECT_EQ(f->InterpolatedSpare, 1);
    EXPECT_EQ(p.Formers.GetAt(1)->InterpolatedSpare, 0);
    // The neighbours have equal heights, so the guide curve through them is level and the
    // exception former must get the same centre height. It is flagged as interpolated but still
    // receives its own section.
    EXPECT_NEAR(f->SparCentre.y, p.Formers.GetAt(1)->SparCentre.y, 1e-6);
    EXPECT_NEAR(f->SparCentre.x, 0, 1e-6);
    EXPECT_EQ(Tagged(f->CurvesSpars, s->Id).size(), 1u);
}

TEST_F(SparStep, SteepSideTakesTheShallowSlope)
{
    AddRow(p, {100, 200, 300});
    COrdinate& list = p.Formers;
    const double rise = std::tan(70 * std::numbers::pi / 180) * 100;
    const double fall = std::tan(10 * std::numbers::pi / 180) * 100;
    // The centres are written directly and the slope function is called on its own, so the angles
    // do not depend on how sections are placed.
    list.GetAt(0)->SparCentre = MakeVertex(0, 0);
    list.GetAt(1)->SparCentre = MakeVertex(0, rise);
    list.GetAt(2)->SparCentre = MakeVertex(0, rise + fall);
    ComputeSparSlopes(list, 0, 2);
    // The middle former sees 70 degrees on one side and 10 on the other and takes the shallower,
    // not the average of 40. The end formers have one neighbour each and take that slope.
    EXPECT_NEAR(list.GetAt(1)->SparSideSlope, 10 * std::numbers::pi / 180, 1e-9);
    EXPECT_NEAR(list.GetAt(0)->SparSideSlope, 70 * std::numbers::pi / 180, 1e-9);
    EXPECT_NEAR(list.GetAt(2)->SparSideSlope, 10 * std::numbers::pi / 180, 1e-9);
    // A straight top view keeps its slope through the spline's tangent.
    for (int i = 0; i < 3; ++i)
        list.GetAt(i)->SparCentre.x = 0.1 * i * 100;
    // The lateral centres are now 0, 10 and 20 mm at 100 mm spacing, a constant slope of 0.1.
    ComputeSparSlopes(list, 0, 2);
    EXPECT_NEAR(list.GetAt(1)->SparTopSlope, std::atan(0.1), 1e-6);
}

TEST_F(SparStep, GuideCurveReachesTheRangeOrIsStraight)
{
    CCadObject c;
    // The points cover just 150 to 250, so the curve has to be extended at both ends to be usable
    // at every former between 100 and 300.
    BuildSparGuideCurve(&c, {MakeVertex(150, 1), MakeVertex(200, 2), MakeVertex(250, 3)}, 100, 300);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(c.GetEndPointXY(0, &x0, &y0));
    ASSERT_TRUE(c.GetEndPointXY(1, &x1, &y1));
    // Overshooting the range is allowed; ending short of it is not, since a former there would
    // find no point on the curve.
    EXPECT_LE(x0, 100);
    EXPECT_GE(x1, 300);
    // One point gives no direction, so the result is a level line at its height, cut exactly at
    // the range ends. The same object is reused and must be overwritten.
    BuildSparGuideCurve(&c, {MakeVertex(150, 7)}, 100, 300);
    ASSERT_TRUE(c.GetEndPointXY(0, &x0, &y0));
    ASSERT_TRUE(c.GetEndPointXY(1, &x1, &y1));
    EXPECT_EQ(x0, 100);
    EXPECT_EQ(x1, 300);
    EXPECT_EQ(y0, 7);
    EXPECT_EQ(y1, 7);
    // With no points at all there is still a curve, at height 0.
    BuildSparGuideCurve(&c, {}, 100, 300);
    ASSERT_TRUE(c.GetEndPointXY(0, &x0, &y0));
    EXPECT_EQ(y0, 0);
}

TEST_F(SparStep, CustomPathRunsThroughItsControlPoints)
{
    AddRow(p, {100, 200, 300, 400, 500});
    CSpar* s = FreeSpar(0, 0, 0);
    s->CUSTOM_PATH = 1;
    s->CustomPathPointsSideMM = {{300, 20}};
    // The top view's sign is reversed against the section's x: -10 here puts the centre at +10.
    s->CustomPathPointsTopMM = {{300, -10}};
    // Fractions first: the step takes the millimetres back from them.
    s->UpdateFromFormers(&p.Formers);
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    const CRectD mid = ExtentsOf(s->Sections.GetAt(2));
    EXPECT_NEAR((mid.top + mid.bottom) / 2, 20, 1e-6);
    EXPECT_NEAR((mid.left + mid.right) / 2, 10, 1e-6);
    // The last former takes the spar's end height 0, so the control point bends the path only
    // between the ends.
    const CRectD end = ExtentsOf(s->Sections.GetAt(4));
    EXPECT_NEAR((end.top + end.bottom) / 2, 0, 1e-6);
    // Not free: the custom path is dropped.
    s->TipoPosizionamento = 1;
    s->PosPerc = 0.5;
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    EXPECT_EQ(s->CUSTOM_PATH, 0);
    EXPECT_TRUE(s->CustomPathPointsSideMM.empty() && s->CustomPathPointsTopPerc.empty());
}

TEST_F(SparStep, HalfProportionalSidePlateReachesTheCentreLine)
{
    AddRow(p, {100, 200, 300}, 40, 100);
    CSpar* s = FreeSpar(0, 0);
    s->TipoPosizionamento = CSpar::kRightShaped;
    s->HeightType = 1;
    // The share is taken of the full width 80, not of the half width: 0.5 * 80 = 40 reaches from
    // the side at 40 to the centre line at 0.
    s->PropHeightPerc = 0.5;
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    ASSERT_EQ(s->ShapedFlatPart.type, CAD_OBJ_REGION);
    const CRectD r = ExtentsOf(&s->ShapedFlatPart);
    EXPECT_NEAR(r.bottom, 0, 1e-6);
    EXPECT_NEAR(r.top, 40, 1e-6);
    // The left plate is its mirror image.
    CSpar* left = FreeSpar(0, 0);
    left->TipoPosizionamento = CSpar::kLeftShaped;
    left->HeightType = 1;
    left->PropHeightPerc = 0.5;
    // Both spars are built again here; s must keep its plate, because its area is compared with
    // the new one below.
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    const CRectD l = ExtentsOf(&left->ShapedFlatPart);
    EXPECT_NEAR(l.top, 0, 1e-6);
    EXPECT_NEAR(l.bottom, -40, 1e-6);
    EXPECT_NEAR(std::fabs(left->ShapedFlatPart.GetArea()), std::fabs(s->ShapedFlatPart.GetArea()), 1e-6);
}

TEST_F(SparStep, PlateSlotsOpenToTheFrontWithoutFrontMaterial)
{
    AddRow(p, {100, 200, 300}, 40, 100);
    CSpar* s = FreeSpar(0, 0);
    s->TipoPosizionamento = CSpar::kUpperShaped;
    s->FixedHeightMM = 20;
    // Without front material there is no 10 mm tip before the first former, so half of that
    // former's 4 mm slot lies outside the plate.
    s->ADD_MATERIAL_FRONT = 0;
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    ASSERT_EQ(s->ShapedFlatPart.type, CAD_OBJ_REGION);
    const CRectD r = ExtentsOf(&s->ShapedFlatPart);
    // The plate starts at the first former; its slot there runs out of the front, so only
    // the upper half of the plate reaches the front end.
    const double x0 = p.Formers.GetPlacementX(0);
    EXPECT_NEAR(r.left, x0, 0.1);
    double x = 0, y = 0;
    CVertexList hits;
    CCadObject probe;
    // A vertical probe 1 mm behind the front end lies inside the 2 mm of slot that remain there.
    probe.SetLineSegment(x0 + 1, 0, x0 + 1, 100);
    probe.Intersect(&s->ShapedFlatPart, &hits, FALSE);
    // Exactly two crossings mean one solid piece at this X; a closed slot would give more.
    ASSERT_EQ(hits.GetSize(), 2);
    // y starts at 0 as a mark for "no hit yet", which works because the plate lies well above 0.
    for (INT_PTR i = 0; i < hits.GetSize(); ++i)
        y = std::min(y == 0 ? 1e9 : y, hits[i]->y);
    (void)x;
    // The plate spans 30 to 50, and the slot takes its lower 10 mm, so the lowest crossing is at
    // 40.
    EXPECT_NEAR(y, 50 - 10, 1e-6);
    EXPECT_NEAR(r.right, p.Formers.GetPlacementX(2) + 10, 0.1);
    // Slot depth: half the 20 mm plate at every former.
    const double plate = 20 * (r.right - x0);
    // Taken off the full rectangle are the front slot, with just 2 mm of its width inside, and two
    // whole slots of 4 x 10 mm: 20 + 80 = 100 mm2.
    EXPECT_NEAR(std::fabs(s->ShapedFlatPart.GetArea()), plate - 2 * 10 - 4 * 10 * 2, 1);
}

TEST_F(SparStep, ManySparsAndAbsurdSizesStayBounded)
{
    AddRow(p, {100, 200, 300});
    CSpar* big = FreeSpar(0, 0);
    // A size whose area overflows a double, next to a NaN height and a spar turned by 180 degrees
    // along its length.
    big->WidthMM = 1e308;
    CSpar* nan = FreeSpar(0, 0);
    nan->HeightMM = std::numeric_limits<double>::quiet_NaN();
    CSpar* turned = FreeSpar(10, 10);
    turned->Angolo_From = 90;
    turned->Angolo_To = -90;
    // The step reports the bad spars but goes on: areas in the formers stay finite and the valid
    // spar still gets all three sections.
    EXPECT_FALSE(p.Spars.ApplyAll(p, FALSE));
    for (int i = 0; i < 3; ++i)
        for (CCadObject* o : p.Formers.GetAt(i)->CurvesSparSlots)
            EXPECT_TRUE(std::isfinite(o->GetArea()));
    EXPECT_EQ(turned->Sections.GetSize(), 3);
    // As many spars as the settings reader may accept; the step has to finish and succeed with all
    // of them.
    CProgetto many;
    AddRow(many, {100, 200});
    for (int i = 0; i < 10000; ++i)
        many.Spars.AddNew()->IndOrdinataTo = 0;
    EXPECT_TRUE(many.Spars.ApplyAll(many, FALSE));
}

// ---- shaped plates ----

TEST_F(SparStep, UpperPlateFollowsTheContourBelowTheSheeting)
{
    AddRow(p, {100, 200, 300, 400}, 40, 100);
    // With this covering type the thicknesses per former set below take effect; entry 0 belongs to
    // the upper side.
    p.TipoCopertura = 2;
    for (int i = 0; i < 4; ++i)
        p.Formers.GetAt(i)->SpessoreCoperturaParteMM[0] = 3;
    CSpar* s = FreeSpar(0, 0);
    s->TipoPosizionamento = CSpar::kUpperShaped;
    s->HeightType = 0;
    s->FixedHeightMM = 10;
    s->SlotHeightPerc = 0.5;
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    ASSERT_EQ(s->ShapedFlatPart.type, CAD_OBJ_REGION);
    const CRectD r = ExtentsOf(&s->ShapedFlatPart);
    // The plate starts under the 3 mm skin at 47 and is 10 mm high, so its lower edge lies at 37.
    EXPECT_NEAR(r.top, 50 - 3, 1e-6);
    EXPECT_NEAR(r.bottom, 50 - 13, 1e-6);
    // Tips of 10 mm beyond the end formers.
    EXPECT_NEAR(r.left, p.Formers.GetPlacementX(0) - 10, 0.1);
    EXPECT_NEAR(r.right, p.Formers.GetPlacementX(3) + 10, 0.1);
    // Each former gives up the part above the slot level, the plate the half below it.
    const double plate = 10.0 * (r.right - r.left);
    // Four slots, each 4 mm wide and half the plate's 10 mm deep.
    EXPECT_NEAR(std::fabs(s->ShapedFlatPart.GetArea()), plate - 4 * 4 * 5, 1);
    // A plate leaves two tagged curves in each former, where a plain spar leaves one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Tagged(p.Formers.GetAt(i)->CurvesSpars, s->Id).size(), 2u) << i;
    ASSERT_EQ(s->ShapedParts.GetSize(), 1);
}

TEST_F(SparStep, ShapedPlateOfShortRangeOrFewPointsIsNothing)
{
    // 4.9 mm between the formers is too short for a plate. This counts as success without a
    // result, unlike the NaN case below, which returns false.
    AddRow(p, {100, 104.9});
    CSpar* s = FreeSpar(0, 0);
    s->TipoPosizionamento = CSpar::kLowerShaped;
    EXPECT_TRUE(p.Spars.ApplyAll(p, FALSE));
    EXPECT_NE(s->ShapedFlatPart.type, CAD_OBJ_REGION);
    EXPECT_EQ(s->ShapedParts.GetSize(), 0);
    // A plate that cannot be made is no success, and leaves nothing behind.
    CProgetto q;
    AddRow(q, {100, 200, 300});
    // The height type used below derives the plate's height from the former, so one NaN spoils the
    // contour.
    q.Formers.GetAt(1)->HeightMM = std::numeric_limits<double>::quiet_NaN();
    CSpar* t = q.Spars.AddNew();
    t->IdOrdinataTo = 3;
    t->TipoPosizionamento = CSpar::kUpperShaped;
    t->HeightType = 1;
    EXPECT_FALSE(q.Spars.ApplyAll(q, FALSE));
    EXPECT_NE(t->ShapedFlatPart.type, CAD_OBJ_REGION);
    EXPECT_EQ(t->ShapedParts.GetSize(), 0);
}

TEST_F(SparStep, SidePlateLiesOnItsInclinedPlane)
{
    // The range covers only the formers at 100, 250 and 400. With a former beyond each end, the
    // hinge is tested on an inner former.
    AddRow(p, {0, 100, 250, 400, 500}, 40, 100);
    CSpar* s = FreeSpar(0, 0);
    s->TipoPosizionamento = CSpar::kRightShaped;
    s->IdOrdinataFrom = 2;
    s->IdOrdinataTo = 4;
    s->PosYMM_From = 0;
    s->PosYMM_To = 30;
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    // The plate rises 30 mm between 100 and 400, a slope of 0.1.
    EXPECT_NEAR(s->PlateAngle, std::atan(0.1), 1e-12);
    // The hinge sits on the start former's front face: 100 minus half of the 4 mm thickness.
    EXPECT_NEAR(s->Hinge.x, 98, 1e-12);
    // Height is measured from the hinge, not from the former's station: (250 - 98) * 0.1 = 15.2.
    EXPECT_NEAR(s->GetPlateHeightAt(250), 15.2, 1e-9);
    // The flat part is drawn at true length along the slope, so the 152 mm from the hinge are
    // divided by the cosine of the angle.
    EXPECT_NEAR(s->GetDevelopedX(250, -1), 98 + 152 / std::cos(std::atan(0.1)), 1e-9);
    EXPECT_EQ(s->ShapedFlatPart.type, CAD_OBJ_REGION);
    // The former at 250 is cut at the plate's height.
    const std::vector<CCadObject*> cut = Tagged(p.Formers.GetAt(2)->CurvesSpars, s->Id);
    ASSERT_FALSE(cut.empty());
    const CRectD r = ExtentsOf(cut[0]);
    EXPECT_NEAR((r.top + r.bottom) / 2, 15.2, 1e-6);
}

// A Line entity of the outline.
void AddLine(CGVKCurves* c, double x0, double y0, double x1, double y1)
{
    CCadObject* o = c->AddNew();
    o->SetLineSegment(x0, y0, x1, y1);
    o->type = CAD_OBJ_LINE;
}

// The lowest and highest crossing of the plate with the vertical line at x.
std::pair<double, double> PlateSpanAt(CCadObject& plate, double x)
{
    CCadObject probe;
    probe.SetLineSegment(x, -1000, x, 1000);
    CVertexList hits;
    probe.Intersect(&plate, &hits, FALSE);
    // If nothing is hit, the limits stay inverted at 1e9 and -1e9, which no expected value can
    // match. Callers pick X values away from the formers, since a slot there would change the
    // span.
    double lo = 1e9, hi = -1e9;
    for (INT_PTR i = 0; i < hits.GetSize(); ++i)
    {
        lo = std::min(lo, hits[i]->y);
        hi = std::max(hi, hits[i]->y);
    }
    return {lo, hi};
}

// Without exception formers a vertical plate follows the rendered side outline (a line and a
// polyline joined, peaking between the formers), below the sheeting of its own side (the
// lower plate reads the lower sheeting); with an exception former it takes the sections.
TEST_F(SparStep, VerticalPlateFollowsTheRenderedOutline)
{
    struct Case
    {
        int kind;
        bool exception;
        double prop; // 0: fixed height 10
        double x, outer, inner;
    };
    // The upper outline climbs from 50 at 0 to 70 at 250, so at 150 it is 62; the lower one is
    // then at -56, which makes the height 118. A fixed height is measured from under the skin (70
    // - 3 - 10), but a proportional one from the outline itself (70 - 0.2 * 130 = 44). With an
    // exception former the outline's peak is ignored and the plate follows the sections at 50.
    const Case cases[] = {
        {CSpar::kUpperShaped, false, 0, 250, 70 - 3, 70 - 13},
        {CSpar::kUpperShaped, false, 0, 150, 62 - 3, 62 - 13},
        {CSpar::kUpperShaped, true, 0, 250, 50 - 3, 50 - 13},
        {CSpar::kLowerShaped, false, 0, 250, -60 + 2, -60 + 12},
        {CSpar::kLowerShaped, true, 0, 250, -50 + 2, -50 + 12},
        // A fifth of the local height between the two outlines (130 at 250, 118 at 150).
        {CSpar::kUpperShaped, false, 0.2, 250, 70 - 3, 70 - 26},
        {CSpar::kUpperShaped, false, 0.2, 150, 62 - 3, 62 - 0.2 * 118},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.exception << " " << c.x);
        CProgetto q;
        AddRow(q, {100, 200, 300, 400}, 40, 100);
        AddLine(&q.SideUpperCurves, 0, 50, 250, 70);
        Polyline(q.SideUpperCurves.AddNew(), {{250, 70}, {500, 50}});
        Polyline(q.SideLowerCurves.AddNew(), {{0, -50}, {250, -60}, {500, -50}});
        q.TipoCopertura = 2;
        for (int i = 0; i < 4; ++i)
        {
            q.Formers.GetAt(i)->SpessoreCoperturaParteMM[0] = 3;
            q.Formers.GetAt(i)->SpessoreCoperturaParteMM[1] = 2;
            // A different value in an entry that neither plate may use; reading it would shift the
            // outer edge by 7 mm.
            q.Formers.GetAt(i)->SpessoreCoperturaParteMM[3] = 7;
        }
        CSpar* s = q.Spars.AddNew();
        s->IdOrdinataFrom = 1;
        s->IdOrdinataTo = 4;
        s->TipoPosizionamento = c.kind;
        s->FixedHeightMM = 10;
        s->HeightType = c.prop > 0 ? 1 : 0;
        s->PropHeightPerc = c.prop;
        if (c.exception)
            s->ArrayIdOrdinateEccezione = {2};
        ASSERT_TRUE(q.Spars.ApplyAll(q, FALSE));
        ASSERT_EQ(s->ShapedFlatPart.type, CAD_OBJ_REGION);
        const auto [lo, hi] = PlateSpanAt(s->ShapedFlatPart, c.x);
        // For the lower plate outside means down, so the outer edge is the lowest crossing and the
        // inner edge the highest.
        const double up = c.kind == CSpar::kUpperShaped ? 1 : -1;
        EXPECT_NEAR(up > 0 ? hi : lo, c.outer, 1e-6);
        EXPECT_NEAR(up > 0 ? lo : hi, c.inner, 1e-6);
        // The plate runs from the start former's front face to the end former's rear face,
        const CRectD r = ExtentsOf(&s->ShapedFlatPart);
        // plus the tips; the sections' variant between the end formers' placements.
        if (c.exception)
        {
            EXPECT_NEAR(r.left, q.Formers.GetPlacementX(0) - 10, 0.1);
            EXPECT_NEAR(r.right, q.Formers.GetPlacementX(3) + 10, 0.1);
        }
        else
        {
            EXPECT_NEAR(r.left, q.Formers.GetFrontFaceX(0) - 10, 1e-6);
            EXPECT_NEAR(r.right, q.Formers.GetRearFaceX(3) + 10, 1e-6);
        }
    }
}

// Per-former thicknesses that change along the plate: each run of formers with the same
// thickness has its skin cut away between the run's faces; the tips and the stretch
// between runs keep the outline.
TEST_F(SparStep, PlateLosesTheSheetingOfEachRun)
{
    struct Probe
    {
        // The outer edge is given as a distance from the centre line, so one table serves the
        // upper and the lower plate.
        double x, outer;
    };
    // Runs: formers 1-2 at 3 mm (faces 100 to 202), formers 3-4 at 5 mm (298 to 400).
    const Probe probes[] = {{95, 50}, {150, 47}, {250, 50}, {350, 45}, {405, 50}};
    for (int kind : {CSpar::kUpperShaped, CSpar::kLowerShaped})
    {
        SCOPED_TRACE(kind);
        const double up = kind == CSpar::kUpperShaped ? 1 : -1;
        const int part = kind == CSpar::kUpperShaped ? 0 : 1;
        CProgetto q;
        AddRow(q, {100, 200, 300, 400}, 40, 100);
        AddLine(&q.SideUpperCurves, 0, 50, 500, 50);
        AddLine(&q.SideLowerCurves, 0, -50, 500, -50);
        q.TipoCopertura = 2;
        // The thickness changes between the second and third former, which gives two runs: 50 - 3
        // = 47 in the first and 50 - 5 = 45 in the second.
        const double thick[] = {3, 3, 5, 5};
        for (int i = 0; i < 4; ++i)
            q.Formers.GetAt(i)->SpessoreCoperturaParteMM[part] = thick[i];
        CSpar* s = q.Spars.AddNew();
        s->IdOrdinataFrom = 1;
        s->IdOrdinataTo = 4;
        s->TipoPosizionamento = kind;
        s->FixedHeightMM = 10;
        ASSERT_TRUE(q.Spars.ApplyAll(q, FALSE));
        ASSERT_EQ(s->ShapedFlatPart.type, CAD_OBJ_REGION);
        for (const Probe& p : probes)
        {
            const auto [lo, hi] = PlateSpanAt(s->ShapedFlatPart, p.x);
            EXPECT_NEAR(up > 0 ? hi : -lo, p.outer, 1e-6) << p.x;
            // The inner edge lies below the thickest skin.
            EXPECT_NEAR(up > 0 ? lo : -hi, 50 - 15, 1e-6) << p.x;
        }
    }
    // A proportional plate reaching near the far side (0.99 of the 100 mm height) loses the
    // far side's sheeting runs too; its own sheeting is the same everywhere.
    CProgetto q;
    AddRow(q, {100, 200, 300, 400}, 40, 100);
    AddLine(&q.SideUpperCurves, 0, 50, 500, 50);
    AddLine(&q.SideLowerCurves, 0, -50, 500, -50);
    q.TipoCopertura = 2;
    const double lower[] = {3, 3, 5, 5};
    for (int i = 0; i < 4; ++i)
    {
        q.Formers.GetAt(i)->SpessoreCoperturaParteMM[0] = 2;
        q.Formers.GetAt(i)->SpessoreCoperturaParteMM[1] = lower[i];
    }
    CSpar* s = q.Spars.AddNew();
    s->IdOrdinataFrom = 1;
    s->IdOrdinataTo = 4;
    s->TipoPosizionamento = CSpar::kUpperShaped;
    s->HeightType = 1;
    // The share is taken of the 100 mm between the outlines, so the inner edge would be at 50 - 99
    // = -49, just 1 mm from the far side.
    s->PropHeightPerc = 0.99;
    ASSERT_TRUE(q.Spars.ApplyAll(q, FALSE));
    ASSERT_EQ(s->ShapedFlatPart.type, CAD_OBJ_REGION);
    // Between the runs the edge stays at -49. Inside them the far skin reaches further in and cuts
    // the plate back to -50 + 3 = -47 and -50 + 5 = -45.
    const Probe far[] = {{95, -49}, {150, -47}, {250, -49}, {350, -45}};
    for (const Probe& p : far)
    {
        const auto [lo, hi] = PlateSpanAt(s->ShapedFlatPart, p.x);
        // Since its own skin has one thickness throughout, the upper edge is at 48 on the tips
        // too, unlike the plates above, whose tips keep the outline.
        EXPECT_NEAR(hi, 48, 1e-6) << p.x;
        EXPECT_NEAR(lo, p.outer, 1e-6) << p.x;
    }
}
} // namespace

// ---- the 3D preview ----

namespace
{
// The triangles of the group's polylines (lists, strips and fans) as one solid.
void AppendTriangles(const CPolyline3D& p, CStlSolid* out)
{
    const int n = p.vertices.GetSize();
    // Copies the three corners into a new facet, so the solid does not depend on the scene once it
    // is built.
    auto add = [&](int a, int b, int c)
    {
        CFacet3D* f = out->facets.AddNew();
        f->p[0] = *p.vertices.GetAt(a);
        f->p[1] = *p.vertices.GetAt(b);
        f->p[2] = *p.vertices.GetAt(c);
    };
    // Mode 0 is a plain triangle list, mode 2 a fan around the first vertex, anything else a
    // strip. In a strip every second triangle has its first two corners swapped; otherwise its
    // normal would point inwards and the volume would be wrong. Fewer than three vertices add
    // nothing.
    if (p.mode == 0)
        for (int i = 0; i + 2 < n; i += 3)
            add(i, i + 1, i + 2);
    else if (p.mode == 2)
        for (int i = 1; i + 1 < n; ++i)
            add(0, i, i + 1);
    else
        for (int i = 0; i + 2 < n; ++i)
            i % 2 ? add(i + 1, i, i + 2) : add(i, i + 1, i + 2);
}

// Puts tube, caps and any other object of the group into one solid, because only together can they
// form a closed surface.
void SolidOf(const CGroup3D& g, CStlSolid* s)
{
    for (int i = 0; i < g.polylines.GetSize(); ++i)
        AppendTriangles(*g.polylines.GetAt(i), s);
}

// Three vertices per triangle in a list; in a strip or fan each vertex after the second adds one.
// An empty object counts as 0, not -2.
int Triangles(const CPolyline3D& p)
{
    return p.mode == 0 ? p.vertices.GetSize() / 3 : std::max(0, p.vertices.GetSize() - 2);
}

void AddSection(CSpar& s, double X, double cx, double cy, int segments, double r = 4)
{
    CCadObject* o = s.Sections.AddNew();
    for (int i = 0; i <= segments; ++i)
    {
        // The modulo makes the last point use the same angle as the first, so the polygon closes
        // exactly and not just within rounding.
        const double a = 2 * std::numbers::pi * (i % segments) / segments;
        if (i == 0)
            o->BeginPolyline(cx + r * std::cos(a), cy + r * std::sin(a));
        else
            o->AppendPoint(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    // Sections and stations are parallel lists; each added section needs its station at the same
    // index.
    s.SectionStations.push_back(X);
}
} // namespace

TEST_F(SparStep, CappedTubeIsClosedWithTheSparsVolume)
{
    AddRow(p, {100, 500, 900});
    CSpar* s = FreeSpar(20, 20);
    s->WidthMM = s->HeightMM = 8;
    s->Nome = "Keel";
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    CSceneData3D scene;
    p.Spars.Add3D(nullptr, &scene);
    CGroup3D* g = scene.groups.FindOrAdd("Spars", false);
    ASSERT_NE(g, nullptr);
    // At least the tube and its two end caps.
    ASSERT_GE(g->polylines.GetSize(), 3);
    for (const auto& o : g->polylines)
    {
        EXPECT_EQ(o->name, "Keel");
        EXPECT_EQ(o->visible, 1);
    }
    EXPECT_EQ(g->polylines.GetAt(0)->color, RGB(0, 127, 255));
    CStlSolid solid;
    SolidOf(*g, &solid);
    TempDir dir;
    const std::string path = dir.file("tube.stl");
    ASSERT_TRUE(WriteTestStl(path, solid));
    const AdmeshReport r = RunAdmesh(path);
    // Without this check, a report from a tool that did not start could be mistaken for a mesh
    // with zero errors.
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.parts, 1);
    // No open edges, repaired edges or added facets: the caps meet the tube vertex for vertex. A
    // gap would show up here before it affected the volume.
    EXPECT_EQ(r.disconnectedOriginal, 0);
    EXPECT_EQ(r.edgesFixed, 0);
    EXPECT_EQ(r.facetsAdded, 0);
    EXPECT_NEAR(r.volume, s->GetVolume(p), 0.01 * s->GetVolume(p));
    // An 8 x 8 mm section over the 800 mm from 100 to 900.
    EXPECT_NEAR(s->GetVolume(p), 51200, 1e-6);
}

TEST_F(SparStep, TubeJoinsNearSectionsOnly)
{
    struct Case
    {
        const char* name;
        double offset; // centre distance between the second and third section
        int segmentsA, segmentsB;
        // Each joined pair gives two triangles per segment: 24 segments make 48. The last case
        // joins 24 to 20 segments and uses the smaller count, 40 for that pair.
        int tubeTriangles;
        int caps;
    };
    // Formers 20 mm apart; sections 50 mm apart are not joined, 40 mm are.
    const Case cases[] = {
        {"joined", 40, 24, 24, 48 * 2, 2},
        {"too far", 50, 24, 24, 48, 1},
        {"fewer segments", 0, 24, 20, 48 + 40, 2},
    };
    for (const Case& c : cases)
    {
        CSpar s;
        AddSection(s, 100, 0, 0, 24);
        AddSection(s, 120, 0, 0, c.segmentsA);
        AddSection(s, 140, c.offset, 0, c.segmentsB);
        CGroup3D g;
        AddSparTo3DGroup(s, &g, 1);
        ASSERT_GE(g.polylines.GetSize(), 1) << c.name;
        EXPECT_EQ(Triangles(*g.polylines.GetAt(0)), c.tubeTriangles) << c.name;
        // The caps: the start cap always (the first pair joins), the end cap only when the
        // last pair did.
        int capObjects = 0;
        // Objects without vertices are skipped, since a cap may be present but empty.
        for (int i = 1; i < g.polylines.GetSize(); ++i)
            capObjects += g.polylines.GetAt(i)->vertices.GetSize() > 0;
        EXPECT_EQ(capObjects > 0, c.caps > 0) << c.name;
        // When the last pair is not joined, every cap vertex must lie at station 100, so no cap
        // floats at the end of the broken tube.
        if (c.caps == 1)
        {
            for (int i = 1; i < g.polylines.GetSize(); ++i)
                for (const auto& v : g.polylines.GetAt(i)->vertices)
                    EXPECT_EQ(v->x, 100) << c.name;
        }
    }
    // A single section cannot form a tube. The group still gets one object, without vertices but
    // with the colour of a modified spar and the visibility passed in, here 0.
    CSpar one;
    AddSection(one, 100, 0, 0, 12);
    one.Modified = 1;
    CGroup3D g;
    AddSparTo3DGroup(one, &g, 0);
    ASSERT_EQ(g.polylines.GetSize(), 1);
    EXPECT_EQ(g.polylines.GetAt(0)->vertices.GetSize(), 0);
    EXPECT_EQ(g.polylines.GetAt(0)->color, RGB(255, 0, 0));
    // A modified spar's caps are dark red.
    CSpar two;
    AddSection(two, 100, 0, 0, 12);
    AddSection(two, 120, 0, 0, 12);
    two.Modified = 1;
    CGroup3D h;
    AddSparTo3DGroup(two, &h, 1);
    int darkRed = 0;
    for (const auto& o : h.polylines)
        darkRed += o->color == RGB(192, 0, 0);
    EXPECT_GT(darkRed, 0);
    EXPECT_EQ(g.polylines.GetAt(0)->visible, 0);
}

TEST_F(SparStep, FilledSparLayersAreOnlyShownOrHidden)
{
    AddRow(p, {100, 200});
    FreeSpar(0, 0);
    CSpar* phantom = FreeSpar(10, 10);
    // Phantom spars go to a group of their own.
    phantom->Phantom = 1;
    ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
    CSceneData3D scene;
    CPreviewCustomization options;
    options.Switches[CPreviewCustomization::kSpars] = 1;
    p.Spars.Add3D(&options, &scene);
    CGroup3D* spars = scene.groups.FindOrAdd("Spars", false);
    CGroup3D* phantoms = scene.groups.FindOrAdd("Phantom Spars", false);
    ASSERT_TRUE(spars && phantoms);
    const int n = spars->polylines.GetSize(), m = phantoms->polylines.GetSize();
    EXPECT_GT(n, 0);
    EXPECT_GT(m, 0);
    // Again, with a phantom spar in the project: nothing is added twice.
    options.Switches[CPreviewCustomization::kSpars] = 0;
    // The same scene is filled a second time with the switch off. Groups that already have content
    // are not rebuilt, so the counts stay equal and just the visibility changes.
    p.Spars.Add3D(&options, &scene);
    EXPECT_EQ(spars->polylines.GetSize(), n);
    EXPECT_EQ(phantoms->polylines.GetSize(), m);
    EXPECT_EQ(spars->polylines.GetAt(0)->visible, 0);
}

TEST_F(SparStep, HorizontalPlateOfAngleZeroLiesFlatMirrored)
{
    CSpar s;
    s.TipoPosizionamento = CSpar::kRightShaped;
    s.PosYMM_From = 12;
    s.ShapedThicknessMM = 4;
    // The plate is set up by hand, with hinge and flat part but no spar step, so only the
    // conversion to 3D is tested.
    s.Hinge = MakeVertex(100, 12);
    AddRect(&s.ShapedParts, 100, 5, 300, 25);
    CGroup3D g;
    AddSparTo3DGroup(s, &g, 1);
    CStlSolid solid;
    SolidOf(g, &solid);
    ASSERT_GT(solid.facets.GetSize(), 0);
    // Starting limits far outside the plate, so the first point replaces all of them.
    double zmin = 1e9, zmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (const auto& f : solid.facets)
        for (const CPoint3D& q : f->p)
        {
            zmin = std::min(zmin, q.z), zmax = std::max(zmax, q.z);
            ymin = std::min(ymin, q.y), ymax = std::max(ymax, q.y);
        }
    // The 4 mm thickness is centred on the plate's height 12: from 10 to 14.
    EXPECT_NEAR(zmin, 10, 1e-9);
    EXPECT_NEAR(zmax, 14, 1e-9);
    // The flat part's y from 5 to 25 is mirrored on its way into the scene and becomes -25 to -5.
    EXPECT_NEAR(ymin, -25, 1e-9);
    EXPECT_NEAR(ymax, -5, 1e-9);
    TempDir dir;
    ASSERT_TRUE(WriteTestStl(dir.file("plate.stl"), solid));
    const AdmeshReport r = RunAdmesh(dir.file("plate.stl"));
    EXPECT_EQ(r.parts, 1);
    // Mirroring reverses the direction of the outline; the mesh must still close into one part
    // without repairs.
    EXPECT_EQ(r.edgesFixed + r.facetsAdded, 0);
    EXPECT_NEAR(r.volume, 200 * 20 * 4, 1);
}
