#pragma once

#include <QMap>
#include <QPointer>
#include <QString>

class EventForwarder;
class QObject;

// A media window's two forwarders: "mybody", which the window's media page calls when its
// player's state changed, and "Resizer", which it calls on F5. They are made when first needed
// and go on the page's channel with the page (ChannelObjects), calling nothing until the loaded
// page is hooked to the window's members; a page that is no player page silences them.
class MediaPageForwarders
{
public:
    // window: whose members the forwarders call (its slots onMediaPlayState and
    // onKeyF5MediaWindow); it owns the forwarders.
    explicit MediaPageForwarders(QObject& window) : m_window(window) {}

    // The forwarders by the names the page calls them, made when missing, for a page about to
    // be shown: they call nothing until Hook.
    QMap<QString, QObject*> ChannelObjects();
    // Aims them at the window's two members.
    void Hook();
    // Aims them at the empty name: they call nothing.
    void Silence();
    // Deletes them; the page's channel lets go of them.
    void Release();

private:
    void ensureMade();

    QObject& m_window;
    QPointer<EventForwarder> m_state;
    QPointer<EventForwarder> m_f5;
};
