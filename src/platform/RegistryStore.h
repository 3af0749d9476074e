#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The registry the program expects, kept by us: the hives HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE
// and HKEY_CLASSES_ROOT, each a tree of keys holding typed values, one XML file per hive in
// $XDG_CONFIG_HOME/Vantrel/registry/. Key and value names compare without regard to case, as
// the system registry does; they keep the case they were created with.
//
// Every call reads the hive file afresh, so two processes see each other's changes; every change
// is written at once through a temporary file and a rename, under a lock file, so a crash leaves
// the old or the new file and never a torn one, and two writers do not lose each other's values.
// A missing or empty hive file is an empty hive. One that is damaged (not a hive: cut, not XML,
// a folder in its place) or cannot be read is never written over: reads find nothing in it,
// changes fail; hiveState() tells which, so that the program can keep a damaged one aside.
class RegistryStore
{
public:
    enum Root : quint32
    {
        HKEY_CLASSES_ROOT = 0x80000000u,
        HKEY_CURRENT_USER = 0x80000001u,
        HKEY_LOCAL_MACHINE = 0x80000002u,
    };

    enum Type : quint32
    {
        REG_NONE = 0,
        REG_SZ = 1,
        REG_EXPAND_SZ = 2,
        REG_BINARY = 3,
        REG_DWORD = 4,
        REG_DWORD_BIG_ENDIAN = 5,
        REG_LINK = 6,
        REG_MULTI_SZ = 7,
    };

    // The outcome of a call, numbered as the system registry numbers its results.
    enum Status : long
    {
        Success = 0,
        NotFound = 2,       // no such key or value
        AccessDenied = 5,   // the key still has subkeys, or the root itself was to be deleted
        BadPath = 161,      // an unknown root or an empty part in the key path
        Damaged = 1009,     // the hive file is there but holds no hive
        WriteFailed = 1013, // the hive file could not be written
        Unreadable = 1016,  // the hive file is there but cannot be read
    };

    // A value as the registry holds it: its type and its bytes. Texts are UTF-16 in the machine's
    // byte order (little-endian) with their terminating NUL, as the wide registry functions
    // exchange them.
    struct Value
    {
        quint32 type = REG_NONE;
        QByteArray data;
    };

    // The user's store in $XDG_CONFIG_HOME/Vantrel/registry.
    RegistryStore();
    // A store in the given folder.
    explicit RegistryStore(QString folder);

    QString folder() const { return m_folder; }
    // The file of the hive; empty for a root this store does not keep.
    QString hiveFilePath(quint32 root) const;

    // Whether the hive's file reads: Success (also when it is missing or empty), Damaged or
    // Unreadable; BadPath for a root this store does not keep.
    Status hiveState(quint32 root) const;

    bool keyExists(quint32 root, const QString& path) const;
    // Creates the key and every missing key above it; an existing key is no error.
    Status createKey(quint32 root, const QString& path);
    // Deletes a key that has no subkeys, with its values.
    Status deleteKey(quint32 root, const QString& path);

    std::optional<Value> value(quint32 root, const QString& path, const QString& name) const;
    // Sets a value of an existing key; a value of that name is replaced.
    Status setValue(quint32 root, const QString& path, const QString& name, const Value& value);
    Status deleteValue(quint32 root, const QString& path, const QString& name);

    // Names in the order they were created; nothing when the key does not exist.
    std::optional<QStringList> valueNames(quint32 root, const QString& path) const;
    std::optional<QStringList> subkeyNames(quint32 root, const QString& path) const;

    // Text to and from the registry's text bytes. encodeText adds no terminator; decodeText
    // keeps every NUL it finds and ignores a last odd byte.
    static QByteArray encodeText(QStringView text);
    static QString decodeText(const QByteArray& data);
    // The bytes of a REG_SZ or REG_EXPAND_SZ value: the text and its terminating NUL.
    static QByteArray encodeTerminatedText(QStringView text);
    // The bytes of a REG_DWORD value: four bytes, little-endian.
    static QByteArray encodeDword(quint32 number);

private:
    QString m_folder;
};
