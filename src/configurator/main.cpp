#include "app/CommandLine.h"
#include "configurator/ModMain.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    // The configurator reports nothing, the toolkit's own warnings included.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCoreApplication app(argc, argv);
    ModMain::Main(AppInit::CommandLineFromArguments(QCoreApplication::arguments().mid(1)),
                  SpecialFolders::programFolder());
    return 0;
}
