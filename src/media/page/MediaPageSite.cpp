#include "media/page/MediaPageSite.h"

#include "app/AppState.h"

bool MediaLoadPacer::ProgramClosing()
{
    return AppInit::State().bAppClosing;
}
