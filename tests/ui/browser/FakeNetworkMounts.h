#pragma once

#include "platform/NetworkMounts.h"

#include <QStringList>

// The desktop's network mounts as a test sets them: each mount and unmount is recorded and
// answered at once with the outcome set here; a mount that is done adds its location to the
// mounted ones. With a reason set, the desktop offers no mounting.
struct FakeNetworkMounts : NetworkMounts
{
    QString unavailable;
    QList<Location> mounted;
    // What the next mounts come to; the mounted location is named after the address.
    Outcome mountOutcome;
    Outcome unmountOutcome{true, {}, {}};
    // "address user password" for each mount, the root for each unmount.
    QStringList mounts;
    QStringList unmounts;

    QString MountingUnavailableReason() const override { return unavailable; }
    QList<Location> MountedLocations() const override { return mounted; }
    void Mount(const QString& address, const QString& user, const QString& password,
               Finished finished) override
    {
        mounts << address + ' ' + user + ' ' + password;
        if (mountOutcome.done)
            mounted.append({address, address, mountOutcome.folder});
        finished(mountOutcome);
    }
    void Unmount(const QString& uri, Finished finished) override
    {
        unmounts << uri;
        if (unmountOutcome.done)
            mounted.removeIf([&](const Location& location) { return location.uri == uri; });
        finished(unmountOutcome);
    }
};
