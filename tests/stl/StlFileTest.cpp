// STL documents: the binary writer and both readers, saving through a temporary file,
// split files, and the whole-mesh operations (volume, orientation, point inside).
#include "stl/StlFile.h"
#include "FileSizeLimit.h"
#include "MeshFixtures.h"
#include "TempDir.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/time.h>
#include <vector>

namespace
{
// Adds nothing to CBase3D; an instance serves only to make arrayData non-null in the assignment
// test.
struct Dummy : CBase3D
{
};

// A binary block by hand: the count, then per facet a normal, three corners and 0.
std::string Block(std::uint32_t count, const std::vector<std::vector<float>>& facets)
{
    // The count goes in as given and is not derived from facets, so a test can let the two
    // disagree: Block(3, {}) is just four bytes. The bytes are in the machine's own order.
    std::string b(reinterpret_cast<const char*>(&count), 4);
    for (const auto& f : facets)
    {
        // Elements 0 to 2, the normal, stay 0, and the corners fill 3 to 11. A facet given with
        // fewer than nine values has zeros for the rest.
        std::vector<float> record(12, 0.0f);
        for (size_t i = 0; i < 9 && i < f.size(); ++i)
            record[3 + i] = f[i];
        // 48 bytes of floats and the 2 zero bytes make the 50-byte record that the offsets and
        // sizes in the tests rely on.
        b.append(reinterpret_cast<const char*>(record.data()), 48);
        b.append(2, '\0');
    }
    return b;
}

// Names only, without the folder. They are sorted because a directory iterator gives no fixed
// order and the tests compare with literal lists.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class StlFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is gone. Messages pile up over a whole test; a test that counts them per case
        // must clear the list itself.
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back(text.GetString());
                types.push_back(type);
                return IDOK;
            });
    }
    void TearDown() override { SetMessageBoxHandler({}); }

    // Writes the bytes into the temporary folder and reads them back into the shared doc. Tests
    // call it repeatedly and rely on each load replacing the solids of the one before. The name
    // matters because solids from a binary file are named after the file.
    int Load(const std::string& bytes, const char* name = "Part.stl")
    {
        WriteWholeFile(dir.file(name), bytes);
        return doc.Load(dir.file(name).c_str());
    }

    TempDir dir;
    CStlFile doc;
    std::vector<std::string> messages;
    std::vector<UINT> types;
};

// Mixes what a tolerant text reader must take: upper and lower case keywords, tabs, runs of
// spaces, numbers such as +1e0 and -0, and an endsolid without a name. The word solid itself stays
// in lower case, since a file beginning with SOLID is read as binary.
const char* kAsciiUpper =
    "solid part1\n"
    "  FACET NORMAL 0 0 1\n"
    "\tOUTER LOOP\n"
    "      VERTEX 0 0 0\n"
    "      VERTEX   1.5\t0   0\n"
    "      VERTEX 0 +1e0 -0\n"
    "    ENDLOOP\n"
    "  ENDFACET\n"
    "endsolid part1\n"
    "solid second\n"
    "facet normal 0 0 0\nouter loop\nvertex 0 0 0\nvertex 0 1 0\nvertex 0 0 1\nendloop\nendfacet\n"
    "endsolid\n";
} // namespace

// The size is 80 bytes of header, 4 of count and 12 records of 50: 80 + 4 + 600 = 684.
TEST_F(StlFileTest, OneSolidOfTwelveFacetsIs684Bytes)
{
    CStlSolid* s = doc.solids.AddNew();
    meshfix::Box(s->facets, {0, 0, 0}, {1, 2, 3});
    ASSERT_EQ(doc.SaveBinary(dir.file("Box.stl").c_str()), 1);
    const std::string bytes = ReadWholeFile(dir.file("Box.stl"));
    ASSERT_EQ(bytes.size(), 684u);
    EXPECT_EQ(bytes.substr(0, 80), std::string(80, ' '));
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    EXPECT_EQ(count, 12u);
    for (int i = 0; i < 12; ++i)
    {
        // Record i begins at 84 + 50 * i, so the last one, i = 11, covers bytes 634 to 683 and
        // ends the file.
        const char* r = bytes.data() + 84 + 50 * i;
        float v[12];
        std::memcpy(v, r, 48);
        EXPECT_EQ(r[48], 0);
        EXPECT_EQ(r[49], 0);
        CFacet3D* f = s->facets.GetAt(i);
        const CPoint3D n = f->GetNormal();
        // Exact comparison works here because both sides are the same double narrowed to float.
        EXPECT_EQ(v[0], float(n.x));
        EXPECT_EQ(v[2], float(n.z));
        EXPECT_EQ(v[3], float(f->p[0].x));
        EXPECT_EQ(v[11], float(f->p[2].z));
    }
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"Box.stl"}) << "no temporary file left";
}

