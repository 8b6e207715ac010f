// The scene file reader (.qsx) over fixtures written by hand from the record layouts:
// every record at each version, the byte-wise version order, packed and unpacked objects,
// the groups loading drops, the pictures it writes and removes, truncation at every
// length and hostile counts, sizes and names.
#include "SceneFixture.h"
#include "TempDir.h"
#include "core/Globals.h"
#include "elements/ImagePlaneSet3D.h"
#include "elements/Part3D.h"
#include "elements/PolylineScene3D.h"
#include "elements/SceneData3D.h"
#include "elements/Solid3D.h"
#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using CFloat3 = std::array<float, 3>;
using scenefixture::Bytes;
using scenefixture::FixtureBytes;

// The readers take an open CFile and write pictures to the folder named by the global
// g_strRasterFolder. The fixture points that global into its own temporary folder, turns byte
// strings into opened files with Open(), collects messages instead of showing them, and lists the
// files left on disk with Files().
class SceneFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
        // The global is shared by the whole test program, so its value is kept before it is
        // replaced and put back in TearDown.
        m_savedRaster = g_strRasterFolder;
        fs::create_directories(raster);
        g_strRasterFolder = raster.c_str();
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture and must not outlive it.
        SetMessageBoxHandler({});
        g_strRasterFolder = m_savedRaster;
    }
    // The bytes as a file of the work folder, opened for reading.
    CFile& Open(const std::string& bytes, const std::string& name = "record.bin")
    {
        WriteWholeFile(dir.file(name), bytes);
        // The previous CFile is destroyed here, so a reference returned by an earlier call is no
        // longer valid. The file name is reused by default too, which keeps the number of files on
        // disk predictable.
        m_file = std::make_unique<CFile>();
        EXPECT_TRUE(m_file->Open(dir.file(name).c_str(), CFile::modeRead));
        return *m_file;
    }
    std::vector<std::string> Files(const std::string& folder) const
    {
        // Goes down into subfolders but reports regular files only, so an empty raster folder
        // counts as no files. The result is sorted because directory iteration has no defined
        // order, and the tests compare whole lists.
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file())
                names.push_back(fs::relative(e.path(), folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay declared before raster, whose initializer calls dir.file(); members are
    // initialized in the order of declaration.
    TempDir dir;
    // Two levels below dir on purpose of the tests: a stored name such as ../../escaped.bmp would
    // then land in dir itself, where it can be looked for. The closing slash is needed because
    // file names are appended directly.
    std::string raster = dir.file("work/Raster/");
    std::vector<std::string> messages;

private:
    CString m_savedRaster;
    std::unique_ptr<CFile> m_file;
};

// Reads three packed floats at a byte offset, not an element index. It does not check the range,
// so callers first assert the size of the block. The copy avoids reading floats through a possibly
// misaligned pointer.
CFloat3 Float3(const CDataBlock& block, std::size_t at)
{
    CFloat3 v;
    std::memcpy(v.data(), block.data() + at, 12);
    return v;
}
} // namespace

