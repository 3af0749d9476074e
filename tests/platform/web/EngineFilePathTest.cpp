#include "platform/web/EngineFilePath.h"

#include "TableRows.h"

#include <QUrl>
#include <gtest/gtest.h>

// Every spelling the engine opens as a local file names the path it opens; an address that
// opens none names nothing.
TEST(EngineFilePath, NamesThePathTheEngineOpensForEachSpelling)
{
    struct Case
    {
        const char* address;
        const char* path; // "" for none
    };
    const Case cases[] = {
        {"file:///home/u/fifo", "/home/u/fifo"},
        {"file://localhost/home/u/fifo", "/home/u/fifo"},
        {"file://LocalHost/home/u/fifo", "/home/u/fifo"},
        {"view-source:file:///home/u/fifo", "/home/u/fifo"},
        {"view-source:file://localhost/home/u/fifo", "/home/u/fifo"},
        {"view-source:%66ile:///home/u/fifo", "/home/u/fifo"},
        {"VIEW-SOURCE:FILE:///home/u/fifo", "/home/u/fifo"},
        {"file:///home/u/%66%69%66%6F", "/home/u/fifo"},
        {"file:///home/u/sub/../fifo", "/home/u/fifo"},
        {"file:///home/u/not-there/../fifo", "/home/u/fifo"},
        {"file:///home/u/./fifo", "/home/u/fifo"},
        {"file:///home/u/sub/%2E%2e/fifo", "/home/u/fifo"},
        {"file:///../../home/u/fifo", "/home/u/fifo"},
        {"file:///home/u/sub/..", "/home/u/"},
        {"file:///home/u/a%20b", "/home/u/a b"},
        {"file:///home/u/%C3%A4", "/home/u/\xC3\xA4"},
        // An encoded "/" is no separator to fold a segment at: the file system reads it so.
        {"file:///home/u/sub%2F..%2Ffifo", "/home/u/sub/../fifo"},
        {"file://127.0.0.1/home/u/fifo", "/home/u/fifo"},
        {"file://127.1/home/u/fifo", "/home/u/fifo"},
        {"file://2130706433/home/u/fifo", "/home/u/fifo"},
        {"file://127.9.8.7/home/u/fifo", "/home/u/fifo"},
        {"file://[::1]/home/u/fifo", "/home/u/fifo"},
        {"file://localhost./home/u/fifo", "/home/u/fifo"},
        {"file://a.b.LocalHost/home/u/fifo", "/home/u/fifo"},
        {"file://otherhost/home/u/fifo", ""},
        {"file://localhost.localdomain/home/u/fifo", ""},
        {"file://[::ffff:127.0.0.1]/home/u/fifo", ""},
        {"file://10.0.0.1/home/u/fifo", ""},
        {"file:///home/u/a%00b", ""},
        {"http://localhost/home/u/fifo", ""},
        {"view-source:http://localhost/home/u/fifo", ""},
    };
    forEachRow(cases, [](const Case& c) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(EngineFilePath::Of(QUrl::fromUserInput(QString::fromUtf8(c.address))),
                  QString::fromUtf8(c.path))
            << "the engine opens " << (*c.path ? c.path : "no file") << " for " << c.address;
    });
}