TEST_F(StlFileTest, LineFacetWritesAZeroNormal)
{
    CStlSolid* s = doc.solids.AddNew();
    // The three corners are distinct but lie on the x axis, so the cross product is zero and there
    // is no direction to normalise. The file is 84 + 50 = 134 bytes, and the normal is the 12
    // bytes from offset 84; comparing them as bytes also rules out NaN and -0.
    meshfix::AddFacet(s->facets, {0, 0, 0}, {2, 0, 0}, {1, 0, 0});
    ASSERT_EQ(doc.SaveBinary(dir.file("Line.stl").c_str()), 1);
    const std::string bytes = ReadWholeFile(dir.file("Line.stl"));
    ASSERT_EQ(bytes.size(), 134u);
    EXPECT_EQ(bytes.substr(84, 12), std::string(12, '\0'));
}

TEST_F(StlFileTest, TwoSolidsComeBackAsFloats)
{
    CStlSolid* a = doc.solids.AddNew();
    meshfix::Tetrahedron(a->facets);
    // 0.1 here, like 4.3 in the box below, has no exact float. The value read back therefore
    // differs from the stored double and has to be compared with double(float(x)).
    a->facets.GetAt(0)->p[1].x = 0.1;
    CStlSolid* b = doc.solids.AddNew();
    meshfix::Box(b->facets, {1, 1, 1}, {2, 3, 4.3});
    ASSERT_EQ(doc.SaveBinary(dir.file("Pair.stl").c_str()), 1);
    CStlFile back;
    ASSERT_EQ(back.Load(dir.file("Pair.stl").c_str()), 1);
    ASSERT_EQ(back.solids.GetSize(), 2);
    for (int i = 0; i < 2; ++i)
    {
        // The binary format has no place for solid names, so both solids get the file name without
        // its extension.
        EXPECT_EQ(back.solids.GetAt(i)->name, CString("Pair"));
        CFacetList3D& want = doc.solids.GetAt(i)->facets;
        CFacetList3D& got = back.solids.GetAt(i)->facets;
        ASSERT_EQ(got.GetSize(), want.GetSize());
        for (int f = 0; f < got.GetSize(); ++f)
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_EQ(got.GetAt(f)->p[k].x, double(float(want.GetAt(f)->p[k].x)));
                EXPECT_EQ(got.GetAt(f)->p[k].z, double(float(want.GetAt(f)->p[k].z)));
            }
    }
}

TEST_F(StlFileTest, AsciiKeywordsInAnyCase)
{
    ASSERT_EQ(Load(kAsciiUpper), 1);
    ASSERT_EQ(doc.solids.GetSize(), 2);
    CStlSolid* s = doc.solids.GetAt(0);
    EXPECT_EQ(s->name, CString("part1"));
    ASSERT_EQ(s->facets.GetSize(), 1);
    EXPECT_EQ(s->facets.GetAt(0)->p[1].x, 1.5);
    EXPECT_EQ(s->facets.GetAt(0)->p[2].y, 1.0);
    EXPECT_EQ(doc.solids.GetAt(1)->name, CString("second"));
    EXPECT_EQ(doc.solids.GetAt(1)->facets.GetAt(0)->p[2].z, 1.0);
}

// Text that does not begin a solid the way the reader wants is read as binary.
TEST_F(StlFileTest, FilesReadAsBinary)
{
    const std::string block = Block(1, {{0, 0, 0, 1, 0, 0, 0, 1, 0}});
    struct Case
    {
        const char* name;
        std::string header;
    };
    std::string solidHeader = "solid made by a binary writer";
    // Padding to exactly 80 characters puts the count of the block that follows at byte 80, where
    // a binary reader looks for it.
    solidHeader.resize(80, ' ');
    std::string upper = "SOLID part1";
    upper.resize(80, ' ');
    std::string bare = "solid\n";
    bare.resize(80, ' ');
    // The first header opens just like a named text solid, so the opening word alone cannot settle
    // the format. The other two differ from a text opening by case and by the missing name.
    const Case cases[] = {{"header solid", solidHeader}, {"upper case", upper}, {"solid without name", bare}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Load(c.header + block, "Bin.stl"), 1);
        ASSERT_EQ(doc.solids.GetSize(), 1);
        EXPECT_EQ(doc.solids.GetAt(0)->name, CString("Bin"));
        ASSERT_EQ(doc.solids.GetAt(0)->facets.GetSize(), 1);
        EXPECT_EQ(doc.solids.GetAt(0)->facets.GetAt(0)->p[2].y, 1.0);
    }
}

