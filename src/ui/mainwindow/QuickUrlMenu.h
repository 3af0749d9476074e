#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class CBookmarkArchiv;
class MDIForm1;
class MediaWindows;
class QMenu;
namespace pugi {
class xml_node;
}

// The popup of the menu bar's bookmark button: the entry that chooses the quick bookmark
// folder, then one entry for each bookmark of that folder. It is rebuilt from the archive file
// each time it opens, so it shows the folder as last saved; the file is parsed again only when
// its size or time changed or another archive of this program saved it, since a large archive
// takes long to parse.
class QuickUrlMenu
{
public:
    enum Kind
    {
        Feed = 0,
        Page = 1,
        Media = 2,
    };

    // One bookmark of the quick folder.
    struct Item
    {
        QString title;
        QString url;
        bool toolbar = false;
        bool adressbar = false;
        int kind = Page;
    };

    // The entries' ids follow the chooser's; this many keep them below the search engines'.
    static constexpr int kMaxEntries = 4100;

    explicit QuickUrlMenu(MDIForm1& form);
    ~QuickUrlMenu();
    QuickUrlMenu(const QuickUrlMenu&) = delete;
    QuickUrlMenu& operator=(const QuickUrlMenu&) = delete;

    // Rebuilds the popup; follows the quick mark and repairs the stored folder id when the
    // archive renumbered its folders.
    void AddQuickUrlSplitMenu();
    // The bookmarks directly inside the folder (not those of its sub-folders), at most
    // kMaxEntries, each with its kind.
    static QList<Item> ReadQuickFolderItems(const pugi::xml_node& folder, const MediaWindows& media);
    const QList<Item>& Items() const { return m_items; }
    // Opens entry n (from 1) by its kind; other numbers do nothing.
    void OpenQuickUrlItem(int n);
    // The folder dialog, owned by the main window, which takes its answer.
    void SelectQuickUrlFolder();
    // The answer of the folder dialog.
    void Update(const QString& sKey, CBookmarkArchiv* oArc);

    // A title as an entry's caption: trimmed, every "&" shown as itself.
    static QString EntryCaption(const QString& title);

private:
    QMenu* Popup() const;
    // The archive file in the kept archive, read again when it changed; false when it is
    // missing or does not parse.
    bool LoadArchive();

    MDIForm1& m_form;
    std::unique_ptr<CBookmarkArchiv> m_archive;
    bool m_loaded = false;
    qint64 m_loadedSize = -1;
    QDateTime m_loadedTime;
    QList<Item> m_items;
};
