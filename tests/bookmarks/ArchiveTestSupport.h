#pragma once

#include "TempHome.h"
#include "bookmarks/ArchiveLoadHost.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/CBookmarkArchiv.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

// Readable failures for the texts and file contents the tests compare.
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The bookmark page's side of loading, recorded: the answer to the Favorites question and the
// archive each first-run import writes (none when empty).
class RecordingLoadHost : public ArchiveLoadHost
{
public:
    FirstArchiveAnswer AskFavoritesImport() override;
    void ShowLoadFailure(const QString& reason) override { loadFailures << reason; }
    void ShowEditRefused(const QString& reason) override { editsRefused << reason; }
    void ShowSaveFailure(const QString& reason) override { saveFailures << reason; }
    void ShowImportFailure(const QString& reason) override { importFailures << reason; }
    ImportResult ImportFavorites(CBookmarkArchiv& archive) override;
    QString ImportSamplePage(CBookmarkArchiv& archive, const QString& samplePage) override;

    FirstArchiveAnswer answer = FirstArchiveAnswer::SamplePage;
    // No Favorites folder chosen: Cancelled, or Unanswered when the end of the program closed the
    // folder dialog.
    std::optional<ImportAnswer> favoritesFolderClosed;
    QByteArray favoritesArchive;
    QByteArray sampleArchive;

    int questions = 0;
    QStringList importFailures; // the reasons shown
    int favoritesImports = 0;
    QStringList samplePages;
    QStringList loadFailures;
    QStringList editsRefused;
    QStringList saveFailures;
};

// The bookmark page's archive over a file in a private HOME.
class ArchiveTest : public ::testing::Test
{
protected:
    // Writes the archive file (the declaration, then body) and loads it into the tree.
    void Open(const QByteArray& body);
    QByteArray Saved() const;
    // The root's content in the saved file, without the declaration line and the root's tags.
    QByteArray SavedBody() const;
    // Selects the node of the key ("" for the root node).
    void Select(const QString& key);
    QStringList ChildKeys(const QModelIndex& node) const;

    TempHome home;
    QString file = home.path() + QStringLiteral("/ARCHIV/bookmarks.xml");
    RecordingLoadHost host;
    CBookmarkArchiv archive{host, file, home.path() + QStringLiteral("/vtbooksamples.html")};
    BookmarkTree tree{QStringLiteral("Archive")};
};

inline constexpr char kDeclaration[] = "<?xml version='1.0'?>\n";

Bookmark MakeBookmark(const QString& title, const QString& url, bool feed = false);
