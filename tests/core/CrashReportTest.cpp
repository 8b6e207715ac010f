/*
 * Follows a caught exception or a fatal signal to what it leaves behind: the call trace, the
 * message boxes, log.txt, the mail offer and the list of drawings to reopen. The base fixture puts
 * in a settable clock, scripted message box answers, a temporary folder and a catcher for mailto
 * links, and restores the globals afterwards. Ordinary reports run inside the test process. Fatal
 * signals are raised in a death-test child, and the parent then reads the child's log and restart
 * list from a folder that both can name.
 */
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/SeException.h"
#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include "MailCatcher.h"
#include "TempDir.h"

#include <QDesktopServices>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Copies the global trace from head to tail, so index 0 is the oldest entry. GetNext moves pos on
// and leaves it null after the last entry, which ends the loop.
std::vector<std::string> Trace()
{
    std::vector<std::string> out;
    for (POSITION pos = CallTrace.GetHeadPosition(); pos;)
        out.push_back(CallTrace.GetNext(pos).str());
    return out;
}

// With a start position of 0, rfind can match only at index 0 and does not search the rest of the
// string.
bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// Each test runs on a clock of its own, far from the previous test's last report.
std::int64_t NextClockBase()
{
    // Static, so the base keeps rising even when a test is repeated in the same process; the first
    // value handed out is 2,000,000.
    static std::int64_t base = 1'000'000;
    base += 1'000'000;
    return base;
}

// The handlers installed in SetUp capture this, so TearDown has to remove them before the fixture
// is destroyed.
class CrashReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock = NextClockBase();
        // The lambda reads the member at each call, so a test moves time by assigning to clock.
        SetCrashReportClock([this] { return clock; });
        CallTrace.RemoveAll();
        savedTemp = g_strTempFolder;
        savedUser = g_strUserDataFolder;
        g_strTempFolder = dir.path().c_str();
        g_strUserDataFolder = dir.path().c_str();
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                shown.push_back(text.str());
                // The low four bits of the type hold the button set; masking drops the icon flags.
                // A box without Yes and No is answered with OK and uses up no scripted answer.
                if ((type & 0xF) != MB_YESNO)
                    return static_cast<int>(IDOK);
                // When the script runs out the reply is No, so a test that scripts nothing
                // declines each offer.
                return answers.empty() ? static_cast<int>(IDNO) : Take();
            });
        QDesktopServices::setUrlHandler("mailto", &mail, "open");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler("mailto");
        SetMessageBoxHandler({});
        SetCrashReportClock({});
        // A test registers the address of a local object, which is already gone when this runs, so
        // the pointer must not stay registered.
        SetOpenDrawings(nullptr);
        g_strTempFolder = savedTemp;
        g_strUserDataFolder = savedUser;
        CallTrace.RemoveAll();
    }
    // Answers are used in the order in which the test listed them. The list must not be empty
    // here; the message box handler checks that first.
    int Take()
    {
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    // Compares with the loaded resource string, so the tests name ids and do not depend on the
    // wording. The count covers the whole test, not just the latest report.
    int Count(UINT id) const
    {
        int n = 0;
        for (const std::string& s : shown)
            n += s == LoadResString(id).str();
        return n;
    }

    TempDir dir;
    std::int64_t clock = 0;
    std::vector<std::string> shown;
    std::vector<int> answers;
    MailCatcher mail;
    CString savedTemp, savedUser;
};

TEST_F(CrashReport, TraceKeepsTheNewest200)
{
    for (int i = 0; i < 201; ++i)
        TraceCall(std::to_string(i).c_str());
    // The loop adds 201 entries, "0" to "200", so the last one pushes out "0" and "1" becomes the
    // head.
    EXPECT_EQ(CallTrace.GetCount(), 200);
    EXPECT_EQ(CallTrace.GetHead().str(), "1");
    for (int i = 201; i < 1000; ++i)
        TraceCall(std::to_string(i).c_str());
    std::vector<std::string> trace = Trace();
    ASSERT_EQ(trace.size(), 200u);
    // After 1000 calls the newest 200 are left: 800 at index 0 up to 999 at index 199.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(trace[static_cast<size_t>(i)], std::to_string(800 + i));
    TracePoint(1.5, -2);
    EXPECT_EQ(CallTrace.GetTail().str(), "1.5000000, -2.0000000");
}

