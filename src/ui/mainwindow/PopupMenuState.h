#pragma once

class MDIForm1;
class QAction;
class QMenu;
class frmBrowser;

// The main window's popups are brought up to date just before they open: the handler picks,
// by the opening popup's bar id, the procedure that derives that menu's entries from the active
// browser window and its document (File, View, Actions here; the Window menu, text size, zoom,
// quick folder and search engines by their own parts).
class PopupMenuState
{
public:
    explicit PopupMenuState(MDIForm1& form) : m_form(form) {}

    void InitCommandsPopup(QMenu* menu, int barId);
    void UpdateFileMenu();
    void UpdateActionsMenu();
    // The View menu by the kind of document the active window shows; browser windows copy
    // its states into their own view popup.
    void mn_Ansicht_Click();
    // A window showing a generated document-structure or picture-list page is not cloned.
    static bool IsCloneable(const frmBrowser& window);

private:
    void UpdateViewMenu(frmBrowser* window);
    void WarnWhenNoSearchEngines(const QMenu* menu);
    QAction* main(int id) const;
    QAction* menuBar(int id) const;

    MDIForm1& m_form;
};
