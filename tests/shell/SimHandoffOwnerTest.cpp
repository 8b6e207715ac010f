#include "ShellTestHome.h"

#include "core/MioMemFile.h"
#include "platform/win/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using SimHandoffOwnerTest = ShellHomeTest;

// Another user who creates the hand-off's name first blocks it: the user is told why.
TEST_F(SimHandoffOwnerTest, ANameTakenByAnotherUserIsReportedAsSuch)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make an object that another user owns";
    CString name = FormatString("TestSimOwner%d", static_cast<int>(::getpid()));
    CString object = CSharedMemory::PerUserName(name);
    int fd = ::shm_open(object.GetString(), O_RDWR | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchown(fd, 54321, 54321), 0);
    ::close(fd);
    CTestHollamApp app;
    app.m_strProgramFolder = program.c_str();
    CMioMemFile file;
    file.Write("simulation record", 17);
    EXPECT_EQ(app.Run3DViewer(&file, name, "Brolux"), 0);
    ::shm_unlink(object.GetString());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("belongs to another user"), std::string::npos) << messages[0].text;
    EXPECT_EQ(app.HeldMappingCount(), 0);
}
