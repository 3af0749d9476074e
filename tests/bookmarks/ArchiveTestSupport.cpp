/*
 * Stands in for the bookmark page while an archive loads and gives the tests their helpers. The
 * two imports note the call first and then put canned XML in place through ReplaceArchiveFile, so
 * a test sets the host's fields before the load and reads its records afterwards.
 */
#include "ArchiveTestSupport.h"

#include "TestFiles.h"

FirstArchiveAnswer RecordingLoadHost::AskFavoritesImport()
{
    ++questions;
    return answer;
}

namespace {

bool WriteImported(CBookmarkArchiv& archive, const QByteArray& xml)
{
    // Empty bytes are how a test asks for an import that fails.
    if (xml.isEmpty())
        return false;
    pugi::xml_document document;
    return document.load_buffer(xml.constData(), xml.size()) && archive.ReplaceArchiveFile(document);
}

} // namespace

ImportResult RecordingLoadHost::ImportFavorites(CBookmarkArchiv& archive)
{
    ++favoritesImports;
    if (favoritesFolderClosed)
        return {*favoritesFolderClosed, {}};
    if (WriteImported(archive, favoritesArchive))
        return {ImportAnswer::Replaced, {}};
    return {ImportAnswer::Failed, QStringLiteral("no Favorites")};
}

QString RecordingLoadHost::ImportSamplePage(CBookmarkArchiv& archive, const QString& samplePage)
{
    samplePages << samplePage;
    return WriteImported(archive, sampleArchive) ? QString() : QStringLiteral("no sample page");
}

void ArchiveTest::Open(const QByteArray& body)
{
    writeFile(file, kDeclaration + body);
    archive.ReloadBookmarkTree(tree);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(host.loadFailures.isEmpty()) << host.loadFailures.join(" ").toStdString();
    ASSERT_EQ(host.questions, 0);
}

QByteArray ArchiveTest::Saved() const
{
    return readAll(file);
}

QByteArray ArchiveTest::SavedBody() const
{
    QByteArray bytes = Saved();
    // Takes what lies between the end of the root's start tag and the last end tag. For a root
    // written as <vtx/> there is no end tag, end is -1 and the result is empty.
    const qsizetype start = bytes.indexOf('>', bytes.indexOf("<vtx")) + 1;
    const qsizetype end = bytes.lastIndexOf("</vtx>");
    return start > 0 && end >= start ? bytes.mid(start, end - start) : QByteArray();
}

void ArchiveTest::Select(const QString& key)
{
    const QModelIndex node = key.isEmpty() ? tree.Root() : tree.Nodes(key);
    ASSERT_TRUE(node.isValid()) << key.toStdString();
    tree.Select(node);
}

QStringList ArchiveTest::ChildKeys(const QModelIndex& node) const
{
    QStringList keys;
    const QAbstractItemModel* model = node.model();
    // An invalid index has no model and gives an empty list.
    for (int row = 0; model && row < model->rowCount(node); ++row)
        keys << tree.Key(model->index(row, 0, node));
    return keys;
}

Bookmark MakeBookmark(const QString& title, const QString& url, bool feed)
{
    Bookmark bookmark;
    bookmark.Titel = title;
    bookmark.URL = url;
    bookmark.IsFeed = feed;
    return bookmark;
}
