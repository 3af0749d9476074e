#pragma once

#include <QString>
#include <QtGlobal>

// The temporary files of a media window in the data folder's TMP: its page <handle>.htm and the
// playlist <handle>.wpl of a library group it plays. Each is listed in TMP/wmptmp.log once
// written, so that the next start deletes what a window that never unloaded left behind.
namespace MediaPageFiles {

// <data>/TMP/<handle>.htm and <data>/TMP/<handle>.wpl.
QString CreateWMPFilename(qint64 nhwnd);
QString PlaylistFilename(qint64 nhwnd);

// Writes the page (UTF-8) in one piece through a temporary file, then lists the path. A failure
// is logged ("MDIForm_WriteWMPDocToFile()") and answers false; nothing is listed then.
bool WriteWMPDocToFile(const QString& sDoc, const QString& sFilename);

} // namespace MediaPageFiles
