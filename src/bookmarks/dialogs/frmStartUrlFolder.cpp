#include "bookmarks/dialogs/frmStartUrlFolder.h"

#include "app/CommandLine.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "bookmarks/dialogs/FolderChoiceReceiver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

frmStartUrlFolder::frmStartUrlFolder(QWidget* owner, const Prefer& prefer)
    : FolderListDialog(owner, 6270, 3120, 30, 360, 2700), m_prefer(prefer)
{
    setWindowTitle(AppInit::UIText(755));
    ListView1->setHeaderLabel(AppInit::UIText(755));
    connect(Ok, &QPushButton::clicked, this, &frmStartUrlFolder::Ok_Click);
    ShowCurrentFolder();
}

void frmStartUrlFolder::ShowCurrentFolder()
{
    // The record pads its texts with blanks.
    Text1->setText(AppInit::TrimBlanks(m_prefer.Group()));
    FillListView();
    SelectStoredRow(m_prefer.GroupFile());
}

void frmStartUrlFolder::Ok_Click()
{
    const bool rowSelected = !ListView1->selectedItems().isEmpty();
    if (Text1->text().isEmpty() && !rowSelected) {
        reject();
        return;
    }
    // The stored folder answers while it is still the one shown, unless the user picked a row:
    // two folders may share a path, and the picked one is meant.
    const bool storedShown = AppInit::TrimBlanks(Text1->text()) == AppInit::TrimBlanks(m_prefer.Group());
    const QString key =
        storedShown && !RowChosen() ? AppInit::TrimBlanks(m_prefer.GroupFile()) : SelectedTag();
    if (frmMyParent)
        frmMyParent->Update(key, Text1->text(), Archive());
    accept();
}
