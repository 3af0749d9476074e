#pragma once

#include "NamedPipe.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class QLabel;

// Markup that names a picture on disk and a named pipe as pictures, for the places that must
// show text from outside as written. The pipe tells whether anything opened it, and lets every
// reader go at once (it reads nothing, NamedPipe.h), so that a test which reads the pipe fails in
// words instead of hanging.
class MarkupProbe
{
public:
    // Makes the pipe and the picture in a folder of its own, named short, so that the markup
    // fits in what a message shows of an address.
    MarkupProbe();
    MarkupProbe(const MarkupProbe&) = delete;
    MarkupProbe& operator=(const MarkupProbe&) = delete;

    // "<img src=pipe><img src=picture><b>b</b>&amp;", after the prefix.
    QString markup(const QString& prefix = QString()) const;
    bool pipeOpened() const { return m_watched->opened(); }

    // The characters a label shows: its text, or what its text says as markup when the label
    // reads it so.
    static QString shownCharacters(const QLabel& label);

private:
    QTemporaryDir m_folder;
    QString m_pipe;
    QString m_picture;
    std::unique_ptr<NamedPipe> m_watched;
};
