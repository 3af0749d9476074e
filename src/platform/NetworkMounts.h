#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// The desktop's network locations (smb://, sftp://, ftp://, dav://...) as GIO and gvfs mount
// them: mounting an address, the locations mounted now with the folder each has on this computer
// (gvfs's own FUSE folder), and unmounting one. Works through GIO's tool `gio`, started with an
// argument list, never through a shell; its questions for a user name and a password are
// answered on its input. Nothing waits for it: every answer comes later, from the event loop, so
// a slow or stale share never holds a window. Tests derive from it to answer for the desktop.
class NetworkMounts
{
public:
    // A mounted network location.
    struct Location
    {
        QString name;   // as the desktop names it, such as "127.0.0.1:2121" or "share on server"
        QString uri;    // its root, such as ftp://127.0.0.1:2121/
        QString folder; // its folder on this computer; empty when the desktop gives it none

        bool operator==(const Location&) const = default;
    };
    using Listed = std::function<void(const QList<Location>&)>;

    // What a mount or an unmount came to: done, or the reason it was not.
    struct Outcome
    {
        bool done = false;
        QString folder; // a mount's folder on this computer
        QString failure;
    };
    using Finished = std::function<void(const Outcome&)>;

    virtual ~NetworkMounts() = default;

    // Empty when the desktop can mount network addresses; else why it cannot, as a sentence.
    virtual QString MountingUnavailableReason() const;
    // Asks the desktop in the background for the network locations mounted now, in its order,
    // each with its folder. Listed is called once, later, from the event loop, unless context has
    // gone by then; with none when the desktop cannot mount or does not answer in time. The answer
    // is kept as the last told.
    void ListMountedLocations(QObject* context, Listed listed);
    // The network locations the desktop told last, whoever asked; none before its first answer.
    const QList<Location>& LastTold() const { return m_lastTold; }
    // Mounts the address, answering the desktop's questions with the user name and password
    // (none given: an anonymous log-in where the server allows one). Finished is called once,
    // later, from the event loop, with the address's folder on this computer when it is mounted.
    virtual void Mount(const QString& address, const QString& user, const QString& password,
                       Finished finished);
    // Unmounts a location by its root; finished as for Mount.
    virtual void Unmount(const QString& uri, Finished finished);

    // --- the rules, reachable without the desktop

    // gio's arguments that mount the address: anonymous when no user name is given.
    static QStringList MountArguments(const QString& address, bool anonymous);
    // The mounts that `gio mount -l` lists whose root is not a local file ("Mount(0): name -> uri").
    static QList<Location> NetworkLocationsListed(const QString& listing);
    // The "local path" that `gio info` prints; empty without one.
    static QString LocalPathOf(const QString& info);
    // gio's own reason from its error output ("gio: <uri>: <reason>"); the last such line.
    static QString FailureOf(const QString& errors);
    // What to type at the end of gio's output so far, when it ends in a question: the user name
    // at "User", the default at "Domain", the password at "Password". Empty when the output asks
    // nothing (yet). A second question for the password means the first was refused: then, as
    // when a password is asked but none was given, there is no answer and gives up is set.
    struct PromptAnswers
    {
        QString user;
        QString password;
        int passwordsAsked = 0;
        bool givesUp = false;
        QByteArray AnswerTo(const QString& output);
    };

protected:
    // Asks the desktop for the mounted network locations; told is called once, later, from the
    // event loop.
    virtual void AskMountedLocations(Listed told) const;

private:
    QList<Location> m_lastTold;
    // Answers that come after the object has gone are dropped.
    QObject m_lifetime;
};
