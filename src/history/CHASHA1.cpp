#include "history/CHASHA1.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

// Whether the text keeps the one-byte-per-character key of earlier runs.
bool hasLatin1Key(const QString& text)
{
    return !text.startsWith(QChar(0)) &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

} // namespace

QString CHASHA1::MD5(const QString& text)
{
    // Earlier runs took the low byte of each code unit: for Latin-1 text that byte is the
    // character, so those keys stay; beyond it the low byte alone would make keys collide.
    const QByteArray message = hasLatin1Key(text) ? text.toLatin1() : QByteArray(1, '\0') + text.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(message, QCryptographicHash::Md5).toHex());
}
