#pragma once

#include "ui/browser/frmBrowser.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

// A window the test holds, and the name a failure calls it by ("the first window").
using NamedWindow = std::pair<const frmBrowser*, QString>;

// A window as a failure names it: by the address it started with, which the test chose and a
// reader finds in the test, where its pointer says nothing.
inline QString windowOpenedOnInWords(const QString& startingAddress)
{
    return "the window opened on \"" + startingAddress + '"';
}
inline QString windowInWords(const frmBrowser* window)
{
    return windowOpenedOnInWords(window->StartingAddress);
}

// The open windows in words, for a comparison whose failure a reader can follow where a list of
// window pointers prints addresses: a window the test named by its name, any other by the
// address it started with. The named windows are compared by identity only and never read, so
// one that closed meanwhile is simply not among the open ones.
inline QStringList windowsInWords(const QList<frmBrowser*>& open, const QList<NamedWindow>& named = {})
{
    QStringList words;
    for (const frmBrowser* window : open) {
        const auto name = std::find_if(named.begin(), named.end(),
                                       [&](const NamedWindow& known) { return known.first == window; });
        words << (name != named.end() ? name->second : windowInWords(window));
    }
    return words;
}
