#include "ui/browser/AddressList.h"

int UpdateAddressList(QStringList& list, const QString& address)
{
    const QString key = address.toUpper();
    qsizetype at = 0;
    while (at < list.size() && list.at(at).toUpper() < key)
        ++at;
    // A newly reached address replaces its equal, written as it was just reached.
    if (at < list.size() && list.at(at).toUpper() == key)
        list.removeAt(at);
    if (address.isEmpty())
        return -1;
    list.insert(at, address);
    return static_cast<int>(at);
}
