#pragma once

#include <QObject>

class QKeyEvent;
class frmTools;

// The tool panel's keys, seen before the control with the focus and passed on to it: Ctrl+F
// (the bookmark search, on any page) and the page keys Ctrl+A, Ctrl+S, Ctrl+O, F5 and the
// context-menu key, which the page shown carries out as the key comes up. While the panel has
// the focus, F5 and Shift+F5 are its own, not the main window's; F11 stays the main window's.
class ToolPanelKeys : public QObject
{
public:
    explicit ToolPanelKeys(frmTools& panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InPanel(QObject* watched) const;

    frmTools& m_panel;
};
