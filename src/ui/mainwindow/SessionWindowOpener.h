#pragma once

#include "history/SessionRestore.h"

class BrowserMaker;
class BrowserRegistry;
class Prefer;
class Services;
class TabStripPlacement;
class WindowCommands;
class QWidget;

// The main window as the last session's entries reopen: page windows with both bars, feed
// windows, media windows through the media service, the tab strip as the settings say.
class SessionWindowOpener : public SessionRestoreHost
{
public:
    SessionWindowOpener(QWidget& mainWindow, BrowserMaker& maker, WindowCommands& commands,
                        BrowserRegistry& registry, TabStripPlacement& tabStrip, const Services& services,
                        Prefer* prefer);

    int Count() const override;
    int MaxBrowser() const override;
    void OpenXmlFeedBkm(const QString& url) override;
    bool IsWMPUrl(const QString& url) const override;
    void OpenWMPWindow(const QString& url, bool bNoAutoPlay) override;
    void VisitUrl(const QString& url) override;
    void VisitTypedUrl(const QString& url) override;
    void MaximizeActive() override;
    void SetTabVisible() override;
    void SetHourglass(bool busy) override;
    bool IsClosing() const override;
    QString NewestWindowName() const override;
    void LetNewestWindowAsk() override;

private:
    QWidget& m_mainWindow;
    BrowserMaker& m_maker;
    WindowCommands& m_commands;
    BrowserRegistry& m_registry;
    TabStripPlacement& m_tabStrip;
    const Services& m_services;
    Prefer* m_prefer;
};
