#include "ui/mainwindow/frmHinweisStdBrowser.h"

#include "app/UiText.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using AppInit::UIText;

frmHinweisStdBrowser::frmHinweisStdBrowser(QWidget* owner, Registration registration)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      Image1(new QLabel(this)), Label1(new QLabel(this)), Check1(new QCheckBox(this)),
      Command1(new QPushButton(this)), Command2(new QPushButton(this)), m_register(std::move(registration))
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
    connect(Command1, &QPushButton::clicked, this, &frmHinweisStdBrowser::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, [this] {
        m_registering = false;
        accept();
    });
}

void frmHinweisStdBrowser::Command1_Click()
{
    // The desktop's tools may take tens of seconds: the windows keep answering meanwhile, and
    // the choice stands still until they have ended.
    m_registering = true;
    for (QWidget* control : std::initializer_list<QWidget*>{Check1, Command1, Command2})
        control->setEnabled(false);
    setCursor(Qt::BusyCursor);
    registration = m_register(Check1->isChecked());
    m_watcher.setFuture(registration);
}

void frmHinweisStdBrowser::done(int result)
{
    // Esc, the close button and a request to end the program wait for the registration's end,
    // which closes the dialog itself.
    if (m_registering)
        return;
    bHinweisCancel = result != QDialog::Accepted;
    bPicViewer = Check1->isChecked();
    QDialog::done(result);
}
