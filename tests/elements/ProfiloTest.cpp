// Airfoil files: the ".dat" reader and writer, ".pro" files of the profile database and the
// normalisation to the chord.
#include "elements/Profilo.h"
#include "TempDir.h"

#include "core/IniFile.h"
#include "core/VertexList.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace
{
using Points = std::vector<std::pair<double, double>>;

// Collects message texts instead of showing boxes, so a test can tell a reported failure from a
// silent one by the number of messages.
class ProfiloTest : public ::testing::Test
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
    }
    // The handler refers to the fixture's messages and must not stay installed after it.
    void TearDown() override { SetMessageBoxHandler({}); }

    TempDir dir;
    std::vector<std::string> messages;
};

// Copies the coordinates out so that whole lists compare with ==. The flag is left out and is
// checked separately where it matters.
Points PointsOf(const CVertexList& list)
{
    Points out;
    for (const VERTEX* v : list)
        out.push_back({v->x, v->y});
    return out;
}

// Replaces the contents, so a list can be filled again without old points staying in front.
void Fill(CVertexList& list, const Points& points)
{
    list.RemoveAll();
    for (auto [x, y] : points)
        list.AddVertex(x, y, 1);
}

// A ".pro" file as the wing program lays it out; noteForm 1, 2 or 4 is the width of the
// note's length field.
struct ProWriter
{
    // Lies outside the 32-bit range, so it cannot collide with any count a test may want to store,
    // negative ones included.
    static constexpr long long kOwnCount = -(1LL << 40);
    std::string bytes;

    // Appends the value's bytes in the machine's own order and without padding. The type decides
    // the width of the field, which is why callers name it explicitly.
    template <class T> void Put(T v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof v); }
    // Written without a length or a closing zero; the note follows directly.
    ProWriter& Header(const char* h = "Quellix v.2.0")
    {
        bytes.append(h, std::strlen(h));
        return *this;
    }
    // Each shorter length field uses its largest value as a mark that a wider one follows, so a
    // byte holds lengths up to 254 and the 16-bit field up to 65534. In little-endian order 300 is
    // stored as FF 2C 01, and 70000 as FF FF FF 70 11 01 00.
    ProWriter& Note(const std::string& text, int form)
    {
        if (form == 1)
            Put<std::uint8_t>(static_cast<std::uint8_t>(text.size()));
        else if (form == 2)
        {
            Put<std::uint8_t>(0xFF);
            Put<std::uint16_t>(static_cast<std::uint16_t>(text.size()));
        }
        else
        {
            Put<std::uint8_t>(0xFF);
            Put<std::uint16_t>(0xFFFF);
            Put<std::uint32_t>(static_cast<std::uint32_t>(text.size()));
        }
        bytes += text;
        return *this;
    }
    // Four doubles in the order in which the reader returns them: thickness, its place on the
    // chord, camber, its place on the chord.
    ProWriter& Shape(double a, double b, double c, double d)
    {
        for (double v : {a, b, c, d})
            Put(v);
        return *this;
    }
    // The stored count is the number of points unless given.
    ProWriter& Surface(const Points& p, long long count = kOwnCount)
    {
        // A count given by the caller is stored as it is, whatever number of points follows, so a
        // test can make the two disagree.
        Put<std::int32_t>(
            static_cast<std::int32_t>(count == kOwnCount ? static_cast<long long>(p.size()) : count));
        for (auto [x, y] : p)
        {
            Put(x);
            Put(y);
        }
        return *this;
    }
};

// The coordinates are percentages of the chord. Both surfaces run from the leading edge at 0 to
// the trailing edge at 100 and share both ends.
const Points kUpper = {{0, 0}, {30, 6}, {100, 0}};
const Points kLower = {{0, 0}, {30, -4}, {100, 0}};

// A complete file in the order header, note, shape values, upper surface, lower surface. With the
// default note it has 13 + 10 + 32 + 52 + 52 = 159 bytes.
std::string Whole(const std::string& note = "NACA 2412", int form = 1)
{
    ProWriter w;
    w.Header().Note(note, form).Shape(12, 30, 2, 40).Surface(kUpper).Surface(kLower);
    return w.bytes;
}
} // namespace

