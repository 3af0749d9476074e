#include "startup/StartupSequence.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The web engine shares its rendering contexts with the widgets; this must precede the
    // application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));

    // Hooks of parts not built yet stay empty until their work fills them here.
    StartupSequence startup(StartupSeams{}, MainWindowSeams{});
    switch (startup.Main(QCoreApplication::arguments().mid(1))) {
    case StartupSequence::Outcome::Running:
        return QApplication::exec();
    case StartupSequence::Outcome::HandedOver:
        return 0;
    case StartupSequence::Outcome::NotDelivered:
    case StartupSequence::Outcome::Failed:
        break;
    }
    return 1;
}
