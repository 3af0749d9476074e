/*
 * Keeps a guarded target and a method name, and turns an incoming call into a by-name call on that
 * target.
 */
#include "ui/browser/EventForwarder.h"

#include <QMetaObject>

EventForwarder::EventForwarder(QObject* parent) : QObject(parent)
{
    Class_Initialize();
}

void EventForwarder::Class_Initialize()
{
    m_enabled = false;
}

void EventForwarder::Set_Destination(QObject* oInObject, const QString& sInMethod)
{
    m_target = oInObject;
    m_method = sInMethod;
    m_enabled = true;
}

void EventForwarder::My_Default_Method()
{
    // m_target reads null once its object is destroyed.
    if (!m_enabled || m_method.isEmpty() || !m_target)
        return;
    QMetaObject::invokeMethod(m_target, m_method.toUtf8().constData());
}
