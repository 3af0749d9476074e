/*
 * Lets the user fill in the channel fields of an RSS export and hands them over. The constructor
 * builds the widgets and connects them, then Form_Load puts in the texts and the hand-over's title
 * and file name. While the dialog is open, two check boxes switch their dependent fields on and
 * off, and the description is cut at its limit. Ok_Click checks the fields before it writes them
 * to the hand-over, so a refused OK changes nothing there.
 */
#include "bookmarks/exchange/frmRSSHeader.h"

#include "app/UiText.h"
#include "bookmarks/exchange/RssChannelFields.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using AppInit::UIText;
using RssChannelFields::ChannelField;

namespace {

// The single-line fields' limit.
constexpr int kChannelFieldLimit = 128;
// The description shows about four lines.
constexpr int kDescriptionLines = 4;

QLabel* ElementLabel(const char* name, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    // The captions are element names in angle brackets, never markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* ChannelLine(const char* name, const QString& start, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(kChannelFieldLimit);
    field->setText(start);
    return field;
}

} // namespace

frmRSSHeader::frmRSSHeader(RssChannelHandover& handover, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      m_handover(handover)
{
    setObjectName(QStringLiteral("frmRSSHeader"));
    // Until OK succeeds, whatever an earlier export left.
    m_handover.rssbCreate = false;

    auto* channel = new QGroupBox(this);
    auto* channelGrid = new QGridLayout(channel);
    const QString http = QStringLiteral("http://");
    Label1 = ElementLabel("Label1", QStringLiteral("<title>"), channel);
    Text1 = ChannelLine("Text1", QString(), channel);
    Label2 = ElementLabel("Label2", QStringLiteral("<link>"), channel);
    Text3 = ChannelLine("Text3", http, channel);
    Label3 = ElementLabel("Label3", QStringLiteral("<description>"), channel);
    Text2 = new QPlainTextEdit(channel);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Tab moves on to the next field instead of putting a tab character into the description.
    Text2->setTabChangesFocus(true);
    Text2->setFixedHeight(Text2->fontMetrics().lineSpacing() * kDescriptionLines +
                          2 * (Text2->frameWidth() + static_cast<int>(Text2->document()->documentMargin())));
    Check2 = new QCheckBox(QStringLiteral("<image>"), channel);
    Check2->setObjectName(QStringLiteral("Check2"));
    Label5 = ElementLabel("Label5", QStringLiteral("<url>"), channel);
    Text4 = ChannelLine("Text4", http, channel);
    Label6 = ElementLabel("Label6", QStringLiteral("<title>"), channel);
    Text5 = ChannelLine("Text5", QString(), channel);
    Label7 = ElementLabel("Label7", QStringLiteral("<link>"), channel);
    Text6 = ChannelLine("Text6", http, channel);
    const std::pair<QLabel*, QWidget*> rows[] = {{Label1, Text1},   {Label2, Text3}, {Label3, Text2},
                                                 {nullptr, Check2}, {Label5, Text4}, {Label6, Text5},
                                                 {Label7, Text6}};
    int row = 0;
    // The row advances with the field, so Check2, which has no label, still takes a row of its own
    // in the field column.
    for (const auto& [label, field] : rows) {
        if (label)
            channelGrid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
        channelGrid->addWidget(field, row++, 1);
    }
    channelGrid->setColumnMinimumWidth(1, Text1->fontMetrics().averageCharWidth() * 48);

    auto* file = new QGroupBox(this);
    auto* fileGrid = new QGridLayout(file);
    Label4 = new QLabel(file);
    Label4->setObjectName(QStringLiteral("Label4"));
    Text7 = new QLineEdit(file);
    Text7->setObjectName(QStringLiteral("Text7"));
    Text7->setReadOnly(true);
    Check1 = new QCheckBox(file);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    Option1 = new QRadioButton(file);
    Option1->setObjectName(QStringLiteral("Option1"));
    // Left as they start, Check1 and Option1 make Ok_Click hand over rssnOpen 1.
    Option1->setChecked(true);
    Option2 = new QRadioButton(file);
    Option2->setObjectName(QStringLiteral("Option2"));
    fileGrid->addWidget(Label4, 0, 0);
    fileGrid->addWidget(Text7, 0, 1, 1, 3);
    fileGrid->addWidget(Check1, 1, 0, 1, 2);
    fileGrid->addWidget(Option1, 1, 2);
    fileGrid->addWidget(Option2, 1, 3);

    Ok = new QPushButton(this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Cancel = new QPushButton(this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    // Enter confirms through the key filter below, not by a default button.
    Ok->setAutoDefault(false);
    Cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(channel);
    layout->addWidget(file);
    layout->addLayout(buttons);
    // The dialog follows its layout's size hint, so it still fits after Form_Load has set the
    // captions, and the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QWidget* confirming :
         {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2), static_cast<QWidget*>(Text3),
          static_cast<QWidget*>(Text4), static_cast<QWidget*>(Text5), static_cast<QWidget*>(Text6),
          static_cast<QWidget*>(Ok)})
        confirming->installEventFilter(this);
    connect(Check1, &QCheckBox::toggled, this, &frmRSSHeader::Check1_Click);
    connect(Check2, &QCheckBox::toggled, this, &frmRSSHeader::Check2_Click);
    connect(Text2, &QPlainTextEdit::textChanged, this, &frmRSSHeader::KeepDescriptionLimit);
    connect(Ok, &QPushButton::clicked, this, &frmRSSHeader::Ok_Click);
    connect(Cancel, &QPushButton::clicked, this, &frmRSSHeader::Cancel_Click);
    Form_Load();
}

void frmRSSHeader::Form_Load()
{
    setWindowTitle(UIText(1069));
    Label4->setText(UIText(1065));
    Check1->setText(UIText(1066));
    Option1->setText(UIText(1067));
    Option2->setText(UIText(1068));
    Ok->setText(UIText(717));
    Cancel->setText(UIText(716));
    // The field's limit holds for text set by code too: a longer title is cut to its first 128
    // characters.
    Text1->setText(m_handover.rssTitle);
    Text7->setText(m_handover.rssFilename);
    // Called by hand because no toggled signal has come since the connections were made. They
    // leave the two options enabled and the three image fields disabled.
    Check1_Click();
    Check2_Click();
}

void frmRSSHeader::Check1_Click()
{
    Option1->setEnabled(Check1->isChecked());
    Option2->setEnabled(Check1->isChecked());
}

void frmRSSHeader::Check2_Click()
{
    for (QLineEdit* field : {Text4, Text5, Text6})
        field->setEnabled(Check2->isChecked());
}

// Runs after each change of the description and takes out as many characters as it is over the
// limit, counted back from the cursor. With 365 characters and the cursor at 100, overflow is 5
// and cut is 95, so characters 95 to 99 go and the cursor ends at 95.
void frmRSSHeader::KeepDescriptionLimit()
{
    const QString text = Text2->toPlainText();
    const qsizetype overflow = text.size() - kDescriptionLimit;
    if (overflow <= 0)
        return;
    // What was just typed or pasted ends at the cursor: its last characters go, as a field with
    // a limit takes no more than fits.
    const int cursorAt = Text2->textCursor().position();
    // With the cursor nearer to the start than the overflow is long, the cut begins at 0 and also
    // takes characters behind the cursor.
    const qsizetype cut = std::max<qsizetype>(cursorAt - overflow, 0);
    const QString kept = text.left(cut) + text.mid(cut + overflow);
    // This emits textChanged and enters the method again; the text then has exactly the limit's
    // length, so the inner call returns at once. It also moves the cursor to the start, which is
    // why the position is set again below.
    Text2->setPlainText(kept);
    QTextCursor cursor = Text2->textCursor();
    cursor.setPosition(static_cast<int>(cut));
    Text2->setTextCursor(cursor);
}

bool frmRSSHeader::ValidateChannelFields()
{
    const RssChannelFields::ChannelFields fields{Text1->text(), Text3->text(), Check2->isChecked(),
                                                 Text4->text(), Text5->text(), Text6->text()};
    const std::optional<ChannelField> invalid = RssChannelFields::FirstInvalidChannelField(fields);
    if (!invalid)
        return true;
    // The value of the ChannelField is the index into this table, so the rows must stay in the
    // order of its enumerators. The description has no row, as it isn't among the fields checked.
    const std::pair<QLabel*, QLineEdit*> named[] = {
        {Label1, Text1}, {Label2, Text3}, {Label5, Text4}, {Label6, Text5}, {Label7, Text6}};
    const auto& [label, field] = named[static_cast<int>(*invalid)];
    m_invalidLabel = label;
    m_invalidField = field;
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

void frmRSSHeader::Ok_Click()
{
    if (!ValidateChannelFields()) {
        ShowMessage(this, QMessageBox::Critical, UIText(1113),
                    UIText(1070) + m_invalidLabel->text() + UIText(1071));
        // The box had the focus while it was open.
        m_invalidField->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_handover.rssbCreate = true;
    m_handover.rssTitle = Text1->text();
    m_handover.rssLink = Text3->text();
    m_handover.rssDescr = Text2->toPlainText();
    // Text typed into the image fields stays in them while they are disabled, so the check box
    // decides whether it is handed over or replaced by empty strings.
    const bool withImage = Check2->isChecked();
    m_handover.rssImgUrl = withImage ? Text4->text() : QString();
    m_handover.rssImgTitle = withImage ? Text5->text() : QString();
    m_handover.rssImgLink = withImage ? Text6->text() : QString();
    // Check1 is asked first because the options keep their choice while disabled. Unchecked gives
    // 0 whatever they say; checked gives 1 for Option1 and 2 for Option2.
    m_handover.rssnOpen = !Check1->isChecked() ? 0 : Option1->isChecked() ? 1 : 2;
    accept();
}

void frmRSSHeader::Cancel_Click()
{
    reject();
}

void frmRSSHeader::reject()
{
    m_handover.rssbCreate = false;
    QDialog::reject();
}

// The filter sees the key before the watched widget does. Returning true keeps it from going
// further, so Enter in the description confirms instead of starting a new line.
bool frmRSSHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Ok_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRSSHeader::showEvent(QShowEvent* event)
{
    // The move waits for the show event, when the layout has given the dialog its final size;
    // centring in the constructor would use a size that may still change.
    QDialog::showEvent(event);
    // Centred on the screen, as the dialog is designed.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}
