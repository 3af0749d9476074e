#include "platform/AnsiCodec.h"

#include "platform/TypedAddress.h"

#include <QStringDecoder>
#include <QUrl>

#include <array>

namespace {

// 0x80..0x9F; the five bytes the code page leaves undefined map to the C1 control of the
// same value, both ways, so that any byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte-order mark that tells a file or line in UTF-8 from one in the code page.
const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

char encodeOne(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

constexpr qsizetype kUtf8MarkSize = 3;

bool startsWithUtf8Mark(const char* data, qsizetype size)
{
    return QByteArrayView(data, size).startsWith(kUtf8Mark);
}

} // namespace

QByteArray AnsiCodec::fromUnicode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is one character and so one "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        out.append(c.isSurrogate() ? '?' : encodeOne(c.unicode()));
    }
    return out;
}

QString AnsiCodec::toUnicode(const char* data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        out[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(kHighControls[byte - 0x80]) : QChar(byte);
    }
    return out;
}

QString AnsiCodec::toUnicode(const QByteArray& bytes)
{
    return toUnicode(bytes.constData(), bytes.size());
}

QString AnsiCodec::addressText(const QString& address)
{
    // What the code page holds is kept as it always was written.
    if (toUnicode(fromUnicode(address)) == address)
        return address;
    // A local path becomes its file address; anything else is read as a typed address is.
    const QUrl url = TypedAddress::Read(address);
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : address;
}

QByteArray AnsiCodec::toFileBytes(QStringView text, qsizetype maxBytes)
{
    const QByteArray ansi = fromUnicode(text);
    const bool codePageHoldsIt = toUnicode(ansi) == text;
    // A text of the code page that happens to begin like the mark is written in UTF-8 too, so
    // that it is not read back as UTF-8 by mistake.
    const bool fits = maxBytes < 0 || maxBytes > kUtf8MarkSize;
    if ((codePageHoldsIt && !startsWithUtf8Mark(ansi.constData(), ansi.size())) || !fits)
        return maxBytes < 0 ? ansi : ansi.left(maxBytes);
    QByteArray out = kUtf8Mark;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QByteArray character = text.mid(i, pair ? 2 : 1).toUtf8();
        if (maxBytes >= 0 && out.size() + character.size() > maxBytes)
            break;
        out += character;
        i += pair ? 2 : 1;
    }
    return out;
}

QString AnsiCodec::fromFileBytes(const char* data, qsizetype size)
{
    if (startsWithUtf8Mark(data, size)) {
        // The file's own mark is skipped above; a U+FEFF behind it begins the text itself.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString text = utf8.decode(QByteArrayView(data + kUtf8MarkSize, size - kUtf8MarkSize));
        if (!utf8.hasError())
            return text;
    }
    return toUnicode(data, size);
}

std::optional<QString> AnsiCodec::fromWholeFileBytes(const QByteArray& bytes)
{
    if (!startsWithUtf8Mark(bytes.constData(), bytes.size()))
        return toUnicode(bytes);
    // Not stateless: the bytes of a character the file's end cut in two wait in the decoder.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(QByteArrayView(bytes).sliced(kUtf8MarkSize));
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QString AnsiCodec::fromFileBytes(const QByteArray& bytes)
{
    return fromFileBytes(bytes.constData(), bytes.size());
}
