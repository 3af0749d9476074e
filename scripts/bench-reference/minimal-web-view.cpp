// The smallest program that shows a page in the web engine: one view, the address given on
// the command line, nothing else. Its title turns to "loaded" when the page has finished
// loading, so the start-up benchmark can see it from outside.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    view.setWindowTitle(QStringLiteral("minimal-web-view"));
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [&view](bool ok) {
        view.setWindowTitle(ok ? QStringLiteral("loaded") : QStringLiteral("failed"));
    });
    if (argc > 1)
        view.load(QUrl::fromUserInput(QString::fromLocal8Bit(argv[1])));
    view.showMaximized();
    return QApplication::exec();
}