TEST_F(ProfiloTest, DatLinesGivePointsOnlyForTwoNumbers)
{
    struct Case
    {
        const char* line;
        bool point;
        double x, y;
    };
    // A line counts when it starts with two finite numbers, and anything after them is ignored.
    // Other lines are skipped without failing the load. The words nan and inf need their own cases
    // because the C library's number parsing accepts them; 1e308 is large but still finite.
    const Case cases[] = {
        {"1.00000 0.00126", true, 1.0, 0.00126},
        {"\t0.5\t-0.25\t", true, 0.5, -0.25},
        {"   0.25    0.125  ", true, 0.25, 0.125},
        {"0.1 0.2 0.3", true, 0.1, 0.2},
        {"", false, 0, 0},
        {"# comment 1 2", false, 0, 0},
        {"0.75", false, 0, 0},
        {"x 0.5 0.5", false, 0, 0},
        {"nan 0.5", false, 0, 0},
        {"0.5 inf", false, 0, 0},
        {"1e308 -1e308", true, 1e308, -1e308},
        {"\x01\xff\xfe binary", false, 0, 0},
    };
    for (const char* ending : {"\n", "\r\n"})
    {
        // The first line is the name and never a point.
        std::string text = std::string("NACA 0012") + ending;
        Points expected;
        for (const Case& c : cases)
        {
            text += std::string(c.line) + ending;
            if (c.point)
                expected.push_back({c.x, c.y});
        }
        const std::string path = dir.file("lines.dat");
        WriteWholeFile(path, text);
        CVertexList list;
        // An old point with flag 0, which must be gone afterwards: loading replaces the list and
        // gives its points flag 1.
        list.AddVertex(9, 9, 0);
        CString name;
        ASSERT_TRUE(list.LoadDatFile(path.c_str(), &name));
        EXPECT_STREQ(name, "NACA 0012");
        // Exact comparison works here because the text and the literals denote the same doubles.
        // For the LF ending, ending[1] is the closing zero, which selects the right label.
        EXPECT_EQ(PointsOf(list), expected) << (ending[1] ? "CR LF" : "LF");
        for (const VERTEX* v : list)
            EXPECT_EQ(v->flag, 1);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProfiloTest, DatFileThatCannotBeReadIsReported)
{
    CVertexList list;
    list.AddVertex(1, 1, 1);
    CString name = "kept";
    EXPECT_FALSE(list.LoadDatFile(dir.file("missing.dat").c_str(), &name));
    // The list is emptied even though no file could be opened, so a caller cannot count on the old
    // points after a failure.
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(messages.size(), 1u);
    // A line beyond any sense: nothing of it is kept.
    const std::string path = dir.file("long.dat");
    // The middle line has 1048586 characters, ten more than 2^20. The valid point in front of it
    // is dropped too, so a failed load does not leave half an airfoil.
    WriteWholeFile(path, "name\n0 0\n" + std::string((1 << 20) + 10, '1') + "\n1 1\n");
    EXPECT_FALSE(list.LoadDatFile(path.c_str(), &name));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(ProfiloTest, WrittenDatReadsBackWithTheLeadingEdgeOnce)
{
    struct Case
    {
        const char* what;
        Points upper, lower;
        Points read;
    };
    // The file runs from the trailing edge along the upper surface to the nose and back along the
    // lower one, with coordinates divided by 100. A leading edge common to both surfaces is
    // written once, so 3 + 3 points become 5. Where the first points differ, as with (0, 1) and
    // (0, -1), both stay.
    const Case cases[] = {
        {"shared leading edge", kUpper, kLower, {{1, 0}, {0.3, 0.06}, {0, 0}, {0.3, -0.04}, {1, 0}}},
        {"open leading edge",
         {{0, 1}, {100, 0}},
         {{0, -1}, {100, 0}},
         {{1, 0}, {0, 0.01}, {0, -0.01}, {1, 0}}},
        {"no upper surface", {}, {{0, 0}, {100, 0}}, {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CProfilo p;
        p.Nome = "Clark Y";
        Fill(p.XYSup, c.upper);
        Fill(p.XYInf, c.lower);
        const std::string path = dir.file("out.dat");
        ASSERT_TRUE(p.WriteDatFile(path.c_str()));
        const std::string text = ReadWholeFile(path);
        // Lines end in a bare LF on writing, although the reader takes CR LF as well.
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_EQ(text.find(','), std::string::npos) << "numbers in the C locale";
        CVertexList back;
        CString name;
        ASSERT_TRUE(back.LoadDatFile(path.c_str(), &name));
        EXPECT_STREQ(name, "Clark Y");
        const Points got = PointsOf(back);
        ASSERT_EQ(got.size(), c.read.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_NEAR(got[i].first, c.read[i].first, 1e-9) << i;
            EXPECT_NEAR(got[i].second, c.read[i].second, 1e-9) << i;
        }
    }
    CProfilo p;
    Fill(p.XYSup, kUpper);
    // The name is empty, so the first line is a lone line feed at position 0 and the points start
    // at 1. Each number fills ten characters, with a tab between them, and the trailing edge at
    // 100 comes first as 1.00000.
    EXPECT_EQ(p.FormatDat().Find("   1.00000\t   0.00000\n"), 1) << "the line format";
}

TEST_F(ProfiloTest, WritingOverAFileReplacesItWholeOrNotAtAll)
{
    const std::string path = dir.file("old.dat");
    WriteWholeFile(path, "old\n0 0\n");
    CProfilo p;
    p.Nome = "new";
    Fill(p.XYSup, kUpper);
    // The old file is replaced without a question or a message.
    ASSERT_TRUE(p.WriteDatFile(path.c_str()));
    EXPECT_EQ(ReadWholeFile(path).substr(0, 4), "new\n");
    // A folder that refuses the temporary file keeps the old file as it was.
    const std::string locked = dir.file("locked");
    ::mkdir(locked.c_str(), 0755);
    const std::string target = locked + "/keep.dat";
    WriteWholeFile(target, "keep\n");
    // Has to come after keep.dat is written, since the folder takes no new files from here on.
    ReadOnlyFolder ro(locked);
    // Permission bits do not stop every user, root for one; the check would then prove nothing.
    if (ro.writable())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_FALSE(p.WriteDatFile(target.c_str()));
    EXPECT_EQ(ReadWholeFile(target), "keep\n");
    // The one message belongs to the refused write, as the earlier one succeeded silently.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ProfiloTest, ProFilesOfEveryStringForm)
{
    for (int form : {1, 2, 4})
    {
        SCOPED_TRACE(form);
        // Each length needs the form under test: 300 is too long for one byte and 70000 too long
        // for 16 bits.
        const std::string note = form == 1 ? "NACA 2412" : std::string(form == 2 ? 300 : 70000, 'n');
        // The profile's name comes from the file name without folder and extension, not from the
        // contents. The ending is the one that MakeRootProFilePath adds to a panel name.
        const std::string path = dir.file("Root panel_ProfiloInizio.pro");
        WriteWholeFile(path, Whole(note, form));
        CProfilo p(7);
        ASSERT_TRUE(p.ReadProFile(path.c_str(), FALSE, FALSE));
        EXPECT_STREQ(p.Nome, "Root panel_ProfiloInizio");
        EXPECT_EQ(std::string(p.Note.GetString()), note);
        EXPECT_EQ(p.MaxSpessore, 12);
        EXPECT_EQ(p.MaxSpessoreSuCorda, 30);
        EXPECT_EQ(p.MaxCamber, 2);
        EXPECT_EQ(p.MaxCamberSuCorda, 40);
        EXPECT_EQ(PointsOf(p.XYSup), kUpper);
        EXPECT_EQ(PointsOf(p.XYInf), kLower);
        EXPECT_STREQ(p.Header, "Quellix v.2.0");
        // The tag is given to the constructor and is not part of the file, so reading must leave
        // it alone.
        EXPECT_EQ(p.Tag, 7);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProfiloTest, ProHeaderOnlyAndLongTitles)
{
    const std::string title(60, 't');
    const std::string path = dir.file(title + ".pro");
    WriteWholeFile(path, Whole());
    CProfilo p;
    // A point that is not in the file, to show whether the surfaces were touched.
    Fill(p.XYSup, {{1, 1}});
    ASSERT_TRUE(p.ReadProFile(path.c_str(), TRUE, FALSE));
    // The name taken from the file is cut to 50 characters; the file itself has 60.
    EXPECT_EQ(std::string(p.Nome.GetString()), title.substr(0, 50));
    EXPECT_STREQ(p.Note, "NACA 2412");
    EXPECT_EQ(PointsOf(p.XYSup), (Points{{1, 1}})) << "the header alone leaves the surfaces";
    // A file that ends after the shape values is whole for the header.
    ProWriter w;
    w.Header().Note("short", 1).Shape(1, 2, 3, 4);
    WriteWholeFile(path, w.bytes);
    EXPECT_TRUE(p.ReadProFile(path.c_str(), TRUE, FALSE));
    // The same bytes fail a full read, because the count of the upper surface is missing.
    EXPECT_FALSE(p.ReadProFile(path.c_str(), FALSE, FALSE));
}

TEST_F(ProfiloTest, BadProFilesChangeNothing)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        // A file with another header is turned away in silence, as it is simply not of this kind.
        // One with the right header but broken contents gives a message.
        bool reported;
    };
    ProWriter wrong;
    wrong.Header("Quellix v.1.0").Note("x", 1).Shape(0, 0, 0, 0).Surface(kUpper).Surface(kLower);
    // At 16 bytes a point this count stands for about 32 GiB, while 48 bytes follow. It has to be
    // held against the bytes left before any room is made for it.
    ProWriter hugeCount;
    hugeCount.Header().Note("x", 1).Shape(0, 0, 0, 0).Surface(kUpper, 0x7FFFFFFF);
    // The upper surface is valid and the fault comes in the lower one, so this case fails if
    // surfaces are stored in the profile as they are read.
    ProWriter negative;
    negative.Header().Note("x", 1).Shape(0, 0, 0, 0).Surface(kUpper).Surface(kLower, -5);
    // One more than the three points that follow, the smallest count that runs past the end.
    ProWriter beyond;
    beyond.Header().Note("x", 1).Shape(0, 0, 0, 0).Surface(kUpper, 4);
    ProWriter noteBeyond;
    noteBeyond.Header();
    noteBeyond.Put<std::uint8_t>(0xFF);
    noteBeyond.Put<std::uint16_t>(0xFFFF);
    // This is 2^31, which would turn negative in a signed 32-bit length and slip past a plain
    // comparison with the file size.
    noteBeyond.Put<std::uint32_t>(0x80000000u);
    const std::vector<Case> cases = {
        {"another header", wrong.bytes, false},
        {"shorter than the header", "Quellix", false},
        {"empty", "", false},
        {"count 2^31 - 1", hugeCount.bytes, true},
        {"negative count", negative.bytes, true},
        {"count beyond the file", beyond.bytes, true},
        {"note beyond the file", noteBeyond.bytes, true},
    };
    const std::string path = dir.file("bad.pro");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        messages.clear();
        WriteWholeFile(path, c.bytes);
        CProfilo p;
        // Name and point are values that none of the files contain, so any partial change shows.
        p.Nome = "kept";
        Fill(p.XYSup, {{5, 5}});
        EXPECT_FALSE(p.ReadProFile(path.c_str(), FALSE, FALSE));
        EXPECT_STREQ(p.Nome, "kept");
        EXPECT_EQ(PointsOf(p.XYSup), (Points{{5, 5}}));
        EXPECT_EQ(messages.size(), c.reported ? 1u : 0u);
    }
    // Cut at every length: a clear FALSE, the record as it was.
    const std::string whole = Whole();
    // Covers the cuts from 0 to 158 bytes, and so an end inside every field as well as between
    // fields.
    for (size_t n = 0; n < whole.size(); ++n)
    {
        CProfilo p;
        p.Nome = "kept";
        // Works on bytes in memory, with the title passed in, so no file has to be written for
        // each length. The result is a code to be compared with kProRead, not a truth value.
        ASSERT_NE(p.ReadProBytes(whole.data(), n, "t", FALSE), CProfilo::kProRead) << n;
        EXPECT_STREQ(p.Nome, "kept") << n;
        EXPECT_TRUE(p.XYSup.IsEmpty()) << n;
    }
    CProfilo p;
    // The same bytes at full length are accepted, so the failures in the loop come from the cuts
    // alone.
    EXPECT_EQ(p.ReadProBytes(whole.data(), whole.size(), "t", FALSE), CProfilo::kProRead);
    // A missing file is reported; normalising still runs when asked.
    messages.clear();
    // The chord runs from 10 to 110 at a height of 5, so normalising has to move it by visible
    // amounts.
    Fill(p.XYSup, {{10, 5}, {50, 8}, {110, 5}});
    Fill(p.XYInf, {{10, 5}, {50, 2}, {110, 5}});
    EXPECT_FALSE(p.ReadProFile(dir.file("none.pro").c_str(), FALSE, TRUE));
    EXPECT_EQ(messages.size(), 1u);
    // The first point went from x = 10 to 0 although the read returned FALSE: the last argument
    // acts on whatever the profile holds.
    EXPECT_NEAR(p.XYSup[0]->x, 0, 1e-12);
}

TEST_F(ProfiloTest, IsNormalizedTests)
{
    struct Case
    {
        const char* what;
        Points upper, lower;
        int result;
    };
    const Points u = {{0, 0}, {50, 6}, {100, 0}};
    const Points l = {{0, 0}, {50, -4}, {100, 0}};
    // The end points may be off by 0.01 in x, each surface on its own, while y is judged by the
    // mean of both surfaces. Trailing edges at 0 and -0.015 have the mean -0.0075 and pass; 0 and
    // 0.03 give 0.015 and fail. A surface with two points counts as normalised, although Normalize
    // answers 3 for such a profile.
    const Case cases[] = {
        {"normalised", u, l, 1},
        {"within 0.01",
         {{0.009, 0.005}, {50, 6}, {100.009, 0}},
         {{-0.009, 0.005}, {50, -4}, {99.995, -0.015}},
         1},
        {"two points on a surface", {{5, 5}, {7, 7}}, l, 1},
        {"first upper x", {{0.02, 0}, {50, 6}, {100, 0}}, l, 0},
        {"last upper x", {{0, 0}, {50, 6}, {99.98, 0}}, l, 0},
        {"leading-edge mean y", {{0, 0.03}, {50, 6}, {100, 0}}, {{0, 0}, {50, -4}, {100, 0}}, 0},
        {"first lower x", u, {{0.02, 0}, {50, -4}, {100, 0}}, 0},
        {"last lower x", u, {{0, 0}, {50, -4}, {100.02, 0}}, 0},
        {"trailing-edge mean y", u, {{0, 0}, {50, -4}, {100, 0.03}}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CProfilo p;
        Fill(p.XYSup, c.upper);
        Fill(p.XYInf, c.lower);
        EXPECT_EQ(p.IsNormalized(), c.result);
    }
}

TEST_F(ProfiloTest, NormalizeCases)
{
    struct Case
    {
        const char* what;
        Points upper, lower;
        int result;
        Points upperAfter, lowerAfter;
    };
    // The result is 0 when the points were changed, 1 when nothing was needed, 3 for too few
    // points and 4 when the chord has no length; in the last three cases the points stay as they
    // were. A slanting chord is straightened by lowering each point in proportion to its x and not
    // by turning the profile: with the end at (100, 2), the point (50, 7) drops by 1 to (50, 6)
    // and keeps its x.
    const Case cases[] = {
        {"moved by ten",
         {{10, 5}, {60, 11}, {110, 5}},
         {{10, 5}, {60, 1}, {110, 5}},
         0,
         {{0, 0}, {50, 6}, {100, 0}},
         {{0, 0}, {50, -4}, {100, 0}}},
        {"sheared chord",
         {{0, 0}, {50, 7}, {100, 2}},
         {{0, 0}, {50, -3}, {100, 2}},
         0,
         {{0, 0}, {50, 6}, {100, 0}},
         {{0, 0}, {50, -4}, {100, 0}}},
        // The leading edges differ: each surface gets the other's first point.
        {"open nose",
         {{10, 0}, {50, 6}, {100, 0}},
         {{0, 0}, {50, -4}, {100, 0}},
         0,
         {{0, 0}, {10, 0}, {50, 6}, {100, 0}},
         {{0, 0}, {50, -4}, {100, 0}}},
        {"already normalised",
         {{0, 0}, {50, 6}, {100, 0}},
         {{0, 0}, {50, -4}, {100, 0}},
         1,
         {{0, 0}, {50, 6}, {100, 0}},
         {{0, 0}, {50, -4}, {100, 0}}},
        {"two points",
         {{10, 5}, {110, 5}},
         {{10, 5}, {60, 1}, {110, 5}},
         3,
         {{10, 5}, {110, 5}},
         {{10, 5}, {60, 1}, {110, 5}}},
        {"no chord",
         {{10, 5}, {10, 8}, {10, 5}},
         {{10, 5}, {10, 1}, {10, 5}},
         4,
         {{10, 5}, {10, 8}, {10, 5}},
         {{10, 5}, {10, 1}, {10, 5}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CProfilo p;
        Fill(p.XYSup, c.upper);
        Fill(p.XYInf, c.lower);
        EXPECT_EQ(p.Normalize(), c.result);
        const Points up = PointsOf(p.XYSup), lo = PointsOf(p.XYInf);
        // The sizes must stop the test when they differ, because the loops below index the
        // expected lists by the actual length.
        ASSERT_EQ(up.size(), c.upperAfter.size());
        ASSERT_EQ(lo.size(), c.lowerAfter.size());
        for (size_t i = 0; i < up.size(); ++i)
        {
            EXPECT_NEAR(up[i].first, c.upperAfter[i].first, 1e-9);
            EXPECT_NEAR(up[i].second, c.upperAfter[i].second, 1e-9);
        }
        for (size_t i = 0; i < lo.size(); ++i)
        {
            EXPECT_NEAR(lo[i].first, c.lowerAfter[i].first, 1e-9);
            EXPECT_NEAR(lo[i].second, c.lowerAfter[i].second, 1e-9);
        }
    }
}

TEST_F(ProfiloTest, SettingsSectionAndHostileCounts)
{
    const std::string path = dir.file("Settings.ini");
    // The upper surface claims 1000000000 points but has keys for two. Point 0 of the lower
    // surface has no y key.
    WriteWholeFile(path, "[Pannello_#0_ProfiloInizio]\r\nNome=E205\r\nNote=root\r\nMaxSpessore=10.5\r\n"
                         "MaxCamber=nan\r\nXYSup_NumItems=1000000000\r\nXYSup_#0_x=0\r\nXYSup_#0_y=0\r\n"
                         "XYSup_#1_x=100\r\nXYSup_#1_y=1\r\nXYInf_NumItems=2\r\nXYInf_#0_x=0\r\n"
                         "XYInf_#1_x=100\r\nXYInf_#1_y=-1\r\n");
    CIniFile ini(path.c_str(), 1);
    ASSERT_TRUE(ini.Load());
    CProfilo p;
    // Set beforehand, so that keeping the old value can be told apart from reading one.
    p.MaxCamber = 3;
    p.LoadIni(ini, "Pannello_#0_ProfiloInizio");
    EXPECT_STREQ(p.Nome, "E205");
    EXPECT_STREQ(p.Note, "root");
    EXPECT_EQ(p.MaxSpessore, 10.5);
    EXPECT_EQ(p.MaxCamber, 3) << "a value that is no number keeps the one before";
    // An upper limit and not an exact size: the section has 13 keys in all, which is more than the
    // two points they describe.
    EXPECT_LE(p.XYSup.GetSize(), 16) << "the count is bounded by the keys present";
    EXPECT_EQ(p.XYSup[1]->x, 100);
    // The missing y is read as 0 and the point is kept.
    EXPECT_EQ(PointsOf(p.XYInf), (Points{{0, 0}, {100, -1}}));
}

TEST_F(ProfiloTest, PanelNamesMustBePlainFileNames)
{
    struct Case
    {
        const char* panel;
        bool ok;
    };
    // The panel name becomes part of a file name, so an empty name, the two dot names and any name
    // with a slash or backslash are refused. Spaces and # are allowed: "Wing root" gives
    // "/wing/Wing root_ProfiloInizio.pro". The folder is joined as it is and has to bring its own
    // closing slash.
    for (const Case& c :
         {Case{"Pannello_#0", true}, Case{"Wing root", true}, Case{"", false}, Case{".", false},
          Case{"..", false}, Case{"../../etc/x", false}, Case{"a/b", false}, Case{"a\\b", false}})
    {
        SCOPED_TRACE(c.panel);
        // A refused name must leave the caller's string alone, so out starts with a value that can
        // be recognised.
        CString out = "unchanged";
        EXPECT_EQ(CProfilo::MakeRootProFilePath("/wing/", c.panel, &out), c.ok);
        if (c.ok)
            EXPECT_EQ(std::string(out.GetString()), std::string("/wing/") + c.panel + "_ProfiloInizio.pro");
        else
            EXPECT_STREQ(out, "unchanged");
    }
}
