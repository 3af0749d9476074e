#pragma once

#include <QDialog>

class PreferExt;
class QCheckBox;
class QLabel;
class QPushButton;

// The notice before many windows open at once: it names how many links would open and asks
// whether to open them. Its check box is the setting AlwaysShowClue; clearing it stops every
// later notice. Closing it any way but OK (Cancel, Esc, the close box) counts as Cancel.
class frmHinweis : public QDialog
{
    Q_OBJECT

public:
    // nC is the number of links the notice names.
    frmHinweis(int nC, PreferExt& settings, QWidget* owner);

    // Shows the notice for nC links when AlwaysShowClue is set and answers whether the opening
    // may go on: true without a notice, or after OK. The caller decides when nC is too many.
    static bool ConfirmOpening(int nC, PreferExt& settings, QWidget* owner);

    // The answer, read after the notice has closed: true unless OK closed it.
    bool bHinweisCancel = true;

    QWidget* Picture1;
    QLabel* Image1;
    QLabel* Label1;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PreferExt& m_settings;
};