TEST_F(SceneFile, PartsAtEveryVersion)
{
    {
        CPart3D p;
        ASSERT_TRUE(p.Read(&Open(FixtureBytes("part_v1.qsxt"))));
        // These are the values a part has when its record is of v1.00, down to an identity-like
        // transform without an offset.
        EXPECT_EQ(p.name, CString("Unnamed"));
        EXPECT_EQ(p.visible, 1);
        EXPECT_EQ(p.color, 0x000000FFu);
        EXPECT_EQ(p.doubleSided, 0);
        EXPECT_EQ(p.drawPass, 2);
        ASSERT_EQ(p.facets.GetSize(), 1);
        EXPECT_EQ(p.facets.GetAt(0)->p[2], CPoint3D(0, 20, 0));
        EXPECT_TRUE(p.vertexData.empty());
        EXPECT_EQ(p.mirrorX, 0);
        EXPECT_EQ(p.transform.m[0][3], 0.0);
    }
    {
        CPart3D p;
        ASSERT_TRUE(p.Read(&Open(FixtureBytes("part_v2_packed.qsxt"))));
        EXPECT_EQ(p.triangleCount, 1);
        // One triangle has 3 vertices of 28 bytes, 84 in total, so offset 28 below is the position
        // of the second vertex.
        ASSERT_EQ(p.vertexData.size(), 84u);
        EXPECT_EQ(Float3(p.vertexData, 28), (CFloat3{10, 0, 5}));
        // A packed part fills vertexData and leaves the facet list empty; an unpacked one does the
        // reverse. The drawing size must therefore come from the packed block here.
        EXPECT_EQ(p.facets.GetSize(), 0);
        EXPECT_EQ(p.GetVertexDataSize(), 84u) << "the packed data is what is drawn";
    }
    {
        CPart3D p;
        ASSERT_TRUE(p.Read(&Open(FixtureBytes("part_v3.qsxt"))));
        EXPECT_EQ(p.name, CString("Skin"));
        EXPECT_EQ(p.visible, 0);
        EXPECT_EQ(p.drawPass, 3);
        EXPECT_EQ(p.facets.GetSize(), 2);
        EXPECT_EQ(p.mirrorX, 1);
        // The first index is the row, and column 3 holds the offset, so this is the shift along y.
        EXPECT_EQ(p.transform.m[1][3], 6.0);
        ASSERT_EQ(p.lineEnds.GetSize(), 1);
        EXPECT_EQ(*p.lineEnds.GetAt(0), CPoint3D(10, 10, 0));
    }
    {
        CPart3D p;
        ASSERT_TRUE(p.Read(&Open(FixtureBytes("part_v3_packed.qsxt"))));
        EXPECT_EQ(p.name, CString("Packed"));
        EXPECT_EQ(p.lineCount, 1);
        // A packed line is two points of three 4-byte floats, 24 bytes; offset 12 is its second
        // end.
        ASSERT_EQ(p.lineData.size(), 24u);
        EXPECT_EQ(Float3(p.lineData, 12), (CFloat3{1, 0, 0}));
    }
}

TEST_F(SceneFile, PolylinesAndTheOldRecordConversion)
{
    {
        CPolyline3D l;
        ASSERT_TRUE(ReadPolyline3D(l, &Open(FixtureBytes("polyline_v1.qsxt"))));
        EXPECT_EQ(l.mode, 2);
        EXPECT_EQ(l.flip, 1) << "an old record's flip is turned round";
        // Five vertices make 5 - 2 = 3 fan facets, the ones the edge line below is derived from.
        EXPECT_EQ(l.vertices.GetSize(), 5);
        // Three fan facets; only the last folds (90 degrees) against its neighbour.
        ASSERT_EQ(l.lineStarts.GetSize(), 1);
        const CPoint3D a = *l.lineStarts.GetAt(0), b = *l.lineEnds.GetAt(0);
        // Which end of the shared edge comes first does not matter, so both orders are accepted.
        EXPECT_TRUE((a == CPoint3D(0, 0, 0) && b == CPoint3D(0, 10, 0)) ||
                    (b == CPoint3D(0, 0, 0) && a == CPoint3D(0, 10, 0)));
    }
    {
        CPolyline3D l;
        ASSERT_TRUE(ReadPolyline3D(l, &Open(FixtureBytes("polyline_v2.qsxt"))));
        EXPECT_EQ(l.name, CString("Deck"));
        EXPECT_EQ(l.flip, 1) << "kept from v2.00 on";
        EXPECT_EQ(l.cullCounterClockwise, 0);
        EXPECT_EQ(l.drawPass, 4);
        EXPECT_EQ(l.fixedNormal, 1);
        EXPECT_EQ(l.normal, CPoint3D(0, 0, 1));
        EXPECT_EQ(l.mirrorX, 1);
        EXPECT_EQ(l.transform.m[2][2], 2.0);
        EXPECT_EQ(l.lineStarts.GetSize(), 1);
    }
    {
        CPolyline3D l;
        ASSERT_TRUE(ReadPolyline3D(l, &Open(FixtureBytes("polyline_v2_packed.qsxt"))));
        EXPECT_EQ(l.vertexCount, 4);
        // 112 bytes are 4 vertices of 28, and 4 vertices give 4 - 2 = 2 triangles.
        EXPECT_EQ(l.vertexData.size(), 112u);
        EXPECT_EQ(l.GetPrimitiveCount(), 2);
        EXPECT_EQ(l.lineData.size(), 24u);
    }
}

