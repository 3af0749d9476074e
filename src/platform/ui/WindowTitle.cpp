#include "platform/ui/WindowTitle.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace WindowTitle {

namespace {

// The title bar's icon, its close, maximise and minimise buttons and their margins.
constexpr int kTitleBarControls = 140;

} // namespace

QString Bounded(const QString& text)
{
    if (text.size() <= kLongestTitle)
        return text;
    const qsizetype length = text.at(kLongestTitle - 1).isHighSurrogate() ? kLongestTitle - 1 : kLongestTitle;
    return text.left(length);
}

QString Caption(const QString& text)
{
    QString caption = Bounded(text);
    for (QChar& character : caption) {
        switch (character.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            character = u' ';
            break;
        default:
            break;
        }
    }
    return caption;
}

int WholeTitleWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarControls;
}

void KeepTitleWhole(QDialog& dialog)
{
    // Such a dialog fixes its own least size from its layout, over any least width set on it:
    // a row as wide as the title widens it.
    const int width = WholeTitleWidth(dialog.windowTitle());
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
    } else if (auto* box = qobject_cast<QBoxLayout*>(dialog.layout())) {
        box->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    } else {
        dialog.setMinimumWidth(width);
    }
}

} // namespace WindowTitle
