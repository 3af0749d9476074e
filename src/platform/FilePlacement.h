#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <thread>

// Gives finished files the place the user chose (a download fetched while the box asked). On the
// same file system that is a rename, done at once. Across file systems the bytes are copied, on a
// thread of their own: gigabytes take half a minute, in which the program goes on answering. A
// copy goes through AtomicSave, so a file at the place stays until the new one is whole; the
// fetched file goes once it has its place.
//
// The outcome is told from the event loop, always after place() has returned. What is still being
// copied when the object ends is given up: its copy goes, the place stays as it was.
class FilePlacement : public QObject
{
    Q_OBJECT

public:
    // The outcome: empty when the file has its place, else why not.
    using Done = std::function<void(const QString& why)>;

    explicit FilePlacement(QObject* parent = nullptr);
    ~FilePlacement() override;

    void place(const QString& from, const QString& to, Done done);

private:
    struct Copy;

    void finished(Copy* copy, const QString& why);

    std::list<std::unique_ptr<Copy>> m_copies;
    std::atomic<bool> m_givenUp{false};
};