TEST_F(SceneFile, SolidsPackedAndNot)
{
    {
        CSolid3D s;
        ASSERT_TRUE(s.Read(&Open(FixtureBytes("solid_v2.qsxt"))));
        EXPECT_EQ(s.name, CString("Rib"));
        EXPECT_EQ(s.cullCounterClockwise, 0);
        EXPECT_EQ(s.ownFacets.GetSize(), 2);
        // Compares addresses, not contents: the facets in use must be the solid's own list itself
        // and not an equal copy.
        EXPECT_EQ(&s.FacetsInUse(), &s.ownFacets);
        EXPECT_EQ(s.facetCountInUse, 2);
        EXPECT_EQ(s.smooth, 0);
        EXPECT_EQ(s.edgeEnds.GetSize(), 1);
    }
    {
        CSolid3D s;
        ASSERT_TRUE(s.Read(&Open(FixtureBytes("solid_v1_packed.qsxt"))));
        EXPECT_EQ(s.vertexCount, 3);
        // A solid's packed vertex takes 96 / 3 = 32 bytes, against 28 for parts and polylines, so
        // the offsets of one kind do not fit the other.
        EXPECT_EQ(s.vertexData.size(), 96u);
        EXPECT_EQ(s.mirrorX, 1);
        EXPECT_TRUE(s.lineData.empty());
    }
}

TEST_F(SceneFile, PlanesWriteTheirPicturesInsideTheRasterFolderAndRemoveThem)
{
    {
        // The inner block matters: the set is destroyed at its end, and its planes then delete
        // their pictures, which is checked right after it.
        CImagePlaneSet3D set;
        ASSERT_TRUE(set.Read(&Open(FixtureBytes("set_v2.qsxt"))));
        EXPECT_EQ(set.name, CString("Side View"));
        EXPECT_EQ(set.drawPass, 2);
        ASSERT_EQ(set.GetSize(), 3);
        EXPECT_EQ(set.GetAt(0)->pictureFile, CString((raster + "Piano.bmp").c_str()));
        // The second plane gets a numbered name instead of overwriting the first one's picture.
        // Otherwise the two would share a file, and the first plane to go would take it from the
        // other.
        EXPECT_EQ(set.GetAt(1)->pictureFile, CString((raster + "Piano1.bmp").c_str())) << "a free name";
        // A plane without a picture is still read, with its four vertices.
        EXPECT_TRUE(set.GetAt(2)->pictureFile.IsEmpty());
        EXPECT_EQ(set.GetAt(2)->vertexCount, 4);
        EXPECT_EQ(ReadWholeFile(raster + "Piano1.bmp"), "EFGH");
        EXPECT_EQ(Files(raster), (std::vector<std::string>{"Piano.bmp", "Piano1.bmp"}));
    }
    EXPECT_TRUE(Files(raster).empty()) << "the planes took their files with them";

    // A name that climbs out of the folder keeps its base name, inside the folder.
    {
        CImagePlane3D plane;
        ASSERT_TRUE(plane.Read(&Open(FixtureBytes("plane_escape.qsxt"))));
        // The stored name is kept unchanged in imageName; the reduced one is used for the file on
        // disk.
        EXPECT_EQ(plane.imageName, CString("../../escaped.bmp"));
        EXPECT_EQ(plane.pictureFile, CString((raster + "escaped.bmp").c_str()));
        EXPECT_EQ(ReadWholeFile(raster + "escaped.bmp"), "BPICTURE");
        // Counts the files of the whole temporary folder and not just the raster folder, so a
        // picture written one or two levels up would show. The record of the set above had the
        // same file name and has been overwritten.
        EXPECT_EQ(Files(dir.path()).size(), 2u) << "the record and the one picture";
    }
    // This is where the stored name would lead when simply appended to the raster folder.
    EXPECT_FALSE(fs::exists(dir.file("escaped.bmp")));
}

TEST(SafePictureName, KeepsOnlyPlainBaseNames)
{
    // Both kinds of slash separate folders. If the last piece is empty, is .. or holds a character
    // such as a space, a semicolon or a non-ASCII byte, the whole name is replaced by Piano.bmp;
    // the characters are not just removed, so "a b.bmp" does not become ab.bmp.
    const std::pair<const char*, const char*> cases[] = {
        {"Piano.bmp", "Piano.bmp"},
        {"side_view-2.JPG", "side_view-2.JPG"},
        {"C:\\pics\\top.bmp", "top.bmp"},
        {"../../x.bmp", "x.bmp"},
        {"..", "Piano.bmp"},
        {"", "Piano.bmp"},
        {"a b.bmp", "Piano.bmp"},
        {"dir/", "Piano.bmp"},
        {"x;rm.bmp", "Piano.bmp"},
        {"\xc3\xa8.bmp", "Piano.bmp"},
    };
    for (const auto& [stored, safe] : cases)
        EXPECT_EQ(SafePictureName(stored), CString(safe)) << stored;
}

