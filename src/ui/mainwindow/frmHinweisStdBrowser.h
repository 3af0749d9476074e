#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The question before the program registers itself as the default browser, with the choice to
// open pictures too. Closing it any way but OK counts as Cancel.
class frmHinweisStdBrowser : public QDialog
{
    Q_OBJECT

public:
    explicit frmHinweisStdBrowser(QWidget* owner);

    // The answer, read after the dialog has closed.
    bool bHinweisCancel = true;
    bool bPicViewer = false;

    QLabel* Image1;
    QLabel* Label1;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;

    void done(int result) override;
};
