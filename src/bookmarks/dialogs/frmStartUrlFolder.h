#pragma once

#include "bookmarks/dialogs/FolderListDialog.h"

class Prefer;

// Chooses the start bookmark folder for the settings dialog: opens with the stored folder
// shown and selected, and OK answers the owner, which applies the choice when its own
// settings are confirmed. Writes nothing itself.
class frmStartUrlFolder : public FolderListDialog
{
    Q_OBJECT

public:
    frmStartUrlFolder(QWidget* owner, const Prefer& prefer);

    // Lists the folders of the archive file (the own archive reads it anew).
    void FillListView() { FillList(); }

private:
    void ShowCurrentFolder();
    void Ok_Click();

    const Prefer& m_prefer;
};
