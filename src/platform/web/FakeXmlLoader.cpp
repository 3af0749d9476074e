#include "FakeXmlLoader.h"

void FakeXmlLoader::answer(const QByteArray& bytes)
{
    if (readyState() == Loading)
        fetched(bytes);
}

void FakeXmlLoader::fail(const QString& reason)
{
    if (readyState() == Loading)
        fetchFailed(reason);
}
