#pragma once

#include "MainWindowFixture.h"

#include <QStringList>

class QMimeData;

// A shown main window whose browser windows hold fake web controls, with a recorder behind
// the media windows: media addresses are those ending in .mp3, a media window is a real
// window marked as such, and every media call is written to `media` in order.
class WindowsFixture : public MainWindowFixture
{
protected:
    void SetUp() override;

    QList<frmBrowser*> windows() const;
    // Whether the window shows its address bar and toolbar.
    static bool adressbarShown(const frmBrowser* window);
    static bool toolbarShown(const frmBrowser* window);
    // Drags the data onto the main window's frame and drops it there, as the toolkit delivers
    // a drop; whether the window took it.
    bool dropOnFrame(const QMimeData& data);

    // "pause", "stop all", "open <url> play|wait bars|nobars", "stop player <url>".
    QStringList media;
};
