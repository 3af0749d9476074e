#pragma once

#include "app/CHeaderGroup.h"

#include <QObject>
#include <QTimer>

class BrowserHost;
class BrowserRegistry;
class Services;

// The addresses handed to the program (its own arguments, a later start's text, dropped
// files), opened one per tick of WndOpenTimer: a media address in a media window, any other
// in a new browser window. The same text queued twice, in any letter case, opens once.
class WindowOpenQueue : public QObject
{
    Q_OBJECT

public:
    WindowOpenQueue(BrowserHost& host, BrowserRegistry& registry, const Services& services,
                    QObject* parent = nullptr);

    CHeaderGroup& WndUrlColl() { return m_wndUrlColl; }
    void AddWndUrl(const QString& sUrl);
    void StartWndOpenTimer();
    QTimer WndOpenTimer;

Q_SIGNALS:
    // A text taken off the queue was opened, or told why nothing opens.
    void textDone(const QString& text);

private:
    void WndOpenTimer_Timer();

    BrowserHost& m_host;
    BrowserRegistry& m_registry;
    const Services& m_services;
    CHeaderGroup m_wndUrlColl;
    bool m_opening = false; // a text taken off the queue is being opened
};
