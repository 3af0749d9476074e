#pragma once

#include <QString>

class BrowserMaker;
class BrowserRegistry;
class Prefer;
class PreferExt;
class QWidget;
class Services;
class TabStripPlacement;

// The main window's commands that open windows: a blank window, a chosen file, a copy of the
// active window, the home page and a feed window; and the reload of one or all windows.
// Every window is made by the main window; window is the open-file dialog's parent.
class WindowCommands
{
public:
    WindowCommands(QWidget& window, BrowserMaker& maker, const BrowserRegistry& registry,
                   TabStripPlacement& tabStrip, const Services& services, Prefer* prefer,
                   PreferExt* preferExt);

    void NewBlankBrowser();
    // The path chosen in the open-file dialog, "" when it was cancelled. Outside input is
    // refused while the dialog is open and accepted again as soon as it closes.
    QString SelectOpenFile();
    void OpenFileInBrowser();
    void CloneActive();
    void GoHomePage();
    void RefreshActiveBrowser();
    void RefreshAllBrowsers();
    // The refresh-interval dialog for the active window; nothing without one.
    void SetActiveRefreshInterval();
    void OpenXmlFeedBkm(const QString& sUrl);

    // The open-file dialog's three filters (any file, common files, media files) in the
    // common dialog's form; the common files are offered first (kOpenFileFilterIndex).
    static QString OpenFileFilter();
    static constexpr int kOpenFileFilterIndex = 2;

private:
    // Pauses the playing media pages and opens a media window that starts playing.
    void OpenMediaWindow(const QString& url, bool bNoToolb);

    QWidget& m_window;
    BrowserMaker& m_maker;
    const BrowserRegistry& m_registry;
    TabStripPlacement& m_tabStrip;
    const Services& m_services;
    Prefer* m_prefer;
    PreferExt* m_preferExt;
};
