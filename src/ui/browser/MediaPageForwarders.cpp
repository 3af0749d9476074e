/*
 * Makes two forwarders on demand as children of the window, then switches them between disabled,
 * aimed and silenced as its page changes.
 */
#include "ui/browser/MediaPageForwarders.h"

#include "ui/browser/EventForwarder.h"

QMap<QString, QObject*> MediaPageForwarders::ChannelObjects()
{
    ensureMade();
    // A new page is not hooked yet.
    m_state->Class_Initialize();
    m_f5->Class_Initialize();
    return {{QStringLiteral("mybody"), m_state.data()}, {QStringLiteral("Resizer"), m_f5.data()}};
}

void MediaPageForwarders::Hook()
{
    ensureMade();
    m_state->Set_Destination(&m_window, QStringLiteral("onMediaPlayState"));
    m_f5->Set_Destination(&m_window, QStringLiteral("onKeyF5MediaWindow"));
}

void MediaPageForwarders::Silence()
{
    // One not made yet has nothing to silence, so none is created here.
    if (m_state)
        m_state->Set_Destination(&m_window, QString());
    if (m_f5)
        m_f5->Set_Destination(&m_window, QString());
}

void MediaPageForwarders::Release()
{
    // Deleting null does nothing, and the QPointers clear themselves, so ensureMade can make new
    // ones later.
    delete m_state.data();
    delete m_f5.data();
}

void MediaPageForwarders::ensureMade()
{
    if (!m_state)
        m_state = new EventForwarder(&m_window);
    if (!m_f5)
        m_f5 = new EventForwarder(&m_window);
}
