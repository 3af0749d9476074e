#include "platform/NetworkAccess.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

QNetworkAccessManager& NetworkAccess::Shared()
{
    static QPointer<QNetworkAccessManager> network;
    if (!network)
        network = new QNetworkAccessManager(QCoreApplication::instance());
    return *network;
}

QNetworkRequest NetworkAccess::Request(const QUrl& address, const CookieSource& cookies)
{
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (cookies) {
        const QList<QNetworkCookie> sent = cookies(address);
        if (!sent.isEmpty())
            request.setHeader(QNetworkRequest::CookieHeader, QVariant::fromValue(sent));
    }
    return request;
}
