#pragma once

#include <QObject>

class BrowserHost;
class QAction;
class QLineEdit;

// The picture at the start of a window's address box: a frame of the busy animation, the lock
// of a secure page, or none (0); an icon id of the main window's shared list. A box that is not
// on screen (its window covered by a maximised one, its bar hidden) keeps the picture it drew
// last while the id goes on changing: a hundred loading windows would otherwise each change and
// redraw a box no one sees on every tick of their page-load poll. Shown again, the box draws
// the id set last at once.
class AddressBoxIcon : public QObject
{
public:
    AddressBoxIcon(QLineEdit& box, const BrowserHost& host);

    void Set(int iconId);
    // The id set last.
    int Icon() const { return m_icon; }
    // The id the box draws.
    int DrawnIcon() const { return m_drawn; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Draw();

    QLineEdit& m_box;
    const BrowserHost& m_host;
    QAction* m_action;
    int m_icon = 0;
    int m_drawn = 0;
};
