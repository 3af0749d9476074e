#pragma once

#include "bookmarks/dialogs/BookmarkPropertiesHandover.h"

#include <QObject>

class BookmarkAddingTarget;
struct PageLinks;
class ToolPanelHost;
class ToolPanelState;

// The bookmark page's ways of adding bookmarks from the browser windows: a new bookmark typed
// into the properties dialog, the front window's page, every open window's page and all links
// of the front page. Each goes after the selected node, or into the selected folder, as the
// panel's BkAddInto says when the command runs.
class BookmarkAdding : public QObject
{
    Q_OBJECT

public:
    BookmarkAdding(ToolPanelHost& host, ToolPanelState& state, BookmarkAddingTarget& target,
                   QObject* parent = nullptr);

    // The adding commands of the panel's bars; false for any other id.
    bool Execute(int id);

    // The properties dialog for a new bookmark; nothing while no node is selected.
    void NewBookmark();
    // The dialog prefilled from the front browser window: its caption, feed mark, address and
    // bars.
    void AddBookmarkFromFrontWindow();
    // One window as the front window; several through the URL checklist of the windows.
    void AddBookmarksFromAllWindows();
    // The URL checklist in the panel's nUrlListCommand mode, its checked rows added with one
    // save.
    void ShowBookmarkList();
    // Collects the links of the front window's page (or of its focused frame) and offers them
    // in the URL checklist once the page has answered, if the window is still open. A second
    // collection is ignored while one is running.
    void mn_HinzuvonURLList_Click();
    bool CollectingLinks() const { return m_collecting; }

    // The dialog's mode switches and prefill, kept between openings as the dialog's own.
    BookmarkPropertiesHandover& PropertiesHandover() { return m_properties; }

private:
    void LinksAnswered(const PageLinks& links, bool addInto);

    ToolPanelHost& m_host;
    ToolPanelState& m_state;
    BookmarkAddingTarget& m_target;
    BookmarkPropertiesHandover m_properties;
    bool m_collecting = false;
};
