#pragma once

#include <QStringList>

// The addresses a window has reached, in ascending order of their upper-case forms with no
// two equal upper-case forms. Returns the position the address took (from 0), or -1 when
// nothing was inserted (an empty address only removes its equal).
int UpdateAddressList(QStringList& list, const QString& address);
