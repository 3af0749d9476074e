#pragma once

#include <QByteArray>
#include <QString>
#include <Qt>

// The whole content of a file, or an empty array when it cannot be read.
QByteArray readAll(const QString& path);

// Writes the file, making its folder first when it is missing; a file that cannot be written
// fails the test.
void writeFile(const QString& path, const QByteArray& content);

// A PDF document of one empty page, as a server sends it.
QByteArray onePagePdf();

// A 16-pixel picture of one colour, as a site serves a picture or its icon.
QByteArray pictureBytes(Qt::GlobalColor colour, const char* format = "PNG");

// The ways the stores' tables find a file damaged.
enum class FileDamage
{
    Cut,         // its first half
    RandomBytes, // random bytes, a little longer than the intact file
    Empty,
    Unreadable, // opens, but every read fails (even for root, whom no permission stops)
    Folder,     // a folder holding one file stands in its place
    Pipe,       // a named pipe no one writes to: opened as a file, it would hold its reader
    DeviceLink, // a link to a device that never ends (/dev/zero)
    // For the XML stores: well-formed documents that are not the store's.
    OtherDocument, // another document element, holding the intact file's text
    DeepNesting,   // the intact file's document element around elements nested 10,000 deep
};
inline constexpr FileDamage kFileDamages[] = {
    FileDamage::Cut,    FileDamage::RandomBytes, FileDamage::Empty,     FileDamage::Unreadable,
    FileDamage::Folder, FileDamage::Pipe,        FileDamage::DeviceLink};
inline constexpr FileDamage kXmlFileDamages[] = {
    FileDamage::Cut,        FileDamage::RandomBytes,   FileDamage::Empty,
    FileDamage::Unreadable, FileDamage::Folder,        FileDamage::Pipe,
    FileDamage::DeviceLink, FileDamage::OtherDocument, FileDamage::DeepNesting};
const char* nameOf(FileDamage damage);

// Puts the damaged form of a store's intact content at the path.
void damageFile(const QString& path, FileDamage damage, const QByteArray& intact);

// What stands at the path, to compare before and after: a file's bytes, a link's target, a
// folder's file, a pipe (never opened); empty when nothing is there.
QByteArray snapshotOf(const QString& path);
