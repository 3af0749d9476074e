#pragma once

#include <QNetworkCookieJar>

class QWebEngineProfile;

// The cookies of a profile as the program's own downloads need them (a site's icon, a feed, a
// playlist fetched outside the engine): a jar kept in step with the profile's cookie store,
// session and stored cookies alike.
class WebCookies : public QNetworkCookieJar
{
    Q_OBJECT

public:
    // The jar of the profile, made with its first call and living as long as the profile.
    static WebCookies* of(QWebEngineProfile* profile);

private:
    explicit WebCookies(QWebEngineProfile* profile);
};
