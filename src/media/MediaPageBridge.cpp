/*
 * Keeps a copy of the state a media page reports and passes the program's requests to the page as
 * signals. Each report replaces the whole copy before stateChanged is emitted, so a directly
 * connected receiver already reads the new state.
 */
#include "media/MediaPageBridge.h"

#include "media/MediaHostPage.h"

#include <QFile>

namespace {

QString bridgeText(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

int bridgeNumber(const QVariantMap& map, const char* key)
{
    bool ok = false;
    const double value = map.value(QLatin1String(key)).toDouble(&ok);
    // The range is checked before the cast, since converting a double that does not fit an int is
    // undefined; 480.6 gives 480, while -1 and NaN give 0.
    return ok && value >= 0 && value < 1e9 ? static_cast<int>(value) : 0;
}

} // namespace

MediaPageBridge::MediaPageBridge(QObject* parent) : QObject(parent) {}

QString MediaPageBridge::ChannelName()
{
    return QStringLiteral("mediaPage");
}

QString MediaPageBridge::PlayerScript()
{
    QFile file(QStringLiteral(":/vantrel/media/player.js"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

MediaPageBridge* MediaPageBridge::Of(const QObject& window)
{
    // The search goes by object name, which the constructor does not set: whoever makes the bridge
    // must name it ChannelName() and make the window its parent.
    return window.findChild<MediaPageBridge*>(ChannelName(), Qt::FindDirectChildrenOnly);
}

void MediaPageBridge::SetURL(const QString& url)
{
    Q_EMIT urlRequested(url, MediaHostPage::SourceOf(url));
}

void MediaPageBridge::Reset()
{
    m_state = MediaPageState();
}

void MediaPageBridge::pushState(const QVariantMap& state)
{
    // Starts from defaults, so a field absent from this report does not keep its value from the
    // last one.
    MediaPageState next;
    next.reported = true;
    next.status = bridgeText(state, "status");
    next.lastStatus = bridgeText(state, "lastStatus");
    next.playState = bridgeNumber(state, "playState");
    next.url = bridgeText(state, "url");
    next.playerHeight = bridgeNumber(state, "playerHeight");
    next.fullScreen = state.value(QStringLiteral("fullScreen")).toBool();
    const QVariant media = state.value(QStringLiteral("currentMedia"));
    if (media.typeId() == QMetaType::QVariantMap) {
        const QVariantMap item = media.toMap();
        next.hasCurrentMedia = true;
        next.currentMedia.sourceURL = bridgeText(item, "sourceURL");
        next.currentMedia.imageSourceWidth = bridgeNumber(item, "imageSourceWidth");
        next.currentMedia.imageSourceHeight = bridgeNumber(item, "imageSourceHeight");
        next.currentMedia.title = bridgeText(item, "title");
        next.currentMedia.fileType = bridgeText(item, "fileType");
        next.currentMedia.mediaType = bridgeText(item, "mediaType");
    }
    m_state = next;
    Q_EMIT stateChanged();
}
