#pragma once
// Crash handling: the call trace of handler names, the report of an exception caught by a
// handler (at most one a minute), the error log "log.txt" and the offer to mail it, and
// the fatal-signal handler that writes the log and ends the program.
#include "platform/afx/List.h"
#include "platform/afx/String.h"

#include <csignal>
#include <cstdint>
#include <exception>
#include <functional>

// Entries the call trace keeps.
inline constexpr int kCallTraceLength = 200;
// Seconds between two reports.
inline constexpr int kReportInterval = 60;

// Appends to CallTrace, then drops the oldest entries beyond kCallTraceLength.
void TraceCall(const char* text);
void TracePoint(double x, double y);

// The report of a handler's catch block: traces where and what, shows the problem, offers
// to save the modified drawings and to mail the log. Swallowed within a minute of the
// previous report. Threads other than the user interface's must not call it.
void ReportException(const char* where, const std::exception& e, CStringList* paths = nullptr);
// The same for whatever was caught (catch (...) passes std::current_exception()).
void ReportException(const char* where, std::exception_ptr e, CStringList* paths = nullptr);
// The text a report traces for a caught exception.
CString DescribeException(std::exception_ptr e);

// Seconds of the report gates; tests install their own clock, null restores the real one.
// Either way the gate opens: the next report is shown.
using CrashReportClock = std::function<std::int64_t()>;
void SetCrashReportClock(CrashReportClock clock);

// The open CAD drawings as the report sees them; the shell installs it. Without one
// there is nothing to save.
class COpenDrawings
{
public:
    virtual ~COpenDrawings() = default;
    virtual int GetCount() = 0;
    virtual bool IsModified(int index) = 0;
    // Runs the drawing's save-as; the user chooses the new name or cancels.
    virtual void SaveAs(int index) = 0;
    virtual CString GetPath(int index) = 0;
};
void SetOpenDrawings(COpenDrawings* drawings);

// Asks whether to save when a drawing is modified, saves each modified one under a new
// name, and lists the path of every drawing that has one.
void SaveModifiedDrawings(CStringList* paths);
// Asks, then writes the log and offers the mail with it.
void MailErrorReport();
// Puts the system's description at the head of CallTrace.
void TraceSystemInformation();
// "EXCEPTION code: " and the full name of the code, for each nested record.
struct EXCEPTION_RECORD;
void TraceExceptionRecord(const EXCEPTION_RECORD* record);

// Path of the log: "log.txt" in the temporary folder.
CString GetErrorLogPath();
// The address (one or more, separated by ';') the report goes to: "SupportAddress" of the
// program INI's "Settings" section.
CString GetSupportAddress();

// The mail message, as a mailto: URL handed to the desktop's mail program: recipients,
// subject and note text; attachments cannot travel in such a URL, so their paths are
// written into the text.
class CMapiMail
{
public:
    CMapiMail();
    ~CMapiMail();
    // The error code (0 none), cleared.
    int TakeError();
    void AddRecipients(const char* text);
    void SetSubject(const char* text);
    void AddAttachment(const char* path, const char* displayName = nullptr);
    void SetNoteText(const char* text) { m_strNoteText = text; }
    // The URL that Send opens.
    CString BuildUrl() const;
    // True when the mail program took the message; shows 61842 when it could not be started.
    bool Send(UINT flags);

private:
    int m_nError = 0;
    CStringList m_recipients;
    CStringList m_attachments;
    CString m_strSubject;
    CString m_strNoteText;
};

enum : UINT
{
    MAPI_LOGON_UI = 0x1,
    MAPI_DIALOG = 0x8,
};

// The handler of fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT): writes the log
// and the restart list with async-signal-safe calls only, then ends the program with the
// signal. A second fault while it runs ends the program at once.
void TopLevelExceptionFilter(int signal, siginfo_t* info, void* context);
// Prepares the log's path and system lines and installs TopLevelExceptionFilter on an
// alternate stack of the calling thread, and a terminate handler that traces the
// uncaught exception. The start-up calls it once the folders are known.
void InstallCrashHandlers();
// The paths of the drawings open now, for the restart after a fatal fault; the shell
// calls it whenever a drawing is opened, saved under a new name or closed.
void SetCrashRecoveryPaths(const CStringList& paths);
// Path of the list of drawings left by a fatal fault: "restart.txt" in the temporary folder.
CString GetCrashRestartListPath();
// At start-up: when the last run ended with a fatal fault, asks "Restart Hollam and re-open
// current drawings?" (when it had drawings open) and opens each through the function on
// Yes. The list is removed either way. True when a fault was found.
bool OfferRestartAfterCrash(const std::function<void(const CString& path)>& openDrawing);
