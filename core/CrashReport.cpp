/*
 * Keeps a trace of recent calls and turns failures into a log, a mail and a restart offer, by two
 * separate routes. A caught exception passes through ReportException to ReportText, which applies
 * the time gate, extends CallTrace, shows the message and leads on to saving drawings and mailing
 * the log. A fatal signal goes to TopLevelExceptionFilter, which works from the texts and paths
 * that InstallCrashHandlers and SetCrashRecoveryPaths have put in g_fatal beforehand, so the
 * temporary folder must be known before the handlers are installed. At the next start
 * OfferRestartAfterCrash reads and removes the list that the signal route left.
 */
#include "core/CrashReport.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/SeException.h"
#include "platform/afx/File.h"
#include "platform/afx/StdioFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace
{
CrashReportClock g_clock;
// Time of the last report that was shown, in seconds of Now(). Empty means that none counts yet,
// which a plain 0 could not tell from a clock that starts at 0.
std::optional<std::int64_t> g_lastReport;
// Borrowed, not owned: whoever installs it must clear it through SetOpenDrawings before the object
// dies.
COpenDrawings* g_openDrawings = nullptr;

// Set while TraceCall changes the list, so that the fatal-signal handler leaves it alone.
volatile std::sig_atomic_t g_traceChanging = 0;

// What the fatal-signal handler writes, made beforehand: it may not allocate.
struct FatalReport
{
    std::string logPath;
    // Both files are written under a temporary name and renamed when finished, so a reader of the
    // final name does not meet a half-written one.
    std::string logTempPath;
    std::string restartPath;
    std::string restartTempPath;
    std::string header;
    // Two buffers: recoveryIndex names the one the signal handler reads, and SetCrashRecoveryPaths
    // fills the other.
    std::string recovery[2];
    std::atomic<int> recoveryIndex{0};
};
FatalReport g_fatal;
volatile std::sig_atomic_t g_inFatalHandler = 0;

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Without an installed clock the time is that of the steady clock, so setting the system time
// neither shortens nor stretches the report interval.
std::int64_t Now()
{
    if (g_clock)
        return g_clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A loop rather than a single removal, because ReportText and others append to CallTrace without
// trimming; the next TraceCall catches up.
void TrimTrace()
{
    while (CallTrace.GetCount() > kCallTraceLength)
        CallTrace.RemoveHead();
}

// The system's lines of the log, in the order the log shows them, the error line aside.
CStringList SystemInformationLines()
{
    CStringList lines;
    CString s;
    lines.AddTail("Hollam Cam v4 - 4.04");
    utsname u{};
    if (uname(&u) == 0)
    {
        int major = 0, minor = 0, build = 0;
        // Parsing stops at the first mismatch and the remaining numbers stay 0: "6.8.0-45-generic"
        // gives 6, 8 and 0, "6.8" gives the same.
        std::sscanf(u.release, "%d.%d.%d", &major, &minor, &build);
        s.Format("OSVERSIONINFO: dwMajorVersion=%i - dwMinorVersion=%i - dwBuildNumber=%i -  dwPlatformId=%i",
                 major, minor, build, 0);
        lines.AddTail(s);
        s.Format("OSVERSIONINFO: szCSDVersion=%s %s %s", u.sysname, u.release, u.version);
        lines.AddTail(s);
    }
    s.Format("Number of CPU(s): %d", static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    lines.AddTail(s);
    struct sysinfo info;
    std::memset(&info, 0, sizeof info);
    if (sysinfo(&info) == 0)
    {
        // The kernel counts memory in units of mem_unit bytes; a unit of 0 is taken as 1 byte.
        unsigned long long unit = info.mem_unit ? info.mem_unit : 1;
        unsigned long long total = info.totalram * unit;
        unsigned long long available = (info.freeram + info.bufferram) * unit;
        // Integer arithmetic rounds the free share down, so the used share is rounded up: 1000
        // bytes with 255 available give 100 - 25 = 75. A total of 0 would divide by zero and
        // yields 0 instead.
        long used = total ? static_cast<long>(100 - available * 100 / total) : 0;
        s.Format("Installed RAM: %ldMB", static_cast<long>(total / 1048576));
        lines.AddTail(s);
        s.Format("Percent of used RAM: %%%ld", used);
        lines.AddTail(s);
        s.Format("Memory Available: %ldKB", static_cast<long>(available / 1024));
        lines.AddTail(s);
    }
    // A screen can be asked for only when the application object is a GUI one. Otherwise the
    // resolution line shows zeros and the lines after it are left out.
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    // Qt reports the size in device-independent pixels; the ratio turns it into physical ones, for
    // example 1920x1080 at ratio 2 into 3840x2160.
    QSize size = screen ? screen->size() * screen->devicePixelRatio() : QSize(0, 0);
    s.Format("Screen resolution: %dx%d\r\nWidth: %d pixels\r\nHeight: %d pixels", size.width(), size.height(),
             size.width(), size.height());
    lines.AddTail(s);
    if (screen)
    {
        // Adding 0.5 before the cut rounds to the nearest whole rate: 59.94 becomes 60, not 59.
        s.Format("Refresh frequency: %d Hz", static_cast<int>(screen->refreshRate() + 0.5));
        lines.AddTail(s);
        s.Format("Pixel Height: %ld", static_cast<long>(size.height()));
        lines.AddTail(s);
        s.Format("Pixel Width: %ld", static_cast<long>(size.width()));
        lines.AddTail(s);
        s.Format("Color depth: %ld Bits per pixel.", static_cast<long>(screen->depth()));
        lines.AddTail(s);
    }
    return lines;
}

// Writes the whole text through a temporary file; false when it cannot.
bool WriteTextFile(const CString& path, const CString& text)
{
    CString temp = path + ".tmp";
    try
    {
        // The order is write, close, rename: a failure in any of these steps leads to the catch
        // block, which removes the temporary file and leaves the rename undone or failed.
        CFile file(temp, CFile::modeCreate | CFile::modeWrite);
        file.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
        file.Close();
        CFile::Rename(temp, path);
        return true;
    }
    catch (const CFileException&)
    {
        ::unlink(temp);
        return false;
    }
}

// Async-signal-safe output.
void WriteAll(int fd, const char* p, size_t n)
{
    // One write() may take just a part of the bytes, so the rest is offered again. An interrupted
    // call is repeated; any other failure drops the rest silently, since the signal handler has
    // nowhere to report it.
    while (n > 0)
    {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}
void WriteText(int fd, const char* s)
{
    WriteAll(fd, s, std::strlen(s));
}

const char* SignalText(int sig)
{
    switch (sig)
    {
    case SIGSEGV:
        return "SIGSEGV (invalid memory reference)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGFPE:
        return "SIGFPE (arithmetic exception)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGABRT:
        return "SIGABRT (abort)";
    default:
        return "fatal signal";
    }
}

// The Windows exception code that stands for the signal, 0 when none does.
DWORD SignalCode(int sig, const siginfo_t* info)
{
    // si_code tells the cause within one signal, such as an integer division by zero within
    // SIGFPE. Without info it counts as 0 and the default of each signal applies.
    int code = info ? info->si_code : 0;
    switch (sig)
    {
    case SIGSEGV:
        return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
        return code == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGFPE:
        switch (code)
        {
        case FPE_INTDIV:
            return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV:
            return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND:
            return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES:
            return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTINV:
            return EXCEPTION_FLT_INVALID_OPERATION;
        default:
            return 0;
        }
    case SIGILL:
        return code == ILL_PRVOPC ? EXCEPTION_PRIV_INSTRUCTION : EXCEPTION_ILLEGAL_INSTRUCTION;
    default:
        return 0;
    }
}

void ReportText(const char* where, const CString& description, CStringList* paths)
{
    // A report that falls inside the interval leaves no trace and does not move the gate. With
    // reports at 100, 130 and 160 seconds the second is dropped and the third shown, since 160 -
    // 100 is not below 60.
    std::int64_t now = Now();
    if (g_lastReport && now - *g_lastReport < kReportInterval)
        return;
    // Set before the first message box, so that a failure reported while the boxes are open meets
    // a closed gate instead of stacking another box on top.
    g_lastReport = now;
    TraceCall(where);
    CallTrace.AddTail(description);
    AfxMessageBox(63916, MB_OK | MB_ICONERROR);
    SaveModifiedDrawings(paths);
    MailErrorReport();
}

// Percent-encodes everything but unreserved characters and those in keep. A "&" in a subject
// becomes "%26"; left plain it would start a new field of the URL.
CString Encode(const CString& s, const char* keep = "")
{
    return CString(QUrl::toPercentEncoding(s.ToQString(), QByteArray(keep)).toStdString());
}
} // namespace

void TraceCall(const char* text)
{
    // The flag must enclose both the append and the trimming: a signal arriving in between would
    // find the list's links half changed.
    g_traceChanging = 1;
    CallTrace.AddTail(CString(text));
    TrimTrace();
    g_traceChanging = 0;
}

void TracePoint(double x, double y)
{
    CString s;
    s.Format("%.7lf, %.7lf", x, y);
    TraceCall(s);
}

CString DescribeException(std::exception_ptr e)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so it is answered here.
    if (!e)
        return "Unknown exception.";
    try
    {
        // Rethrowing is the way to get at the type of the held exception. The handlers are tried
        // in order, so the class library's own descriptions come before the general what().
        std::rethrow_exception(e);
    }
    catch (const CSeException& se)
    {
        CString text;
        se.FormatDescription(text);
        return text;
    }
    catch (const CException& ce)
    {
        CString text;
        if (ce.GetErrorMessage(text) && !text.IsEmpty())
            return text;
        return "Unknown exception.";
    }
    catch (const std::exception& se)
    {
        return CString(se.what());
    }
    catch (...)
    {
        return "Unknown exception.";
    }
}

void ReportException(const char* where, const std::exception& e, CStringList* paths)
{
    CString description;
    // Asks for the dynamic type in the same order as DescribeException, so both overloads of
    // ReportException trace the same text for the same exception.
    if (auto* se = dynamic_cast<const CSeException*>(&e))
        se->FormatDescription(description);
    else if (auto* ce = dynamic_cast<const CException*>(&e))
    {
        if (!ce->GetErrorMessage(description) || description.IsEmpty())
            description = "Unknown exception.";
    }
    else
        description = e.what();
    ReportText(where, description, paths);
}

void ReportException(const char* where, std::exception_ptr e, CStringList* paths)
{
    ReportText(where, DescribeException(e), paths);
}

void SetCrashReportClock(CrashReportClock clock)
{
    g_clock = std::move(clock);
    // Times of another clock mean nothing on this one: the gate opens.
    g_lastReport.reset();
}

void SetOpenDrawings(COpenDrawings* drawings)
{
    g_openDrawings = drawings;
}

void SaveModifiedDrawings(CStringList* paths)
{
    if (!g_openDrawings)
        return;
    int count = g_openDrawings->GetCount();
    int modified = 0;
    for (int i = 0; i < count; ++i)
        if (g_openDrawings->IsModified(i))
            ++modified;
    if (modified == 0 || AfxMessageBox(63922, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    for (int i = 0; i < count; ++i)
    {
        if (g_openDrawings->IsModified(i))
            g_openDrawings->SaveAs(i);
        // Asked after SaveAs, so that the list receives the name the user has just chosen. A
        // drawing without a path is left out.
        CString path = g_openDrawings->GetPath(i);
        if (!path.IsEmpty() && paths)
            paths->AddTail(path);
    }
}

void TraceSystemInformation()
{
    CString error;
    error.Format("Error: %s\r\n", std::strerror(errno));
    CallTrace.AddHead(error);
    CStringList lines = SystemInformationLines();
    // AddHead reverses the order, so the lines are taken from the last to the first. With lines A
    // and B the trace ends up as A, B, the error line, then the earlier entries.
    for (POSITION pos = lines.GetTailPosition(); pos;)
        CallTrace.AddHead(lines.GetPrev(pos));
}

void TraceExceptionRecord(const EXCEPTION_RECORD* record)
{
    for (; record; record = record->ExceptionRecord)
        CallTrace.AddTail(CString("EXCEPTION code: ") + CSeException::TraceCodeName(record->ExceptionCode));
}

CString GetErrorLogPath()
{
    return g_strTempFolder + "log.txt";
}

CString GetCrashRestartListPath()
{
    return g_strTempFolder + "restart.txt";
}

CString GetSupportAddress()
{
    CIniFile ini;
    return ini.GetString("Settings", "SupportAddress", "");
}

void MailErrorReport()
{
    if (AfxMessageBox(63919, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Has to come before the loop below, which copies the whole of CallTrace into the log.
    TraceSystemInformation();
    CString log;
    for (POSITION pos = CallTrace.GetHeadPosition(); pos;)
        log += CallTrace.GetNext(pos) + "\n";
    CString path = GetErrorLogPath();
    // Without a written log there is nothing to attach, so no mail is offered.
    if (!WriteTextFile(path, log))
        return;
    CMapiMail mail;
    if (mail.TakeError() != 0)
        return;
    mail.AddRecipients(GetSupportAddress());
    mail.SetSubject(LoadResString(63917));
    mail.AddAttachment(path);
    mail.SetNoteText(LoadResString(63918));
    if (mail.Send(MAPI_DIALOG | MAPI_LOGON_UI))
        AfxMessageBox(63920, MB_OK);
}

CMapiMail::CMapiMail() = default;

CMapiMail::~CMapiMail() = default;

int CMapiMail::TakeError()
{
    int e = m_nError;
    m_nError = 0;
    return e;
}

void CMapiMail::AddRecipients(const char* text)
{
    CString all(text);
    int start = 0;
    // Tokenize sets start to -1 when no piece is left, which ends the loop. Blank pieces are
    // skipped: "one; two;" adds "one" and "two".
    while (start >= 0)
    {
        CString part = all.Tokenize(";", start);
        part.Trim();
        if (!part.IsEmpty())
            m_recipients.AddTail(part);
    }
}

void CMapiMail::SetSubject(const char* text)
{
    m_strSubject = text;
}

void CMapiMail::AddAttachment(const char* path, const char*)
{
    m_attachments.AddTail(CString(path));
}

CString CMapiMail::BuildUrl() const
{
    CString to;
    for (POSITION pos = m_recipients.GetHeadPosition(); pos;)
    {
        if (!to.IsEmpty())
            to += ",";
        to += Encode(m_recipients.GetNext(pos), "@");
    }
    // The attachment paths join the note text before encoding, so their line feeds and special
    // characters are encoded along with it.
    CString body = m_strNoteText;
    for (POSITION pos = m_attachments.GetHeadPosition(); pos;)
        body += "\n" + m_attachments.GetNext(pos);
    return "mailto:" + to + "?subject=" + Encode(m_strSubject) + "&body=" + Encode(body);
}

bool CMapiMail::Send(UINT)
{
    // BuildUrl has already percent-encoded its parts; fromEncoded takes them as such instead of
    // treating the text as raw input.
    QUrl url = QUrl::fromEncoded(QByteArray(BuildUrl().GetString()));
    if (!QDesktopServices::openUrl(url))
    {
        AfxMessageBox(61842, MB_OK);
        return false;
    }
    return true;
}

void TopLevelExceptionFilter(int sig, siginfo_t* info, void*)
{
    // A fault inside the handler itself ends here, without touching the files again. The exit
    // status follows the shell's convention: signal 11 gives 139.
    if (g_inFatalHandler)
        ::_exit(128 + sig);
    g_inFatalHandler = 1;

    int fd = ::open(g_fatal.logTempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0)
    {
        WriteAll(fd, g_fatal.header.data(), g_fatal.header.size());
        WriteText(fd, "Error: ");
        WriteText(fd, SignalText(sig));
        WriteText(fd, "\r\n\n");
        // When the signal interrupted TraceCall, walking the list could follow a broken link, so
        // the entries are left out and the rest of the log is still written.
        if (!g_traceChanging)
            for (POSITION pos = CallTrace.GetHeadPosition(); pos;)
            {
                const CString& entry = CallTrace.GetNext(pos);
                WriteAll(fd, entry.GetString(), static_cast<size_t>(entry.GetLength()));
                WriteText(fd, "\n");
            }
        WriteText(fd, "EXCEPTION code: ");
        WriteText(fd, CSeException::TraceCodeName(SignalCode(sig, info)));
        WriteText(fd, "\n");
        ::close(fd);
        ::rename(g_fatal.logTempPath.c_str(), g_fatal.logPath.c_str());
    }
    // Written even when no drawing is open: the mere existence of the file tells
    // OfferRestartAfterCrash that the last run ended in a fault.
    fd = ::open(g_fatal.restartTempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0)
    {
        const std::string& list = g_fatal.recovery[g_fatal.recoveryIndex.load()];
        WriteAll(fd, list.data(), list.size());
        ::close(fd);
        ::rename(g_fatal.restartTempPath.c_str(), g_fatal.restartPath.c_str());
    }

    // End with the signal itself, so that the exit status tells what happened.
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    // A signal is blocked while its own handler runs. Without unblocking it, raise() would leave
    // it pending and the _exit below would end the program instead.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

void InstallCrashHandlers()
{
    // Paths and system lines are built now, because building them allocates memory, which the
    // signal handler must not do.
    g_fatal.logPath = GetErrorLogPath().str();
    g_fatal.logTempPath = g_fatal.logPath + ".tmp";
    g_fatal.restartPath = GetCrashRestartListPath().str();
    g_fatal.restartTempPath = g_fatal.restartPath + ".tmp";
    std::string header;
    CStringList lines = SystemInformationLines();
    for (POSITION pos = lines.GetHeadPosition(); pos;)
        header += lines.GetNext(pos).str() + "\n";
    g_fatal.header = header;

    // A stack of its own, so that a stack overflow can still be reported.
    static std::vector<char> alternateStack(256 * 1024);
    stack_t ss;
    std::memset(&ss, 0, sizeof ss);
    // The vector is static because the kernel keeps using this memory after the function has
    // returned. It serves the handler through SA_ONSTACK below.
    ss.ss_sp = alternateStack.data();
    ss.ss_size = alternateStack.size();
    ::sigaltstack(&ss, nullptr);

    // An exception that no handler caught ends in abort(); its text goes into the trace first.
    std::set_terminate(
        []
        {
            // Null when terminate was called without an exception in flight. The abort() that
            // follows raises SIGABRT, so TopLevelExceptionFilter writes the log with this text in
            // it.
            if (std::exception_ptr e = std::current_exception())
                CallTrace.AddTail(DescribeException(e));
            std::abort();
        });

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = TopLevelExceptionFilter;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // An empty mask leaves the other fatal signals deliverable while the handler runs, so a
    // different second fault reaches the g_inFatalHandler check.
    sigemptyset(&sa.sa_mask);
    for (int sig : kFatalSignals)
        ::sigaction(sig, &sa, nullptr);
}

void SetCrashRecoveryPaths(const CStringList& paths)
{
    std::string list;
    for (POSITION pos = paths.GetHeadPosition(); pos;)
        list += paths.GetNext(pos).str() + "\n";
    // The handler reads the other buffer while this one changes.
    int next = 1 - g_fatal.recoveryIndex.load();
    g_fatal.recovery[next] = std::move(list);
    // Published only after the buffer is complete. With index 0 in use, buffer 1 is filled and
    // then the index becomes 1; the next call fills buffer 0.
    g_fatal.recoveryIndex.store(next);
}

bool OfferRestartAfterCrash(const std::function<void(const CString& path)>& openDrawing)
{
    CString listPath = GetCrashRestartListPath();
    if (!CFile::Exists(listPath))
        return false;
    CStringList paths;
    {
        // The enclosing block ends the file object's life before the list is deleted.
        CStdioFile file;
        if (file.Open(listPath, CFile::modeRead | CFile::typeText))
        {
            CString line;
            while (file.ReadString(line))
                if (!line.IsEmpty())
                    paths.AddTail(line);
        }
    }
    ::unlink(listPath);
    // The list is already deleted here, so a drawing that brings the program down while opening is
    // not offered again from this old list.
    if (!paths.IsEmpty() && AfxMessageBox(63921, MB_YESNO | MB_ICONQUESTION) == IDYES && openDrawing)
        for (POSITION pos = paths.GetHeadPosition(); pos;)
            openDrawing(paths.GetNext(pos));
    return true;
}
