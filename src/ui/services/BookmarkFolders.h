#pragma once

#include "ui/services/NullService.h"

// The quick bookmark folder (its menu on button 1801 and its entries) and the start folder.
class BookmarkFolders
{
public:
    virtual ~BookmarkFolders() = default;

    // Fills the quick folder's list of button 1801 while the command bars are built or the
    // list opens.
    virtual void AddQuickUrlSplitMenu() = 0;
    // The quick folder's chooser.
    virtual void SelectQuickUrlFolder() = 0;
    // The number of the quick folder's entries, and opening one (from 1).
    virtual int QuickUrlCount() = 0;
    virtual void OpenQuickUrlItem(int entry) = 0;
    // Opens the items of the start bookmark folder.
    virtual void OpenStartFolder() = 0;
};

class NullBookmarkFolders : public BookmarkFolders, public NullService
{
public:
    void AddQuickUrlSplitMenu() override {}
    void SelectQuickUrlFolder() override {}
    int QuickUrlCount() override { return 0; }
    void OpenQuickUrlItem(int) override {}
    void OpenStartFolder() override {}
};
