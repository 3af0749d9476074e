/*
 * Points HOME and the XDG variables into a temporary folder, noting each earlier state on the way,
 * and replays those notes on destruction, before the folder member itself goes.
 */
#include "TempHome.h"

#include <QDir>
#include <QFile>

TempHome::TempHome()
{
    const QByteArray home = QFile::encodeName(m_dir.path());
    set("HOME", home);
    set("XDG_CONFIG_HOME", home + "/.config");
    set("XDG_DATA_HOME", home + "/.local/share");
    set("XDG_CACHE_HOME", home + "/.cache");
    set("XDG_RUNTIME_DIR", home + "/.runtime");
    QDir(m_dir.path()).mkpath(".runtime");
    QFile::setPermissions(m_dir.path() + "/.runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TempHome::~TempHome()
{
    // Newest first, so a name set twice would end with its oldest value.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
        if (it->second)
            qputenv(it->first.constData(), *it->second);
        else
            qunsetenv(it->first.constData());
    }
}

void TempHome::set(const char* name, const QByteArray& value)
{
    // Noted before the write; nullopt keeps an unset variable apart from an empty one.
    m_saved.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    qputenv(name, value);
}
