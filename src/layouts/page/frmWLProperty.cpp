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
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

using AppInit::UIText;

namespace {

constexpr int kPropertyMessageTitle = 1113;

// Where each character a user sees begins, and the text's end: a letter with its marks, an
// emoji with its modifiers or a pair of surrogates is one character, however many UTF-16 units
// it takes.
QList<qsizetype> CharacterBoundaries(const QString& text)
{
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at != -1; at = finder.toNextBoundary())
        boundaries.append(at);
    return boundaries;
}

// Takes out what was typed or pasted last (the characters just before the cursor; from the end
// when the cursor is at the start) until the text has at most maxLength characters as the user
// sees them and its field holds it whole; a character goes whole or not at all. True when it
// took out any.
bool FitToField(QString& text, int& cursor, int maxLength, bool (*holds)(const QString&))
{
    const qsizetype before = text.size();
    const auto takeOut = [&](const QList<qsizetype>& boundaries, qsizetype count) {
        const qsizetype from = cursor > 0 ? qMin<qsizetype>(cursor, text.size()) : text.size();
        const auto end = std::lower_bound(boundaries.cbegin(), boundaries.cend(), from);
        const auto start = end - qMin<qsizetype>(count, end - boundaries.cbegin());
        text.remove(*start, *end - *start);
        if (cursor > 0)
            cursor = static_cast<int>(*start);
    };
    // What is beyond the length goes at once, so that a long paste takes no time.
    if (const QList<qsizetype> boundaries = CharacterBoundaries(text); boundaries.size() - 1 > maxLength)
        takeOut(boundaries, boundaries.size() - 1 - maxLength);
    while (!text.isEmpty() && !holds(text))
        takeOut(CharacterBoundaries(text), 1);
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
    // Counted in characters as the user sees them, and held to the at most 255 bytes the index
    // stores the name in: what is typed beyond is refused here rather than cut after OK.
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