// A damaged text file keeps the solids before the damage; with none it is not turned
// into facets made of its text bytes.
TEST_F(StlFileTest, DamagedAsciiFiles)
{
    // The pointer difference is the length of the text before the second solid, so good holds
    // part1 complete with its endsolid line. The broken solid added to it stops after two of the
    // three normal components.
    const std::string good(kAsciiUpper, std::strstr(kAsciiUpper, "solid second") - kAsciiUpper);
    ASSERT_EQ(Load(good + "solid broken\nfacet normal 0 0\nouter loop\n"), 1);
    ASSERT_EQ(doc.solids.GetSize(), 1);
    EXPECT_EQ(doc.solids.GetAt(0)->name, CString("part1"));

    // The text is 56 bytes and the padding brings it to 356, enough for a binary header, a count
    // and five whole records. A fallback to the binary reader would thus have bytes to make facets
    // from, and the file still has to give no solids.
    ASSERT_EQ(Load("solid broken\nfacet normal 0 0 1\nouter loop\nvertex 1 2 x\n" + std::string(300, 'a')),
              1);
    EXPECT_EQ(doc.solids.GetSize(), 0);
}

// Every cut of a two-solid file, and counts past the end: no more facets than the bytes
// hold, and no crash.
TEST_F(StlFileTest, TruncatedAndHostileBinaryFiles)
{
    // 80 + (4 + 100) + (4 + 50) = 238 bytes, with the second count at byte 184.
    const std::string whole = std::string(80, ' ') +
                              Block(2, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 1, 1, 2, 2, 2, 3, 3, 3}}) +
                              Block(1, {{0, 0, 0, 0, 1, 0, 0, 0, 1}});
    for (size_t n = 0; n <= whole.size(); ++n)
    {
        ASSERT_EQ(Load(whole.substr(0, n)), 1) << n;
        int facets = 0;
        for (const auto& s : doc.solids)
            facets += s->facets.GetSize();
        // An upper bound, as it ignores the 4 bytes of the second count: the whole file gives 154
        // / 50 = 3, exactly its facets, while a cut at 234 also allows 3 though the last record is
        // incomplete. Below 84 the unsigned n - 84 would wrap round, hence the separate case.
        EXPECT_LE(facets, n < 84 ? 0 : static_cast<int>((n - 84) / 50)) << n;
        if (n == whole.size())
        {
            ASSERT_EQ(doc.solids.GetSize(), 2);
            EXPECT_EQ(doc.solids.GetAt(1)->facets.GetAt(0)->p[2].z, 1.0);
        }
    }
    // Two records follow each count, and those two are kept whatever the count claims. The last
    // value is -1 if taken as a signed int, and 50 times it does not fit in 32 bits.
    for (std::uint32_t count : {3u, 1000000u, 0xffffffffu})
    {
        ASSERT_EQ(Load(std::string(80, ' ') +
                       Block(count, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 1, 1, 2, 2, 2, 3, 3, 3}})),
                  1);
        ASSERT_EQ(doc.solids.GetSize(), 1) << count;
        EXPECT_EQ(doc.solids.GetAt(0)->facets.GetSize(), 2) << count;
    }
}

