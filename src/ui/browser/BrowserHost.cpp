/*
 * Answers the theme held in the settings, or 0 without settings.
 */
#include "ui/browser/BrowserHost.h"

#include "app/settings/Prefer.h"

int BrowserHost::VisualTheme() const
{
    const Prefer* prefer = Settings();
    return prefer ? prefer->VisualStyle() : 0;
}
