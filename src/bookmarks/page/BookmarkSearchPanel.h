#pragma once

#include <QObject>
#include <QString>

#include "ui/plug/ToolPage.h"

class BookmarkPage;
class QCheckBox;
class ReportList;
class SearchSplitPane;

// The bookmark page's search above its tree: a search lists the folders and bookmarks whose
// chosen texts contain the search text, and a hit leads to its node in the tree, its
// properties or a rename. The panel shows collapsed without hits and expanded with them.
class BookmarkSearchPanel : public QObject
{
    Q_OBJECT

public:
    // The page's search: the site's pane over the page's tree, which the page has made.
    BookmarkSearchPanel(BookmarkPage& page, const ToolPageSite& site);

    // Shows or hides the search (command 322 and Ctrl+F); hiding keeps the hits.
    void ShowBookmarkSearchPanel(bool bShow);
    // A search with the box's text and the options.
    void Command1_Click();
    // Fills the hit list; true when it holds a row.
    bool SearchBookmarkArchive(const QString& text, bool title, bool address, bool description, bool folder);
    // Selects the hit's node with its parent open; false when the node is gone.
    bool SelectBookmarkSearchHit(int row);
    // The hit's bookmark properties, or the rename of its folder; nothing for a stale hit.
    void OpenSelectedBookmarkResult();

    QCheckBox* Check1() const { return m_check1; }
    QCheckBox* Check2() const { return m_check2; }
    QCheckBox* Check3() const { return m_check3; }
    QCheckBox* Check4() const { return m_check4; }

private:
    void ReportControl3_SelectionChanged();
    // The first selected hit, or -1.
    int SelectedHit() const;

    BookmarkPage& m_page;
    ToolPageSite m_site;
    SearchSplitPane& m_pane;
    ReportList& m_hits;
    QCheckBox* m_check1;
    QCheckBox* m_check2;
    QCheckBox* m_check3;
    QCheckBox* m_check4;
    // The tree was built anew since the last search: the hits' ids may name other nodes.
    bool m_hitsStale = false;
};
