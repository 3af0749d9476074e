#include "platform/FilePlacement.h"

#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

// Copies the file over the place; a file there stays until the new one is whole. Empty when
// done, else why not.
QString CopyInPlace(const QString& from, const QString& to, const std::atomic<bool>& givenUp)
{
    QFile source(from);
    AtomicSave target(to);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    if (!target.open())
        return target.errorString();
    constexpr qint64 kChunk = 1 << 20;
    const QString ended = QStringLiteral("the program ended before the file was in place");
    for (;;) {
        if (givenUp)
            return ended;
        const QByteArray chunk = source.read(kChunk);
        if (chunk.isEmpty()) {
            if (source.error() != QFileDevice::NoError)
                return source.errorString();
            break;
        }
        if (!target.write(chunk))
            return target.errorString();
    }
    if (givenUp)
        return ended;
    if (!target.commit())
        return target.errorString();
    RegularFile::RemoveFileItself(from);
    return {};
}

} // namespace

struct FilePlacement::Copy
{
    Done done;
    std::thread thread;
};

FilePlacement::FilePlacement(QObject* parent) : QObject(parent) {}

FilePlacement::~FilePlacement()
{
    m_givenUp = true;
    for (const std::unique_ptr<Copy>& copy : m_copies)
        copy->thread.join();
}

void FilePlacement::place(const QString& from, const QString& to, Done done)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
        return;
    }
    // Another file system, or a place the rename cannot take: the copy says why when it fails.
    Copy* copy = m_copies.emplace_back(std::make_unique<Copy>()).get();
    copy->done = std::move(done);
    copy->thread = std::thread([this, copy, from, to] {
        const QString why = CopyInPlace(from, to, m_givenUp);
        QMetaObject::invokeMethod(
            this, [this, copy, why] { finished(copy, why); }, Qt::QueuedConnection);
    });
}

void FilePlacement::finished(Copy* copy, const QString& why)
{
    const auto it =
        std::find_if(m_copies.begin(), m_copies.end(),
                     [copy](const std::unique_ptr<Copy>& running) { return running.get() == copy; });
    if (it == m_copies.end())
        return;
    // Its thread has nothing left to do but to end.
    (*it)->thread.join();
    const Done done = std::move((*it)->done);
    m_copies.erase(it);
    done(why);
}
