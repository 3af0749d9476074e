#include "ArchiveGenerator.h"

#include "bookmarks/ArchiveXml.h"
#include "bookmarks/CBookmarkArchiv.h"

#include <vector>

namespace {

constexpr int kFolderFanOut[] = {8, 5, 5, 4}; // folders per level, four levels deep

void AddItem(pugi::xml_document& document, pugi::xml_node folder, int number)
{
    const QString n = QString::number(number);
    QString url =
        QStringLiteral("https://vantrel.example.org/topics/%1/page-%2.html").arg(number % 97).arg(n);
    QString type;
    if (number % 20 == 0) {
        url = QStringLiteral("https://vantrel.example.org/feeds/%1/rss.xml").arg(n);
        type = QString::fromLatin1(ArchiveXml::kFeedType);
    } else if (number % 25 == 0) {
        url = QStringLiteral("https://media.vantrel.example.org/audio/track-%1.mp3").arg(n);
    }
    const QString description = number % 3 == 0 ? QStringLiteral("Notes on page %1").arg(n) : QString();
    CBookmarkArchiv::CreateXmlItem(document, folder,
                                   QStringLiteral("Example bookmark %1 on vantrel.example.org").arg(n), url,
                                   description, type, {}, false, number % 2 == 0, number % 2 == 0);
}

} // namespace

void GenerateArchive(pugi::xml_document& document, int entries, bool scrambledIds)
{
    document.reset();
    pugi::xml_node root = document.append_child("vtx");
    root.append_attribute("version").set_value("1.0");
    int made = 0;
    std::vector<pugi::xml_node> level{root};
    for (int fanOut : kFolderFanOut) {
        std::vector<pugi::xml_node> next;
        for (const pugi::xml_node& parent : level) {
            for (int i = 0; i < fanOut && made < entries; ++i, ++made)
                next.push_back(CBookmarkArchiv::CreateXmlFolder(
                    document, parent, QStringLiteral("Folder %1").arg(made), {}, false));
        }
        level = std::move(next);
    }
    for (size_t i = 0; made < entries; ++i, ++made)
        AddItem(document, level.empty() ? root : level[i % level.size()], made);

    qint64 id = scrambledIds ? entries : 1;
    ArchiveXml::ForEachTreeElement(root, [&](const pugi::xml_node& element) {
        ArchiveXml::SetAttribute(element, "idinfo", QString::number(id));
        id += scrambledIds ? -1 : 1;
    });
}

void GenerateDeepArchive(pugi::xml_document& document, int depth)
{
    document.reset();
    pugi::xml_node root = document.append_child("vtx");
    root.append_attribute("version").set_value("1.0");
    pugi::xml_node parent = root;
    for (int level = 1; level <= depth; ++level) {
        parent = CBookmarkArchiv::CreateXmlFolder(document, parent, QStringLiteral("Folder %1").arg(level),
                                                  {}, false);
        ArchiveXml::SetAttribute(parent, "idinfo", QString::number(level));
    }
    const pugi::xml_node bottom = CBookmarkArchiv::CreateXmlItem(
        document, parent, QStringLiteral("Bottom"), QStringLiteral("https://vantrel.example.org/bottom"), {},
        {}, {}, false, false, false);
    ArchiveXml::SetAttribute(bottom, "idinfo", QString::number(depth + 1));
}

int CountArchiveEntries(const QString& path)
{
    CBookmarkArchiv reader;
    if (!reader.Load(path))
        return -1;
    int count = 0;
    ArchiveXml::ForEachTreeElement(reader.oDOMDoc().document_element(),
                                   [&](const pugi::xml_node&) { ++count; });
    return count;
}
