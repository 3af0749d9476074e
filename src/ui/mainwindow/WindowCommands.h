#pragma once

#include <QString>

class MDIForm1;

// The main window's commands that open windows: a blank window, a chosen file, a copy of the
// active window, the home page and a feed window; and the reload of one or all windows.
// Every window is made through the main window's registry.
class WindowCommands
{
public:
    explicit WindowCommands(MDIForm1& form) : m_form(form) {}

    void NewBlankBrowser();
    // The path chosen in the open-file dialog, "" when it was cancelled. Outside input is
    // refused while the dialog is open and accepted again as soon as it closes.
    QString SelectOpenFile();
    void OpenFileInBrowser();
    void CloneActive();
    void GoHomePage();
    void RefreshActiveBrowser();
    void RefreshAllBrowsers();
    void OpenXmlFeedBkm(const QString& sUrl);

    // The open-file dialog's three filters (any file, common files, media files) in the
    // common dialog's form; the common files are offered first (kOpenFileFilterIndex).
    static QString OpenFileFilter();
    static constexpr int kOpenFileFilterIndex = 2;

private:
    // Pauses the playing media pages and opens a media window that starts playing.
    void OpenMediaWindow(const QString& url, bool bNoToolb);

    MDIForm1& m_form;
};
