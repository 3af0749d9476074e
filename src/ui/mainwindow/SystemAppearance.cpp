/*
 * Reads three facts about the desktop's look from the registry. The scheme name and the glass
 * switch are returned directly, while DetectWindowsTheme stores its result in the static
 * s_nThemeActive, which is 0 until that method has run. The two methods that use cRegistry catch
 * its exceptions, so a failed read does not reach their callers.
 */
#include "ui/mainwindow/SystemAppearance.h"

#include "app/RegistryHelpers.h"
#include "app/settings/cRegistry.h"

#include <exception>

QString SystemAppearance::GetAppearanceScheme()
{
    const quint32 key =
        AppInit::RegOpenKeyRead(cRegistry::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Appearance"));
    const QString scheme = AppInit::RegQueryString(key, QStringLiteral("current"));
    AppInit::RegCloseKey(key);
    return scheme;
}

bool SystemAppearance::IsDwmGlassEnabled()
{
    try {
        cRegistry registry;
        registry.setClassKey(cRegistry::HKEY_LOCAL_MACHINE);
        registry.setSectionKey(QStringLiteral("SOFTWARE\\Microsoft\\DWM"));
        registry.setValueKey(QStringLiteral("Glass"));
        bool isNumber = false;
        const int glass = registry.Value().toInt(&isNumber);
        // A missing or non-numeric value fails isNumber, so it counts as switched off.
        return isNumber && glass == 1;
    } catch (const std::exception&) {
        return false;
    }
}

void SystemAppearance::DetectWindowsTheme()
{
    // Cleared before the read, so a path that finds no number ends with 0.
    s_nThemeActive = 0;
    try {
        cRegistry registry;
        registry.setClassKey(cRegistry::HKEY_CURRENT_USER);
        registry.setSectionKey(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager"));
        QStringList names;
        int count = 0;
        if (!registry.EnumerateValues(names, count) || count == 0)
            return;
        registry.setValueKey(QStringLiteral("ThemeActive"));
        bool isNumber = false;
        // The value is read as text and trimmed first, so " 1 " also gives 1.
        const int active = registry.Value().toString().trimmed().toInt(&isNumber);
        if (isNumber)
            s_nThemeActive = active;
    } catch (const std::exception&) {
        // a value that cannot be read leaves the theme state as it was
    }
}
