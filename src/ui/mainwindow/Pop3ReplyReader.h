#pragma once

#include <QByteArray>

// Cuts the bytes a POP3 server sends into whole replies, however the network splits or joins
// them: a reply is one status line ended by CR LF (a bare LF is taken too), and a positive
// reply to a listing command goes on up to the line ".". The server is not trusted: a line or
// a reply beyond the fixed limits is refused rather than buffered.
class Pop3ReplyReader
{
public:
    enum class Result
    {
        Incomplete, // more bytes are needed
        Complete,   // a reply was taken
        TooLong,    // the server sent more than a reply may hold
    };

    static constexpr qsizetype kMaxLineBytes = 1024;
    static constexpr qsizetype kMaxReplyBytes = 1024 * 1024;

    void clear();
    void append(const QByteArray& bytes) { m_buffer += bytes; }

    // Takes the next reply when it is whole, its lines ended by CR LF. multiLine: a reply
    // beginning "+OK" runs up to and including the line ".".
    Result take(bool multiLine, QByteArray& reply);

private:
    QByteArray m_buffer; // bytes not yet cut into lines
    QByteArray m_reply;  // the lines of the reply being read
    int m_replyLines = 0;
};
