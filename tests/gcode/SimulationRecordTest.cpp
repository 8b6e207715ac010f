// The simulation record: its bytes by hand, write-read-write identity, the newer-version
// refusal after a partial replace, truncation at every length, huge counts, the
// shared-memory size word and the hand-off.
#include "GCodeTestSupport.h"

#include "core/MioMemFile.h"
#include "core/SimulationData.h"
#include "platform/win/SharedMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

using namespace gctest;

namespace
{
// Checks the simulation record against bytes put together by hand, then through memory, files and
// shared memory. One sample record feeds the tests, and two records are compared by the bytes they
// write, so a field that is written but lost in reading shows up. Failures are checked by return
// value, by the loaded flag and by the number of messages raised. The hand-off test installs a
// callback that stands between the sender and the reader, and it must take that callback out again
// before its locals go.
std::string Bytes(const CSimulationData& d)
{
    CMioMemFile f(1024);
    d.Write(&f);
    const std::vector<BYTE> b = f.Detach();
    return std::string(b.begin(), b.end());
}

// Appends the raw memory of v, so the type of v decides the width in the layout: a float literal
// gives 4 bytes, a double 8.
template <class T> void Put(std::string* s, T v)
{
    s->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// A text is a 32-bit length and then its characters, without a terminating zero.
void PutText(std::string* s, const char* t)
{
    Put<std::int32_t>(s, static_cast<std::int32_t>(std::strlen(t)));
    s->append(t);
}

void Sample(CSimulationData& d)
{
    d.sizeX = 300;
    d.sizeY = 200;
    d.sizeZ = 6;
    d.originX = -150;
    d.originY = -100;
    d.originZ = 6;
    d.points.AddFlagged(1, 2, 3, 1);
    d.points.AddFlagged(4, 5, 6, 0);
    // The -1 makes sure that steps are kept as signed numbers.
    d.steps = {0, 1, -1};
    CRectD r;
    r.left = 0;
    r.right = 3;
    r.bottom = 0;
    r.top = 2;
    d.block.Init(r, 6, 1);
}

// The bytes of Sample() written by hand.
std::string SampleBytes(const char* blockVersion = "v1.00", std::int32_t stepCount = 3)
{
    // Stops after the version text that opens the block, so it is only the front part of a written
    // record. With the defaults it is 121 bytes: 9 for the version, 24 for six floats, 9 + 4 + 2 *
    // 25 for the points, 4 + 12 for the steps and 9 for the block's version.
    std::string s;
    PutText(&s, "v1.00");
    for (float v : {300.f, 200.f, 6.f, -150.f, -100.f, 6.f})
        Put(&s, v);
    PutText(&s, "v1.00");
    Put<std::int32_t>(&s, 2);
    for (double v : {1.0, 2.0, 3.0})
        Put(&s, v);
    // The flag is one byte after the three coordinates, so a point takes 25 bytes with no padding.
    s += '\1';
    for (double v : {4.0, 5.0, 6.0})
        Put(&s, v);
    s += '\0';
    Put<std::int32_t>(&s, stepCount);
    for (std::int32_t v : {0, 1, -1})
        Put(&s, v);
    PutText(&s, blockVersion);
    return s;
}

int ReadBytes(const std::string& bytes, CSimulationData& d)
{
    CMioMemFile f(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()), 0);
    return d.Read(&f, "x.blx");
}
} // namespace

TEST(SimulationRecordTest, BytesAsLaidOutAndReadBackTheSame)
{
    CSimulationData d;
    Sample(d);
    const std::string bytes = Bytes(d);
    ASSERT_GT(bytes.size(), SampleBytes().size());
    // Only the front is compared with the hand-made bytes; the heights behind it are covered by
    // the write-read-write check below.
    EXPECT_EQ(bytes.substr(0, SampleBytes().size()), SampleBytes());
    CSimulationData back;
    EXPECT_EQ(ReadBytes(bytes, back), 1);
    EXPECT_EQ(back.loaded, 1);
    EXPECT_EQ(Bytes(back), bytes);
    EXPECT_EQ(back.steps, (std::vector<std::int32_t>{0, 1, -1}));
    EXPECT_EQ(back.points.GetSize(), 2);
}