// Counts that do not add up to the size are refused with a message, not read as facets
// that start inside other facets; blocks of no facets cannot make a solid per 4 bytes.
TEST_F(StlFileTest, BinaryCountsMustAddUpToTheSize)
{
    const std::string header(80, ' ');
    // Dropping the first 4 bytes leaves a bare 50-byte record, so the cases below can place counts
    // and records independently.
    const std::string f1 = Block(1, {{1, 2, 3, 4, 5, 6, 7, 8, 9}}).substr(4);
    const std::string f2 = Block(1, {{0, 0, 0, 0, 1, 0, 0, 0, 1}}).substr(4);
    struct Case
    {
        const char* name;
        std::string bytes;
        int solids;
        const char* message; // part of the one message, or nullptr for none
    };
    // Two kinds of mismatch are kept apart. A first block that claims more than the file holds
    // keeps its whole facets, so a count of 3 with two records and 3 stray bytes gives one solid
    // and the "cut short" message. A mismatch after a complete first block refuses everything. The
    // 50 extra zeros are a trap: they could pass for 12 empty blocks with 2 bytes left over. The
    // last two cases lie one above the bound on solids and exactly on it.
    const Case cases[] = {
        {"standard", header + Block(2, {}) + f1 + f2, 1, nullptr},
        {"two blocks", header + Block(1, {}) + f1 + Block(1, {}) + f2, 2, nullptr},
        {"an empty solid between", header + Block(1, {}) + f1 + Block(0, {}) + Block(1, {}) + f2, 3, nullptr},
        {"count too small", header + Block(1, {}) + f1 + f2, 0, "do not match its size"},
        {"count too small by a zero", header + Block(1, {}) + f1 + std::string(50, '\0'), 0,
         "do not match its size"},
        {"second block cut short", header + Block(1, {}) + f1 + Block(2, {}) + f2, 0,
         "do not match its size"},
        {"bytes after the blocks", header + Block(1, {}) + f1 + "xy", 0, "do not match its size"},
        {"header only", header, 0, "do not match its size"},
        {"first block cut short", header + Block(3, {}) + f1 + f2 + "abc", 1, "cut short"},
        {"zero counts", header + std::string(4 * (CStlSolidList::kMaxSolids + 1), '\0'), 0,
         "more than 10000 solids"},
        {"zero counts at the bound", header + std::string(4 * CStlSolidList::kMaxSolids, '\0'),
         CStlSolidList::kMaxSolids, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Load returns 1 even for refused content; the refusal shows in the solid count and the
        // message. It returns 0 for a path it cannot read, as UnreadableFiles checks.
        ASSERT_EQ(Load(c.bytes), 1);
        EXPECT_EQ(doc.solids.GetSize(), c.solids);
        if (c.message)
        {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
            EXPECT_NE(messages[0].find("Part.stl"), std::string::npos) << messages[0];
        }
        else
            EXPECT_TRUE(messages.empty());
    }
    // Loads the two-block case again to check a coordinate, since the table compares only the
    // number of solids. The value 1 comes from the last corner of f2, so the second block was read
    // from its proper offset.
    ASSERT_EQ(Load(header + Block(1, {}) + f1 + Block(1, {}) + f2), 1);
    ASSERT_EQ(doc.solids.GetSize(), 2);
    EXPECT_EQ(doc.solids.GetAt(1)->facets.GetAt(0)->p[2].z, 1.0);
}

// A 100 MB file of zeros is refused at the bound, without reading its blocks as solids.
TEST_F(StlFileTest, LargeFileOfZerosIsRefused)
{
    const std::string path = dir.file("Zeros.stl");
    WriteWholeFile(path, "");
    // Growing the file fills it with zeros without writing them from here. After the header each 4
    // zero bytes are a block of no facets, which would make 26,214,380 solids.
    std::filesystem::resize_file(path, 100u << 20);
    ASSERT_EQ(doc.Load(path.c_str()), 1);
    EXPECT_EQ(doc.solids.GetSize(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("more than 10000 solids"), std::string::npos);
}

// Text solids are bounded too; the ones before the bound are kept.
TEST_F(StlFileTest, TextSolidsAreBounded)
{
    std::string text;
    // The <= gives one solid more than the bound. Unlike the binary reader, which then keeps
    // nothing, the text reader keeps the first kMaxSolids.
    for (int i = 0; i <= CStlSolidList::kMaxSolids; ++i)
        text += "solid s\nendsolid\n";
    ASSERT_EQ(Load(text), 1);
    EXPECT_EQ(doc.solids.GetSize(), CStlSolidList::kMaxSolids);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("more than 10000 solids"), std::string::npos);
}

// A save killed part-way leaves its temporary beside the file: the next save of that file
// removes it once it is old enough to belong to no running save.
TEST_F(StlFileTest, SaveRemovesTemporariesLeftByAKilledSave)
{
    const std::string path = dir.file("Part.stl");
    WriteWholeFile(path + ".tmp-Kill01", "half");
    // Sets access and modification time to ten minutes ago; the Live01 file below keeps its fresh
    // times and must survive, as it might belong to a save still running.
    struct timeval old[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
    ::utimes((path + ".tmp-Kill01").c_str(), old);
    WriteWholeFile(path + ".tmp-Live01", "a running save");
    ASSERT_EQ(Load(std::string(80, ' ') + Block(1, {{0, 0, 0, 1, 0, 0, 0, 1, 0}})), 1);
    ASSERT_EQ(doc.SaveBinary(path.c_str()), 1);
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"Part.stl", "Part.stl.tmp-Live01"}));
}

