#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// The media item the player has open, as the page reports it.
struct MediaItemInfo
{
    QString sourceURL;
    int imageSourceWidth = 0; // pixels of a video or picture; 0 for sound
    int imageSourceHeight = 0;
    QString title;     // getItemInfo("Title")
    QString fileType;  // getItemInfo("FileType"): the extension in lower case
    QString mediaType; // getItemInfo("MediaType"): "audio", "video" or "photo"
};

// The last state the media page reported: its hidden fields, its player's state (1 stopped,
// 2 paused, 3 playing, 9 transitioning; 0 before anything was opened or when the media cannot
// play), what it plays and how it shows it.
struct MediaPageState
{
    bool reported = false; // the page has reported at least once
    QString status;        // the "Status" field
    QString lastStatus;    // the "LastStatus" field
    int playState = 0;
    QString url; // the player's URL
    bool hasCurrentMedia = false;
    MediaItemInfo currentMedia;
    int playerHeight = 0; // the player element's rendered height in pixels
    bool fullScreen = false;
};

// The program's side of one media page: the object its player script reaches over the page's
// web channel (as "mediaPage"). The page pushes its whole state on every change and the bridge
// keeps it, so the program reads the player from this mirror and never waits on the page; the
// program's requests go to the page as signals. Only the media page's own script, in the
// program's script world, can reach it (AbstractWebBrowserControl::SetOwnPage).
class MediaPageBridge : public QObject
{
    Q_OBJECT

public:
    explicit MediaPageBridge(QObject* parent = nullptr);

    // The name the page's script finds the bridge under.
    static QString ChannelName();
    // The player script the page needs (resources/media/player.js).
    static QString PlayerScript();
    // The bridge a window keeps for its media page (a direct child named ChannelName()); none
    // before the window's first media page.
    static MediaPageBridge* Of(const QObject& window);

    const MediaPageState& State() const { return m_state; }
    // Forgets the page's state: a new page reports its own.
    void Reset();

    // Requests to the page's player.
    void Play() { Q_EMIT playRequested(); }
    void Pause() { Q_EMIT pauseRequested(); }
    void Stop() { Q_EMIT stopRequested(); }
    // Sets the player's URL, which opens it anew (and plays it when the page starts by itself):
    // the player loads it as the page's own address is loaded (MediaHostPage::SourceOf).
    void SetURL(const QString& url);
    void Close() { Q_EMIT closeRequested(); }
    void SetStatus(const QString& status) { Q_EMIT statusRequested(status); }

public Q_SLOTS:
    // The page's report of its state (see player.js); values of the wrong type read as empty.
    void pushState(const QVariantMap& state);

Q_SIGNALS:
    void playRequested();
    void pauseRequested();
    void stopRequested();
    // source: what the player's element loads for the address url.
    void urlRequested(const QString& url, const QString& source);
    void closeRequested();
    void statusRequested(const QString& status);
    // The mirror changed.
    void stateChanged();

private:
    MediaPageState m_state;
};
