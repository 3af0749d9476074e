#include "layouts/page/frmWLProperty.h"

#include "app/UiText.h"
#include "layouts/page/LayoutArchiveEditor.h"
#include "platform/ui/Dialogs.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using AppInit::UIText;

namespace {

constexpr int kPropertyMessageTitle = 1113;

QLabel* BoldLayoutLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

frmWLProperty::frmWLProperty(LayoutArchiveEditor& editor, bool newLayout, const QString& title,
                             const QString& description, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      bNewWL(newLayout), m_editor(editor)
{
    setWindowTitle(UIText(1561) + " - [" + UIText(bNewWL ? 1089 : 1028) + "]");
    auto* frame = new QGroupBox(this);
    auto* fields = new QVBoxLayout(frame);
    fields->addWidget(BoldLayoutLabel(UIText(1301), frame));
    Text1 = new QLineEdit(frame);
    Text1->setMaxLength(kTitleLength);
    fields->addWidget(Text1);
    fields->addWidget(BoldLayoutLabel(UIText(1303), frame));
    Text2 = new QPlainTextEdit(frame);
    Text2->setTabChangesFocus(true);
    fields->addWidget(Text2);

    Ok = new QPushButton(UIText(717), this);
    Cancel = new QPushButton(UIText(716), this);
    // Neither is the default: Enter acts only in the name or on OK itself.
    for (QPushButton* button : {Ok, Cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    if (!bNewWL) {
        Text1->setText(title);
        Text2->setPlainText(description.left(kDescriptionLength));
    }
    // The description is held to its length as it is typed or pasted.
    connect(Text2, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Text2->toPlainText();
        if (text.size() > kDescriptionLength) {
            Text2->setPlainText(text.left(kDescriptionLength));
            Text2->moveCursor(QTextCursor::End);
        }
    });
    connect(Text1, &QLineEdit::returnPressed, this, &frmWLProperty::OkSteps);
    connect(Ok, &QPushButton::clicked, this, &frmWLProperty::OkSteps);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(sizeHint().expandedTo(QSize(360, 240)));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool frmWLProperty::IsLayoutNameGiven() const
{
    return !Text1->text().isEmpty();
}

bool frmWLProperty::IsLayoutNameUnused() const
{
    return m_editor.IsLayoutNameUnused(Text1->text());
}

void frmWLProperty::OkSteps()
{
    if (!IsLayoutNameGiven()) {
        ShowMessage(this, QMessageBox::Critical, UIText(kPropertyMessageTitle), UIText(1049));
        Text1->setFocus();
        return;
    }
    if (bNewWL && !IsLayoutNameUnused() &&
        ShowMessage(this, QMessageBox::Question, UIText(kPropertyMessageTitle), UIText(1563),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (bNewWL)
        AddNewLayout();
    else
        UpdateLayoutProperties();
    accept();
}

void frmWLProperty::AddNewLayout()
{
    m_editor.AddLayoutToArchive(Text1->text(), Text2->toPlainText(), true);
}

void frmWLProperty::UpdateLayoutProperties()
{
    m_editor.UpdateSelectedLayout(Text1->text(), Text2->toPlainText());
}

void frmWLProperty::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == Ok) {
        OkSteps();
        return;
    }
    // Esc closes without a change (QDialog's own); Enter elsewhere does nothing.
    if (enter)
        return;
    QDialog::keyPressEvent(event);
}
