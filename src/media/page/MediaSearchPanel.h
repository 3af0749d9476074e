#pragma once

#include "media/page/MediaSearch.h"
#include "ui/plug/ToolPage.h"

#include <QObject>

#include <functional>

class AllMediaTree;
class MediaSelection;
class MediaTreeModel;
class QCheckBox;
class QTreeView;
class ReportList;
class SearchSplitPane;

// The search of the media library page's first sub-page, above the all-media tree: a search
// lists the loaded items and attribute lines that contain the text, a selected hit selects its
// node and becomes the page's media selection, Enter or a double click plays it. A row holds
// its node's stable id; the rows go whenever the tree changes, so a row never names another
// node. The "Picture" option is offered only while the library supports pictures.
class MediaSearchPanel : public QObject
{
    Q_OBJECT

public:
    // Plays an item by its address and file type (in a media window, or as a page).
    using PlayItem = std::function<void(const QString& url, const QString& fileType)>;

    // The site's pane over the all-media tree shown in view; a hit sets the page's selection.
    MediaSearchPanel(const ToolPageSite& site, AllMediaTree& allMedia, MediaSelection& selection,
                     QTreeView& view, PlayItem play);

    // Shows or hides the search; shown, the search box takes the focus. Hiding keeps the hits.
    void ShowMediaSearchPanel(bool bShow);
    // The search button (and Enter in the search box): nothing while the library loads.
    void Command2_Click();
    // Fills the hit list; true when it holds a row.
    bool SearchMediaLibrary(const QString& sFind, const MediaSearch::Options& options);
    // Selects the hit's node with its parents open and makes its item the media selection
    // (status bar, Play enabled); false for no such row.
    bool SelectMediaSearchHit(int row);
    // Plays the item of the node selected in the tree (of an attribute line, its item).
    void PlaySelectedMediaResult();
    // The "Picture" option follows the library's picture support; returns whether the support
    // changed since the last call.
    bool UpdatePhotoSearchOption();
    // The hits go and the panel collapses.
    void ClearHits();

    QCheckBox* Check5() const { return m_check5; }
    QCheckBox* Check6() const { return m_check6; }
    QCheckBox* Check7() const { return m_check7; }
    QCheckBox* Check8() const { return m_check8; }
    QCheckBox* Check9() const { return m_check9; }

private:
    void TreeView4_Changed();
    void ReportControl4_SelectionChanged();
    int SelectedHit() const;
    MediaTreeModel& Model() const;

    ToolPageSite m_site;
    AllMediaTree& m_allMedia;
    MediaSelection& m_selection;
    QTreeView& m_view;
    PlayItem m_play;
    SearchSplitPane& m_pane;
    ReportList& m_hits;
    QCheckBox* m_check5;
    QCheckBox* m_check6;
    QCheckBox* m_check7;
    QCheckBox* m_check8;
    QCheckBox* m_check9;
    // The picture support the options show.
    bool m_photoOptionShown = true;
};
