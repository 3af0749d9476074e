#pragma once

#include <QList>
#include <QString>

struct FensterInfo; // layouts/LayoutItem.h

// Window layouts: the open windows saved to a layout file and opened again from one or from
// the layout archive.
class WindowLayouts
{
public:
    virtual ~WindowLayouts() = default;

    // Opens the windows of a layout file; reports its own failures.
    virtual void LoadLayout(const QString& file) = 0;
    // Reads the whole layout file; closes every browser window and opens the file's windows
    // shortly after, or, for a file that cannot be read, says why and closes nothing.
    virtual void LoadWindowLayout(const QString& file) = 0;
    // Reads the archived layout's whole window file (a name inside the archive's folder); closes
    // every browser window and opens the layout's windows shortly after, or, for a file that
    // cannot be read whole, says why, naming the layout, and closes nothing.
    virtual void ArchivAnordnungLaden(const QString& file, const QString& layoutName) = 0;
    // The main window's deferred loads: a layout file, an archived layout.
    virtual void LoadLayoutFile(const QString& file) = 0;
    virtual void LoadArchiveLayout(const QString& file) = 0;
    // The commands: save the open windows as a layout; choose a layout file and open it.
    virtual void SaveWindowLayout() = 0;
    virtual void LoadWindowLayoutCmd() = 0;
    // The open browser windows in the order they were made, as a layout holds them.
    virtual QList<FensterInfo> CaptureOpenWindows() = 0;
};
