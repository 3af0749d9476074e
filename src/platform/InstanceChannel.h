#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;

// One running instance of the program per user: the first start holds a lock file and
// listens on a local socket; a later start finds the lock taken, hands its texts to the
// first one over the socket and ends. Both live in a folder of the user's runtime
// directory that only the user may enter.
//
// The lock is the system's lock on the lock file (flock), held for as long as the process that
// took it lives, however it ends: a process number written in the file proves nothing, as
// another process (inside a process namespace, the next start itself) may bear it. The lock file
// stays where it is: a start that removed it could leave two holders of two files.
//
// A message is the text's length in characters and its byte count (32 bits each, little
// endian), then the text's bytes in UTF-8, at most kMaxMessageBytes of them. The receiver
// answers each message with one byte: 1 when it took the message, 0 when it refused it; a text
// is taken once its keeper has kept it (KeepTakenTextsWith). A text
// longer than that is sent as its header alone, which the receiver refuses, tells of
// (messageTooLong) and ends the connection on; the sender goes on with its next text over a new
// one. The length word's top bit says that the sender confirms a taken answer with one byte (1)
// before it reports the text taken: the receiver acts on the text only then, so a sender that
// gave up waiting for the answer (and said the text was not taken) never sees it open after all
// (messageWithdrawn). A message without the bit, from a start of an earlier version, is acted on
// as it comes.
// Where the first instance keeps a later start's text before it answers that it took it.
class TakenTextKeeper
{
public:
    virtual ~TakenTextKeeper() = default;
    // Keeps the text where neither an end nor a kill of the program loses it; false when it could
    // not, and the text is refused.
    virtual bool KeepTaken(const QString& text) = 0;
};

class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;

    // name: the lock's name, the same for every start of the program.
    explicit InstanceChannel(const QString& name, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Takes the lock: true for the first instance. A lock file left by a process that has ended is
    // taken over, whatever process number it names. What stands at the lock's place or the
    // folder's and can hold no lock (a folder, a link, a socket, a file this user may not open) is
    // moved aside as "<name>.damaged" (LockPlaceNotice says so) and the lock made, unless a program
    // listens: one that runs without the lock (a start of an earlier version) takes the texts. A
    // folder where the socket belongs, which would keep the first instance from listening, is
    // moved aside too once the lock is taken.
    // False when another start holds the lock, and when no lock can be made at all
    // (LockFault): no start may then run unless it finds no one listening, which it cannot
    // know, so it hands over or does not run.
    bool IsFirstInstance();
    // What stood at the lock's place and was moved aside, in a sentence for the user; empty when
    // nothing was.
    QString LockPlaceNotice() const { return m_lockPlaceNotice; }
    // Why no lock could be made or taken over, what stands in its way; empty when one was.
    QString LockFault() const { return m_lockFault; }
    // True while this start holds the lock: the first instance, or a later start whose first
    // instance ended before taking its texts (SendCommandLine).
    bool HoldsLock() const { return m_lockHandle >= 0; }

    // The first instance starts taking messages; a socket left by an ended process is
    // removed first. False, with errorString(), when it cannot listen.
    bool Listen();

    // From now on every text is kept by the keeper before it is answered as taken, and refused
    // when it could not be kept.
    void KeepTakenTextsWith(TakenTextKeeper& keeper) { m_keeper = &keeper; }

    // A later start hands its texts over, one message each; an empty list sends one empty
    // message, which asks the first instance only to come to the front. While the first
    // instance is still starting (no socket yet) it tries again until connectWaitMs have
    // passed; each answer is awaited up to answerWaitMs. A text too long is refused and the
    // others still go. Blocks; true when every message was taken, else errorString() says why
    // the first was not. A first instance that ends while nobody listens leaves its lock to this
    // start, which stops handing over and holds it (HoldsLock): this start is the first instance.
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
    // A later start stopped waiting for the answer to the text (and told its user it was not
    // taken) or ended before it confirmed the answer: the text is not acted on.
    void messageWithdrawn(const QString& text);

private:
    enum class Lock
    {
        Taken,
        HeldByAnother,
        Failed,
    };
    Lock takeLock();
    bool ensureFolder();
    // Moves aside what stands at the folder's or the lock's place and can hold no lock, then takes
    // the lock; one start at a time.
    Lock clearPlacesAndTakeLock();
    bool moveAside(const QString& path, int openError);
    // A folder where the socket belongs would keep the first instance from listening: moved aside
    // too, and said in LockPlaceNotice.
    void clearSocketPlace();
    bool someoneListens();
    void acceptConnections();
    // What has come over one connection and is not acted on yet.
    struct Connection
    {
        QByteArray buffer;
        std::optional<QString> unconfirmed; // answered as taken, its sender's confirmation to come
    };
    void readMessages(QLocalSocket* socket, Connection& connection);
    bool connectToFirst(QLocalSocket& socket, int connectWaitMs);

    QString m_name;
    QString m_folder;
    QString m_error;
    QString m_lockPlaceNotice;
    QString m_lockFault;
    int m_lockError = 0;   // the system's error of the last lock file that could not be opened
    int m_lockHandle = -1; // the open lock file while this process holds its lock
    QLocalServer* m_server = nullptr;
    TakenTextKeeper* m_keeper = nullptr;
};
