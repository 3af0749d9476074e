#pragma once

#include "app/DefaultBrowserRegistration.h"

#include <QDialog>
#include <QFuture>
#include <QFutureWatcher>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The question before the program registers itself as the default browser, with the choice to
// open pictures too. OK starts the registration; the dialog stays open with its commands
// disabled until the registration has ended, and then closes. Closing it any way but OK counts
// as Cancel; while the registration runs nothing closes it.
class frmHinweisStdBrowser : public QDialog
{
    Q_OBJECT

public:
    using Outcome = DefaultBrowserRegistration::Outcome;
    // What OK starts, given the choice of pictures: the registration, ended when the future is.
    using Registration = std::function<QFuture<Outcome>(bool bPicViewer)>;

    frmHinweisStdBrowser(QWidget* owner, Registration registration);

    // The answer, read after the dialog has closed.
    bool bHinweisCancel = true;
    bool bPicViewer = false;
    // The registration OK started; ended once the dialog has closed.
    QFuture<Outcome> registration;

    QLabel* Image1;
    QLabel* Label1;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;

    void done(int result) override;

private:
    void Command1_Click();

    Registration m_register;
    QFutureWatcher<Outcome> m_watcher;
    bool m_registering = false;
};
