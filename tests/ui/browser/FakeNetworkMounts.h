#pragma once

#include "platform/NetworkMounts.h"

#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <utility>

// The desktop's network mounts as a test sets them: each mount and unmount is recorded and
// answered at once with the outcome set here (a mount, with holdAnswers, only when the test calls
// answerQuestions); a mount that is done adds its location to the mounted ones, named as gio
// names it ("bob on host:port"). The mounted locations are told later, from the event loop, as
// the desktop tells them; with holdAnswers, only at answerQuestions. With a reason set, the
// desktop offers no mounting.
struct FakeNetworkMounts : NetworkMounts
{
    QString unavailable;
    QList<Location> mounted;
    // What the next mounts come to.
    Outcome mountOutcome;
    Outcome unmountOutcome{true, {}, {}};
    // "address user password" for each mount, the root for each unmount.
    QStringList mounts;
    QStringList unmounts;
    bool holdAnswers = false;
    // The questions for the mounted locations asked so far, and those not answered yet.
    mutable int questionsAsked = 0;
    mutable QList<std::function<void()>> unanswered;
    // An answer still on its way when the fake goes (at a test's end) goes with it.
    QObject answersLifetime;

    QString MountingUnavailableReason() const override { return unavailable; }
    void AskMountedLocations(Listed told) const override
    {
        ++questionsAsked;
        unanswered.append([this, told] { told(mounted); });
        if (!holdAnswers)
            QTimer::singleShot(0, &answersLifetime, [this] { answerQuestions(); });
    }
    // Tells the mounted locations of this moment to every question not answered yet.
    void answerQuestions() const
    {
        for (const std::function<void()>& answer : std::exchange(unanswered, {}))
            answer();
    }
    void Mount(const QString& address, const QString& user, const QString& password,
               Finished finished) override
    {
        mounts << address + ' ' + user + ' ' + password;
        const auto finish = [this, address, user, finished] {
            if (mountOutcome.done) {
                const QUrl url(address);
                const QString server =
                    url.port() < 0 ? url.host() : url.host() + ':' + QString::number(url.port());
                mounted.append(
                    {user.isEmpty() ? server : user + " on " + server, address, mountOutcome.folder});
            }
            finished(mountOutcome);
        };
        if (holdAnswers)
            unanswered.append(finish);
        else
            finish();
    }
    void Unmount(const QString& uri, Finished finished) override
    {
        unmounts << uri;
        if (unmountOutcome.done)
            mounted.removeIf([&](const Location& location) { return location.uri == uri; });
        finished(unmountOutcome);
    }
};
