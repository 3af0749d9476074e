#include "platform/ui/PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace PlainText {

QLabel* Label(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString ToolTip(const QString& text)
{
    // A tooltip has no format of its own: Qt guesses it from the text.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

} // namespace PlainText
