/*
 * Checks the id array, the sorted arrays and the array of GEOS geometries. The id array compares
 * without regard to order and is stored in an INI file as a count with numbered items. The sorted
 * and geometry arrays answer an insertion with the index of the new entry, or -1 when they refuse
 * it. The geometry tests need the GEOS context installed first and get their geometries from a
 * builder function held in global state, which the fixture sets back after each test.
 */
#include "core/IdArray.h"
#include "core/GeosContext.h"
#include "core/GeosGeometryArray.h"
#include "core/IniFile.h"
#include "core/SortedArrays.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace
{
CIdArray Ids(std::initializer_list<DWORD> ids)
{
    CIdArray a;
    for (DWORD id : ids)
        a.Add(id);
    return a;
}

TEST(IdArray, EqualsIgnoresOrderButNotCount)
{
    struct Case
    {
        CIdArray a, b;
        bool equal;
    } cases[] = {
        {Ids({1, 1, 2}), Ids({1, 2, 2}), true},
        {Ids({3, 1, 2}), Ids({1, 2, 3}), true},
        {Ids({1, 2}), Ids({1, 2, 2}), false},
        {Ids({1, 4}), Ids({1, 2}), false},
        {Ids({}), Ids({}), true},
    };
    // {1, 1, 2} equals {1, 2, 2}: the sizes agree and the same ids occur, however often each is
    // repeated. The second check swaps the operands, so the answer may not depend on which side
    // holds the repeats.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a.Equals(c.b), c.equal);
        EXPECT_EQ(c.b.Differs(c.a), !c.equal);
    }
}

