/*
 * Each call makes a new control, on the one profile that all calls share.
 */
#include "WebControlFactory.h"

#include "WebBrowserControl.h"
#include "WebProfileFactory.h"

AbstractWebBrowserControl* WebControlFactory::make(const QString& storagePath, QWidget* parent)
{
    return new WebBrowserControl(WebProfileFactory::sharedProfile(storagePath), parent);
}