TEST_F(CrashReport, AtMostOneReportAMinute)
{
    // Times are seconds after base. The minute runs from the last report that was shown, not from
    // the last attempt: 61 passes although 59 was refused, 100 is only 39 seconds after 61, and
    // 121 is exactly 60 seconds after it, which is enough.
    struct Step
    {
        int at;
        bool reported;
    } steps[] = {{0, true}, {30, false}, {59, false}, {61, true}, {100, false}, {121, true}};
    std::int64_t base = clock;
    int expected = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.at);
        clock = base + s.at;
        ReportException("CViewCad::OnTimer", std::runtime_error("boom"));
        // The bool adds 1 or 0, so a refused step must leave the box count where it was.
        expected += s.reported;
        EXPECT_EQ(Count(63916), expected);
    }
    // A swallowed report traces nothing.
    std::vector<std::string> trace = Trace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "boom"), 3);
}

// A clock installed after a report (the next test, or a repeat of this one) starts with an
// open gate, whatever time the earlier clock said.
TEST_F(CrashReport, ANewClockOpensTheGate)
{
    ReportException("CViewCad::OnTimer", std::runtime_error("first"));
    EXPECT_EQ(Count(63916), 1);
    // Ten seconds before the first report. A gate that still remembered the old time would see a
    // negative interval and refuse.
    std::int64_t earlier = clock - 10;
    SetCrashReportClock([earlier] { return earlier; });
    ReportException("CViewCad::OnTimer", std::runtime_error("second"));
    EXPECT_EQ(Count(63916), 2);
    // The new clock has not moved since the second report, so the gate it opened is closed again.
    ReportException("CViewCad::OnTimer", std::runtime_error("third"));
    EXPECT_EQ(Count(63916), 2);
}

TEST_F(CrashReport, DescriptionOfWhatWasCaught)
{
    EXPECT_EQ(DescribeException(std::make_exception_ptr(std::runtime_error("bad size"))).str(), "bad size");
    // An int is not derived from std::exception and has no text to show, so the general wording is
    // used.
    EXPECT_EQ(DescribeException(std::make_exception_ptr(42)).str(), "Unknown exception.");
    EXPECT_EQ(DescribeException(std::make_exception_ptr(CFileException(CFileException::diskFull))).str(),
              "Disk full");
    // The fields are code, flags, chained record and address; the description prints the first and
    // the last of them.
    EXCEPTION_RECORD record{EXCEPTION_ACCESS_VIOLATION, 0, nullptr, reinterpret_cast<void*>(0x1234abcd)};
    EXCEPTION_POINTERS pointers{&record, nullptr};
    EXPECT_EQ(DescribeException(std::make_exception_ptr(CSeException(record.ExceptionCode, &pointers))).str(),
              "Exception ACCESS_VIOLATION (0xc0000005) at address 0x1234abcd.");
    ReportException("CDialog::OnOK", std::make_exception_ptr(42));
    std::vector<std::string> trace = Trace();
    // SetUp emptied the trace, so its first two entries are the place passed in and then the text
    // of what was caught. Anything traced after them is left open.
    std::vector<std::string> tail(trace.begin(), trace.begin() + 2);
    EXPECT_EQ(tail, (std::vector<std::string>{"CDialog::OnOK", "Unknown exception."}));
}

