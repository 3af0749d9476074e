#include "history/CHASHA1.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

bool isLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

} // namespace

QString CHASHA1::MD5(const QString& text)
{
    // Earlier runs took the low byte of each code unit: for Latin-1 text that byte is the
    // character, so those keys stay; beyond it the low byte alone would make keys collide.
    const QByteArray message = isLatin1(text) ? text.toLatin1() : text.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(message, QCryptographicHash::Md5).toHex());
}
