/*
 * Checks how a second program instance hands a file name to the running one over a local socket.
 * The sending side, CInstanceLink, waits for its answer, so the tests run it on a thread of its
 * own while the main thread pumps the events that let the receiver work. One test covers the whole
 * way from the link to the document seam, one feeds the server by itself with long and malformed
 * blocks, and one checks how the link looks for a target or an installed program.
 */
#include "ShellTestHome.h"

#include "shell/InstanceLink.h"
#include "shell/MainFrame.h"

#include <QLocalSocket>

#include <sys/stat.h>

#include <atomic>
#include <thread>

using FileHandoffTest = ShellHomeTest;

TEST_F(FileHandoffTest, ExistingFileIsOpenedOthersAreIgnored)
{
    StoreLanguage(1);
    auto app = MakeApp();
    std::vector<std::string> opened;
    ShellSeams().openDocument = [&opened](const CString& path, int n)
    {
        opened.push_back(path.GetString());
        // A result of true is given for type 0 alone, the value that leaves the choice of document
        // type to the file.
        return n == 0;
    };
    ASSERT_TRUE(app->InitInstance());
    CString target = FindRunningMainWindow("hollamCam");
    ASSERT_FALSE(target.IsEmpty());

    std::string drawing = m_dir.file("a drawing.tn1");
    WriteWholeFile(drawing, "x");
    struct Case
    {
        std::string path;
        bool opens;
    };
    // The folder exists but is not a file, so it has to be ignored just as the missing path is.
    const Case cases[] = {{drawing, true}, {m_dir.file("missing.tn1"), false}, {m_dir.path(), false}};
    for (const Case& c : cases)
    {
        opened.clear();
        std::atomic<bool> done{false};
        bool sent = false;
        std::thread sender(
            [&]
            {
                CInstanceLink link;
                link.m_strTarget = target;
                sent = link.SendFileName(c.path.c_str());
                // The flag is set last. The plain bool sent is read only after join, which makes
                // the thread's write visible here.
                done = true;
            });
        EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
        sender.join();
        // Sending succeeds for ignored paths too: it tells that the name was delivered, not that a
        // document was opened.
        EXPECT_TRUE(sent) << c.path;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.path;
        if (c.opens && !opened.empty())
        {
            EXPECT_EQ(opened[0], drawing);
        }
    }
    app->ExitInstance();
}

TEST_F(FileHandoffTest, LongPathTravelsWholeAndBadBlocksAreDropped)
{
    CInstanceLinkServer server;
    ASSERT_TRUE(server.Listen("receiver"));
    struct stat st
    {
    };
    ASSERT_EQ(stat(FileHandoffSocketPath("receiver").GetString(), &st), 0);
    // The mask 077 picks the rights of the group and of others; none may be set, so only the owner
    // can reach the socket.
    EXPECT_EQ(st.st_mode & 077, 0u);
    std::vector<CString> handed;
    QObject::connect(&server, &CInstanceLinkServer::fileHanded,
                     [&handed](const CString& p) { handed.push_back(p); });

    // One slash and 258 letters make 259 characters, or 260 with the terminator, the size of
    // MAX_PATH on Windows.
    CString longPath = "/" + CString(std::string(258, 'p').c_str());
    ASSERT_EQ(longPath.GetLength(), 259);
    std::atomic<bool> done{false};
    std::thread sender(
        [&]
        {
            CInstanceLink link;
            link.m_strTarget = FileHandoffSocketPath("receiver");
            link.SendFileName(longPath);
            done = true;
        });
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    sender.join();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], longPath);

    // Another message number, a block without its terminator, one with a zero inside.
    const QByteArray bad[] = {QByteArray("\x02\x04\x00\x00\x02\x00\x00\x00"
                                         "a\0",
                                         10),
                              QByteArray("\x01\x04\x00\x00\x02\x00\x00\x00"
                                         "ab",
                                         10),
                              QByteArray("\x01\x04\x00\x00\x03\x00\x00\x00"
                                         "a\0b",
                                         11)};
    // The byte counts are passed along because the blocks contain zeros, at which a plain C string
    // would end: 8 bytes of header and 2 or 3 of text give 10 or 11. The literals are split so
    // that the letter a is not read as part of the hexadecimal escape before it.
    for (const QByteArray& block : bad)
    {
        QLocalSocket socket;
        socket.connectToServer(FileHandoffSocketPath("receiver").ToQString());
        ASSERT_TRUE(PumpUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }));
        socket.write(block);
        socket.flush();
        // The server answers a bad block by closing the connection, and the count below still
        // shows only the long path.
        EXPECT_TRUE(PumpUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    }
    EXPECT_EQ(handed.size(), 1u);
}

TEST_F(FileHandoffTest, SenderFindsNoReceiverAndTheInstalledProgramRecord)
{
    CInstanceLink link;
    // Nothing listens and no program is recorded in the test's home yet, so both ways of finding a
    // receiver fail.
    EXPECT_FALSE(link.IsAvailable());
    EXPECT_TRUE(link.m_strTarget.IsEmpty());

    std::string exe = m_dir.file("Tarnel");
    WriteWholeFile(exe, "#!/bin/true\n");
    // The file gets its execute right, as an installed program would have.
    chmod(exe.c_str(), 0700);
    std::filesystem::create_directories(home + ".config/TarnelTeam software");
    WritePrivateProfileString("Installazione", "ExeFileName", exe.c_str(),
                              (home + ".config/TarnelTeam software/Tarnel.ini").c_str());
    // With the record written, the same link object becomes available, so the search is made anew
    // at each call and not remembered.
    EXPECT_TRUE(link.IsAvailable());
    EXPECT_EQ(link.m_strExePath, CString(exe.c_str()));
}
