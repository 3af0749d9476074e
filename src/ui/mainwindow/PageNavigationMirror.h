#pragma once

#include <QList>

class MDIForm1;

// The menu bar's mirror of the active window: the page buttons 1650-1655 while the window's
// own bars are hidden, the full-screen button 1656, the window-navigation buttons, the
// default-browser command and the separators between the quick tool-panel buttons.
class PageNavigationMirror
{
public:
    explicit PageNavigationMirror(MDIForm1& form) : m_form(form) {}

    void CheckPageNavigation();
    void HidePageNavigationOnly();
    void SetMenuPrevNext();
    void SetMenuStdBrowser();
    void CheckToolButtonGroup();

    // For buttons in their order: whether each starts a group, which it does exactly when no
    // button before it is visible (so the first one always does).
    static QList<bool> GroupStarts(const QList<bool>& visible);

private:
    MDIForm1& m_form;
};