TEST_F(CrashReport, SeExceptionTexts)
{
    EXCEPTION_RECORD record{0xC0000094, 0, nullptr, reinterpret_cast<void*>(0xdeadbeef)};
    EXCEPTION_POINTERS pointers{&record, nullptr};
    CSeException e(0xC0000094, &pointers);
    CString text;
    EXPECT_TRUE(e.FormatDescription(text));
    EXPECT_EQ(text.str(), "Exception INT_DIVIDE_BY_ZERO (0xc0000094) at address 0xdeadbeef.");
    // One byte more than the text, for the terminator. The filler shows whether the call below
    // really writes to the buffer.
    std::vector<char> buffer(static_cast<size_t>(text.GetLength()) + 1, 'x');
    UINT help = 7;
    // The size passed is one byte short because it leaves no room for the terminator. The call
    // must fail with an empty string, not a cut one, and still set the help value to 0.
    EXPECT_FALSE(e.GetErrorMessage(buffer.data(), static_cast<UINT>(text.GetLength()), &help));
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(help, 0u);
    EXPECT_TRUE(e.GetErrorMessage(buffer.data(), static_cast<UINT>(buffer.size())));
    EXPECT_EQ(std::string(buffer.data()), text.str());

    // Without a known code or a record the call returns FALSE, yet it still fills in the general
    // text, so a caller may show it either way.
    CSeException unknown(0xE0000001, nullptr);
    EXPECT_FALSE(unknown.FormatDescription(text));
    EXPECT_EQ(text.str(), "Unknown exception.");

    // The outer record points to the inner one. Tracing follows that chain from the outside in and
    // adds one line for each record; 0xC000001D comes out as UNKNOWN_EXCEPTION.
    EXCEPTION_RECORD inner{0xC000001D, 0, nullptr, nullptr};
    EXCEPTION_RECORD outer{0xC00000FD, 0, &inner, nullptr};
    TraceExceptionRecord(&outer);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"EXCEPTION code: EXCEPTION_STACK_OVERFLOW",
                                                 "EXCEPTION code: UNKNOWN_EXCEPTION"}));
}

// Keeps drawings in memory and records which indexes were saved. SaveAs gives an unnamed drawing a
// path, so a GetPath call made after saving returns a name that did not exist before.
class FakeDrawings : public COpenDrawings
{
public:
    struct Drawing
    {
        bool modified;
        std::string path;
    };
    std::vector<Drawing> drawings;
    std::vector<int> saved;
    int GetCount() override { return static_cast<int>(drawings.size()); }
    bool IsModified(int i) override { return drawings[static_cast<size_t>(i)].modified; }
    void SaveAs(int i) override
    {
        saved.push_back(i);
        if (drawings[static_cast<size_t>(i)].path.empty())
            drawings[static_cast<size_t>(i)].path = "/data/new.tn1";
    }
    CString GetPath(int i) override { return drawings[static_cast<size_t>(i)].path.c_str(); }
};

TEST_F(CrashReport, SavingModifiedDrawingsListsEveryPath)
{
    FakeDrawings fake;
    SetOpenDrawings(&fake);
    CStringList paths;
    SaveModifiedDrawings(&paths);
    EXPECT_TRUE(shown.empty());

    // An unnamed drawing alone is no reason to ask; it has to be modified.
    fake.drawings = {{false, "/data/a.tn1"}, {false, ""}};
    SaveModifiedDrawings(&paths);
    EXPECT_TRUE(shown.empty());

    // The four combinations of modified or not and named or not, in one list.
    fake.drawings = {{true, "/data/a.tn1"}, {false, "/data/b.tn1"}, {true, ""}, {false, ""}};
    answers = {IDNO};
    SaveModifiedDrawings(&paths);
    EXPECT_EQ(Count(63922), 1);
    EXPECT_TRUE(fake.saved.empty());

    answers = {IDYES};
    SaveModifiedDrawings(&paths);
    // Only the modified drawings, 0 and 2, are saved, but the list also has the unmodified drawing
    // 1. Drawing 3 has no path and is left out. The same list went through the earlier calls, so
    // this also shows that entries do not pile up.
    EXPECT_EQ(fake.saved, (std::vector<int>{0, 2}));
    std::vector<std::string> listed;
    for (POSITION pos = paths.GetHeadPosition(); pos;)
        listed.push_back(paths.GetNext(pos).str());
    EXPECT_EQ(listed, (std::vector<std::string>{"/data/a.tn1", "/data/b.tn1", "/data/new.tn1"}));
}

