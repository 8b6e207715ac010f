// The check of a file that should be a DXF file: empty, random, cut and binary files are
// told apart from whole ones, and a real file of another library passes.
#include "dxf/DxfFileCheck.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Group codes and values on alternate lines: a leading comment, then one LINE from (0,0) to (5,5)
// in a closed section. The cut cases below are made from it, so it must contain ENDSEC once and
// finish with "EOF\n".
const std::string kWhole = "999\nmade by hand\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n"
                           "5\n21\n5\n0\nENDSEC\n0\nEOF\n";

// Hands the same bytes over as head and tail with their size as the total, which is how a file
// short enough to be held whole looks to the check.
DxfFileProblem Check(const std::string& bytes)
{
    CString reason;
    const DxfFileProblem p =
        DxfCheckBytes(bytes.data(), bytes.size(), bytes.data(), bytes.size(), bytes.size(), &reason);
    if (p != DxfFileProblem::None)
    {
        EXPECT_FALSE(reason.IsEmpty()) << "every problem has its reason";
    }
    return p;
}
} // namespace

TEST(DxfFileCheck, TellsEmptyForeignAndCutFilesFromWholeOnes)
{
    // The fixed seed gives the same 3000 bytes on each run, so a failure can be repeated.
    std::string random(3000, '\0');
    std::mt19937 rng(71);
    for (char& c : random)
        c = static_cast<char>(rng() & 0xFF);
    // The lengths are given because the pieces contain zero bytes, at which a plain C string would
    // end. Each group code here is two zero bytes and each value ends with one.
    const std::string binary = std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) +
                               std::string("\0\0SECTION\0", 10) + std::string("\0\0EOF\0", 6);
    struct Case
    {
        const char* name;
        std::string bytes;
        DxfFileProblem expected;
    };
    // A correct end marker alone is not enough: pairs without a SECTION are NotDxf. Dropping 2
    // bytes from the text leaves "EO", and dropping 3 from the binary form leaves "E"; both count
    // as Truncated, not as foreign.
    const Case cases[] = {
        {"whole", kWhole, DxfFileProblem::None},
        {"whole, CR LF and blanks", "  0\r\nSECTION\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n\r\n",
         DxfFileProblem::None},
        {"empty", "", DxfFileProblem::Empty},
        {"only blanks", " \r\n\n", DxfFileProblem::Empty},
        {"random bytes", random, DxfFileProblem::NotDxf},
        {"a text file", "Dear user,\nthis is a letter.\n", DxfFileProblem::NotDxf},
        {"codes but no section", "0\nLINE\n0\nEOF\n", DxfFileProblem::NotDxf},
        {"cut after an entity", kWhole.substr(0, kWhole.find("ENDSEC")), DxfFileProblem::Truncated},
        {"cut inside the end marker", kWhole.substr(0, kWhole.size() - 2), DxfFileProblem::Truncated},
        {"binary whole", binary, DxfFileProblem::None},
        {"binary cut", binary.substr(0, binary.size() - 3), DxfFileProblem::Truncated},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.bytes), c.expected) << c.name;
}

TEST(DxfFileCheck, LargeFilesAreCheckedByTheirHeadAndTail)
{
    // A head and a tail cut out of a long file: the cut lines at the seams do not count.
    std::string big = "0\nSECTION\n2\nENTITIES\n";
    // 21 bytes of opening plus 426 entities of 47 bytes make 20043, so a head and tail of some 4
    // KB each leave the middle unseen.
    while (big.size() < 20000)
        big += "0\nPOINT\n8\nLayer with a long name\n10\n1.5\n20\n2.5\n";
    const std::string whole = big + "0\nENDSEC\n0\nEOF\n";
    // This tail starts inside the word POINT, with "NT" as its first line.
    const std::string head = whole.substr(0, 4096 + 7), tail = whole.substr(whole.size() - 4096 - 3);
    CString reason;
    EXPECT_EQ(DxfCheckBytes(head.data(), head.size(), tail.data(), tail.size(), whole.size(), &reason),
              DxfFileProblem::None);
    // Taking 11 bytes off leaves a final code 10 without its value and no end marker.
    const std::string cut = big.substr(0, big.size() - 11);
    const std::string cutTail = cut.substr(cut.size() - 4096);
    EXPECT_EQ(DxfCheckBytes(head.data(), head.size(), cutTail.data(), cutTail.size(), cut.size(), &reason),
              DxfFileProblem::Truncated);

    // The same two contents go through real files, where DxfCheckFile has to pick the head and
    // tail itself.
    TempDir dir;
    WriteWholeFile(dir.file("big.dxf"), whole);
    EXPECT_EQ(DxfCheckFile(dir.file("big.dxf").c_str(), &reason), DxfFileProblem::None);
    WriteWholeFile(dir.file("cut.dxf"), cut);
    EXPECT_EQ(DxfCheckFile(dir.file("cut.dxf").c_str(), &reason), DxfFileProblem::Truncated);
}

TEST(DxfFileCheck, RealFilesPassAndUnreadableOnesSayWhy)
{
    const char* fixtures = std::getenv("HOLLAM_FIXTURES");
    // Stops the test here when the variable is not set, since a std::string cannot be built from a
    // null pointer below.
    ASSERT_TRUE(fixtures);
    CString reason;
    for (const char* release : {"R12", "R2000", "R2018"})
        EXPECT_EQ(DxfCheckFile((std::string(fixtures) + "/dxf/releases/ezdxf_" + release + ".dxf").c_str(),
                               &reason),
                  DxfFileProblem::None)
            << release << ": " << reason.GetString();
    TempDir dir;
    EXPECT_EQ(DxfCheckFile(dir.file("none.dxf").c_str(), &reason), DxfFileProblem::Unreadable);
    EXPECT_NE(reason.Find("No such file"), -1) << reason.GetString();
    // Root can open a file whatever its mode, so the case of mode 0 only means something for other
    // users.
    if (::geteuid() != 0)
    {
        WriteWholeFile(dir.file("locked.dxf"), kWhole);
        ::chmod(dir.file("locked.dxf").c_str(), 0);
        EXPECT_EQ(DxfCheckFile(dir.file("locked.dxf").c_str(), &reason), DxfFileProblem::Unreadable);
    }
}
