#include "pagetools/frmHinweis.h"

#include "app/UiText.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using AppInit::UIText;

frmHinweis::frmHinweis(int nC, PreferExt& settings, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Picture1(new QWidget(this)), Image1(new QLabel(Picture1)), Label1(new QLabel(Picture1)),
      Check1(new QCheckBox(Picture1)), Command1(new QPushButton(Picture1)),
      Command2(new QPushButton(Picture1)), m_settings(settings)
{
    setModal(true);
    setFixedSize(TwipsToPixels(6540, this), TwipsToPixels(2430, this));
    PlaceInTwips(Picture1, 0, 0, 6555, 2385);
    PlaceInTwips(Image1, 210, 330, 510, 510);
    PlaceInTwips(Label1, 1050, 180, 5325, 945);
    PlaceInTwips(Check1, 1050, 1290, 5265, 405);
    PlaceInTwips(Command1, 1830, 1890, 1305, 345);
    PlaceInTwips(Command2, 3420, 1890, 1305, 345);

    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(Image1->size()));
    setWindowTitle(UIText(1115));
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    // Text 1116 ends in two carriage returns, which the label shows as line breaks.
    Label1->setText(
        QString(QString(UIText(1116)).replace(QStringLiteral("%n"), QString::number(nC)) + UIText(1117))
            .replace(u'\r', u'\n'));
    Check1->setText(UIText(106));
    Check1->setChecked(true);
    Command1->setText(UIText(717));
    Command2->setText(UIText(716));
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on the check box is OK; on a button it presses that button, and Esc anywhere is
    // Cancel (the dialog's own keys).
    Check1->installEventFilter(this);
    Check1->setFocus();

    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

bool frmHinweis::ConfirmOpening(int nC, PreferExt& settings, QWidget* owner)
{
    if (!settings.AlwaysShowClue())
        return true;
    frmHinweis notice(nC, settings, owner);
    ModalDialog::RunModal(notice);
    return !notice.bHinweisCancel;
}

bool frmHinweis::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Check1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Command1->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmHinweis::done(int result)
{
    bHinweisCancel = result != QDialog::Accepted;
    // The setting is stored at once, so that a cleared box holds even if the program ends
    // before its settings are next saved; a notice the end of the program closed stores nothing.
    const qint16 alwaysShow = Check1->isChecked() ? -1 : 0;
    if (m_settings.AlwaysShowClue() != alwaysShow && !ModalDialog::ClosedUnanswered()) {
        m_settings.setAlwaysShowClue(alwaysShow);
        m_settings.SavePrefExt();
    }
    QDialog::done(result);
}
