#pragma once

class MDIForm1;

// The commands 1508-1512 that decide for this run whether pages may open windows, whether
// those open behind the others, whether pages may resize their windows and whether windows
// answer to named targets. The flags are the main window's; each command sets its check
// marks in the Window menu and in the Window submenu of popup 2500.
class PageWindowPolicy
{
public:
    explicit PageWindowPolicy(MDIForm1& form) : m_form(form) {}

    void EnableDocumentWindows();
    void DisableDocumentWindows();
    void TogglePopupBackgrnd();
    // Also kept in the settings record (saved with it later), so it outlives the run.
    void TogglePopupResize();
    void TogglePopupReferenz();

private:
    void SetDocumentWindows(bool enabled);
    void Toggle(int id, bool& flag);

    MDIForm1& m_form;
};
