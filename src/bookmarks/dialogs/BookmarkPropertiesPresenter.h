#pragma once

#include "bookmarks/Bookmark.h"

#include <QString>

struct BookmarkPropertiesHandover;

// The rules of the bookmark properties dialog, kept apart from its window: what the three
// check boxes hold and whether they can be changed, by mode, prefill, feed and media address;
// the caption; the field check; the description's line ends. The dialog mirrors this state in
// its controls and reports every change the user makes back to it.
class BookmarkPropertiesPresenter
{
public:
    struct CheckBox
    {
        bool ticked = false;
        bool enabled = true;
    };

    // The first field the user still has to fill, None when the entry is complete.
    enum class MissingField
    {
        None,
        Title,
        Address
    };

    // Opening a new bookmark: empty or prefilled from the hand-over.
    void LoadNew(const BookmarkPropertiesHandover& handover);
    // Opening an existing bookmark read from the archive.
    void LoadEdit(const Bookmark& record);

    // The feed box: the feed rule and then the media rule run only when the value changes.
    void SetFeed(bool ticked);
    void SetAdressbarOption(bool ticked) { m_adressbar.ticked = ticked; }
    void SetToolbarOption(bool ticked) { m_toolbar.ticked = ticked; }
    void SetTitle(const QString& text) { m_title = text; }
    void SetAddress(const QString& text) { m_address = text; }
    // The description as the text box holds it: lines separated by bare line feeds.
    void SetDescription(const QString& text) { m_description = text; }

    // A media address (audio, video, playlist, told by its ending alone, so the rule holds
    // whether or not media windows can be opened) opens in a media window, which has no bars to
    // choose: both options are cleared and disabled. Otherwise, unless the bookmark is a feed,
    // both options can be changed again and keep their values.
    void ApplyMediaRule();

    // Title and address must not be empty; blanks count as filled.
    MissingField CheckFields() const;
    // Writes the six fields the dialog edits into record, in their fixed order; every other
    // field of the record keeps its value.
    void StoreFields(Bookmark& record) const;

    const QString& Caption() const { return m_caption; }
    const QString& Title() const { return m_title; }
    const QString& Address() const { return m_address; }
    const QString& Description() const { return m_description; }
    const CheckBox& Feed() const { return m_feed; }
    const CheckBox& AdressbarOption() const { return m_adressbar; }
    const CheckBox& ToolbarOption() const { return m_toolbar; }

    // A stored description as the text box shows it: carriage returns dropped, so that every
    // line feed, with or without its carriage return, ends one line.
    static QString DescriptionForDisplay(const QString& stored);
    // The text box's description as it is stored: every line ended by CR LF.
    static QString DescriptionForStore(const QString& shown);

private:
    void FeedRule();
    void SetCaption(int modeTextId);

    QString m_caption;
    QString m_title;
    QString m_address;
    QString m_description;
    CheckBox m_feed;
    CheckBox m_adressbar;
    CheckBox m_toolbar;
};
