#pragma once

#include "platform/AbstractXmlLoader.h"

#include <QStringList>

// An XML loader without a network, for tests of the windows: it records the addresses it is
// asked to load and completes a load only when the test says how.
class FakeXmlLoader : public AbstractXmlLoader
{
    Q_OBJECT

public:
    using AbstractXmlLoader::AbstractXmlLoader;

    // The running load brings these bytes (parsed as a fetched document's are) from the address
    // asked, or from another one, where redirects would have ended; or it fails.
    void answer(const QByteArray& bytes);
    void answerFrom(const QString& address, const QByteArray& bytes);
    void fail(const QString& reason);

    QStringList started;
    int stopped = 0;

protected:
    void startFetch(const QString& address) override { started << address; }
    void stopFetch() override { ++stopped; }
};
