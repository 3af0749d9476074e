#include "history/CSearchHistItems.h"

#include "platform/AnsiCodec.h"

#include <QFile>
#include <QSaveFile>

CSearchHistItems::CSearchHistItems(const QString& path) : m_path(path) {}

void CSearchHistItems::LoadItems()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = AnsiCodec::fromFileBytes(file.readAll());
    if (text.isEmpty())
        return;
    // The last line ends with its line break like every other; a file cut short keeps its last line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        m_items.append(line);
    }
}

void CSearchHistItems::SaveItems() const
{
    QString text;
    for (const QString& term : m_items)
        text += term + QStringLiteral("\r\n");
    const QByteArray bytes = AnsiCodec::toFileBytes(text);
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

void CSearchHistItems::ClearItems()
{
    m_items.clear();
    SaveItems();
}

void CSearchHistItems::AddToSearchHistory(const QString& text)
{
    // An equal term keeps its place: taking it anew changes nothing.
    if (!m_items.contains(text))
        m_items.append(text);
}