TEST_F(StlFileTest, UnreadableFiles)
{
    EXPECT_EQ(doc.Load(dir.file("missing.stl").c_str()), 0);
    // A folder exists but is no file to read, so it fails like the missing path, with a message of
    // its own.
    EXPECT_EQ(doc.Load(dir.path().c_str()), 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("missing.stl"), std::string::npos);
}

TEST_F(StlFileTest, UnwritablePathLeavesNothing)
{
    doc.solids.AddNew();
    meshfix::Tetrahedron(doc.solids.GetAt(0)->facets);
    doc.solids.AddNew();
    meshfix::Tetrahedron(doc.solids.GetAt(1)->facets);
    const std::string folder = dir.file("locked/");
    std::filesystem::create_directory(folder);
    {
        // The guard's scope ends before the folder is listed. A process with root rights can write
        // in spite of the permissions, in which case the test proves nothing and is skipped.
        ReadOnlyFolder locked(folder);
        if (locked.writable())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        EXPECT_EQ(doc.SaveBinary((folder + "Mold.stl").c_str()), 0);
        EXPECT_EQ(doc.SaveSplit((folder + "Mold.stl").c_str(), 0), 0);
    }
    EXPECT_TRUE(FilesIn(folder).empty());
    // One message from SaveBinary and two from SaveSplit, which goes on to the second solid after
    // the first has failed.
    ASSERT_EQ(messages.size(), 3u) << "one message per file";
    EXPECT_NE(messages[0].find("Mold.stl"), std::string::npos);
    EXPECT_NE(messages[1].find("Mold#1.stl"), std::string::npos);
    EXPECT_NE(messages[2].find("Mold#2.stl"), std::string::npos);
    EXPECT_EQ(doc.SaveBinary(dir.file("no/such/folder/Mold.stl").c_str()), 0);
}

// A disk that fills up part-way: the file saved before stays as it was, and no temporary
// file is left beside it.
TEST_F(StlFileTest, FullDiskKeepsThePreviousFile)
{
    CStlSolid* s = doc.solids.AddNew();
    meshfix::Tetrahedron(s->facets);
    const std::string path = dir.file("Mold.stl");
    ASSERT_EQ(doc.SaveBinary(path.c_str()), 1);
    const std::string before = ReadWholeFile(path);
    std::mt19937 rng(3);
    meshfix::PerturbedSphere(s->facets, rng, {0, 0, 0}, 10, 10, 10, 0.1);
    {
        // 18 facets take 984 bytes and 19 take 1034, so the sphere's save runs into the limit
        // part-way. The tetrahedron saved earlier needed only 284. The limit is lifted at the end
        // of this scope, before the files are checked.
        FileSizeLimit limit(1000);
        EXPECT_EQ(doc.SaveBinary(path.c_str()), 0);
        // A second solid makes SaveSplit write two numbered files; both fail, which brings the
        // messages to three.
        doc.solids.AddNew()->facets.Append(s->facets);
        EXPECT_EQ(doc.SaveSplit(path.c_str(), 0), 0);
    }
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"Mold.stl"});
    EXPECT_EQ(messages.size(), 3u);
}

TEST_F(StlFileTest, SplitFileNames)
{
    // The index counts from 0 and the number in the name from 1. The number goes before the last
    // dot of the file name itself: the dot in the folder v1.2 does not count, and Mold.part.stl is
    // split at .stl.
    EXPECT_EQ(CStlFile::SplitFileName("/work/Canopy.stl", 0), CString("/work/Canopy#1.stl"));
    EXPECT_EQ(CStlFile::SplitFileName("/work/v1.2/Canopy", 2), CString("/work/v1.2/Canopy#3"));
    EXPECT_EQ(CStlFile::SplitFileName("Mold.part.stl", 9), CString("Mold.part#10.stl"));

    for (int i = 0; i < 3; ++i)
        meshfix::Tetrahedron(doc.solids.AddNew()->facets);
    ASSERT_EQ(doc.SaveSplit(dir.file("Mold.stl").c_str(), 0), 1);
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"Mold#1.stl", "Mold#2.stl", "Mold#3.stl"}));
    EXPECT_EQ(ReadWholeFile(dir.file("Mold#2.stl")).size(), 84u + 4 * 50);
    EXPECT_TRUE(messages.empty());

    // A document of a single solid is saved under the plain name, without a number.
    CStlFile one;
    meshfix::Tetrahedron(one.solids.AddNew()->facets);
    TempDir other;
    ASSERT_EQ(one.SaveSplit(other.file("Mold.stl").c_str(), 0), 1);
    EXPECT_EQ(FilesIn(other.path()), std::vector<std::string>{"Mold.stl"});
}

