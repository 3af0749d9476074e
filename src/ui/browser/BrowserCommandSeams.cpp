/*
 * Creates the hook set on the first call, with each hook empty.
 */
#include "ui/browser/BrowserCommandSeams.h"

BrowserCommandSeams& BrowserCommandSeams::installed()
{
    static BrowserCommandSeams seams;
    return seams;
}
