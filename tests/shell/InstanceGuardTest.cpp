/*
 * Checks that a CInstanceGuard gives the lock for one registry key and name to a single holder at
 * a time. Guards in one process, and one in a forked child, compete for the same lock file in the
 * profile folder under home. Other tests change the runtime folder or the write permission of the
 * profile folder and look at what the guard falls back to or reports. The fixture supplies home
 * and runtime as paths.
 */
#include "ShellTestHome.h"

#include "shell/InstanceGuard.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using InstanceGuardTest = ShellHomeTest;
using Result = CInstanceGuard::Result;

TEST_F(InstanceGuardTest, OneHolderAtATimeAndNamesAreCaseSensitive)
{
    CInstanceGuard first, second, other;
    ASSERT_EQ(first.Acquire(kRegistryKey, "hollamCam"), Result::Acquired);
    EXPECT_EQ(second.Acquire(kRegistryKey, "hollamCam"), Result::HeldElsewhere);
    EXPECT_EQ(other.Acquire(kRegistryKey, "HollamCam"), Result::Acquired);
    first.Release();
    EXPECT_EQ(second.Acquire(kRegistryKey, "hollamCam"), Result::Acquired);
    EXPECT_EQ(CInstanceGuard::LockFile(kRegistryKey, "hollamCam"),
              CString((home + ".config/TarnelTeam software/hollamCam.lock").c_str()));
}

// The lock is the profile's: a start with a runtime folder and one without meet the same lock.
TEST_F(InstanceGuardTest, RuntimeFolderDoesNotChangeTheLock)
{
    CInstanceGuard first, second;
    ASSERT_EQ(first.Acquire(kRegistryKey, "hollamCam"), Result::Acquired);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(second.Acquire(kRegistryKey, "hollamCam"), Result::HeldElsewhere);
    first.Release();
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Both guards are used a second time here, so a released guard and a refused one must each be
    // able to try again.
    EXPECT_EQ(first.Acquire(kRegistryKey, "hollamCam"), Result::Acquired);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(second.Acquire(kRegistryKey, "hollamCam"), Result::HeldElsewhere);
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
        // The byte tells the parent that Acquire has finished and how it went, so the parent needs
        // no sleep before it competes for the lock.
        char ok = guard.Acquire(kRegistryKey, "hollamCam") == Result::Acquired ? '1' : '0';
        (void)!write(pipeFds[1], &ok, 1);
        // The child must not leave this block: it would run the guard's destructor and go on into
        // the parent's checks. Waiting here means that the lock ends with SIGKILL and not with an
        // orderly release.
        for (;;)
            pause();
    }
    char ok = 0;
    ASSERT_EQ(read(pipeFds[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    CInstanceGuard guard;
    EXPECT_EQ(guard.Acquire(kRegistryKey, "hollamCam"), Result::HeldElsewhere);
    kill(child, SIGKILL);
    // Signal delivery is asynchronous. Once waitpid returns, the child is gone and its descriptors
    // are closed, so the next Acquire does not race with its exit.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(guard.Acquire(kRegistryKey, "hollamCam"), Result::Acquired);
    close(pipeFds[0]);
    close(pipeFds[1]);
}

TEST_F(InstanceGuardTest, RuntimeFolderOpenToOthersIsNotUsedForSockets)
{
    EXPECT_EQ(CInstanceGuard::RuntimeFolder(), CString(runtime.c_str()));
    chmod(runtime.c_str(), 0755);
    CString folder = CInstanceGuard::RuntimeFolder();
    EXPECT_EQ(folder, CString((home + ".config/TarnelTeam software/").c_str()));
    struct stat st
    {
    };
    ASSERT_EQ(stat(folder.GetString(), &st), 0);
    // The mask keeps the group and other bits: a folder of mode 0700 gives 0, one of 0755 would
    // give 055.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

// A profile folder that cannot be written still guards through a lock file made earlier;
// without one the guard says why it cannot be taken.
TEST_F(InstanceGuardTest, ReadOnlyProfileFolder)
{
    std::string folder = home + ".config/TarnelTeam software";
    std::filesystem::create_directories(folder);
    {
        ReadOnlyFolder readOnly(folder);
        // Permission bits do not hold back a superuser, for one, so the refusal below can't be
        // produced there.
        if (readOnly.writable())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        CInstanceGuard guard;
        EXPECT_EQ(guard.Acquire(kRegistryKey, "hollamCam"), Result::Unavailable);
        EXPECT_NE(guard.Problem().Find("hollamCam.lock"), -1) << guard.Problem().GetString();
    }
    {
        // This guard gives up the lock at the end of the block but leaves its file behind, which
        // the guards below can open in the read-only folder.
        CInstanceGuard made;
        ASSERT_EQ(made.Acquire(kRegistryKey, "hollamCam"), Result::Acquired);
    }
    ReadOnlyFolder readOnly(folder);
    CInstanceGuard first, second;
    EXPECT_EQ(first.Acquire(kRegistryKey, "hollamCam"), Result::Acquired);
    EXPECT_EQ(second.Acquire(kRegistryKey, "hollamCam"), Result::HeldElsewhere);
}
