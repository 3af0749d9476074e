#include "DownloadOutcomes.h"

DownloadOutcomes& DownloadOutcomes::ofTheRun()
{
    static DownloadOutcomes outcomes;
    return outcomes;
}
