#pragma once

#include "layouts/LayoutItem.h"
#include "ui/services/NullService.h"

#include <QList>
#include <QString>

// Window layouts: the open windows saved to a layout file and opened again from one or from
// the layout archive.
class WindowLayouts
{
public:
    virtual ~WindowLayouts() = default;

    // Opens the windows of a layout file; reports its own failures.
    virtual void LoadLayout(const QString& file) = 0;
    // Closes every browser window and loads the layout file shortly after.
    virtual void LoadWindowLayout(const QString& file) = 0;
    // Closes every browser window and opens the archived layout of the window file (a name
    // inside the archive's folder) shortly after.
    virtual void ArchivAnordnungLaden(const QString& file) = 0;
    // The main window's deferred loads: a layout file, an archived layout.
    virtual void LoadLayoutFile(const QString& file) = 0;
    virtual void LoadArchiveLayout(const QString& file) = 0;
    // The commands: save the open windows as a layout; choose a layout file and open it.
    virtual void SaveWindowLayout() = 0;
    virtual void LoadWindowLayoutCmd() = 0;
    // The open browser windows in the order they were made, as a layout holds them.
    virtual QList<FensterInfo> CaptureOpenWindows() = 0;
};

class NullWindowLayouts : public WindowLayouts, public NullService
{
public:
    void LoadLayout(const QString&) override {}
    void LoadWindowLayout(const QString&) override {}
    void ArchivAnordnungLaden(const QString&) override {}
    void LoadLayoutFile(const QString&) override {}
    void LoadArchiveLayout(const QString&) override {}
    void SaveWindowLayout() override {}
    void LoadWindowLayoutCmd() override {}
    QList<FensterInfo> CaptureOpenWindows() override { return {}; }
};
