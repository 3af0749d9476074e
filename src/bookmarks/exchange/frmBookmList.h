#pragma once

#include "bookmarks/exchange/UrlChecklist.h"

#include <QDialog>

class QFrame;
class QPushButton;
class QTreeView;
struct UrlListHandover;

// The URL checklist dialog: a modal list of URLs, session entries or browser windows, each
// row with a check box that starts checked; OK applies the mode's action to the checked rows
// and Cancel (or the close box) the mode's cancel action, both into the hand-over.
//
// Openers call Show: it fills the dialog from the hand-over, shows it modally with external
// input locked, and returns once it has closed; the results are then in the hand-over.
class frmBookmList : public QDialog
{
    Q_OBJECT

public:
    // Shows the dialog for handover.nUrlListCommand, owned by owner (none for the link tour).
    static void Show(QWidget* owner, UrlListHandover& handover);

    // Modes 4 (every window), 5 (all but active) and 6 (the windows pages opened): shows the
    // checklist of windows, given in the main window's order, and answers the windows whose
    // rows stayed checked when the user confirmed; none on Cancel or the close box.
    static QList<PageWindow*> ChooseWindowsToClose(QWidget* owner, int mode,
                                                   const QList<PageWindow*>& windows,
                                                   const PageWindow* active, int visualStyle);

    frmBookmList(UrlListHandover& handover, QWidget* owner = nullptr);

    // Applies the current visual style: the buttons' background and the list's row stripes.
    void UpdateVisualStyle();

    UrlChecklist& Checklist() { return m_checklist; }
    QTreeView* ReportControl1() const { return m_list; }
    QPushButton* Ok() const { return m_ok; }
    QPushButton* Cancel() const { return m_cancel; }

public Q_SLOTS:
    void Ok_Click();
    void Cancel_Click();
    // The close box and Escape run the Cancel action.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void ApplyCaptionStyle();
    void SetupColumns();
    // Every header whole, flags as wide as their headers, the other texts their share of the
    // list but no more than they need, and the addresses what is left, widening the dialog when
    // that is less than the addresses need.
    void SizeColumns();
    // The width the column's shown rows need.
    int TextWidth(int section) const;
    int HeaderWidth(int section) const;

    UrlListHandover& m_handover;
    UrlChecklist m_checklist;
    QWidget* m_picture1;
    QTreeView* m_list;
    QFrame* m_shortcutCaption1;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_closed = false;
};
