#pragma once
// The file hand-off between programs of the family. A running program listens on a local
// socket "NomeFileDaAprire-<program>" in the user's private runtime folder; the sender
// writes message 1025 with the zero-terminated path and waits until the receiver has
// handled it. Only the same user can reach the socket: the folder is the user's alone and
// the receiver checks the peer's user id as well.
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QObject>

#include "platform/afx/String.h"

#include <QObject>

class QLocalServer;
class QLocalSocket;

inline constexpr unsigned kFileHandoffMessage = 1025;
inline constexpr const char* kFileHandoffMapping = "NomeFileDaAprire";
// The stand-alone CAD program of the family, which receives drawings.
inline constexpr const char* kCadProgramName = "Tarnel";

// The socket path of a program's receiver.
CString FileHandoffSocketPath(const char* program);

// Sender.
class CInstanceLink
{
public:
    CInstanceLink() = default;

    // Refreshes both members; TRUE when a running program or an installed one is known.
    BOOL IsAvailable();
    // With a running program the file is sent to it, else the installed program is started
    // with it, else the desktop opens it with the program it associates.
    void OpenInRunningInstance(const CString& path);
    // False when the receiver could not be reached or did not answer.
    bool SendFileName(const CString& path);
    void StartProgram(const CString& path);
    // The executable recorded by the installed CAD program, or empty.
    CString FindInstalledExe() const;

    // Socket of the running receiver, or empty (in place of its main window).
    CString m_strTarget;
    CString m_strExePath;
    // The program addressed; the CAD program unless a caller changes it.
    CString m_strProgram = kCadProgramName;
};

// The socket path when a receiver of the program answers, else empty.
CString FindRunningMainWindow(const char* program);

// Receiver: the main frame's side of message 1025.
class CInstanceLinkServer : public QObject
{
    Q_OBJECT
public:
    explicit CInstanceLinkServer(QObject* parent = nullptr);
    ~CInstanceLinkServer() override;

    // Call only while holding the program's instance guard: a stale socket is replaced.
    bool Listen(const char* program);
    void Close();
    bool IsListening() const;

signals:
    // A path was handed over (not checked yet: the receiver decides what to open).
    void fileHanded(const CString& path);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QLocalServer* m_pServer;
};
