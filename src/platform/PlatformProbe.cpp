/*
 * Answers questions about system and user from Qt and POSIX calls, except the version record,
 * which is constant.
 */
#include "platform/PlatformProbe.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

OsVersionRecord PlatformProbe::versionRecord()
{
    return OsVersionRecord{2, 6, 1, 7601, QString()};
}

QString PlatformProbe::osDisplayName()
{
    return QSysInfo::prettyProductName();
}

bool PlatformProbe::isUserAdmin()
{
    return geteuid() == 0;
}

QString PlatformProbe::logonUserName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown user gives 0 with a null result, so both are tested; the name points into buffer.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}
