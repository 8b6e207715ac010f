#include "ShellTestHome.h"

#include "shell/InstanceGuard.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using InstanceGuardTest = ShellHomeTest;

TEST_F(InstanceGuardTest, OneHolderAtATimeAndNamesAreCaseSensitive)
{
    CInstanceGuard first, second, other;
    ASSERT_TRUE(first.Acquire("hollamCam"));
    EXPECT_FALSE(second.Acquire("hollamCam"));
    EXPECT_TRUE(other.Acquire("HollamCam"));
    first.Release();
    EXPECT_TRUE(second.Acquire("hollamCam"));
    EXPECT_EQ(CInstanceGuard::LockFolder(), CString(runtime.c_str()));
}

TEST_F(InstanceGuardTest, KilledHolderDoesNotBlockTheNextStart)
{
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        CInstanceGuard guard;
        char ok = guard.Acquire("hollamCam") ? '1' : '0';
        (void)!write(pipeFds[1], &ok, 1);
        for (;;)
            pause();
    }
    char ok = 0;
    ASSERT_EQ(read(pipeFds[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    CInstanceGuard guard;
    EXPECT_FALSE(guard.Acquire("hollamCam"));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(guard.Acquire("hollamCam"));
    close(pipeFds[0]);
    close(pipeFds[1]);
}

TEST_F(InstanceGuardTest, RuntimeFolderOpenToOthersIsNotUsed)
{
    chmod(runtime.c_str(), 0755);
    CString folder = CInstanceGuard::LockFolder();
    EXPECT_EQ(folder, CString((home + ".config/TarnelTeam software/").c_str()));
    struct stat st
    {
    };
    ASSERT_EQ(stat(folder.GetString(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    CInstanceGuard guard;
    EXPECT_TRUE(guard.Acquire("hollamCam"));
}