TEST_F(SceneFile, TheWingSceneLoadsWithoutItsPicturesAndBuildingGroups)
{
    WriteWholeFile(dir.file("wing.qsx"), FixtureBytes("wing.qsxt"));
    CSceneData3D root;
    CScene3D* scene = root.AddScene();
    ASSERT_TRUE(scene->Load(dir.file("wing.qsx").c_str()));
    EXPECT_TRUE(messages.empty());
    // The root keeps the highest draw pass among its scenes, which the second load further down
    // relies on.
    EXPECT_EQ(root.highestSceneDrawPass, 3);
    ASSERT_EQ(scene->groups.GetSize(), 3);
    EXPECT_EQ(scene->groups.GetAt(0)->name, CString("Wing"));
    EXPECT_EQ(scene->groups.GetAt(1)->name, CString("Old"));
    EXPECT_EQ(scene->groups.GetAt(2)->name, CString("Phantom Ribs"));
    // This pointer and old are used again after another scene has been added to the root, so
    // AddScene() must leave the groups of earlier scenes where they are.
    const CGroup3D* wing = scene->groups.GetAt(0);
    EXPECT_EQ(wing->parts.GetSize(), 1);
    EXPECT_EQ(wing->polylines.GetSize(), 1);
    EXPECT_TRUE(wing->imagePlaneSets.empty()) << "pictures of a loaded scene are never shown";
    EXPECT_EQ(wing->solids.GetSize(), 1);
    EXPECT_EQ(wing->solids.GetAt(0)->drawPass, 2);
    const CGroup3D* old = scene->groups.GetAt(1);
    // A hidden group is loaded like a visible one and merely marked; it is not among the groups
    // that loading drops.
    EXPECT_EQ(old->visible, 0);
    EXPECT_EQ(old->parts.GetSize(), 1);
    EXPECT_TRUE(old->solids.empty());
    EXPECT_TRUE(Files(raster).empty()) << "the temporary picture went with its plane";

    // A second, lower scene does not lower the root's pass.
    std::string lower = FixtureBytes("wing.qsxt");
    // The version string takes 9 bytes, a 4-byte length and 5 characters, and the stored draw pass
    // lies 40 bytes behind it. Any change to the layout of wing.qsxt ahead of that point moves
    // this offset.
    lower[9 + 40] = 1;
    WriteWholeFile(dir.file("lower.qsx"), lower);
    ASSERT_TRUE(root.AddScene()->Load(dir.file("lower.qsx").c_str()));
    EXPECT_EQ(root.highestSceneDrawPass, 3);

    // The scene transform follows every object's own.
    scene->transform.m[0][3] = 1000;
    scene->ApplyMatrix();
    // The part's own x offset of 10 and the scene's 1000 add up to 1010. The solid has no offset
    // of its own and ends at 1000.
    EXPECT_EQ(wing->parts.GetAt(0)->transform.m[0][3], 1010.0);
    EXPECT_EQ(wing->solids.GetAt(0)->transform.m[0][3], 1000.0);
    scene->SetDrawMirrorY(1);
    EXPECT_EQ(wing->polylines.GetAt(0)->mirrorY, 1);
    // The part belongs to the hidden group, so the mirror setting must reach objects that are not
    // being shown.
    EXPECT_EQ(old->parts.GetAt(0)->mirrorY, 1);
}

