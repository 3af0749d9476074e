#include "history/CHASHA1.h"

#include <QCryptographicHash>

QString CHASHA1::MD5(const QString& text)
{
    // The high byte of each code unit is dropped (U+20AC gives 0xAC): no code page applies.
    QByteArray message(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        message[i] = static_cast<char>(text.at(i).unicode() & 0xFF);
    return QString::fromLatin1(QCryptographicHash::hash(message, QCryptographicHash::Md5).toHex());
}
