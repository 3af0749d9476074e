#include "PageScript.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

QString PageScript::text(const QString& name, const QVariantMap& parameters)
{
    QFile file(QStringLiteral(":/vantrel/pagescripts/") + name + QStringLiteral(".js"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "No page script" << name;
        return {};
    }
    const QString function = QString::fromUtf8(file.readAll());
    const QString arguments = QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact));
    // The line break ends a comment the file may close with.
    return QLatin1Char('(') + function + QStringLiteral("\n)(") + arguments + QLatin1Char(')');
}
