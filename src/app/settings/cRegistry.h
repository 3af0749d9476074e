#pragma once

#include "platform/RegistryStore.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Reads, writes and enumerates typed registry values. A caller creates one object for one task,
// names the root key, the key path and the value name, then calls an operation. Every operation
// opens what it needs and lets go of it before it returns; nothing stays open between calls.
//
// Failures are raised as AppError with the numbers below; reading never raises (a value that
// cannot be read gives Default), and KeyExists and the enumerations never raise either.
class cRegistry
{
public:
    // The predefined root keys and the value types, numbered as the store numbers them.
    using ERegistryClassConstants = RegistryStore::Root;
    using ERegistryValueTypes = RegistryStore::Type;
    using enum RegistryStore::Root;
    using enum RegistryStore::Type;

    // Raised by CreateKey, DeleteKey, DeleteValue, and by a write whose key cannot be created.
    static constexpr int ErrKeyOperation = 26001;
    // Raised by a write that stores nothing: a value the type cannot hold or a type it cannot write.
    static constexpr int ErrSetValue = int(0x800469A9u);

    // True when SectionKey under ClassKey opens for reading.
    bool KeyExists() const;
    bool CreateKey();
    bool DeleteKey();
    bool DeleteValue();

    // The value ValueKey of SectionKey by its stored type: REG_SZ and REG_MULTI_SZ as text without
    // the last terminator (a multi-string keeps the NULs between its strings and the one at its
    // end), REG_EXPAND_SZ as text with its %NAME% references expanded, REG_DWORD and
    // REG_DWORD_BIG_ENDIAN as a 32-bit integer, any other type as the stored bytes. A value that
    // cannot be read gives Default and leaves ValueType as it was; a read sets ValueType.
    QVariant Value();
    // Writes vValue by ValueType, creating the key when it is missing: 1 or 2 as text (stored as
    // REG_EXPAND_SZ exactly when it holds a %NAME% reference), 3 from a byte array only, 4 or 5
    // from an integer that fits in 32 bits, stored as a plain REG_DWORD.
    void setValue(const QVariant& vValue);

    // Both fill a 1-based list: names at 1 to the count, index 0 an unused empty entry; the list
    // is empty when the count is 0. A key that does not open is an empty list; both return true.
    bool EnumerateValues(QStringList& sKeyNames, int& iKeyCount) const;
    bool EnumerateSections(QStringList& sSect, int& iSectCount) const;

    qint32 ValueType() const { return m_valueType; }
    void setValueType(qint32 eValueType) { m_valueType = eValueType; }
    qint32 ClassKey() const { return m_classKey; }
    void setClassKey(qint32 eKey) { m_classKey = eKey; }
    QString SectionKey() const { return m_sectionKey; }
    void setSectionKey(const QString& sSectionKey) { m_sectionKey = sSectionKey; }
    QString ValueKey() const { return m_valueKey; }
    void setValueKey(const QString& sValueKey) { m_valueKey = sValueKey; }
    QVariant Default() const { return m_default; }
    void setDefault(const QVariant& vDefault) { m_default = vDefault; }

private:
    static qint32 ReverseByteOrder(qint32 value);
    static QString ExpandEnvironmentRefs(const QString& text);

    [[noreturn]] void raiseSetValueFailure(int number, const QVariant& vValue) const;
    QString classKeyText() const;

    qint32 m_classKey = 0;
    QString m_sectionKey;
    QString m_valueKey;
    qint32 m_valueType = REG_NONE;
    QVariant m_default;
};
