#include "bookmarks/ExportFile.h"

#include "bookmarks/ArchiveFile.h"
#include "platform/AnsiCodec.h"
#include "platform/HtmlText.h"

void ExportLines::Add(const QString& line)
{
    m_text += line;
    m_text += QStringLiteral("\r\n");
}

QByteArray ExportLines::Bytes() const
{
    if (m_kind == Kind::Text)
        return AnsiCodec::toFileBytes(m_text);
    QByteArray out;
    out.reserve(m_text.size());
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const QChar unit = m_text[i];
        if (unit.unicode() < 0x80) {
            out += char(unit.unicode());
            continue;
        }
        char32_t character = unit.unicode();
        if (unit.isHighSurrogate() && i + 1 < m_text.size() && m_text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(unit, m_text[i + 1]);
            ++i;
        } else if (unit.isSurrogate()) {
            // A lone surrogate is no character: it stays the "?" it always was.
            out += '?';
            continue;
        }
        out += "&#" + QByteArray::number(quint32(character)) + ';';
    }
    return out;
}

QString ExportHref(const QString& url, QChar quote)
{
    return HtmlText::EscapeMarkup(url, quote).replace(u' ', QStringLiteral("%20"));
}

ExportResult ExportLines::WriteTo(const QString& path) const
{
    return {ArchiveFile::WriteBytes(path, Bytes())};
}
