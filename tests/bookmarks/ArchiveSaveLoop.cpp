// Saves the archive file it is given over and over, one bookmark more and one less in turn,
// printing a line after each save; the crash test kills it at any moment.
#include "bookmarks/CBookmarkArchiv.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    CBookmarkArchiv archive;
    archive.SetBookmFileName(QString::fromLocal8Bit(argv[1]));
    if (!archive.Load())
        return 1;
    pugi::xml_node root = archive.oDOMDoc().document_element();
    for (;;) {
        const pugi::xml_node added = CBookmarkArchiv::CreateXmlItem(
            archive.oDOMDoc(), root, QStringLiteral("One more"),
            QStringLiteral("https://vantrel.example.org/more"), {}, {}, {}, false, false, false);
        if (!archive.Save())
            return 1;
        std::puts("saved");
        std::fflush(stdout);
        root.remove_child(added);
        if (!archive.Save())
            return 1;
        std::puts("saved");
        std::fflush(stdout);
    }
}
