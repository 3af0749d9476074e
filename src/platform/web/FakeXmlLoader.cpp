/*
 * An answer or failure reaches the base loader only while it is Loading; at other times it is
 * dropped.
 */
#include "FakeXmlLoader.h"

void FakeXmlLoader::answer(const QByteArray& bytes)
{
    answerFrom(url(), bytes);
}

void FakeXmlLoader::answerFrom(const QString& address, const QByteArray& bytes)
{
    if (readyState() == Loading)
        fetched(bytes, address);
}

void FakeXmlLoader::fail(const QString& reason)
{
    if (readyState() == Loading)
        fetchFailed(reason);
}