TEST(IdArray, IniFormRoundTripsAndIgnoresStaleItems)
{
    TempDir dir;
    std::string path = dir.file("element.ini");
    {
        CIniFile ini(path.c_str());
        Ids({7, 8, 9}).SaveIni(ini, "Fuselage", "Formers");
        Ids({42}).SaveIni(ini, "Fuselage", "Formers");
    }
    std::string text = ReadWholeFile(path);
    EXPECT_NE(text.find("Formers_NumItems=1"), std::string::npos);
    EXPECT_NE(text.find("Formers_#0=42"), std::string::npos);
    // The longer earlier save's items stay in the file.
    EXPECT_NE(text.find("Formers_#2=9"), std::string::npos);

    CIniFile ini(path.c_str());
    // Starts with two ids, so a load that appended would leave three instead of one.
    CIdArray loaded = Ids({1, 2});
    loaded.LoadIni(ini, "Fuselage", "Formers");
    ASSERT_EQ(loaded.GetSize(), 1);
    EXPECT_EQ(loaded[0], 42u);
    loaded.LoadIni(ini, "Fuselage", "Missing");
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST(SortedArrays, DWordAddKeepsOrderAndRefusesDuplicates)
{
    CSortedDWordArray a;
    for (DWORD v : {7u, 1u, 3u})
        a.Add(v);
    // Goes between 3 and 7 in {1, 3, 7}, hence index 2.
    EXPECT_EQ(a.Add(5), 2);
    EXPECT_EQ(a.Add(3), -1);
    // Compared as signed values: -1 sorts first.
    EXPECT_EQ(a.Add(static_cast<DWORD>(-1)), 0);
    EXPECT_EQ(a.Add(100), 5);
    std::vector<DWORD> expected = {static_cast<DWORD>(-1), 1, 3, 5, 7, 100};
    EXPECT_EQ(a.Vector(), expected);
}

TEST(SortedArrays, StringCaseRule)
{
    CSortedStringArray folded(1), exact(0);
    for (CSortedStringArray* a : {&folded, &exact})
    {
        a->Add("Layer");
        a->Add("LAYER");
        a->Add("abc");
    }
    EXPECT_EQ(folded.GetSize(), 2);
    EXPECT_TRUE(folded.Contains("layer"));
    EXPECT_EQ(exact.GetSize(), 3);
    EXPECT_FALSE(exact.Contains("layer"));
    EXPECT_TRUE(exact.Remove("LAYER"));
    EXPECT_FALSE(exact.Remove("LAYER"));
    EXPECT_EQ(exact.GetSize(), 2);
}

TEST(SortedArrays, KeysCloserThanTheToleranceAreOne)
{
    CSortedKeyArray a;
    EXPECT_EQ(a.Add(nullptr, 2.0, 0), 0);
    EXPECT_EQ(a.Add(nullptr, 1.0, 1), 0);
    EXPECT_EQ(a.Add(nullptr, 3.0, 2), 2);
    // A key 1e-8 from 2.0 counts as the same and is refused; one 1e-6 away is new. FindPos applies
    // the tolerance too, at a distance of 5e-8.
    EXPECT_EQ(a.Add(nullptr, 2.00000001, 3), -1);
    EXPECT_EQ(a.Add(nullptr, 2.000001, 4), 2);
    bool found;
    EXPECT_EQ(a.FindPos(1.00000005, found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(a.GetItem(2)->extra, 4);
    a.RemoveAt(0);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_DOUBLE_EQ(a.GetItem(0)->key, 2.0);
    // Indexes 3 and -1 lie outside the three records and change nothing.
    a.RemoveAt(3);
    a.RemoveAt(-1);
    EXPECT_EQ(a.GetSize(), 3);
}

// The records left in the arrays go with them (LeakSanitizer reports any that stay).
TEST(SortedArrays, RecordsAreFreedWithTheArray)
{
    auto a = std::make_unique<CSortedKeyArray>();
    for (int i = 0; i < 5; ++i)
        a->Add(nullptr, i, i);
    a->RemoveAt(2);
    a.reset();

    CPtrArray plain;
    for (int i = 0; i < 3; ++i)
        plain.Add(std::malloc(sizeof(SortedKeyItem)));
    PtrArrayFreeAt(plain, 1);
    // Index 7 is past the end and is ignored, so only the record at 1 has gone.
    PtrArrayFreeAt(plain, 7);
    EXPECT_EQ(plain.GetSize(), 2);
    while (!plain.IsEmpty())
        PtrArrayFreeAt(plain, 0);
}

// Geometries of fake entities: the entity pointer is the WKT text.
GEOSGeometry* FromWkt(const CCadObject* entity, int kind)
{
    EXPECT_EQ(kind, 0);
    GEOSWKTReader* reader = GEOSWKTReader_create_r(GeosContext());
    // The result is a new geometry owned by the caller, so it outlives the reader destroyed below.
    GEOSGeometry* g = GEOSWKTReader_read_r(GeosContext(), reader, reinterpret_cast<const char*>(entity));
    GEOSWKTReader_destroy_r(GeosContext(), reader);
    return g;
}

GEOSGeometry* NoGeometry(const CCadObject*, int)
{
    return nullptr;
}

class GeosArray : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(InstallGeosContext()); }
    // The builder is global: left in place, it would serve EntityWithoutGeometryIsRefused, whose
    // first AddEntity counts on there being none.
    void TearDown() override { SetGeosEntityGeometryBuilder(nullptr); }
    static const CCadObject* Entity(const char* wkt) { return reinterpret_cast<const CCadObject*>(wkt); }
};

TEST_F(GeosArray, KeepsOnlyNonEmptyGeometries)
{
    SetGeosEntityGeometryBuilder(FromWkt);
    CGeosGeometryArray a;
    EXPECT_EQ(a.AddEntity(nullptr), -1);
    EXPECT_EQ(a.AddEntity(Entity("POLYGON((0 0, 1 0, 1 1, 0 0))")), 0);
    EXPECT_EQ(a.AddEntity(Entity("POLYGON EMPTY")), -1);
    EXPECT_EQ(a.AddEntity(Entity("LINESTRING(0 0, 2 2)")), 1);
    EXPECT_EQ(a.GetSize(), 2);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
}

TEST_F(GeosArray, OwnsItsGeometries)
{
    SetGeosEntityGeometryBuilder(FromWkt);
    CGeosGeometryArray a;
    a.AddEntity(Entity("POLYGON((0 0, 1 0, 1 1, 0 0))"));
    a.AddEntity(Entity("LINESTRING(0 0, 2 2)"));
    // A replaced geometry is destroyed; the rest go with the array, without RemoveAll.
    a.SetAt(0, nullptr);
    // The slot stays and holds null, so the next Add returns 2.
    EXPECT_EQ(a.GetGeometry(0), nullptr);
    EXPECT_EQ(a.Add(FromWkt(Entity("POINT(1 1)"), 0)), 2);
}

TEST_F(GeosArray, EntityWithoutGeometryIsRefused)
{
    CGeosGeometryArray a;
    EXPECT_EQ(a.AddEntity(Entity("POINT(1 1)")), -1);
    SetGeosEntityGeometryBuilder(NoGeometry);
    EXPECT_EQ(a.AddEntity(Entity("POINT(1 1)")), -1);
    EXPECT_TRUE(a.IsEmpty());
}
} // namespace
