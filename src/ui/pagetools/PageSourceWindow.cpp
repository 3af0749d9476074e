#include "ui/pagetools/PageSourceWindow.h"

#include "platform/RegularFile.h"
#include "platform/ui/WindowPlacement.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringDecoder>

namespace {

QString sourceText(const QString& filePath)
{
    const RegularFile::Contents file = RegularFile::Read(filePath);
    if (!file.read())
        return {};
    const QByteArray& bytes = file.bytes;
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

} // namespace

PageSourceWindow::PageSourceWindow(const QString& filePath, const QString& address, QWidget* owner)
    : QPlainTextEdit(owner)
{
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Source of %1").arg(address));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setPlainText(sourceText(filePath));
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        resize(screen->availableSize() * 2 / 3);
}

PageSourceWindow* PageSourceWindow::Show(const QString& filePath, const QString& address, QWidget* owner,
                                         const QWidget* pageWindow)
{
    auto* window = new PageSourceWindow(filePath, address, owner);
    // A window of its own, which the window manager would put anywhere (at the screen's corner,
    // over the menu bar): it belongs over the page it shows.
    if (const QWidget* over = pageWindow ? pageWindow : owner)
        window->move(CentredOn(*over, window->size()));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
