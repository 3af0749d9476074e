#pragma once

#include <QString>

// Where the mail check shows itself: the status text while an account is asked, and the
// notice of mail or of a problem with a server. The main window implements it.
class MailCheckView
{
public:
    virtual ~MailCheckView() = default;

    // "" empties the status text.
    virtual void ShowMailCheckStatus(const QString& text) = 0;
    virtual void ShowMailNotify(const QString& title, const QString& server, bool sound) = 0;
};
