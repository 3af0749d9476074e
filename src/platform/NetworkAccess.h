#pragma once

#include <QList>
#include <QNetworkCookie>
#include <functional>

class QNetworkAccessManager;
class QNetworkRequest;
class QUrl;

// What the program fetches itself (downloads, XML documents) goes through one network access for
// the run, with requests made alike.
namespace NetworkAccess {

// The cookies a request for the address carries: those the page the user sees would send.
using CookieSource = std::function<QList<QNetworkCookie>(const QUrl& url)>;

QNetworkAccessManager& Shared();

// A request for the address that follows redirects, but never from https to http, and carries
// the source's cookies (none without a source); what the answer sets stays out of every jar.
QNetworkRequest Request(const QUrl& address, const CookieSource& cookies);

} // namespace NetworkAccess
