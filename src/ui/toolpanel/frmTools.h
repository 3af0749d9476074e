#pragma once

#include <QWidget>

// The tool panel that the main window docks: six pages (bookmarks, layouts, history, search,
// link library, media library) behind one tab row. This is its shell: the current tool, the
// page selection and caption, the theme hook and the Esc key; the pages themselves fill it later.
class frmTools : public QWidget
{
    Q_OBJECT

public:
    // Flags of the main window that the panel keeps up to date.
    struct HostFlags
    {
        bool& bToolWinBusy;
        bool& bIsOpenBook;
        bool& bIsOpenHistory;
    };

    // Runs the panel's load: busy while it builds, then shows the page of nCurrentTool.
    explicit frmTools(HostFlags flags, QWidget* parent = nullptr);
    // Runs the panel's unload.
    ~frmTools() override;

    // 1 bookmarks, 2 history, 3 search, 4 layouts, 5 link library, 6 media library, 0 none.
    int nCurrentTool = 0;

    // The tool number and caption (UI text id) of a page index 0-5; 0 for another index.
    static int ToolOfPage(int page);
    static int CaptionTextOfPage(int page);

    // Selects the tab of nCurrentTool (a number outside 1-6 selects none).
    void SelectToolTab();
    // Shows page index 0-5: caption, current tool, the page.
    void ShowToolT(int page);
    // Applies the current visual theme to the panel's own parts.
    void UpdateVisualStyle();

    int SelectedPage() const { return m_selectedPage; }
    QString Caption() const { return m_caption; }

Q_SIGNALS:
    // The shown page's caption, for the pane that holds the panel.
    void captionChanged(const QString& caption);
    // Esc was pressed in the panel.
    void escapePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HostFlags m_flags;
    int m_selectedPage = -1;
    QString m_caption;
};
