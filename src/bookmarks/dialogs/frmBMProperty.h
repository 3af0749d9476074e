#pragma once

#include "bookmarks/Bookmark.h"
#include "bookmarks/dialogs/BookmarkPropertiesPresenter.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class BookmarkPropertiesHost;
struct BookmarkPropertiesHandover;

// The bookmark properties dialog: title, address, description, feed flag and the bars a
// window opened from the bookmark shows, for a new bookmark or the one selected in the
// bookmark tree. OK hands the record to the opener's archive operations; Cancel, Esc and the
// close box leave everything as it was.
//
// Openers fill the hand-over and call Show, which returns once the dialog has closed.
class frmBMProperty : public QDialog
{
    Q_OBJECT

public:
    // Shows the dialog modally over owner, with input from a second start and drops refused
    // meanwhile. False when it could not open: in edit mode, a selected node whose item
    // yields no bookmark (logged, nothing written).
    static bool Show(QWidget* owner, BookmarkPropertiesHandover& handover, BookmarkPropertiesHost& host);

    frmBMProperty(BookmarkPropertiesHandover& handover, BookmarkPropertiesHost& host,
                  QWidget* owner = nullptr);

    // Fills the dialog for its mode. False, after logging, when edit mode finds no bookmark.
    bool Form_Load();

    QLineEdit* Text1() const { return m_text1; }
    QLineEdit* Text2() const { return m_text2; }
    QPlainTextEdit* Text3() const { return m_text3; }
    QCheckBox* Check1() const { return m_check1; }
    QCheckBox* Check2() const { return m_check2; }
    QCheckBox* Check3() const { return m_check3; }
    QPushButton* Ok() const { return m_ok; }
    QPushButton* Cancel() const { return m_cancel; }

public Q_SLOTS:
    void Ok_Click();
    void Cancel_Click();

protected:
    // The keyboard preview: Enter confirms from the two single-line fields and the OK
    // button, Esc closes from anywhere; the address field leaving the focus applies the media
    // rule.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ShowCheckBoxes();
    void StoreNewBookmark();
    void StoreEditedBookmark();

    BookmarkPropertiesHandover& m_handover;
    BookmarkPropertiesHost& m_host;
    BookmarkPropertiesPresenter m_presenter;
    Bookmark m_record; // edit mode: the bookmark as read from the archive

    QLabel* m_label1;
    QLabel* m_label2;
    QLabel* m_label3;
    QLabel* m_label4;
    QLineEdit* m_text1;
    QLineEdit* m_text2;
    QPlainTextEdit* m_text3;
    QCheckBox* m_check1;
    QCheckBox* m_check2;
    QCheckBox* m_check3;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
