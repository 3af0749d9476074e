#pragma once

#include <QList>
#include <QString>

class QLabel;
class QStatusBar;

// The panes of a status bar, created by id from left to right. Pane 0 is the message pane and
// takes the free width; the others keep their own width at the right. Every pane is a label
// with an empty layout, so a pane can show a text or hold a widget (a progress bar).
class StatusBarPanes
{
public:
    static constexpr int kMessagePane = 0;

    explicit StatusBarPanes(QStatusBar* bar);

    QLabel* AddPane(int id);
    QLabel* FindPane(int id) const;
    QList<int> paneIds() const;

    // The message pane's text when it is given an empty one.
    void SetIdleText(const QString& text);
    void SetPaneText(int id, const QString& text);

private:
    QStatusBar* m_bar;
    QList<QPair<int, QLabel*>> m_panes;
    QString m_idleText;
};
