/*
 * Lets the user tick a box and pick a folder from the list, then stores its tag in the settings
 * and reports it to the owner. The check box drives the list: its toggled signal fills or empties
 * it, both when the dialog opens and when the user clicks.
 */
#include "bookmarks/dialogs/frmQuickUrlFolder.h"

#include "app/UiText.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/dialogs/FolderChoiceReceiver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

frmQuickUrlFolder::frmQuickUrlFolder(QWidget* owner, PreferExt& preferExt)
    : FolderListDialog(owner, 6255, 3495, 390, 720, 3090), Check6(new QCheckBox(Panel())),
      m_preferExt(preferExt)
{
    // As wide as the row, so that its caption shows whole in any font.
    PlaceOnPanel(Check6, 60, 30, 5685, 285);
    Check6->setText(AppInit::UIText(741));
    setWindowTitle(QString(AppInit::UIText(328)).remove(u'&'));
    // Connected before ShowCurrentFolder, whose setChecked(true) fills the list through this
    // signal; SelectStoredRow needs those rows.
    connect(Check6, &QCheckBox::toggled, this, &frmQuickUrlFolder::Check6_Click);
    connect(Ok, &QPushButton::clicked, this, &frmQuickUrlFolder::Ok_Click);
    ShowCurrentFolder();
}

void frmQuickUrlFolder::ShowCurrentFolder()
{
    const QString current = m_preferExt.QuickUrlFolder();
    if (current.isEmpty()) {
        ListView1->setHeaderLabel(QString());
        Text1->clear();
        // The new box is already unticked, so this emits nothing and the list has to be disabled
        // here.
        Check6->setChecked(false);
        ListView1->setEnabled(false);
        Ok->setEnabled(false);
        return;
    }
    Check6->setChecked(true);
    SelectStoredRow(current);
}

void frmQuickUrlFolder::Check6_Click()
{
    ListView1->setEnabled(true);
    if (Check6->isChecked()) {
        ListView1->setHeaderLabel(Check6->text());
        FillCombo();
        return;
    }
    ListView1->setHeaderLabel(QString());
    Text1->clear();
    ListView1->clear();
    ListView1->setEnabled(false);
}

void frmQuickUrlFolder::RowClicked(QTreeWidgetItem* row)
{
    FolderListDialog::RowClicked(row);
    Ok->setEnabled(true);
}

void frmQuickUrlFolder::Ok_Click()
{
    const QString tag = SelectedTag();
    // Without a name or a selected row the choice counts as switched off: an empty tag is stored
    // and the owner gets empty texts and no archive.
    if (Text1->text().isEmpty() || ListView1->selectedItems().isEmpty()) {
        m_preferExt.setQuickUrlFolder(QString());
        if (frmMyParent)
            frmMyParent->Update(QString(), QString(), nullptr);
    } else {
        m_preferExt.setQuickUrlFolder(tag);
        if (frmMyParent)
            frmMyParent->Update(tag, Text1->text(), Archive());
    }
    accept();
}
