/*
 * Hands a file path from one program to another over a local socket, or else starts the installed
 * program or asks the desktop to open the file. The sender finds its target with IsAvailable, then
 * writes one block: two 32-bit words, lowest byte first, followed by the path and its zero. The
 * receiver checks who connected, waits until the whole block is in, emits fileHanded and only then
 * answers with one byte, which SendFileName waits for.
 */
#include "shell/InstanceLink.h"

#include "platform/win/KnownFolders.h"
#include "platform/win/PrivateProfile.h"
#include "shell/InstanceGuard.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QUrl>

#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr int kTimeoutMs = 5000;
// Longer paths than the system allows are refused by the receiver.
constexpr quint32 kMaxBlock = 4097;

// The kernel supplies these credentials for the connected peer, so the sender cannot choose them.
// A closed socket has descriptor -1 and fails, as does an error of getsockopt.
bool PeerIsSameUser(const QLocalSocket* socket)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}
} // namespace

CString FileHandoffSocketPath(const char* program)
{
    return CInstanceGuard::RuntimeFolder() + kFileHandoffMapping + "-" + program;
}

// Probes by connecting and hanging up without sending anything. The receiver then has nothing to
// parse and just deletes the socket. Can block for a second.
CString FindRunningMainWindow(const char* program)
{
    CString path = FileHandoffSocketPath(program);
    QLocalSocket socket;
    socket.connectToServer(path.ToQString());
    if (!socket.waitForConnected(1000))
        return CString();
    socket.disconnectFromServer();
    return path;
}

BOOL CInstanceLink::IsAvailable()
{
    m_strTarget = FindRunningMainWindow(m_strProgram);
    m_strExePath = FindInstalledExe();
    return !m_strTarget.IsEmpty() || !m_strExePath.IsEmpty();
}

void CInstanceLink::OpenInRunningInstance(const CString& path)
{
    // The other program may have started or ended since the last call, so both members are looked
    // up again.
    IsAvailable();
    if (!m_strTarget.IsEmpty())
        SendFileName(path);
    else if (!m_strExePath.IsEmpty())
        StartProgram(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path.ToQString()));
}

bool CInstanceLink::SendFileName(const CString& path)
{
    if (m_strTarget.IsEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_strTarget.ToQString());
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    QByteArray block;
    auto put = [&block](quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            block.append(static_cast<char>(v >> (8 * i)));
    };
    // The path "/tmp/a.dxf" has 10 characters: this writes 01 04 00 00 (1025), then 0B 00 00 00
    // (11, the zero counted), then 11 bytes, 19 in all.
    put(kFileHandoffMessage);
    put(static_cast<quint32>(path.GetLength() + 1));
    block.append(path.GetString(), path.GetLength() + 1);
    socket.write(block);
    if (!socket.waitForBytesWritten(kTimeoutMs))
        return false;
    // The receiver answers once it has handled the message.
    bool handled = socket.waitForReadyRead(kTimeoutMs) && !socket.readAll().isEmpty();
    socket.disconnectFromServer();
    return handled;
}

void CInstanceLink::StartProgram(const CString& path)
{
    // The program and the file go as separate arguments: no shell ever sees the path.
    QProcess::startDetached(m_strExePath.ToQString(), {path.ToQString()});
}

CString CInstanceLink::FindInstalledExe() const
{
    CString record = GetKnownFolder(KnownFolder::Config) + "TarnelTeam software/" + m_strProgram + ".ini";
    CString exe = GetPrivateProfileString("Installazione", "ExeFileName", "", record, 1024);
    // The record may hold Windows separators, with which the file would not be found here.
    exe.Replace('\\', '/');
    QFileInfo info(exe.ToQString());
    return info.isFile() && info.isExecutable() ? exe : CString();
}

CInstanceLinkServer::CInstanceLinkServer(QObject* parent) : QObject(parent), m_pServer(new QLocalServer(this))
{
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &CInstanceLinkServer::OnNewConnection);
}

CInstanceLinkServer::~CInstanceLinkServer()
{
    Close();
}

bool CInstanceLinkServer::Listen(const char* program)
{
    QString path = FileHandoffSocketPath(program).ToQString();
    // A socket file left behind by a crashed run would make listen fail.
    QLocalServer::removeServer(path);
    return m_pServer->listen(path);
}

void CInstanceLinkServer::Close()
{
    m_pServer->close();
}

bool CInstanceLinkServer::IsListening() const
{
    return m_pServer->isListening();
}

void CInstanceLinkServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection())
    {
        // Connected before the user check, so that a refused socket is deleted too once abort
        // disconnects it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(socket))
        {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // Bytes that arrived before the connect above raise no new signal, so they are handled at
        // once.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void CInstanceLinkServer::OnReadyRead(QLocalSocket* socket)
{
    // Data may come in pieces. The header is only peeked at, so a later readyRead starts again
    // from the same eight bytes.
    if (socket->bytesAvailable() < 8)
        return;
    QByteArray head = socket->peek(8);
    auto word = [&head](int at)
    {
        quint32 v = 0;
        // Without the step through unsigned char a byte from 0x80 up could be sign-extended and
        // set the higher bits.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<quint32>(static_cast<unsigned char>(head[at + i])) << (8 * i);
        return v;
    };
    quint32 message = word(0);
    quint32 size = word(4);
    if (message != kFileHandoffMessage || size == 0 || size > kMaxBlock)
    {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 8 + static_cast<qint64>(size))
        return;
    socket->read(8);
    QByteArray text = socket->read(size);
    // The block is one zero-terminated path, nothing else.
    if (text.indexOf('\0') != static_cast<int>(size) - 1)
    {
        socket->abort();
        return;
    }
    emit fileHanded(CString(text.constData(), static_cast<int>(size) - 1));
    // Slots connected directly have returned by now, so the byte means handled, not just received.
    socket->write("1", 1);
    socket->flush();
}
