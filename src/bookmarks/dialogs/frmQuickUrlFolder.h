#pragma once

#include "bookmarks/dialogs/FolderListDialog.h"

class PreferExt;
class QCheckBox;

// Chooses the quick bookmark folder, whose bookmarks the main window's bookmark button lists,
// or switches it off. Opens with the stored folder selected; OK stores the choice in the
// extended settings (in memory: saving is the owner's part) and answers the owner.
class frmQuickUrlFolder : public FolderListDialog
{
    Q_OBJECT

public:
    frmQuickUrlFolder(QWidget* owner, PreferExt& preferExt);

    QCheckBox* Check6;

    // Lists the folders of the archive file (the own archive reads it anew).
    void FillCombo() { FillList(); }

private:
    void ShowCurrentFolder();
    void Check6_Click();
    void RowClicked(QTreeWidgetItem* row) override;
    void Ok_Click();

    PreferExt& m_preferExt;
};
