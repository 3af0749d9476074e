#include "platform/RegularFile.h"
#include "NamedPipe.h"

#include "TestFiles.h"
#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using RegularFile::Kind;

class RegularFileTest : public ::testing::Test
{
protected:
    QString at(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // A named pipe no one writes to: opened for reading as files are, it would hold the reader.
    QString pipe(const char* name) const
    {
        const QString path = at(name);
        EXPECT_TRUE(makeNamedPipe(path));
        return path;
    }

    // Reads on a thread of its own, so that a read that blocks fails the test instead of holding
    // it; a pipe's reader is then let go by a writer.
    RegularFile::Contents readWithin(const QString& path, qint64 largest = RegularFile::kLargestStoreFile)
    {
        auto reading =
            std::async(std::launch::async, [path, largest] { return RegularFile::Read(path, largest); });
        if (reading.wait_for(std::chrono::milliseconds(waitLimit())) != std::future_status::ready) {
            ADD_FAILURE() << "the read of " << path.toStdString() << " blocked";
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        return reading.get();
    }

    QTemporaryDir temporary;
    QDir folder{temporary.path()};
};

// Only a regular file, after links, is read; whatever else stands at the path is named and never
// opened, so no pipe holds the reader and no device feeds it without end.
TEST_F(RegularFileTest, OnlyARegularFileIsReadAndAnythingElseIsNamed)
{
    writeFile(at("store.dat"), "content");
    ASSERT_TRUE(QFile::link(at("store.dat"), at("link-to-file")));
    ASSERT_TRUE(folder.mkdir("folder"));
    pipe("pipe");
    ASSERT_TRUE(QFile::link(at("pipe"), at("link-to-pipe")));
    ASSERT_TRUE(QFile::link("/dev/zero", at("link-to-zero")));
    ASSERT_TRUE(QFile::link("/dev/urandom", at("link-to-urandom")));
    ASSERT_TRUE(QFile::link(at("nowhere"), at("dangling")));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(at("socket"));
    ASSERT_LT(socketPath.size(), qsizetype(sizeof address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct
    {
        const char* name;
        Kind kind;
        const char* why;
    } cases[] = {
        {"store.dat", Kind::File, ""},
        {"link-to-file", Kind::File, ""},
        {"folder", Kind::Folder, "it is a folder, not a file"},
        {"pipe", Kind::Pipe, "it is a named pipe, not a file"},
        {"link-to-pipe", Kind::Pipe, "it is a named pipe, not a file"},
        {"link-to-zero", Kind::Device, "it is a device, not a file"},
        {"link-to-urandom", Kind::Device, "it is a device, not a file"},
        {"socket", Kind::Socket, "it is a socket, not a file"},
        {"dangling", Kind::Nothing, "No such file or directory"},
        {"missing", Kind::Nothing, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RegularFile::Contents read = readWithin(at(c.name));
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(RegularFile::KindAt(at(c.name)), c.kind);
        EXPECT_EQ(read.read(), c.kind == Kind::File);
        EXPECT_EQ(read.notAFile(), c.kind != Kind::File && c.kind != Kind::Nothing);
        EXPECT_EQ(read.missing(), c.kind == Kind::Nothing);
        EXPECT_EQ(read.why(), QString::fromLatin1(c.why));
        EXPECT_EQ(read.bytes, c.kind == Kind::File ? QByteArray("content") : QByteArray());
    }
    ::close(listener);
}

// A file larger than its reader's bound is not read, nor one growing past it; a file the system
// makes up as it is read (it states no size) is read to its end, and one whose reads fail says so.
TEST_F(RegularFileTest, AFileIsReadToItsEndWithinItsReadersBound)
{
    writeFile(at("large"), QByteArray(4096, 'x'));
    const RegularFile::Contents large = readWithin(at("large"), 4095);
    EXPECT_TRUE(large.tooLarge);
    EXPECT_FALSE(large.read());
    EXPECT_EQ(large.why(), "it is larger than 4095 bytes");
    EXPECT_EQ(readWithin(at("large"), 4096).bytes.size(), 4096);
    EXPECT_EQ(RegularFile::Read(at("large"), 2 * 1024 * 1024).bytes.size(), 4096);

    const RegularFile::Contents proc = readWithin("/proc/self/status");
    EXPECT_TRUE(proc.read());
    EXPECT_TRUE(proc.bytes.startsWith("Name:"));
    const RegularFile::Contents memory = readWithin("/proc/self/mem");
    EXPECT_FALSE(memory.read());
    EXPECT_EQ(memory.kind, Kind::File);
    EXPECT_NE(memory.error, 0);

    // Only the start asked for, of a file of any size; nothing of a pipe.
    EXPECT_EQ(RegularFile::ReadStart(at("large"), 100).bytes, QByteArray(100, 'x'));
    EXPECT_TRUE(RegularFile::ReadStart(at("large"), 100).read());
    EXPECT_EQ(RegularFile::ReadStart(pipe("start-pipe"), 100).kind, Kind::Pipe);
}

} // namespace
