// Saves the archive file it is given over and over, one bookmark more and one less in turn,
// printing a line after each save; with "keep" it keeps copies of the file instead, as every
// import does before it replaces the archive. The crash tests kill it at any moment.
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/CBookmarkArchiv.h"

#include <cstdio>
#include <cstring>

namespace {

void Tell(const char* done)
{
    std::puts(done);
    std::fflush(stdout);
}

int KeepCopies(const QString& file)
{
    for (;;) {
        if (!ArchiveFile::KeepBackup(file).ok())
            return 1;
        Tell("kept");
    }
}

int SaveOverAndOver(const QString& file)
{
    CBookmarkArchiv archive;
    archive.SetBookmFileName(file);
    if (!archive.Load())
        return 1;
    pugi::xml_node root = archive.oDOMDoc().document_element();
    for (;;) {
        const pugi::xml_node added = CBookmarkArchiv::CreateXmlItem(
            archive.oDOMDoc(), root, QStringLiteral("One more"),
            QStringLiteral("https://vantrel.example.org/more"), {}, {}, {}, false, false, false);
        if (!archive.Save())
            return 1;
        Tell("saved");
        root.remove_child(added);
        if (!archive.Save())
            return 1;
        Tell("saved");
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool keep = argc == 3 && std::strcmp(argv[2], "keep") == 0;
    if (argc != 2 && !keep)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    return keep ? KeepCopies(file) : SaveOverAndOver(file);
}