TEST(SimulationRecordTest, ANewerHeightMapVersionFailsAfterPointsAndStepsWereReplaced)
{
    Messages m;
    std::string bytes = SampleBytes("v1.01");
    CSimulationData d;
    EXPECT_EQ(ReadBytes(bytes, d), 0);
    EXPECT_EQ(d.loaded, 0);
    // Points and steps come before the block in the stream, so they are already the new ones when
    // the block's version is refused. A caller must go by the result or loaded, not by whether the
    // record has points.
    EXPECT_EQ(d.points.GetSize(), 2);
    EXPECT_EQ(d.steps.size(), 3u);
    ASSERT_EQ(m.texts.size(), 1u);
    // 0xF0 masks the icon bits of a message box type, so the choice of buttons doesn't matter
    // here.
    EXPECT_EQ(m.types[0] & 0xF0, MB_ICONERROR);
}

TEST(SimulationRecordTest, TruncatedAndHugeCountsFailWithoutMessageOrUnboundedMemory)
{
    CSimulationData sample;
    Sample(sample);
    const std::string bytes = Bytes(sample);
    Messages m;
    // Each proper prefix is tried, from no bytes at all to one byte short of the whole record.
    for (size_t n = 0; n < bytes.size(); ++n)
    {
        CSimulationData d;
        EXPECT_EQ(ReadBytes(bytes.substr(0, n), d), 0) << n;
        EXPECT_EQ(d.loaded, 0) << n;
    }
    // Three steps are really there. With a count of 4 the fourth would lie on the length word of
    // the block's version, and 0x7FFFFFFF steps would need about 8 GB.
    for (std::int32_t count : {-1, 4, 0x7FFFFFFF})
    {
        CSimulationData d;
        EXPECT_EQ(ReadBytes(SampleBytes("v1.00", count), d), 0) << count;
    }
    EXPECT_TRUE(m.texts.empty());
}

TEST(SimulationRecordTest, FilesAreWrittenWholeAndReadBack)
{
    TempDir dir;
    CSimulationData d;
    Sample(d);
    ASSERT_EQ(d.SaveFile(CString(dir.file("a.blx"))), 1);
    EXPECT_EQ(ReadWholeFile(dir.file("a.blx")), Bytes(d));
    CSimulationData back;
    EXPECT_EQ(back.LoadFile(CString(dir.file("a.blx"))), 1);
    EXPECT_EQ(Bytes(back), Bytes(d));
    Messages m;
    EXPECT_EQ(back.LoadFile("/nonexistent/a.blx"), 0);
    EXPECT_EQ(d.SaveFile("/nonexistent/a.blx"), 0);
    // One message for the failed load and one for the failed save, unlike the silent failures on
    // damaged bytes above.
    EXPECT_EQ(m.texts.size(), 2u);
}

TEST(SimulationRecordTest, TheHandOffCarriesTheRecordAndTheSizeWordBoundsTheReader)
{
    CSimulationData d;
    Sample(d);
    // The process id keeps test runs at the same time from sharing one mapping.
    const std::string name = "SimRecordTest" + std::to_string(::getpid());
    CSharedMemory held;
    // The callback plays the receiving side: it checks the names it is given but puts the bytes in
    // a mapping under the test's own name. That mapping lives in held, outside the callback, so it
    // is still there when the record is read back.
    SetSimulatorHandoff(
        [&](CMioMemFile* file, const char* mapping, const char* exe)
        {
            EXPECT_STREQ(mapping, "ClipboardTarnelSim");
            EXPECT_STREQ(exe, "Brolux.exe");
            const std::vector<BYTE> b = file->Detach();
            EXPECT_TRUE(held.Create(name.c_str(), b.size() + 4));
            const std::uint32_t total = static_cast<std::uint32_t>(b.size() + 4);
            std::memcpy(held.Data(), &total, 4);
            std::memcpy(static_cast<BYTE*>(held.Data()) + 4, b.data(), b.size());
            return 1;
        });
    EXPECT_EQ(d.SendToSimulator(), 1);
    // The callback refers to locals of this test, so it must not stay installed after them. The
    // last check below also relies on its absence.
    SetSimulatorHandoff({});
    EXPECT_EQ(*static_cast<std::uint32_t*>(held.Data()), Bytes(d).size() + 4)
        << "the size word counts itself";
    CSimulationData back;
    EXPECT_EQ(back.ReadFromSharedMemory(name.c_str()), 1);
    EXPECT_EQ(back.loaded, 1);
    EXPECT_EQ(Bytes(back), Bytes(d));
    // A size word beyond the mapping is refused.
    const std::uint32_t huge = 0xFFFFFFF0u;
    std::memcpy(held.Data(), &huge, 4);
    CSimulationData none;
    EXPECT_EQ(none.ReadFromSharedMemory(name.c_str()), 0);
    EXPECT_EQ(none.ReadFromSharedMemory("NoSuchMappingHere"), 0);
    EXPECT_EQ(d.SendToSimulator(), 0) << "no hand-off installed";
}
