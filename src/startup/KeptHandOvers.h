#pragma once

#include <QString>
#include <QStringList>

// The texts later starts handed over and were answered as taken, kept in the session folder from
// before that answer until each is opened or told, so that neither an end nor a kill of the
// program loses one: the next start opens, or tells, what an earlier run kept. The file is
// replaced whole (AtomicSave) at each change and goes with its last text; one text a line, its
// UTF-8 with "%", carriage return and line feed percent-encoded.
class KeptHandOvers
{
public:
    explicit KeptHandOvers(const QString& path);

    // Reads what an earlier run kept, from now on Left(). Something other than a file at the
    // place is moved aside as a damaged store's file is; what the user is told of it, or empty.
    QString ReadLeft();
    // The texts an ended run kept and neither opened nor told, in their order.
    const QStringList& Left() const { return m_left; }
    // Keeps a text a later start handed over, before the answer that it was taken; false, with
    // errorString(), when it could not be kept.
    bool Keep(const QString& text);
    // The text was opened, or told why nothing opens: it goes in any letter case, as the
    // window-open queue opens a text once however often it was queued.
    void Done(const QString& text);
    // A later start stopped waiting for the answer: one entry of the text goes.
    void Withdrawn(const QString& text);
    // The ended run's texts were told rather than opened: they go.
    void ForgetLeft();

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    bool save();
    // Saves after a text went; a failure is logged, the text stays until the next change.
    void saveLogged();

    QString m_path;
    QStringList m_left;  // of an ended run
    QStringList m_taken; // of this run
    QString m_error;
};
