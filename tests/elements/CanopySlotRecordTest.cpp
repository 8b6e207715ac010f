// The canopy slot record and list: keys and defaults, bounds on damaged values, names and
// codes, copies with the computed state and the side view entities.
#include "FormerCutFixture.h"

#include "core/IniFile.h"
#include "drawing/GVKCurves.h"
#include "elements/CanopySlots.h"
#include "project/IniLists.h"
#include "project/Progetto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using CanopySlotRecord = ProjectTest;

// Turns an existing entity into an open polyline through the points. The id is read before
// MakePolyline and written back after it, so the entity keeps its identity whatever the rebuild
// does to that field.
void MakeLine(CCadObject* o, std::initializer_list<VERTEX> points)
{
    const int id = o->id;
    std::vector<GeoPoint> g;
    for (const VERTEX& v : points)
        g.push_back({v.x, v.y});
    MakePolyline(o, g);
    o->id = id;
}
} // namespace

// The expected angles are written as literals, pi/4 (45 degrees) at the front and -pi/6 (-30
// degrees) at the rear, so a change to the class's own default constants shows up here. The signs
// differ because the two ends lean opposite ways.
TEST_F(CanopySlotRecord, FreshSlotHoldsTheDefaults)
{
    const CCanopySlot s;
    EXPECT_DOUBLE_EQ(s.AngleFront, 0.7853981633974483);
    EXPECT_DOUBLE_EQ(s.AngleRear, -0.5235987755982988);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ(s.CoversThicknessMM[i], 3.0);
        EXPECT_DOUBLE_EQ(s.CoversEnlargeMM[i], 0.0);
        EXPECT_EQ(s.CoversAlleggs[i].GetSize(), 0);
    }
    EXPECT_DOUBLE_EQ(s.CuttingJigThicknessMM, 3.0);
    EXPECT_DOUBLE_EQ(s.CuttingJigHeightMM, 20.0);
    EXPECT_EQ(s.CREATE_STL, 0);
    EXPECT_EQ(s.BULK_STL, 1);
    EXPECT_EQ(s.Valid, 0);
    EXPECT_EQ(s.Element.IndStlSolid, -1);
    EXPECT_EQ(s.PFrontMM.flag, 1);
    EXPECT_EQ(s.PRearMM.flag, 1);
    EXPECT_EQ(CCanopySlot::GetIniSection(3), CString("CanopySlot_#3"));
}

// The numeric fields and STL switches set here get values other than their defaults (25 against 20
// for the jig height, for example), so a key that is not written or not read back cannot pass by
// falling back to the default.
TEST_F(CanopySlotRecord, StoredFieldsRoundTripUnderTheirKeys)
{
    CIniFile ini(nullptr, 1);
    CCanopySlots list;
    CCanopySlot* s = list.AddNew();
    s->Nome = "Hatch";
    s->PFrontMM = V(300, 40);
    s->PRearMM = V(700, 45);
    s->AngleFront = 0.3;
    s->AngleRear = -0.2;
    s->CoversThicknessMM[2] = 1.5;
    s->CoversEnlargeMM[1] = 2.0;
    s->CuttingJigThicknessMM = 4.0;
    s->CuttingJigHeightMM = 25.0;
    s->Element.APPLY_TO_DECKS = 0;
    s->CREATE_STL = 1;
    s->BULK_STL = 0;
    s->Material.Nome = "Balsa";
    s->Material.Id = 7;
    list.AddNew()->Nome = "Second";
    list.SaveIni(ini);

    // The fallback -1 can never equal a stored count, so a missing key fails instead of looking
    // like a valid answer.
    EXPECT_EQ(ini.GetInt("CanopySlots", "Num", -1), 2);
    // These names are the file format: renaming one makes slots saved earlier load with defaults.
    // Array fields carry their index straight after the name, and indices 0 and 2 are the two ends
    // of the three covers.
    const char* keys[] = {"Nome",
                          "PFrontMM.x",
                          "PFrontMM.y",
                          "PRearMM.x",
                          "PRearMM.y",
                          "AngleFront",
                          "AngleRear",
                          "CoversThicknessMM0",
                          "CoversThicknessMM2",
                          "CoversEnlargeMM0",
                          "CoversEnlargeMM2",
                          "CuttingJigHeightMM",
                          "CuttingJigThicknessMM",
                          "CREATE_STL",
                          "BULK_STL"};
    for (const char* k : keys)
        EXPECT_TRUE(inilists::HasKey(ini, "CanopySlot_#0", k)) << k;
    // The element with index 0 in the slot's own section.
    EXPECT_EQ(ini.GetInt("CanopySlot_#0", CElementoQuellix::GetKeyPrefix(0) + "APPLY_TO_DECKS", -1), 0);
    EXPECT_DOUBLE_EQ(ini.GetDouble("CanopySlot_#0", "PRearMM.y", 0), 45.0);

    CCanopySlots back;
    back.LoadIni(ini);
    ASSERT_EQ(back.GetSize(), 2);
    const CCanopySlot& b = *back.GetAt(0);
    EXPECT_EQ(b.Nome, CString("Hatch"));
    EXPECT_DOUBLE_EQ(b.PFrontMM.x, 300);
    EXPECT_DOUBLE_EQ(b.PRearMM.y, 45);
    EXPECT_DOUBLE_EQ(b.AngleFront, 0.3);
    EXPECT_DOUBLE_EQ(b.AngleRear, -0.2);
    EXPECT_DOUBLE_EQ(b.CoversThicknessMM[2], 1.5);
    EXPECT_DOUBLE_EQ(b.CoversEnlargeMM[1], 2.0);
    EXPECT_DOUBLE_EQ(b.CuttingJigThicknessMM, 4.0);
    EXPECT_DOUBLE_EQ(b.CuttingJigHeightMM, 25.0);
    EXPECT_EQ(b.Element.APPLY_TO_DECKS, 0);
    // Not set before saving, so it shows that clearing the decks switch leaves its neighbour
    // alone.
    EXPECT_EQ(b.Element.APPLY_TO_FORMERS, 1);
    EXPECT_EQ(b.CREATE_STL, 1);
    EXPECT_EQ(b.BULK_STL, 0);
    EXPECT_EQ(b.Material.Id, 7);
    EXPECT_EQ(b.Material.Nome, CString("Balsa"));
    EXPECT_EQ(b.Valid, 0);
    EXPECT_EQ(back.GetAt(1)->Nome, CString("Second"));
}

