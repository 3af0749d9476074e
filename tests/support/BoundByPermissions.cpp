#include "BoundByPermissions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// Gives the path to nobody; a link itself, never the file it leads to.
bool giveToNobody(const QString& path)
{
    return ::lchown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
}

// The thread's user for its scope: nobody, with root kept as the saved user to come back to.
// The system calls themselves change the user of this thread only; the C library's wrappers
// would change it for every thread of the process.
class ThreadAsNobody
{
public:
    ThreadAsNobody()
    {
        m_bound = ::syscall(SYS_setresgid, kNobody, kNobody, 0) == 0 &&
                  ::syscall(SYS_setresuid, kNobody, kNobody, 0) == 0;
        if (!m_bound)
            ADD_FAILURE() << "cannot become the user nobody";
    }
    ~ThreadAsNobody()
    {
        // The user first: only root may set the group back.
        if (::syscall(SYS_setresuid, 0, 0, 0) != 0 || ::syscall(SYS_setresgid, 0, 0, 0) != 0)
            ADD_FAILURE() << "cannot become root again";
    }
    ThreadAsNobody(const ThreadAsNobody&) = delete;
    ThreadAsNobody& operator=(const ThreadAsNobody&) = delete;

    bool bound() const { return m_bound; }

private:
    bool m_bound = false;
};

} // namespace

void runBoundByPermissions(const QString& home, const std::function<void()>& steps)
{
    if (::geteuid() != 0) {
        steps();
        return;
    }
    ASSERT_TRUE(giveToNobody(home)) << home.toStdString();
    QDirIterator inside(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
    while (inside.hasNext()) {
        const QString path = inside.next();
        ASSERT_TRUE(giveToNobody(path)) << path.toStdString();
    }
    const ThreadAsNobody nobody;
    if (nobody.bound())
        steps();
}

ClosedFolder::ClosedFolder(QString path) : m_path(std::move(path))
{
    EXPECT_TRUE(QDir().mkpath(m_path)) << m_path.toStdString();
    EXPECT_EQ(::chmod(QFile::encodeName(m_path).constData(), 0), 0) << m_path.toStdString();
}

ClosedFolder::~ClosedFolder()
{
    ::chmod(QFile::encodeName(m_path).constData(), S_IRWXU);
}
