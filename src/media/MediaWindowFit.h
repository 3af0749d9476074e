#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// The size a media window takes for the media its page plays: a strip 240 pixels wide for
// sound (64 high, a playlist as high as its player), the picture's size for video and pictures
// (plus 64 for the player's controls) where it is at least 240 wide or 64 high. Every length is in
// pixels, the band of the visible bars too, so the bars always keep their room above the page.
namespace MediaWindowFit {

struct Facts
{
    int windowState = 0; // 0 normal, 1 minimised, 2 maximised: only a normal window is fitted
    QSize frame;         // the window's outer size
    QSize client;        // its client area: the bars and the page
    // Screen rectangles of the visible bars among the animation bar, the toolbar and the
    // address bar; their band is added only while the animation bar shows.
    QList<QRect> visibleBars;
    bool animBarVisible = false;
    bool isPlayerWindow = false;
    bool playlist = false; // the player plays a playlist
    bool hasCurrentMedia = false;
    bool audio = false; // the current media is sound only
    int imageSourceWidth = 0;
    int imageSourceHeight = 0;
    int playerHeight = 0; // the player element's rendered height
};

struct Fit
{
    QSize frame;          // the window's new outer size (its present size when unchanged)
    bool resized = false; // the page's Status becomes 'Resized'
};

Fit FitMediaWindow(const Facts& facts);

// Whether the page's Status asks for a fit: media opened ('OpenResizeReady') or playing started
// ('ResizeReady', 'TransResizeReady').
bool IsReadyStatus(const QString& status);

// The vertical span of the bars: the greatest bottom less the smallest top; 0 without bars.
int BarBand(const QList<QRect>& bars);

} // namespace MediaWindowFit
