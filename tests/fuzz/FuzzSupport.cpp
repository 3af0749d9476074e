#include "FuzzSupport.h"

#include "TempHome.h"
#include "app/AppState.h"
#include "app/UiText.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

constexpr auto kMemoryFolder = "/dev/shm";

TempHome& fuzzHome()
{
    static TempHome home;
    return home;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Readers that take a path get each input as a file: in memory where the system offers a
    // folder there, as a disk's file system flushes a truncated file at its close.
    if (QFileInfo(kMemoryFolder).isWritable())
        qputenv("TMPDIR", kMemoryFolder);
    fuzzHome();
    // Qt gets an argument list of its own: it would take its options out of the fuzzer's.
    static int argc = 1;
    static char name[] = "vantrel-fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    AppInit::FillFolderPaths();
    AppInit::CreateDataFolders();
    AppInit::LoadResStrings();
    return 0;
}

namespace Fuzz {

QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString Folder()
{
    return fuzzHome().path();
}

QString WriteFile(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = Folder() + '/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(Bytes(data, size)) != static_cast<qint64>(size)) {
        qFatal("The fuzz input cannot be written to %s", qPrintable(path));
    }
    return path;
}

} // namespace Fuzz
