#pragma once

#include "platform/DesktopPrograms.h"

#include <QStringList>

// Answers for the desktop: its mailto: handler, and programs recorded instead of started, each
// as "program|argument,argument". With a failure set, every start fails with it as the reason
// (and is still recorded).
struct RecordingDesktop : DesktopPrograms
{
    QString mailtoHandler;
    QString failure;
    mutable QStringList started;
    // The arguments of each start, as they were handed over.
    mutable QList<QStringList> arguments;

    QString MailtoHandler() const override { return mailtoHandler; }
    bool StartDetached(const QString& program, const QStringList& args, QString* reason) const override
    {
        started.append(program + "|" + args.join(','));
        arguments.append(args);
        if (failure.isEmpty())
            return true;
        if (reason)
            *reason = failure;
        return false;
    }
};
