#pragma once

#include <QString>
#include <QVariant>

// The program's plain registry procedures, used for its fixed entries. Keys are named by a root
// (RegistryStore::HKEY_CURRENT_USER and so on) and a path with backslashes; an open key is a
// handle number, 0 for no key. None of them reports a registry failure: failures show as the
// handle 0, the empty text, or the ignored result code. A change the store could not make
// because its hive file is damaged, unreadable or cannot be written is logged, though, as
// "AppInit.WriteRegValue()" or "AppInit.DeleteRegKey()".
namespace AppInit {

// Keeps each hive file of the registry store that is damaged aside (KeepDamagedFile), so that
// the store starts that hive empty and its writes succeed again, and leaves one that cannot be
// read as it is, as well as a link (to a damaged file, or one out of reach: LinkOutOfReach).
// What the user is to be told, once, one line a hive; empty when every hive reads.
// Run by the start of the first instance before anything writes to the registry.
QString KeepDamagedRegistryHives();

// Deletes a key that has no subkeys; the outcome is not reported (a failed change of the hive
// file is logged).
void DeleteRegKey(quint32 root, const QString& keyPath);

// Writes a REG_SZ (the value's text) or a REG_DWORD (the value as a 32-bit integer: a number or
// a text of digits) into an open key; any other type writes nothing and returns 0. Returns the
// registry's result code (0 on success). A REG_DWORD value that is no 32-bit integer raises
// AppError (type mismatch, 13) and writes nothing.
long SetRegValue(quint32 key, const QString& valueName, quint32 valueType, const QVariant& value);

// Writes into a key that already exists; a missing key is not created and nothing is written.
// Registry failures are ignored, but one of the hive file is logged; the type mismatch of
// SetRegValue still raises.
void WriteRegValue(quint32 root, const QString& keyPath, const QString& valueName, const QVariant& value,
                   quint32 valueType);

// The embedded browser's popup management and information bar for this program, on (1) or off
// (0), written on Windows XP or later into the feature-control keys that exist.
void SetIEPopupFeatures(bool on);

// The shell's cached display name of the program file, when the cache key exists.
void RegisterMuiCacheName();

// Opens a key for reading; 0 when it does not open. The caller closes the handle.
quint32 RegOpenKeyRead(quint32 root, const QString& keyPath);
void RegCloseKey(quint32 key);

// The value's text up to its first NUL; empty when the handle is 0 or the value does not fit
// in 260 characters with its terminator.
QString RegQueryString(quint32 key, const QString& valueName);

// The text up to, not including, its first NUL character.
QString TrimNulls(const QString& text);

} // namespace AppInit
