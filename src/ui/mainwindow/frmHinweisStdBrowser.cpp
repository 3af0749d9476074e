#include "ui/mainwindow/frmHinweisStdBrowser.h"

#include "app/UiText.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using AppInit::UIText;

frmHinweisStdBrowser::frmHinweisStdBrowser(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      Image1(new QLabel(this)), Label1(new QLabel(this)), Check1(new QCheckBox(this)),
      Command1(new QPushButton(this)), Command2(new QPushButton(this))
{
    setModal(true);
    setFixedSize(TwipsToPixels(6090, this), TwipsToPixels(1725, this));
    PlaceInTwips(Image1, 210, 330, 510, 510);
    PlaceInTwips(Label1, 1050, 270, 4065, 315);
    PlaceInTwips(Check1, 1050, 600, 4815, 255);
    PlaceInTwips(Command1, 1650, 1110, 1305, 345);
    PlaceInTwips(Command2, 3240, 1110, 1305, 345);

    if (owner)
        Image1->setPixmap(owner->windowIcon().pixmap(Image1->size()));
    setWindowTitle(QString(UIText(312)).remove('&'));
    Label1->setText(UIText(1133));
    Check1->setText(UIText(313));
    Command1->setText(UIText(717));
    Command2->setText(UIText(716));
    // Enter anywhere, the check box included, is OK; Esc and the close button are Cancel.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void frmHinweisStdBrowser::done(int result)
{
    bHinweisCancel = result != QDialog::Accepted;
    bPicViewer = Check1->isChecked();
    QDialog::done(result);
}
