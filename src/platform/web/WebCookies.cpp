/*
 * Copies cookie changes one way, from the engine's store into a jar the program can read.
 */
#include "WebCookies.h"

#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

WebCookies* WebCookies::of(QWebEngineProfile* profile)
{
    // The constructor parents the jar to the profile, so later calls find it here.
    if (auto* cookies = profile->findChild<WebCookies*>(QString(), Qt::FindDirectChildrenOnly))
        return cookies;
    return new WebCookies(profile);
}

WebCookies::WebCookies(QWebEngineProfile* profile) : QNetworkCookieJar(profile)
{
    QWebEngineCookieStore* store = profile->cookieStore();
    // Connected before loadAllCookies, or stored cookies could arrive with nobody listening.
    connect(store, &QWebEngineCookieStore::cookieAdded, this,
            [this](const QNetworkCookie& cookie) { insertCookie(cookie); });
    connect(store, &QWebEngineCookieStore::cookieRemoved, this,
            [this](const QNetworkCookie& cookie) { deleteCookie(cookie); });
    // The cookies stored before this run arrive as added ones.
    store->loadAllCookies();
}
