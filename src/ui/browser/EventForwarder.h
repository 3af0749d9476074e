#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

// Brings an event of a page the program wrote to a member of a window: the page calls the
// forwarder's default member (over the page's web channel), which calls the window's member of
// the name it holds, resolved at call time. A new forwarder calls nothing until Set_Destination;
// aiming it at the empty name silences it again.
class EventForwarder : public QObject
{
    Q_OBJECT

public:
    explicit EventForwarder(QObject* parent = nullptr);

    // Disabled: a page that calls the forwarder before it has a destination reaches nothing.
    void Class_Initialize();
    // The window to call and the name of its member (a slot or invokable taking nothing).
    void Set_Destination(QObject* oInObject, const QString& sInMethod);

    // The page's call.
    Q_INVOKABLE void My_Default_Method();

private:
    QPointer<QObject> m_target;
    QString m_method;
    bool m_enabled = false;
};