TEST_F(StlFileTest, VolumeAndOrientation)
{
    CStlSolid* s = doc.solids.AddNew();
    meshfix::Box(s->facets, {-1, -2, -3}, {1, 2, 3});
    // The sides are 2, 4 and 6, so the volume is 48.
    EXPECT_NEAR(s->GetVolume(0), 48, 1e-12);
    s->facets.FlipAll();
    // FlipAll changes the facet list behind the solid's back, so the solid must be told to drop
    // what it has cached. OrientOutward and Scale are called on the solid and need no such call
    // here.
    s->InvalidateCache();
    EXPECT_NEAR(s->GetVolume(0), -48, 1e-12);
    // With 0 the volume is signed, negative for inward facets; with 1 it comes without the sign.
    EXPECT_NEAR(s->GetVolume(1), 48, 1e-12);
    s->OrientOutward();
    EXPECT_NEAR(s->GetVolume(0), 48, 1e-12);
    const CPoint3D first = s->facets.GetAt(0)->p[1];
    s->OrientOutward();
    EXPECT_EQ(s->facets.GetAt(0)->p[1], first) << "outward facets stay";
    // Halving every length divides the volume by 8: 48 / 8 = 6.
    s->Scale(0.5);
    EXPECT_NEAR(s->GetVolume(0), 6, 1e-12);
}

TEST_F(StlFileTest, PointsInsideAndOutside)
{
    CStlSolid* s = doc.solids.AddNew();
    std::mt19937 rng(7);
    meshfix::PerturbedSphere(s->facets, rng, {10, 20, 30}, 5, 12, 16, 0.1);
    struct Case
    {
        CPoint3D p;
        int inside;
    };
    // The inside points lie 0, 2.45 and 3.9 from the centre, the outside ones 6.5, 8 and 90. The
    // gap around 5 leaves room for the uneven, faceted surface, so no answer hangs on the random
    // offsets.
    const Case cases[] = {{{10, 20, 30}, 1},  {{12, 21, 29}, 1},       {{10, 20, 38}, 0},
                          {{100, 20, 30}, 0}, {{10 + 3.9, 20, 30}, 1}, {{10 - 6.5, 20, 30}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(s->IsPointInside(c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST_F(StlFileTest, RemovingDegenerateFacets)
{
    CStlSolid* s = doc.solids.AddNew();
    meshfix::Tetrahedron(s->facets);
    meshfix::AddFacet(s->facets, {0, 0, 0}, {2, 0, 0}, {1, 0, 0});
    // Two corners only 1e-8 apart give an area of 5e-9, small but not zero, so the removal needs a
    // tolerance. The facet before it has well separated corners but no area at all. Only the
    // tetrahedron's four remain.
    meshfix::AddFacet(s->facets, {0, 0, 0}, {1e-8, 0, 0}, {1, 1, 0});
    doc.RemoveDegenerateFacets();
    EXPECT_EQ(s->facets.GetSize(), 4);
}

TEST_F(StlFileTest, AssignmentCopiesTheSolids)
{
    CStlFile source;
    meshfix::Tetrahedron(source.solids.AddNew()->facets);
    source.solids.GetAt(0)->name = "Wing";
    source.firstName = "kept apart";
    doc = source;
    ASSERT_EQ(doc.solids.GetSize(), 1);
    EXPECT_EQ(doc.solids.GetAt(0)->name, CString("Wing"));
    EXPECT_EQ(doc.solids.GetAt(0)->facets.GetSize(), 4);
    EXPECT_TRUE(doc.firstName.IsEmpty());
    EXPECT_TRUE(messages.empty());

    // With array data in the source, the assignment reports that this data is not copied but still
    // copies the solids. The count stays 1, so they replace the earlier ones and are not appended.
    source.arrayData = std::make_unique<Dummy>();
    doc = source;
    EXPECT_EQ(messages, std::vector<std::string>{"CStlFile::operator = : non copia dati usati per array!"});
    EXPECT_EQ(doc.solids.GetSize(), 1);
    EXPECT_FALSE(doc.arrayData);
}
