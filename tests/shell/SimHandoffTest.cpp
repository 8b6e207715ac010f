#include "ShellTestHome.h"

#include "core/MioMemFile.h"
#include "platform/win/SharedMemory.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using SimHandoffTest = ShellHomeTest;

namespace
{
// Shared memory names are machine-wide and the tests run in parallel processes.
CString Name()
{
    return FormatString("TestSim%d", static_cast<int>(getpid()));
}

void Fill(CMioMemFile& file, const std::string& bytes)
{
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

std::uint32_t SizeWord(const CSharedMemory& mapping)
{
    const auto* b = static_cast<const unsigned char*>(mapping.Data());
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}
} // namespace

TEST_F(SimHandoffTest, BlockIsWrittenAndHeldWhenTheSimulatorIsMissing)
{
    CTestHollamApp app;
    app.m_strProgramFolder = program.c_str();
    CMioMemFile file;
    Fill(file, "simulation record");
    EXPECT_EQ(app.Run3DViewer(&file, Name(), "Brolux.exe"), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Impossible to run the file '" + program + "Brolux'");
    EXPECT_EQ(messages[0].type, MB_ICONERROR);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(app.HeldMappingCount(), 1);
    EXPECT_TRUE(app.IsReleaseTimerActive());

    CSharedMemory reader;
    ASSERT_TRUE(reader.Open(Name()));
    ASSERT_EQ(reader.Size(), 17u + 4u);
    EXPECT_EQ(SizeWord(reader), 21u);
    EXPECT_EQ(std::memcmp(static_cast<const char*>(reader.Data()) + 4, "simulation record", 17), 0);
    reader.Close();

    app.CloseSharedMappings();
    EXPECT_EQ(app.HeldMappingCount(), 0);
    EXPECT_FALSE(app.IsReleaseTimerActive());
    EXPECT_FALSE(reader.Open(Name()));
}

TEST_F(SimHandoffTest, SecondHandOffReplacesTheFirstAndStartsTheSimulator)
{
    std::filesystem::create_symlink("/bin/true", program + "Brolux");
    CTestHollamApp app;
    app.m_strProgramFolder = program.c_str();
    CMioMemFile first, second;
    Fill(first, "one");
    Fill(second, "second block");
    EXPECT_EQ(app.Run3DViewer(&first, Name(), "Brolux"), 1);
    EXPECT_EQ(app.Run3DViewer(&second, Name(), "Brolux"), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(app.HeldMappingCount(), 1);
    CSharedMemory reader;
    ASSERT_TRUE(reader.Open(Name()));
    EXPECT_EQ(SizeWord(reader), 16u);
    app.CloseSharedMappings();
}

TEST_F(SimHandoffTest, TakenNameOrEmptyRecordStartsNothing)
{
    CTestHollamApp app;
    app.m_strProgramFolder = program.c_str();
    CSharedMemory other;
    ASSERT_TRUE(other.Create(Name(), 8));
    CMioMemFile file;
    Fill(file, "data");
    EXPECT_EQ(app.Run3DViewer(&file, Name(), "Brolux"), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.rfind("I cannot run the 3D Viewer", 0), 0u);
    EXPECT_EQ(app.HeldMappingCount(), 0);
    other.Close();

    messages.clear();
    CMioMemFile empty;
    EXPECT_EQ(app.Run3DViewer(&empty, Name(), "Brolux"), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Impossible to communicate with the Viewer, system problem");
    EXPECT_EQ(app.HeldMappingCount(), 0);
}

TEST_F(SimHandoffTest, SharedMemoryIsPrivateToTheUser)
{
    CSharedMemory mapping;
    ASSERT_TRUE(mapping.Create(Name(), 16));
    CString name = CSharedMemory::PerUserName(Name());
    EXPECT_EQ(name, FormatString("/%s-%u", Name().GetString(), static_cast<unsigned>(getuid())));
    struct stat st
    {
    };
    ASSERT_EQ(stat(("/dev/shm" + name).GetString(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SimHandoffTest, MappingLeftByACrashedInstanceIsRemovedAtStart)
{
    // A crashed instance never removes its mapping; the next one must not be refused.
    CSharedMemory left;
    bool existed = false;
    bool created = left.Create(kSimulatorMapping, 8, &existed);
    ASSERT_TRUE(created || existed);
    CTestHollamApp app;
    ASSERT_EQ(app.AcquireInstanceGuard(), CInstanceGuard::Result::Acquired);
    CSharedMemory reader;
    EXPECT_FALSE(reader.Open(kSimulatorMapping));
    CMioMemFile file;
    Fill(file, "data");
    app.m_strProgramFolder = program.c_str();
    app.Run3DViewer(&file, kSimulatorMapping, "Brolux");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.rfind("Impossible to run the file", 0), 0u);
    app.CloseSharedMappings();
}
