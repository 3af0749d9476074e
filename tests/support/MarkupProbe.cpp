/*
 * Makes a named pipe and a small red picture, writes markup that names both, and works out which
 * characters a label shows, so that a test can tell text shown as written from text read as
 * markup.
 */
#include "MarkupProbe.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTextDocument>

#include <stdexcept>

MarkupProbe::MarkupProbe()
    : m_folder(QStringLiteral("/tmp/mp-XXXXXX")), m_pipe(m_folder.filePath(QStringLiteral("p"))),
      m_picture(m_folder.filePath(QStringLiteral("p.png")))
{
    if (!m_folder.isValid())
        throw std::runtime_error("the folder could not be made");
    m_watched = std::make_unique<NamedPipe>(m_pipe);
    if (!m_watched->made())
        throw std::runtime_error("the named pipe could not be made");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    if (!picture.save(m_picture))
        throw std::runtime_error("the picture could not be written");
}

QString MarkupProbe::markup(const QString& prefix) const
{
    // The prefix stays outside arg(), so a "%1" in it is kept as it is.
    return prefix + QStringLiteral("<img src=\"%1\"><img src=\"%2\"><b>b</b>&amp;").arg(m_pipe, m_picture);
}

QString MarkupProbe::shownCharacters(const QLabel& label)
{
    // AutoText leaves the choice to Qt's guess from the text, so the same guess is asked for here.
    const bool markup = label.textFormat() == Qt::RichText ||
                        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (!markup)
        return label.text();
    // Read without laying it out: a layout would load the pictures it names.
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}