// Versions compare as byte strings: "v10.00" is older than "v2.00".
TEST_F(SceneFile, VersionsCompareByteWise)
{
    struct Case
    {
        const char* from;
        const char* to;
        bool read;
    };
    // The first differing byte decides. v10.00 is read because its 1 is below the 3 of v3.00, the
    // same reason for which v3.01 is too new. In w1.00 the letter alone is already greater, and
    // v0.99 is older than the first version and falls back to its layout.
    const Case cases[] = {{"v1.00", "v10.00", true},
                          {"v1.00", "v3.01", false},
                          {"v1.00", "w1.00", false},
                          {"v1.00", "v0.99", true}};
    const std::string part = FixtureBytes("part_v1.qsxt");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        messages.clear();
        std::string bytes = part;
        // Replaces the 4-byte length together with the 5 characters behind it. Bytes() writes a
        // new length, so the six characters of v10.00 fit, and the record grows by one byte.
        bytes.replace(0, 9, Bytes(std::string("s\"") + c.to + "\""));
        CPart3D p;
        EXPECT_EQ(p.Read(&Open(bytes)), c.read);
        // A refused version is reported exactly once; a version that is read stays silent.
        EXPECT_EQ(messages.size(), c.read ? 0u : 1u);
        if (c.read)
        {
            EXPECT_EQ(p.facets.GetSize(), 1) << "read with the v1.00 layout";
        }
    }
    // The file's own version.
    std::string file = FixtureBytes("wing.qsxt");
    // These versions have exactly five characters, hence v10.0 and not v10.00: the loop overwrites
    // the text in place and leaves the length in front of it as it is.
    for (const auto& [version, ok] : {std::pair{"v4.01", false}, {"v10.0", true}, {"v3.99", true}})
    {
        messages.clear();
        file.replace(4, 5, version);
        WriteWholeFile(dir.file("v.qsx"), file);
        CSceneData3D root;
        EXPECT_EQ(root.AddScene()->Load(dir.file("v.qsx").c_str()), ok) << version;
        // Must be an assert, since the message is accessed by index below.
        ASSERT_EQ(messages.size(), ok ? 0u : 1u) << version;
        if (!ok)
        {
            EXPECT_NE(messages[0].find("invalid format version"), std::string::npos);
        }
    }
}

// Every fixture cut at every length reads false without a fault; the whole one reads true.
TEST_F(SceneFile, EveryFixtureTruncatedAtEveryLength)
{
    using Reader = std::function<bool(CFile*)>;
    struct Case
    {
        const char* fixture;
        // Each reader builds its object inside the call, so whatever a partial read left in it,
        // pictures included, is gone when the call returns. The check of the raster folder after
        // the lengths depends on that.
        Reader read;
    };
    const Case cases[] = {
        {"part_v1.qsxt", [](CFile* f) { return CPart3D().Read(f); }},
        {"part_v2_packed.qsxt", [](CFile* f) { return CPart3D().Read(f); }},
        {"part_v3.qsxt", [](CFile* f) { return CPart3D().Read(f); }},
        {"part_v3_packed.qsxt", [](CFile* f) { return CPart3D().Read(f); }},
        {"polyline_v1.qsxt",
         [](CFile* f)
         {
             // A named object is used because ReadPolyline3D() is a free function that fills the
             // polyline passed to it.
             CPolyline3D l;
             return ReadPolyline3D(l, f);
         }},
        {"polyline_v2.qsxt",
         [](CFile* f)
         {
             CPolyline3D l;
             return ReadPolyline3D(l, f);
         }},
        {"polyline_v2_packed.qsxt",
         [](CFile* f)
         {
             CPolyline3D l;
             return ReadPolyline3D(l, f);
         }},
        {"plane_escape.qsxt", [](CFile* f) { return CImagePlane3D().Read(f); }},
        {"set_v2.qsxt", [](CFile* f) { return CImagePlaneSet3D().Read(f); }},
        {"solid_v2.qsxt", [](CFile* f) { return CSolid3D().Read(f); }},
        {"solid_v1_packed.qsxt", [](CFile* f) { return CSolid3D().Read(f); }},
    };
    for (const Case& c : cases)
    {
        const std::string bytes = FixtureBytes(c.fixture);
        // Starts with an empty file and includes the full length, the one case that must read
        // true. A cut of a single byte at the end must already fail, so the readers may not ignore
        // a missing tail.
        for (std::size_t n = 0; n <= bytes.size(); ++n)
        {
            const bool ok = c.read(&Open(bytes.substr(0, n)));
            EXPECT_EQ(ok, n == bytes.size()) << c.fixture << " cut at " << n;
        }
        EXPECT_TRUE(Files(raster).empty()) << c.fixture;
    }
    const std::string wing = FixtureBytes("wing.qsxt");
    for (std::size_t n = 0; n <= wing.size(); ++n)
    {
        WriteWholeFile(dir.file("cut.qsx"), wing.substr(0, n));
        // A new root for each length, so groups from a longer or shorter cut cannot be mistaken
        // for those of this one.
        CSceneData3D root;
        CScene3D* scene = root.AddScene();
        EXPECT_EQ(scene->Load(dir.file("cut.qsx").c_str()), n == wing.size()) << n;
        // What was read before the cut stays.
        if (n > 600)
        {
            EXPECT_GE(scene->groups.GetSize(), 1) << n;
        }
    }
    // A cut file is reported through the return value alone, unlike a version that is too new or a
    // file that cannot be opened.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Files(raster).empty());
}

