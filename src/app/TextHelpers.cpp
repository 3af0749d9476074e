#include "app/TextHelpers.h"

#include "platform/HtmlText.h"

#include <QDateTime>

namespace AppInit {

QString IconResRef(qint32 resourceNumber)
{
    return '#' + QString::number(LoWordUnsigned(resourceNumber));
}

qint32 LoWordUnsigned(qint32 value)
{
    return static_cast<qint32>(static_cast<quint32>(value) & 0xFFFFu);
}

qint32 MakeLong(qint32 low, qint32 high)
{
    const quint32 bits =
        ((static_cast<quint32>(high) & 0xFFFFu) << 16) | (static_cast<quint32>(low) & 0xFFFFu);
    return static_cast<qint32>(bits);
}

QString LocalTimeStamp()
{
    return LocalTimeStamp(QDateTime::currentDateTime());
}

QString LocalTimeStamp(const QDateTime& when)
{
    return when.toString("yyyyMMddHHmmss") + QString::number(when.time().msec()).rightJustified(4, '0');
}

QString LongToBinaryString(qint32 value)
{
    QString digits(32, '0');
    const auto bits = static_cast<quint32>(value);
    for (int i = 0; i < 32; ++i) {
        if (bits & (1u << (31 - i)))
            digits[i] = '1';
    }
    return digits;
}

QString MakeChildKey(qint32 number)
{
    return '[' + QString::number(number) + ']';
}

bool IsShellNamespacePath(const QString& text)
{
    return text.startsWith(QStringLiteral("::"));
}

QString HtmlEscape(const QString& text)
{
    return HtmlText::EscapeText(text);
}

QString HtmlAttributeEscape(const QString& value)
{
    return HtmlText::EscapeAttribute(value);
}

QString ProductDisplayName()
{
    return QStringLiteral("Vantrel");
}

} // namespace AppInit