// Covers three kinds of bad number. "nan" and "inf" are not finite, while 1e300 is a valid double
// that only a range limit can reject. All three give the field's default, not a value clamped to
// the limit.
TEST_F(CanopySlotRecord, MissingAndDamagedValuesKeepTheDefaults)
{
    CIniFile ini(nullptr, 1);
    // Only section #0 exists below, so trusting this count would mean creating a thousand million
    // records.
    ini.WriteInt("CanopySlots", "Num", 1000000000);
    ini.WriteString("CanopySlot_#0", "AngleFront", "nan");
    ini.WriteString("CanopySlot_#0", "PFrontMM.x", "1e300");
    ini.WriteString("CanopySlot_#0", "CuttingJigHeightMM", "inf");
    CCanopySlots list;
    list.LoadIni(ini);
    // The count is bounded by the sections present.
    ASSERT_LE(list.GetSize(), 2);
    ASSERT_GE(list.GetSize(), 1);
    const CCanopySlot& s = *list.GetAt(0);
    EXPECT_DOUBLE_EQ(s.AngleFront, CCanopySlot::kDefaultAngleFront);
    EXPECT_DOUBLE_EQ(s.PFrontMM.x, 0.0);
    EXPECT_DOUBLE_EQ(s.CuttingJigHeightMM, 20.0);
    // This key was never written, so the absent case is checked beside the damaged ones.
    EXPECT_DOUBLE_EQ(s.AngleRear, CCanopySlot::kDefaultAngleRear);
    EXPECT_EQ(s.BULK_STL, 1);

    CIniFile empty(nullptr, 1);
    // The list still holds the slots of the load above; a size of 0 proves that loading replaces
    // the contents and does not append to them.
    list.LoadIni(empty);
    EXPECT_EQ(list.GetSize(), 0);
}

