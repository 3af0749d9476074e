#include "layouts/page/frmWLProperty.h"

#include "app/UiText.h"
#include "layouts/LayoutBook.h"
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
#include <QValidator>

using AppInit::UIText;

namespace {

constexpr int kPropertyMessageTitle = 1113;

// Takes out what was typed or pasted last (the characters just before the cursor; from the end
// when the cursor is at the start) until the text has at most maxLength characters and its field
// holds it whole, never half of a surrogate pair. True when it took out any.
bool FitToField(QString& text, int& cursor, int maxLength, bool (*holds)(const QString&))
{
    const qsizetype before = text.size();
    const auto takeOut = [&](qsizetype count) {
        qsizetype from = cursor > 0 ? cursor : text.size();
        qsizetype start = qMax<qsizetype>(0, from - count);
        if (start > 0 && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate())
            --start;
        text.remove(start, from - start);
        if (cursor > 0)
            cursor = static_cast<int>(start);
    };
    // What is beyond the length goes at once, so that a long paste takes no time.
    while (text.size() > maxLength)
        takeOut(text.size() - maxLength);
    while (!text.isEmpty() && !holds(text))
        takeOut(1);
    return text.size() != before;
}

// Keeps a line edit's text to what its field of the layout index holds: an input that would
// not fit is cut, as a line edit cuts one beyond its length.
class FieldValidator : public QValidator
{
public:
    FieldValidator(int maxLength, bool (*holds)(const QString&), QObject* parent)
        : QValidator(parent), m_maxLength(maxLength), m_holds(holds)
    {}
    State validate(QString& input, int& pos) const override
    {
        FitToField(input, pos, m_maxLength, m_holds);
        return Acceptable;
    }

private:
    int m_maxLength;
    bool (*m_holds)(const QString&);
};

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
    // The index stores the name in at most 255 bytes: what is typed beyond is refused here
    // rather than cut after OK.
    Text1->setValidator(new FieldValidator(kTitleLength, &LayoutBook::HoldsName, Text1));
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

    // The description is held to its length and to what the index stores as it is typed or
    // pasted.
    connect(Text2, &QPlainTextEdit::textChanged, this, [this] {
        QString text = Text2->toPlainText();
        int cursor = Text2->textCursor().position();
        if (!FitToField(text, cursor, kDescriptionLength, &LayoutBook::HoldsInfo))
            return;
        Text2->setPlainText(text);
        QTextCursor at = Text2->textCursor();
        at.setPosition(cursor);
        Text2->setTextCursor(at);
    });
    if (!bNewWL) {
        Text1->setText(title);
        Text2->setPlainText(description);
    }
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
