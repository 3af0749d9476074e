#include "media/MediaWindowFit.h"

#include <algorithm>

namespace MediaWindowFit {

namespace {
constexpr int kAudioStripWidth = 240;
constexpr int kAudioStripHeight = 64;
constexpr int kPlayerControlsHeight = 64;
} // namespace

bool IsReadyStatus(const QString& status)
{
    return status == QLatin1String("OpenResizeReady") || status == QLatin1String("ResizeReady") ||
           status == QLatin1String("TransResizeReady");
}

int BarBand(const QList<QRect>& bars)
{
    if (bars.isEmpty())
        return 0;
    int top = bars.first().top();
    int bottom = bars.first().y() + bars.first().height();
    for (const QRect& bar : bars) {
        top = std::min(top, bar.top());
        bottom = std::max(bottom, bar.y() + bar.height());
    }
    return bottom - top;
}

Fit FitMediaWindow(const Facts& facts)
{
    Fit fit{facts.frame, false};
    if (facts.windowState != 0 || !facts.hasCurrentMedia || !facts.isPlayerWindow)
        return fit;
    const int frameWidth = facts.frame.width() - facts.client.width();
    const int frameHeight = facts.frame.height() - facts.client.height();
    const int band = facts.animBarVisible ? BarBand(facts.visibleBars) : 0;
    if (facts.audio) {
        fit.frame.setWidth(frameWidth + kAudioStripWidth);
        fit.frame.setHeight(frameHeight + (facts.playlist ? facts.playerHeight : kAudioStripHeight) + band);
    } else {
        if (facts.imageSourceWidth >= kAudioStripWidth)
            fit.frame.setWidth(frameWidth + facts.imageSourceWidth);
        if (facts.imageSourceHeight >= kAudioStripHeight)
            fit.frame.setHeight(frameHeight + facts.imageSourceHeight + kPlayerControlsHeight + band);
    }
    fit.resized = true;
    return fit;
}

} // namespace MediaWindowFit
