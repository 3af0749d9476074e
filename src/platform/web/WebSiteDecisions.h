#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class QUrl;
class QWebEngineProfile;

// The user's answers about sites during one run, shared by every page of a profile: the
// sites whose invalid certificate the user let through, and what each site may use.
class WebSiteDecisions : public QObject
{
    Q_OBJECT

public:
    // The decisions of this profile, made on first use; they go with the profile.
    static WebSiteDecisions& of(QWebEngineProfile* profile);

    void acceptCertificateOf(const QUrl& url);
    bool certificateAccepted(const QUrl& url) const;

    // The answer for a site's feature (a page feature's number): 1 allowed, 0 refused, -1 not
    // asked yet.
    int permission(const QUrl& origin, int feature) const;
    void setPermission(const QUrl& origin, int feature, bool allowed);

private:
    explicit WebSiteDecisions(QObject* parent) : QObject(parent) {}

    QSet<QString> m_acceptedCertificates;
    QHash<QString, bool> m_permissions;
};
