#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// What the "vantrel:" scheme serves besides its resource pages: the pages the program wrote,
// held in memory under an address nobody can guess ("vantrel://written/<token>"), and the
// files of a folder the program named ("vantrel://<host>/<file>", for the pictures of its
// pages). Pages from the network can reach neither: the scheme is local.
class GeneratedPageStore
{
public:
    static constexpr const char* kWrittenHost = "written";

    // Whether the address is one a written page was kept under (whether or not it still is).
    static bool IsWrittenPage(const QUrl& address);
    // Keeps the page's bytes until Remove, under a new address of its own.
    static QUrl Put(const QByteArray& html);
    static void Remove(const QUrl& address);
    // The bytes of a written page; nothing for any other address.
    static std::optional<QByteArray> Find(const QUrl& address);

    // Serves the regular files lying directly in folder under "vantrel://<host>/<file name>";
    // another call for the host replaces the folder. The host is taken in lower case.
    static void ServeFolder(const QString& host, const QString& folder);
    // The file behind an address of a served folder; "" when there is none, when the address
    // names anything but a plain file name, or when the file is no regular file.
    static QString FolderFile(const QUrl& address);
};
