#include "layouts/page/frmBiblioProperty.h"

#include "app/AppState.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "layouts/page/LinkLibraryPage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

using AppInit::UIText;

namespace {

constexpr int kBiblioWidthTwips = 5790;
constexpr int kBiblioHeightTwips = 2730;

QLabel* BoldBiblioLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QString WithoutAccessKey(QString text)
{
    return text.remove(u'&');
}

} // namespace

frmBiblioProperty::frmBiblioProperty(LinkLibraryPage& page, Prefer& prefer, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_page(page), m_prefer(prefer)
{
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* fields = new QVBoxLayout(frame);
    auto* label1 = BoldBiblioLabel(frame);
    label1->setObjectName(QStringLiteral("Label1"));
    fields->addWidget(label1);
    auto* pathRow = new QHBoxLayout;
    Text1 = new QLineEdit(frame);
    Text1->setMaxLength(kPathLength);
    Command1 = new QPushButton(frame);
    pathRow->addWidget(Text1, 1);
    pathRow->addWidget(Command1);
    fields->addLayout(pathRow);
    auto* label2 = BoldBiblioLabel(frame);
    label2->setObjectName(QStringLiteral("Label2"));
    fields->addWidget(label2);
    auto* options = new QHBoxLayout;
    Option1 = new QRadioButton(frame);
    Option2 = new QRadioButton(frame);
    options->addWidget(Option1);
    options->addWidget(Option2);
    options->addStretch();
    fields->addLayout(options);

    Default = new QPushButton(this);
    Ok = new QPushButton(this);
    Cancel = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {Default, Ok, Cancel}) {
        // Enter is handled by the dialog itself: no button is the default.
        button->setAutoDefault(false);
        button->setDefault(false);
        buttons->addWidget(button);
    }
    Command1->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // The load.
    bCancelled = true;
    bFileChanged = false;
    ApplyLanguageTexts();
    Text1->setText(m_prefer.BiblioFile().trimmed());
    (m_prefer.OpenInNewWin() != 0 ? Option2 : Option1)->setChecked(true);

    connect(Command1, &QPushButton::clicked, this, &frmBiblioProperty::Command1_Click);
    connect(Default, &QPushButton::clicked, this, &frmBiblioProperty::Default_Click);
    connect(Ok, &QPushButton::clicked, this, &frmBiblioProperty::Ok_Click);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    const QSize designed(TwipsToPixels(kBiblioWidthTwips, this), TwipsToPixels(kBiblioHeightTwips, this));
    setFixedSize(designed.expandedTo(sizeHint()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmBiblioProperty::ApplyLanguageTexts()
{
    setWindowTitle(WithoutAccessKey(UIText(1580)) + QStringLiteral(" - [") + UIText(1028) + u']');
    findChild<QLabel*>(QStringLiteral("Label1"))->setText(UIText(1581));
    findChild<QLabel*>(QStringLiteral("Label2"))->setText(UIText(1582));
    Command1->setText(UIText(723));
    Option1->setText(UIText(1583));
    Option2->setText(UIText(1584));
    Default->setText(WithoutAccessKey(UIText(715)));
    Ok->setText(UIText(717));
    Cancel->setText(UIText(716));
}

void frmBiblioProperty::Command1_Click()
{
    QString chosen;
    {
        const AppInit::ExternalInputLock lock;
        chosen = ShowOpenFile(this, UIText(1585), AppInit::State().sDocumentsFolder,
                              UIText(1054) + QStringLiteral(" (*.xml)|*.xml"), 1);
    }
    if (!chosen.isEmpty())
        Text1->setText(chosen);
}

void frmBiblioProperty::Default_Click()
{
    Text1->setText(UIText(108));
    Option1->setChecked(true);
}

void frmBiblioProperty::Ok_Click()
{
    bCancelled = false;
    accept();
}

void frmBiblioProperty::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        // Esc closes as Cancel does (QDialog's own).
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget();
    if (focus == Text1 || focus == Option1 || focus == Option2)
        Ok_Click();
    else if (auto* button = qobject_cast<QPushButton*>(focus))
        button->click();
}

void frmBiblioProperty::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmBiblioProperty::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    bFileChanged = Text1->text().trimmed() != m_prefer.BiblioFile().trimmed();
    if (!bCancelled) {
        m_prefer.setBiblioFile(Text1->text());
        m_prefer.setOpenInNewWin(Option2->isChecked() ? -1 : 0);
        m_prefer.SavePref();
    }
    // A failed load is tried again however the dialog closes, also when the page's showing has
    // since cleared bBiblioReset.
    if (m_page.bBiblioReset || m_page.bBiblioLoadFailed || (bFileChanged && !bCancelled)) {
        m_page.bBiblioReset = true;
        m_page.LoadXMLTree();
    }
}