// A jig code is the cover code plus J for the two ends, but type 1 breaks the pattern: the bottom
// cover is BC while its jig part, the vertical strip, is VCJ. Types outside 0 to 2 give empty
// strings.
TEST_F(CanopySlotRecord, NamesAndCodesByType)
{
    struct Case
    {
        int type;
        const char *name, *code, *jigName, *jigCode;
    };
    const Case cases[] = {
        {0, "Front cover", "FC", "Front cutting element", "FCJ"},
        {1, "Bottom cover", "BC", "Vertical cutting element", "VCJ"},
        {2, "Rear cover", "RC", "Rear cutting element", "RCJ"},
        {3, "", "", "", ""},
        {-1, "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(CCanopySlot::GetPartName(c.type), CString(c.name));
        EXPECT_EQ(CCanopySlot::GetPartCode(c.type), CString(c.code));
        EXPECT_EQ(CCanopySlot::GetJigPartName(c.type), CString(c.jigName));
        EXPECT_EQ(CCanopySlot::GetJigPartCode(c.type), CString(c.jigCode));
    }
}

// The regions have different areas (5 x 5 = 25, 2 x 2 = 4, 3 x 3 = 9), so a copy that mixes up two
// members is caught as well as one that leaves a member out.
TEST_F(CanopySlotRecord, CopyTakesStoredAndComputedState)
{
    CCanopySlot src;
    src.Nome = "Hatch";
    src.PFrontMM = V(10, 20);
    src.CoversAlleggs[1].AddNew();
    // A fresh slot holds -1 here, so a copy that skips the field would show.
    src.Element.IndStlSolid = 0;
    src.Element.APPLY_TO_BOXES = 0;
    src.Material.Nome = "Ply";
    src.Valid = 1;
    MakeLine(&src.SlotOutline, {V(0, 0), V(1, 0), V(2, 1)});
    SetRectRegion(&src.CutRegion, 0, 0, 5, 5);
    SetRectRegion(&src.Covers[2], 0, 0, 2, 2);
    SetRectRegion(&src.JigParts[1], 0, 0, 3, 3);
    src.SlotSolid.solids.AddNew()->AddQuad(CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(1, 1, 0),
                                           CPoint3D(0, 1, 0));
    src.MoldParts.solids.AddNew();
    src.MoldParts.solids.AddNew();

    CCanopySlots list;
    CCanopySlot* c = list.AddCopy(src);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(c->Nome, CString("Hatch"));
    EXPECT_DOUBLE_EQ(c->PFrontMM.y, 20);
    EXPECT_EQ(c->CoversAlleggs[1].GetSize(), 1);
    EXPECT_EQ(c->Element.IndStlSolid, 0);
    EXPECT_EQ(c->Element.APPLY_TO_BOXES, 0);
    EXPECT_EQ(c->Material.Nome, CString("Ply"));
    EXPECT_EQ(c->Valid, 1);
    EXPECT_EQ(c->SlotOutline.GetVertexCount(), src.SlotOutline.GetVertexCount());
    EXPECT_EQ(c->SlotOutline.GetType(), CAD_OBJ_POLYLINE);
    EXPECT_NEAR(c->CutRegion.GetArea(), 25.0, 1e-9);
    EXPECT_NEAR(c->Covers[2].GetArea(), 4.0, 1e-9);
    EXPECT_NEAR(c->JigParts[1].GetArea(), 9.0, 1e-9);
    ASSERT_EQ(c->SlotSolid.solids.GetSize(), 1);
    // The single quad added to the source is stored as two triangles.
    EXPECT_EQ(c->SlotSolid.solids.GetAt(0)->facets.GetSize(), 2);
    EXPECT_EQ(c->MoldParts.solids.GetSize(), 2);
    // A deep copy: the source can change without the copy.
    src.SlotSolid.solids.RemoveAll();
    EXPECT_EQ(c->SlotSolid.solids.GetSize(), 1);
}

// Slots 0 and 1 are valid and slot 2 is not. Each drawn slot gives one line, plus two points when
// markers are on: 2 x 2 = 4 points, or 1 line and 2 points once the selected slot is skipped.
// Selecting the invalid slot does not make it appear.
TEST_F(CanopySlotRecord, SideViewEntitiesOfValidAndInvalidSlots)
{
    CCanopySlots list;
    for (int i = 0; i < 3; ++i)
    {
        CCanopySlot* s = list.AddNew();
        s->PFrontMM = V(100.0 * i, 10);
        s->PRearMM = V(100.0 * i + 50, 10);
        // For slot 1 this gives (95, 30), (100, 10), (150, 10), (160, 30): down to the front
        // point, along the bottom and up again behind the rear one.
        MakeLine(&s->SlotOutline, {V(100.0 * i - 5, 30), s->PFrontMM, s->PRearMM, V(100.0 * i + 60, 30)});
        s->Valid = i != 2;
    }
    struct Case
    {
        const char* name;
        int selected;
        BOOL markers, skip;
        int lines, points;
    };
    const Case cases[] = {
        {"plain", -1, FALSE, FALSE, 2, 0},
        {"markers", 0, TRUE, FALSE, 2, 4},
        {"skip the selected", 0, TRUE, TRUE, 1, 2},
        {"the invalid one selected", 2, TRUE, FALSE, 2, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGVKCurves out;
        list.AddSideViewEntities(out, c.selected, c.markers, c.skip);
        int lines = 0, points = 0;
        for (CCadObject* o : out)
        {
            if (o->GetType() == CAD_OBJ_POLYLINE)
            {
                ++lines;
                EXPECT_EQ(o->penStyle, 3);
                // Lines come out in list order, so the first one is slot 0 unless that slot is
                // skipped; then the first line belongs to slot 1 and must keep the plain colour
                // 30.
                const bool selected = c.selected == 0 && lines == 1 && !c.skip;
                EXPECT_EQ(o->color, selected ? 1 : 30);
            }
            else
            {
                ++points;
                EXPECT_EQ(o->color, 5);
            }
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(points, c.points);
    }
}
