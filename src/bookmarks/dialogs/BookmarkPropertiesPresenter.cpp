#include "bookmarks/dialogs/BookmarkPropertiesPresenter.h"

#include "app/UiText.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/dialogs/BookmarkPropertiesHandover.h"

using AppInit::UIText;

namespace {

constexpr int kTextCaptionBookmark = 1300;
constexpr int kTextAdd = 1021;
constexpr int kTextAppend = 1089;
constexpr int kTextProperties = 1028;

} // namespace

void BookmarkPropertiesPresenter::SetCaption(int modeTextId)
{
    m_caption =
        UIText(kTextCaptionBookmark) + QStringLiteral(" - [") + UIText(modeTextId) + QStringLiteral("]");
}

void BookmarkPropertiesPresenter::LoadNew(const BookmarkPropertiesHandover& handover)
{
    if (handover.bNewBkmFrom) {
        m_title = handover.BkTitel;
        m_address = handover.BkUrl;
    } else {
        m_title.clear();
        m_address = QStringLiteral("http://");
    }
    SetCaption(handover.BkAddInto ? kTextAdd : kTextAppend);

    if (handover.bNewBkmFrom && handover.BkIsFeed) {
        m_adressbar.ticked = false;
        m_toolbar.ticked = false;
        SetFeed(true);
    } else if (!handover.BkUrl.isEmpty() && handover.activeWindow) {
        // A bookmark of the window in front opens with the bars that window shows.
        m_adressbar.ticked = handover.activeWindow->adressbar;
        m_toolbar.ticked = handover.activeWindow->toolbar;
    } else {
        m_adressbar.ticked = true;
        m_toolbar.ticked = true;
    }
    ApplyMediaRule();
}

void BookmarkPropertiesPresenter::LoadEdit(const Bookmark& record)
{
    m_title = record.Titel;
    if (record.IsFeed)
        SetFeed(true);
    m_address = record.URL;
    m_description = DescriptionForDisplay(record.Info);
    // The stored flags stand in the boxes even for a feed, whose boxes stay disabled.
    m_adressbar.ticked = record.Adresszeile;
    m_toolbar.ticked = record.Toolbar;
    SetCaption(kTextProperties);
    ApplyMediaRule();
}

void BookmarkPropertiesPresenter::SetFeed(bool ticked)
{
    if (m_feed.ticked == ticked)
        return;
    m_feed.ticked = ticked;
    FeedRule();
}

void BookmarkPropertiesPresenter::FeedRule()
{
    // A feed opens in a window of its own making, without bars to choose.
    m_adressbar = {!m_feed.ticked, !m_feed.ticked};
    m_toolbar = {!m_feed.ticked, !m_feed.ticked};
    ApplyMediaRule();
}

void BookmarkPropertiesPresenter::ApplyMediaRule()
{
    if (ArchiveXml::IsMediaUrl(m_address)) {
        m_adressbar = {false, false};
        m_toolbar = {false, false};
    } else if (!m_feed.ticked) {
        m_adressbar.enabled = true;
        m_toolbar.enabled = true;
    }
}

BookmarkPropertiesPresenter::MissingField BookmarkPropertiesPresenter::CheckFields() const
{
    if (m_title.isEmpty())
        return MissingField::Title;
    if (m_address.isEmpty())
        return MissingField::Address;
    return MissingField::None;
}

void BookmarkPropertiesPresenter::StoreFields(Bookmark& record) const
{
    record.IsFeed = m_feed.ticked;
    record.Titel = m_title;
    record.URL = m_address;
    record.Info = DescriptionForStore(m_description);
    record.Adresszeile = m_adressbar.ticked;
    record.Toolbar = m_toolbar.ticked;
}

QString BookmarkPropertiesPresenter::DescriptionForDisplay(const QString& stored)
{
    QString shown = stored;
    shown.remove(u'\r');
    return shown;
}

QString BookmarkPropertiesPresenter::DescriptionForStore(const QString& shown)
{
    QString stored = shown;
    stored.remove(u'\r');
    stored.replace(u'\n', QStringLiteral("\r\n"));
    return stored;
}
