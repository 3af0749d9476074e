/*
 * Acts as an event filter on one window, deciding whether a drag may land there and opening what
 * is dropped. Drag events are only accepted or refused; a drop is tested again, then sorted by
 * Classify into files, a link, text or nothing. OLEDragDrop acts on that result, sending media to
 * the media windows and the rest to the browser maker. Links, including those read from shortcut
 * files, pass through the FTP rewrite first, while plain text and file paths do not.
 */
#include "ui/mainwindow/MainWindowDrops.h"

#include "app/AppState.h"
#include "app/BrowserClassifiers.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "ui/mainwindow/BrowserMaker.h"
#include "ui/services/Services.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace {

const QString kMozUrl = QStringLiteral("text/x-moz-url");

bool canTake(const QMimeData* data)
{
    // The input flag is read afresh on each call, so a drag that began while input was accepted is
    // still refused if the flag is cleared before the drop.
    return data && AppInit::State().bAcceptInput &&
           (data->hasText() || data->hasUrls() || data->hasFormat(kMozUrl));
}

} // namespace

MainWindowDrops::MainWindowDrops(QWidget& window, BrowserMaker& maker, const Services& services,
                                 Prefer* prefer)
    : QObject(&window), m_window(window), m_maker(maker), m_services(services), m_prefer(prefer)
{
    // Both calls are needed: without accepting drops the window gets no drag events, and without
    // the filter they would never reach this object.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool MainWindowDrops::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (canTake(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Refused drags are consumed too, which keeps the window's own handlers from answering
        // them differently.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!canTake(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        OLEDragDrop(drop->mimeData());
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

QString MainWindowDrops::RewriteFtpScheme(const QString& link)
{
    return BrowserClassifiers::RewriteDroppedFtpLink(link, Qt::CaseInsensitive);
}

MainWindowDrops::Content MainWindowDrops::Classify(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    // all_of is true for an empty list, so without the isEmpty test a text-only drop would count
    // as Files with no items.
    const bool allLocal = !urls.isEmpty() && std::all_of(urls.begin(), urls.end(),
                                                         [](const QUrl& url) { return url.isLocalFile(); });
    if (allLocal) {
        Content content{Content::Files, {}};
        for (const QUrl& url : urls)
            content.items << url.toLocalFile();
        return content;
    }
    // A link dragged from a page also carries its words as text; the address it points to is
    // what the user drags, so the links win over that text.
    for (const QUrl& url : urls) {
        // The first non-local address wins and the others are dropped: a local file followed by
        // two web links yields just the first web link.
        if (!url.isLocalFile())
            return {Content::Link, {url.toString()}};
    }
    // From here on the URL list is empty, since any non-empty one has already returned as Files or
    // Link.
    if (data.hasFormat(kMozUrl))
        return {Content::Link, {BrowserClassifiers::LinkAddressOf(BrowserClassifiers::MozUrlText(data))}};
    if (BrowserClassifiers::HasOwnText(data))
        return {Content::Text, {data.text().trimmed()}};
    return {};
}

void MainWindowDrops::VisitWithSettingsBars(const QString& url)
{
    // Without settings both bars are shown; otherwise a nonzero value shows the bar.
    m_maker.VisitUrl(url, !m_prefer || m_prefer->Adresszeile() != 0, !m_prefer || m_prefer->Toolbar() != 0);
}

void MainWindowDrops::VisitLink(const QString& link)
{
    VisitWithSettingsBars(RewriteFtpScheme(link));
}

void MainWindowDrops::OLEDragDrop(const QMimeData* data)
{
    if (!data)
        return;
    AppInit::RunLogged(QStringLiteral("MDIForm_OLEDragDrop()"), [&] {
        MediaWindows& media = m_services.media();
        const auto isMedia = [&media](const QString& url) { return media.IsWMPUrl(url); };
        const Content content = Classify(*data);
        switch (content.kind) {
        case Content::Text: {
            const QString s = content.items.value(0);
            if (isMedia(s))
                media.OpenWMPWindowWithOptions(s, false, true);
            else
                VisitWithSettingsBars(s);
            break;
        }
        case Content::Files: {
            // Runs once before the loop, even when none of the files turns out to be media.
            media.PauseMediaPlaying(false);
            bool mediaStarted = false;
            for (const QString& file : content.items) {
                const QString s = file.trimmed();
                if (isMedia(s)) {
                    // Only the first media file plays; the others wait in their windows.
                    media.OpenWMPWindowWithOptions(s, mediaStarted, true);
                    // For two media files with a page between them, the calls get false, then
                    // true.
                    mediaStarted = true;
                } else if (s.endsWith(QStringLiteral(".url"), Qt::CaseInsensitive)) {
                    // An Internet shortcut is the link it holds.
                    const QString target = BrowserClassifiers::ResolveShortcutTarget(s);
                    // A shortcut that yields no target is skipped, and the remaining files still
                    // open.
                    if (!target.isEmpty())
                        VisitLink(target);
                } else {
                    VisitWithSettingsBars(s);
                }
            }
            break;
        }
        case Content::Link:
            VisitLink(content.items.value(0));
            break;
        case Content::Nothing:
            break;
        }
    });
}