// Hostile records: false, nothing allocated from the stored numbers, nothing outside.
TEST_F(SceneFile, HostileRecordsEndTheReading)
{
    // A transform record: its version, then 3 rows of 4 numbers, here the identity without an
    // offset. The spaces at both ends keep its tokens apart from the text it is joined to.
    const char* transform = " s\"v1.00\" d:1 d:0 d:0 d:0 d:0 d:1 d:0 d:0 d:0 d:0 d:1 d:0 ";
    struct Case
    {
        const char* what;
        std::string text;
        std::function<bool(CFile*)> read;
    };
    const auto part = [](CFile* f) { return CPart3D().Read(f); };
    const auto group = [](CFile* f) { return CGroup3D().Read(f); };
    const auto list = [](CFile* f) { return CGroupList3D().Read(f); };
    // Bytes() turns this notation into a record: s is a string with its length, i and u are 32-bit
    // numbers, d is a double and x gives raw bytes in hex. In the row with the short block, 168
    // hex digits are the 84 bytes announced, enough for one triangle, while 1000000 triangles
    // would need 84000000. Counts and sizes must thus be checked against the data present before
    // memory is reserved.
    const Case cases[] = {
        {"huge group count", "s\"v1.00\" i:2147483647", list},
        {"negative group count reads as none", "s\"v1.00\" i:-5", list},
        {"huge part count", "s\"v2.00\" s\"G\" i:1 s\"v2.00\" i:100000000", group},
        {"huge vertex block", "s\"v2.00\" i:0 i:1 i:0 i:1 i:1 u:0xFFFFFFF0", part},
        {"block shorter than its triangles",
         "s\"v2.00\" i:0 i:1 i:0 i:1 i:1000000 u:84 x:" + std::string(168, '0'), part},
        {"negative triangle count", "s\"v2.00\" i:0 i:1 i:0 i:1 i:-1 u:0", part},
        {"negative string length", "s\"v3.00\" u:0xFFFFFFFF", part},
        {"future group", "s\"v2.01\" s\"G\" i:1", group},
        {"huge picture",
         "s\"v1.00\" i:1 i:6" + std::string(18, ' ') +
             " d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0"
             " s\"a.bmp\" u:0x7FFFFFFF x:00",
         [](CFile* f) { return CImagePlane3D().Read(f); }},
        {"huge point count",
         std::string("s\"v3.00\" s\"P\" i:1 i:0 i:1 i:0 i:0 s\"v1.00\" i:0 i:0") + transform +
             "s\"v1.00\" i:500000000",
         part},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        messages.clear();
        // The expected result is taken from the row's text, so rewording "reads as none" would
        // turn that row's expectation round. A negative group count is the one case here that
        // reads true, as an empty list.
        const bool expected = std::string(c.what).find("reads as none") != std::string::npos;
        EXPECT_EQ(c.read(&Open(Bytes(c.text))), expected);
    }
    EXPECT_TRUE(Files(raster).empty());
    // The listing covers the whole temporary folder, so a file written outside the raster folder
    // would appear next to the record.
    EXPECT_EQ(Files(dir.path()), std::vector<std::string>{"record.bin"});
}

TEST_F(SceneFile, AFileThatCannotBeOpenedIsReported)
{
    CSceneData3D root;
    CScene3D* scene = root.AddScene();
    // The folder exists but the file does not. The failure is both returned and reported with the
    // file name, and the scene stays without groups.
    EXPECT_FALSE(scene->Load(dir.file("none.qsx").c_str()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("none.qsx"), std::string::npos);
    EXPECT_EQ(scene->groups.GetSize(), 0);
}
