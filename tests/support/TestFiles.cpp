/*
 * Makes small files for tests, puts damaged forms of them on disk and describes what stands at a
 * path. damageFile turns intact content into one kind of damage, mostly through writeFile, while
 * links and pipes are made directly. snapshotOf reads the result back in a form that can be
 * compared, checking what kind of thing is there before it opens anything.
 */
#include "TestFiles.h"
#include "NamedPipe.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <sys/stat.h>

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray onePagePdf()
{
    // There is no cross-reference table, so a reader has to find the objects by scanning.
    return "%PDF-1.1\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
           "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
           "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
           "trailer<</Root 1 0 R>>\n%%EOF\n";
}

QByteArray pictureBytes(Qt::GlobalColor colour, const char* format)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so the fill must come before the save.
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The ASSERT leaves only this function; the caller carries on and has to check for the failure
    // itself if it matters.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

const char* nameOf(FileDamage damage)
{
    switch (damage) {
    case FileDamage::Cut:
        return "cut";
    case FileDamage::RandomBytes:
        return "random bytes";
    case FileDamage::Empty:
        return "empty";
    case FileDamage::Unreadable:
        return "unreadable";
    case FileDamage::Folder:
        return "a folder";
    case FileDamage::Pipe:
        return "a pipe";
    case FileDamage::DeviceLink:
        return "a link to a device";
    case FileDamage::OtherDocument:
        return "another document";
    case FileDamage::DeepNesting:
        return "nested 10,000 deep";
    }
    // Reached only by a value outside the enum; with no default case, the compiler can warn when
    // an enumerator is missing above.
    return "?";
}

// The path should be free beforehand: QFile::link does not replace an existing file, and a folder
// cannot be made where a file stands.
void damageFile(const QString& path, FileDamage damage, const QByteArray& intact)
{
    // The link and pipe cases do not go through writeFile, so the parent folder is made here.
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (damage) {
    case FileDamage::Cut:
        writeFile(path, intact.left(intact.size() / 2));
        return;
    case FileDamage::RandomBytes: {
        // The fixed seed gives the same bytes on every run for the same length.
        QRandomGenerator random(20261215);
        // 100 bytes become 113, and empty content still gives 13.
        QByteArray bytes(intact.size() + 13, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random.bounded(256));
        writeFile(path, bytes);
        return;
    }
    case FileDamage::Empty:
        writeFile(path, QByteArray());
        return;
    case FileDamage::Unreadable:
        // Reading this file's first bytes always fails.
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path)) << path.toStdString();
        return;
    case FileDamage::Folder:
        writeFile(path + "/inside", intact);
        return;
    case FileDamage::Pipe:
        ASSERT_TRUE(makeNamedPipe(path));
        return;
    case FileDamage::DeviceLink:
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)) << path.toStdString();
        return;
    case FileDamage::OtherDocument:
        // CDATA takes the markup unescaped, as long as the intact text holds no "]]>".
        writeFile(path, "<?xml version='1.0'?>\n<notes><![CDATA[" + intact + "]]></notes>\n");
        return;
    case FileDamage::DeepNesting: {
        // A letter or underscore must follow "<", so "<?xml" and "<!--" are passed over: "<?xml
        // ...?><a:b c='1'>" captures "a:b".
        const QRegularExpressionMatch root =
            QRegularExpression(QStringLiteral("<([A-Za-z_][-\\w.:]*)")).match(QString::fromUtf8(intact));
        ASSERT_TRUE(root.hasMatch()) << "the intact file has no element: " << intact.constData();
        const QByteArray name = root.captured(1).toUtf8();
        constexpr int kLevels = 10'000;
        writeFile(path, "<?xml version='1.0'?>\n<" + name + ">" + QByteArray("<deep>").repeated(kLevels) +
                            QByteArray("</deep>").repeated(kLevels) + "</" + name + ">\n");
        return;
    }
    }
}

QByteArray snapshotOf(const QString& path)
{
    // The order matters: isDir and exists follow links, and reading through a link to /dev/zero
    // would never end. Likewise the pipe is recognised by lstat before readAll could block on
    // opening it.
    const QFileInfo info(path);
    if (info.isSymLink())
        return "link to " + QFile::encodeName(info.symLinkTarget());
    struct stat kind = {};
    if (::lstat(QFile::encodeName(path).constData(), &kind) == 0 && S_ISFIFO(kind.st_mode))
        return "named pipe";
    if (info.isDir())
        return "folder holding " + readAll(path + "/inside");
    // The prefix tells an empty file from a missing one.
    return info.exists() ? "file of " + readAll(path) : QByteArray();
}
