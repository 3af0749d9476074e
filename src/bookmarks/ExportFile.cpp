#include "bookmarks/ExportFile.h"

#include "bookmarks/ArchiveFile.h"
#include "platform/AnsiCodec.h"

void ExportLines::Add(const QString& line)
{
    m_text += line;
    m_text += QStringLiteral("\r\n");
}

QByteArray ExportLines::Bytes() const
{
    if (m_kind == Kind::Text)
        return AnsiCodec::toFileBytes(m_text);
    // The code page gives one byte per character, a surrogate pair included: a "?" that stands
    // for another character marks one the code page lacks.
    const QByteArray ansi = AnsiCodec::fromUnicode(m_text);
    QByteArray out;
    out.reserve(ansi.size());
    qsizetype at = 0;
    for (qsizetype i = 0; i < m_text.size(); ++i, ++at) {
        char32_t character = m_text[i].unicode();
        if (m_text[i].isHighSurrogate() && i + 1 < m_text.size() && m_text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(m_text[i], m_text[i + 1]);
            ++i;
        }
        // A lone surrogate is no character: it stays the "?" it always was.
        const bool lacked = ansi[at] == '?' && character != U'?' && !QChar::isSurrogate(character);
        if (!lacked) {
            out += ansi[at];
            continue;
        }
        out += "&#" + QByteArray::number(quint32(character)) + ';';
    }
    return out;
}

ExportResult ExportLines::WriteTo(const QString& path) const
{
    return {ArchiveFile::WriteBytes(path, Bytes())};
}
