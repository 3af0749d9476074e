#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running instance of the program per user: the first start holds a lock file and
// listens on a local socket; a later start finds the lock taken, hands its texts to the
// first one over the socket and ends. Both live in a folder of the user's runtime
// directory that only the user may enter.
//
// A message is the text's length in characters and its byte count (32 bits each, little
// endian), then the text's bytes in UTF-8, at most kMaxMessageBytes of them. The receiver
// answers each message with one byte: 1 when it took the message, 0 when it refused it. A text
// longer than that is sent as its header alone, which the receiver refuses, tells of
// (messageTooLong) and ends the connection on; the sender goes on with its next text over a new
// one.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;

    // name: the lock's name, the same for every start of the program.
    explicit InstanceChannel(const QString& name, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Takes the lock: true for the first instance. A lock that cannot be made for any
    // reason other than another holder also answers true, so the program still starts. A
    // lock left by a process that has ended is taken over.
    bool IsFirstInstance();

    // The first instance starts taking messages; a socket left by an ended process is
    // removed first. False, with errorString(), when it cannot listen.
    bool Listen();

    // A later start hands its texts over, one message each; an empty list sends one empty
    // message, which asks the first instance only to come to the front. While the first
    // instance is still starting (no socket yet) it tries again until connectWaitMs have
    // passed; each answer is awaited up to answerWaitMs. A text too long is refused and the
    // others still go. Blocks; true when every message was taken, else errorString() says why
    // the first was not.
    bool SendCommandLine(const QStringList& texts, int connectWaitMs = 10000, int answerWaitMs = 30000);

    QString errorString() const { return m_error; }
    QString folderPath() const { return m_folder; }
    QString socketPath() const;
    QString lockPath() const;

    // True when the process at the other end of a connected local socket runs as this user.
    static bool PeerIsSameUser(qintptr socketDescriptor);

Q_SIGNALS:
    // One text from a later start; empty asks only to bring the window to the front. The
    // message is answered once the connected slots have returned.
    void messageReceived(const QString& text);
    // A later start's text of that many bytes in UTF-8 was refused unread: it is longer than a
    // message may be.
    void messageTooLong(qint64 bytes);

private:
    bool ensureFolder();
    void acceptConnections();
    void readMessages(QLocalSocket* socket, QByteArray& buffer);
    bool connectToFirst(QLocalSocket& socket, int connectWaitMs);

    QString m_name;
    QString m_folder;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
