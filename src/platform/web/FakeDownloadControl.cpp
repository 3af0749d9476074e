/*
 * A single running flag, set by Start and cleared by each way of ending, lets Cancel count only
 * downloads that were still running.
 */
#include "FakeDownloadControl.h"

void FakeDownloadControl::Cancel()
{
    if (m_running)
        ++cancelled;
    m_running = false;
}

void FakeDownloadControl::Start(const QString& url, int /*mode*/, const QString& /*localName*/)
{
    Cancel();
    started << url;
    m_filePath.clear();
    m_running = true;
}

void FakeDownloadControl::complete(const QString& filePath)
{
    // Cleared before the signal, so a receiver already finds the control idle.
    m_running = false;
    m_filePath = filePath;
    Q_EMIT LoadComplete();
}

void FakeDownloadControl::fail()
{
    m_running = false;
    Q_EMIT LoadError(QStringLiteral("failed"));
}
