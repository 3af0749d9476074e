/*
 * Creates the hook set on the first call and returns that same one ever after.
 */
#include "ui/browser/BrowserNavigationSeams.h"

BrowserNavigationSeams& BrowserNavigationSeams::installed()
{
    static BrowserNavigationSeams seams;
    return seams;
}