TEST_F(CrashReport, LogBeginsWithTheSystemLinesThenTheTraceOldestFirst)
{
    CIniFile ini;
    // The addresses are separated by a semicolon here but by a comma in the mailto link checked
    // below.
    ini.WriteString("Settings", "SupportAddress", "help@example.com; two@example.com");
    TraceCall("CViewCad::OnLButtonDown");
    TraceCall("CDialDxf::OnOK");
    // Report, then: mail offer Yes.
    answers = {IDYES};
    ReportException("CViewCad::OnTimer", std::runtime_error("bad index"));

    std::vector<std::string> log = Lines(ReadWholeFile(dir.file("log.txt")));
    // The values differ from one machine to the next, so only the start of each line is compared.
    const char* order[] = {"Hollam Cam v4 - 4.04",
                           "OSVERSIONINFO: dwMajorVersion=",
                           "OSVERSIONINFO: szCSDVersion=",
                           "Number of CPU(s): ",
                           "Installed RAM: ",
                           "Percent of used RAM: %",
                           "Memory Available: ",
                           "Screen resolution: "};
    // Strictly more lines than prefixes, which keeps the loop's indexes in range; ASSERT stops the
    // test here otherwise.
    ASSERT_GT(log.size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_TRUE(StartsWith(log[i], order[i])) << log[i];
    auto error =
        std::find_if(log.begin(), log.end(), [](const std::string& s) { return StartsWith(s, "Error: "); });
    ASSERT_NE(error, log.end());
    std::vector<std::string> rest;
    // getline splits at the line feed and can leave a lone carriage return, so such lines count as
    // blank too.
    for (auto it = error + 1; it != log.end(); ++it)
        if (!it->empty() && *it != "\r")
            rest.push_back(*it);
    // The report adds its own place and text to the trace before the log is written, so they
    // follow the two earlier calls.
    EXPECT_EQ(rest, (std::vector<std::string>{"CViewCad::OnLButtonDown", "CDialDxf::OnOK",
                                              "CViewCad::OnTimer", "bad index"}));

    ASSERT_EQ(mail.urls.size(), 1u);
    // The fully encoded form keeps escapes such as %3A and %20, which the comparison below spells
    // out.
    std::string url = mail.urls[0].toString(QUrl::FullyEncoded).toStdString();
    EXPECT_TRUE(
        StartsWith(url, "mailto:help@example.com,two@example.com?subject=Hollam%3A%20error%20report%20log&"))
        << url;
    QString body = QUrl::fromPercentEncoding(mail.urls[0].query(QUrl::FullyEncoded).toUtf8());
    EXPECT_TRUE(body.contains(QString::fromStdString(dir.file("log.txt"))));
    EXPECT_EQ(Count(63920), 1);
}

TEST_F(CrashReport, DecliningTheMailWritesNoLog)
{
    answers = {IDNO};
    ReportException("CViewCad::OnTimer", std::runtime_error("x"));
    EXPECT_EQ(Count(63919), 1);
    EXPECT_FALSE(CFile::Exists(dir.file("log.txt").c_str()));
    EXPECT_TRUE(mail.urls.empty());
}

// Runs in the death-test child and does not return. SIGSEGV comes from a bad write; for another
// signal the function goes through std::terminate.
[[noreturn]] void CrashWith(int sig, const std::string& folder)
{
    g_strTempFolder = folder.c_str();
    CallTrace.RemoveAll();
    TraceCall("CViewCad::OnDraw");
    TraceCall("CCadDrawing::Draw");
    CStringList open;
    open.AddTail("/data/wing.tn1");
    open.AddTail("/data/fuselage.tn1");
    // The paths are handed over before the fault, and the parent later expects them back in this
    // order.
    SetCrashRecoveryPaths(open);
    InstallCrashHandlers();
    if (sig == SIGSEGV)
    {
        // Both the pointer and its target are volatile, so the compiler can neither drop the write
        // nor reason about the fixed address.
        volatile int* volatile bad = reinterpret_cast<int*>(16);
        *bad = 1;
    }
    // What happens to an exception no handler takes: the terminate handler traces it, then aborts.
    try
    {
        throw std::runtime_error("no handler took this");
    }
    catch (...)
    {
        // Called inside the catch block, where the exception is still current, so the terminate
        // handler can get at its text.
        std::terminate();
    }
}

// The crashing child writes into a folder named after the test process, which both
// death-test styles let the child find as its parent.
std::string CrashFolder(pid_t testProcess)
{
    // Ends in a slash because callers append file names to it directly.
    return (std::filesystem::temp_directory_path() / ("hollam-crash-" + std::to_string(testProcess)))
               .string() +
           "/";
}

class FatalSignal : public CrashReport
{
protected:
    void Check(int sig, const char* code)
    {
        // In this style the child starts the test program anew and runs this test up to
        // EXPECT_EXIT, so CrashWith sets up the globals itself.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        std::string folder = CrashFolder(getpid());
        std::filesystem::create_directories(folder);
        g_strTempFolder = folder.c_str();
        // The second argument is evaluated in the child, where getppid() is the test process. It
        // therefore names the same folder as getpid() did in the parent.
        EXPECT_EXIT(CrashWith(sig, CrashFolder(getppid())), ::testing::KilledBySignal(sig), "");

        std::vector<std::string> log = Lines(ReadWholeFile(folder + "log.txt"));
        ASSERT_GE(log.size(), 4u);
        EXPECT_EQ(log.front(), "Hollam Cam v4 - 4.04");
        auto error = std::find_if(log.begin(), log.end(),
                                  [](const std::string& s) { return StartsWith(s, "Error: SIG"); });
        ASSERT_NE(error, log.end());
        std::vector<std::string> rest;
        for (auto it = error + 1; it != log.end(); ++it)
            if (!it->empty())
                rest.push_back(*it);
        std::vector<std::string> expected = {"CViewCad::OnDraw", "CCadDrawing::Draw"};
        // An abort has one more entry, traced by the terminate handler, between the calls and the
        // code that ends the log.
        if (sig == SIGABRT)
            expected.push_back("no handler took this");
        expected.push_back(code);
        EXPECT_EQ(rest, expected);

        std::vector<std::string> reopened;
        answers = {IDYES};
        EXPECT_TRUE(OfferRestartAfterCrash([&](const CString& path) { reopened.push_back(path.str()); }));
        EXPECT_EQ(Count(63921), 1);
        EXPECT_EQ(reopened, (std::vector<std::string>{"/data/wing.tn1", "/data/fuselage.tn1"}));
        // The first offer used up the restart list, so a second one returns FALSE and must not
        // call back.
        EXPECT_FALSE(OfferRestartAfterCrash([](const CString&) { FAIL(); }));
        std::filesystem::remove_all(folder);
    }
};

TEST_F(FatalSignal, AccessViolationLeavesTheLogAndTheRestartList)
{
    Check(SIGSEGV, "EXCEPTION code: EXCEPTION_ACCESS_VIOLATION");
}

TEST_F(FatalSignal, UncaughtExceptionLeavesTheLogAndTheRestartList)
{
    Check(SIGABRT, "EXCEPTION code: UNKNOWN_EXCEPTION");
}

TEST_F(CrashReport, RestartAfterAFaultWithoutDrawingsAsksNothing)
{
    // An empty restart file still marks a crash: the result is TRUE and the file is removed, but
    // there is nothing to ask about.
    WriteWholeFile(dir.file("restart.txt"), "");
    EXPECT_TRUE(OfferRestartAfterCrash([](const CString&) { FAIL(); }));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(CFile::Exists(dir.file("restart.txt").c_str()));
}
} // namespace
