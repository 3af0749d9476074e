/*
 * Moves bytes from m_buffer line by line into m_reply and hands the reply out at its last line; a
 * call that ends Incomplete keeps its lines for the next one.
 */
#include "ui/mainwindow/Pop3ReplyReader.h"

void Pop3ReplyReader::clear()
{
    m_buffer.clear();
    m_reply.clear();
    m_replyLines = 0;
}

Pop3ReplyReader::Result Pop3ReplyReader::take(bool multiLine, QByteArray& reply)
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0)
            return m_buffer.size() > kMaxLineBytes ? Result::TooLong : Result::Incomplete;
        QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > kMaxLineBytes)
            return Result::TooLong;
        m_reply += line + "\r\n";
        if (m_reply.size() > kMaxReplyBytes)
            return Result::TooLong;
        // Only the status line decides whether more follows, so a negative reply ends there even
        // with multiLine set.
        const bool last = m_replyLines == 0 ? !(multiLine && line.startsWith("+OK")) : line == ".";
        ++m_replyLines;
        if (last) {
            reply = m_reply;
            m_reply.clear();
            m_replyLines = 0;
            return Result::Complete;
        }
    }
}
