#pragma once

#include <QString>

// Where the mail program opens a web-mail address: a browser window with both bars,
// whatever the settings say of new windows. The main window implements it.
class WebMailWindows
{
public:
    virtual ~WebMailWindows() = default;

    virtual void OpenWebMail(const QString& url) = 0;
};
