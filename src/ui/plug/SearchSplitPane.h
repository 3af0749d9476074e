#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class ReportList;

// A page's search above its tree: the search panel (search box, options, search button, and
// below them the hit list) and a splitter that shares the page's height between the panel and
// the tree. Enter in the search box asks for a search (SearchRequested; the button's click is
// the page's to connect); a drop on the box puts the first dropped local file's path into it,
// else the dropped text, and starts nothing. The page places its own tree in it. The panel is hidden (the
// tree fills the page), collapsed (query row only, no splitter) or expanded (hit list and splitter shown, at
// least nSearchPanelMinHeight high); the search code chooses, the pane keeps the heights for as long as the
// panel lives. Heights are in twips. Options that do not fit beside each other in the pane's width go on
// further rows, which the panel gains in height, so no caption is cut.
class SearchSplitPane : public QWidget
{
    Q_OBJECT

public:
    // The object names of the pane's controls; the options in the order they stand.
    struct Names
    {
        QString panel;
        QString text;
        QString button;
        QString hits;
        QString sizer;
        QStringList options;
    };

    // The pane belongs to its page; it joins the page's layout when the page places its tree.
    // The captions are the panel's to set.
    SearchSplitPane(const Names& names, QWidget* page);

    QWidget* Panel() const { return m_panel; }
    QLineEdit* SearchText() const { return m_text; }
    QList<QCheckBox*> Options() const { return m_options; }
    QPushButton* SearchButton() const { return m_button; }
    ReportList* Hits() const { return m_hits; }
    QWidget* Sizer() const { return m_sizer; }
    QWidget* Tree() const { return m_tree; }

    // The page's tree goes under the panel, and the pane fills the page.
    void PlaceTree(QWidget* tree);

    // Shows and enables an option, or hides and disables it: the options after it move up by
    // its place.
    void SetOptionShown(QCheckBox* option, bool shown);

    // The search button's steps around a page's search, under the wait pointer over owner.
    // With a search text, search fills the hit list and says whether it holds a row: hits
    // expand the panel (it keeps a height the user dragged) and put the list into the tab
    // order; none collapse the panel, take the list out of the tab order and run noHits. An
    // empty text empties the list and collapses the panel. Then relayout runs, and a text met
    // with no option ticked shows "No search option selected !" over owner.
    void RunSearch(QWidget* owner, const std::function<bool(const QString&)>& search,
                   const std::function<void()>& noHits, const std::function<void()>& relayout);

    // Shows or hides the panel; shown again, it comes back collapsed or expanded as it was.
    void SetShown(bool shown);
    bool IsShown() const { return m_shown; }
    // The query row only: nSearchPanelHeight high, no splitter.
    void Collapse();
    // Hits shown: the splitter appears, and a panel that had none takes nSearchPanelMinHeight.
    void Expand();
    bool IsExpanded() const { return m_expanded; }
    double PanelHeight() const { return m_panelHeight; }

    // The back colour of the panel, the splitter, the options and the button.
    void SetBackColour(const QColor& colour);
    QColor BackColour() const { return m_backColour; }

    // Places the panel, the splitter, the hit list and the tree for the pane's size.
    void Arrange();

Q_SIGNALS:
    // Enter in the search box.
    void SearchRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A pointer move over the splitter with the buttons held (y in pixels within it).
    void SizerMouseMove(Qt::MouseButtons buttons, int y);
    int pixels(double twips) const;
    double twips(int pixels) const;
    // Puts as many shown options on a row as the width holds; the pixels the further rows take.
    int PlaceOptions(int width);
    // The search box's Enter and drops.
    bool SearchTextEvent(QEvent* event);
    QList<QCheckBox*> ShownOptions() const;

    QWidget* m_panel;
    QWidget* m_queryRow;
    QLineEdit* m_text;
    QList<QCheckBox*> m_options;
    QSet<QCheckBox*> m_hiddenOptions;
    QGridLayout* m_optionGrid;
    int m_optionsPerRow = 0;
    QPushButton* m_button;
    ReportList* m_hits;
    QWidget* m_sizer;
    QPointer<QWidget> m_tree;
    bool m_shown = false;
    bool m_expanded = false;
    double m_panelHeight;
    QColor m_backColour;
};
