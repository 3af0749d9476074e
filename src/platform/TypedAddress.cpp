#include "platform/TypedAddress.h"

namespace TypedAddress {

QUrl Read(const QString& address)
{
    // Without a working folder the toolkit never looks for a file of that name.
    return QUrl::fromUserInput(address);
}

} // namespace TypedAddress
