#pragma once

#include <QString>

class CBookmarkArchiv;

// The window that opened a folder dialog and takes its answer when the user confirms it.
class FolderChoiceReceiver
{
public:
    virtual ~FolderChoiceReceiver() = default;

    // sKey is the chosen folder's id ("" switches the choice off), sFolder its path as the
    // dialog showed it, oArc the dialog's own archive (none when switching off), which the
    // receiver may mark and save before the dialog closes.
    virtual void Update(const QString& sKey, const QString& sFolder, CBookmarkArchiv* oArc) = 0;
};
