#pragma once

#include "platform/ui/CommandBars.h"
#include "platform/ui/ImageManager.h"

class QComboBox;
class QToolBar;
class QWidget;

// The tool panel's two bars, "Others" (the buttons of the bookmark, layout, history, link
// library and media library pages) and "Search" (the web search page's), built once with every
// control, popup, caption and icon; the panel's own pictures stand behind the icon ids.
class ToolPanelBars
{
public:
    // Builds both bars, hidden, at the top of the panel's layout. The button "Reset List"
    // starts enabled only while the search-term history holds a term.
    ToolPanelBars(QWidget& panel, bool searchHistoryHasTerms);
    ToolPanelBars(const ToolPanelBars&) = delete;
    ToolPanelBars& operator=(const ToolPanelBars&) = delete;

    CommandBars& bars() { return m_bars; }
    QToolBar* Others() const { return m_others; }
    QToolBar* Search() const { return m_search; }
    QComboBox* SearchText() const { return m_searchText; }

    // The height of the bar shown: "Search" while it is, else "Others".
    int GetCommandBarHeight() const;

private:
    // One control of a construction table.
    enum class Kind
    {
        Button,
        PopupButton,
        SplitButton,
        Label,
        Popup,
    };
    struct Row
    {
        int id;
        Kind kind = Kind::Button;
        int text = 0; // UI text of the caption; 0 none
        int icon = 0;
        CommandBars::DisplayStyle style = CommandBars::DisplayDefault;
        bool group = false;
        int tip = 0; // UI text of a tooltip other than the caption
    };

    QToolBar* addBar(QWidget& panel, const QString& title);
    QAction* add(QWidget* where, const Row& row);
    void fill(QWidget* where, std::initializer_list<Row> rows);
    void buildOthers();
    void buildSearch(bool searchHistoryHasTerms);

    ImageManager m_images;
    CommandBars m_bars;
    QToolBar* m_others = nullptr;
    QToolBar* m_search = nullptr;
    QComboBox* m_searchText = nullptr;
};
