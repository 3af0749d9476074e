/*
 * Builds the source of one call: the named script file must hold a function expression, which
 * receives the parameters as a JSON object and the value of the shared script as its second
 * argument.
 */
#include "PageScript.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

namespace {

QString pageScriptFile(const QString& name)
{
    QFile file(QStringLiteral(":/vantrel/pagescripts/") + name + QStringLiteral(".js"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "No page script" << name;
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString PageScript::text(const QString& name, const QVariantMap& parameters)
{
    const QString function = pageScriptFile(name);
    // An empty text tells the caller there is nothing to run, instead of a call without a
    // function.
    if (function.isEmpty())
        return {};
    const QString arguments = QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact));
    // Each line break ends a comment the file before it may close with.
    return QLatin1Char('(') + function + QStringLiteral("\n)(") + arguments + QStringLiteral(", (") +
           pageScriptFile(QStringLiteral("shared")) + QStringLiteral("\n))");
}
