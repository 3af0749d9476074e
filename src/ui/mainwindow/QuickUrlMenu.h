#pragma once

#include "bookmarks/dialogs/FolderChoiceReceiver.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class BrowserMaker;
class CBookmarkArchiv;
class CommandBars;
class MainCommandBars;
class MediaWindows;
class PreferExt;
class QMenu;
class QWidget;
class Services;
class WindowCommands;
namespace pugi {
class xml_node;
}

// The popup of the menu bar's bookmark button: the entry that chooses the quick bookmark
// folder, then one entry for each bookmark of that folder. It is rebuilt from the archive file
// each time it opens, so it shows the folder as last saved; the file is parsed again only when
// its size or time changed or another archive of this program saved it, since a large archive
// takes long to parse. It takes the answer of the folder dialog that chooses the folder.
class QuickUrlMenu : public FolderChoiceReceiver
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

    // window owns the folder dialog; the entries open through maker and commands (feeds).
    QuickUrlMenu(QWidget& window, CommandBars& bars, const MainCommandBars& mainBars, BrowserMaker& maker,
                 WindowCommands& commands, const Services& services, PreferExt* preferExt);
    ~QuickUrlMenu() override;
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
    // The folder dialog, owned by the main window; its answer comes to Update.
    void SelectQuickUrlFolder();
    // The answer of the folder dialog: the key and the dialog's archive mark that folder and
    // rebuild the popup; an empty key switches the quick folder off.
    void Update(const QString& sKey, const QString& sFolder, CBookmarkArchiv* oArc) override;

    // A title as an entry's caption: trimmed, every "&" shown as itself.
    static QString EntryCaption(const QString& title);

private:
    QMenu* Popup() const;
    // The archive file in the kept archive, read again when it changed; false when it is
    // missing or does not parse.
    bool LoadArchive();

    QWidget& m_window;
    CommandBars& m_bars;
    const MainCommandBars& m_mainBars;
    BrowserMaker& m_maker;
    WindowCommands& m_commands;
    const Services& m_services;
    PreferExt* m_preferExt;
    std::unique_ptr<CBookmarkArchiv> m_archive;
    bool m_loaded = false;
    qint64 m_loadedSize = -1;
    QDateTime m_loadedTime;
    QList<Item> m_items;
};
