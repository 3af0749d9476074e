#pragma once

#include <QDialog>
#include <memory>

class CBookmarkArchiv;
class FolderChoiceReceiver;
class QFrame;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// What the quick folder and the start folder dialogs share: a fixed, modal window centred on
// its owner, a read-only path field, a one-column list of every folder of the archive by its
// path, OK (the default button) and Cancel, and an archive of its own read from the archive
// file at each filling. The owner sets frmMyParent before showing the dialog; OK answers it.
class FolderListDialog : public QDialog
{
    Q_OBJECT

public:
    // The data of a row: its tag (the folder's id) and its key ("k" and the id).
    static constexpr int kTagRole = Qt::UserRole;
    static constexpr int kKeyRole = Qt::UserRole + 1;

    ~FolderListDialog() override;

    FolderChoiceReceiver* frmMyParent = nullptr;

    QLineEdit* Text1;
    QTreeWidget* ListView1;
    QPushButton* Ok;
    QPushButton* Cancel;

    // The tag of the list's selected row; "" when none is selected.
    QString SelectedTag() const;

protected:
    // widthTwips x heightTwips is the window's inside; the path field and the list start at the
    // given tops within the panel, and the buttons stand at buttonTop on the window itself.
    FolderListDialog(QWidget* owner, int widthTwips, int heightTwips, int textTop, int listTop,
                     int buttonTop);

    // Places a control of the panel, in twips within it.
    void PlaceOnPanel(QWidget* control, int left, int top, int width, int height);
    QWidget* Panel() const { return m_panel; }

    // Reads the archive file into the own archive and lists its folders, the first row
    // selected. A file that does not load shows the parser's reason and leaves the list as it
    // was; false then.
    bool FillList();
    // Selects the first row whose tag equals the id (blanks around both ignored), makes it
    // the current row and scrolls to it; its text goes into the path field. False when no row
    // carries the id.
    bool SelectStoredRow(const QString& id);
    // True once the user picked a row (a click or the keyboard) since the dialog opened.
    bool RowChosen() const { return m_rowChosen; }
    CBookmarkArchiv* Archive() const { return m_archive.get(); }

    // The user picked a row: its text goes into the path field.
    virtual void RowClicked(QTreeWidgetItem* row);

    void showEvent(QShowEvent* event) override;

private:
    void SelectRow(QTreeWidgetItem* row);

    QFrame* m_frame;
    QWidget* m_panel;
    std::unique_ptr<CBookmarkArchiv> m_archive;
    bool m_selectingByProgram = false;
    bool m_rowChosen = false;
    bool m_centred = false;
};
