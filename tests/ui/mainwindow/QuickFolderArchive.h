#pragma once

#include "TestFiles.h"
#include "app/AppState.h"

#include <QByteArray>
#include <QString>

// Bookmark archives for the tests of the quick folder: written to the archive file of the
// test's data folder.
namespace QuickFolderArchive {

inline void write(const QByteArray& body)
{
    writeFile(AppInit::State().sBookmarkFile,
              "<?xml version='1.0'?>\n<vtx version=\"1.0\">" + body + "</vtx>");
}

inline QByteArray item(const QByteArray& title, const QByteArray& url, const QByteArray& linkAttributes = {})
{
    return "<item><title>" + title + "</title><link" + linkAttributes + ">" + url + "</link><descr/></item>";
}

// A folder with the id and its content; marks such as " quick=\"set\"".
inline QByteArray folder(int id, const QByteArray& title, const QByteArray& content,
                         const QByteArray& marks = {})
{
    return "<folder idinfo=\"" + QByteArray::number(id) + "\"" + marks + "><title>" + title + "</title>" +
           content + "</folder>";
}

} // namespace QuickFolderArchive
