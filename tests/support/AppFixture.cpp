#include "AppFixture.h"

#include "app/AppState.h"
#include "app/Probes.h"
#include "app/UiText.h"

#include <QFile>

void AppFixture::SetUp()
{
    AppInit::ResetModuleState();
    AppInit::DetectWindowsVersion();
    AppInit::FillFolderPaths();
    AppInit::CreateDataFolders();
    AppInit::LoadResStrings();
}

QByteArray AppFixture::readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void AppFixture::writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}
