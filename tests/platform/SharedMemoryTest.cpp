#include "platform/win/SharedMemory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
CString TestName()
{
    return FormatString("HollamShmTest-%d", static_cast<int>(::getpid()));
}
} // namespace

// Another user may create the name first; then the hand-off says why it cannot go on
// instead of taking the object for a running instance of its own.
TEST(SharedMemory, ANameTakenByAnotherUserIsAClearError)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make an object that another user owns";
    CString object = CSharedMemory::PerUserName(TestName());
    int fd = ::shm_open(object.GetString(), O_RDWR | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchown(fd, 54321, 54321), 0);
    ::close(fd);

    CSharedMemory mapping;
    bool existed = true;
    EXPECT_FALSE(mapping.Create(TestName(), 64, &existed));
    EXPECT_FALSE(existed);
    EXPECT_NE(mapping.ErrorText().Find("another user"), -1) << mapping.ErrorText().GetString();
    EXPECT_NE(mapping.ErrorText().Find("54321"), -1);
    // Nor is it read as a hand-off.
    CSharedMemory reader;
    EXPECT_FALSE(reader.Open(TestName()));
    ::shm_unlink(object.GetString());
}

TEST(SharedMemory, ANameOfTheUserItselfIsReportedAsExisting)
{
    CSharedMemory first, second;
    ASSERT_TRUE(first.Create(TestName(), 64));
    EXPECT_TRUE(first.ErrorText().IsEmpty());
    bool existed = false;
    EXPECT_FALSE(second.Create(TestName(), 64, &existed));
    EXPECT_TRUE(existed);
    EXPECT_TRUE(second.ErrorText().IsEmpty());
}
