#pragma once

#include <QToolBar>
#include <functional>

class QLineEdit;

// The find bar of a browser window: a search field over the page's own find function. Typing
// searches as the text grows, Enter finds the next match, Shift+Enter the previous one, and
// Escape or the close button hides the bar and clears the highlighted matches.
class BrowserFindBar : public QToolBar
{
    Q_OBJECT

public:
    // Searches the page for the text (backwards when asked); an empty text clears the matches.
    using FindFunction = std::function<void(const QString& text, bool backward)>;

    explicit BrowserFindBar(QWidget* parent = nullptr);

    void setFindFunction(FindFunction find) { m_find = std::move(find); }

    // Shows the bar and gives its field the keyboard focus with its text selected.
    void Open();
    void Close();

    QLineEdit* field() const { return m_field; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find(bool backward);

    QLineEdit* m_field;
    FindFunction m_find;
};
