/*
 * Carries out registry operations for the root, key path, value name and type the object holds,
 * each through a RegistryStore made for that one call. The caller must set those fields first,
 * because no operation takes them as arguments. Value decodes the stored bytes by their stored
 * type and records that type in m_valueType, the same field setValue picks its encoding by. Failed
 * key operations and writes raise AppError, while a failed read falls back to m_default and a
 * failed enumeration to an empty list.
 */
#include "app/settings/cRegistry.h"

#include "app/AppError.h"
#include "platform/RegistryStore.h"

#include <QtEndian>

#include <limits>
#include <optional>

namespace {

// Roots above 0x7FFFFFFF are held as negative numbers; the conversion wraps modulo 2^32, so
// -2147483647 gives 0x80000001.
quint32 rootOf(qint32 classKey)
{
    return quint32(classKey);
}

// A "%", then, from two characters on, another "%": the text names an environment reference.
bool holdsEnvironmentRef(const QString& text)
{
    const qsizetype first = text.indexOf(u'%');
    // Starting two characters on demands at least one character between the signs: "%A%" counts,
    // "%%" and "50%" do not.
    return first >= 0 && text.indexOf(u'%', first + 2) >= 0;
}

// The 32 bits of an integer value that fits in them; nothing for any other kind of value. Booleans
// and single bytes are no DWORD, as the registry's callers have always treated them.
std::optional<quint32> dwordOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qlonglong number = value.toLongLong();
        // Signed and unsigned readings of 32 bits both pass, from -2147483648 to 4294967295. -1
        // and 4294967295 give the same bits, and Value reads both back as -1.
        if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<quint32>::max())
            return std::nullopt;
        return quint32(number);
    }
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        if (number > std::numeric_limits<quint32>::max())
            return std::nullopt;
        return quint32(number);
    }
    default:
        return std::nullopt;
    }
}

// The stored text less its terminating NUL; a multi-string keeps the NULs inside it.
QString storedText(const QByteArray& data)
{
    QString text = RegistryStore::decodeText(data);
    if (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

// Names "a" and "b" give the list "", "a", "b" and the count 2, so callers loop from 1 to count.
// Old contents of the list are dropped even when the key did not open.
bool fillOneBased(const std::optional<QStringList>& names, QStringList& list, int& count)
{
    list.clear();
    count = 0;
    if (names && !names->isEmpty()) {
        list = QStringList{QString()} + *names;
        count = int(names->size());
    }
    return true;
}

} // namespace

bool cRegistry::KeyExists() const
{
    return RegistryStore().keyExists(rootOf(m_classKey), m_sectionKey);
}

bool cRegistry::CreateKey()
{
    if (RegistryStore().createKey(rootOf(m_classKey), m_sectionKey) != RegistryStore::Success)
        throw AppError("Failed to create registry Key: '" + m_sectionKey, ErrKeyOperation);
    return true;
}

bool cRegistry::DeleteKey()
{
    if (RegistryStore().deleteKey(rootOf(m_classKey), m_sectionKey) != RegistryStore::Success)
        throw AppError("Failed to delete registry Key: '" + classKeyText() + "',Section: '" + m_sectionKey,
                       ErrKeyOperation);
    return true;
}

bool cRegistry::DeleteValue()
{
    RegistryStore store;
    // Checked first so that a missing key is reported as such and not as a value that could not be
    // deleted.
    if (!store.keyExists(rootOf(m_classKey), m_sectionKey))
        throw AppError("Failed to open key '" + classKeyText() + "',Section: '" + m_sectionKey +
                           "' for delete access",
                       ErrKeyOperation);
    if (store.deleteValue(rootOf(m_classKey), m_sectionKey, m_valueKey) != RegistryStore::Success)
        throw AppError("Failed to delete registry Key: '" + classKeyText() + "',Section: '" + m_sectionKey +
                           "',Key: '" + m_valueKey,
                       ErrKeyOperation);
    return true;
}

QVariant cRegistry::Value()
{
    const auto stored = RegistryStore().value(rootOf(m_classKey), m_sectionKey, m_valueKey);
    if (!stored)
        return m_default;
    // A later setValue on this object writes by this type unless the caller sets another. After
    // reading a type that setValue has no case for, such as REG_MULTI_SZ, that write raises
    // ErrSetValue.
    m_valueType = qint32(stored->type);
    switch (stored->type) {
    case REG_SZ:
    case REG_MULTI_SZ:
        return storedText(stored->data);
    case REG_EXPAND_SZ:
        return ExpandEnvironmentRefs(storedText(stored->data));
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        if (stored->data.size() != 4)
            return m_default;
        const qint32 number = qFromLittleEndian<qint32>(stored->data.constData());
        // The bytes were taken as little-endian whatever the type, so a big-endian 00 00 00 01
        // arrives as 0x01000000 and the swap makes it 1.
        return stored->type == REG_DWORD ? number : ReverseByteOrder(number);
    }
    default:
        return stored->data;
    }
}

void cRegistry::setValue(const QVariant& vValue)
{
    RegistryStore store;
    const quint32 root = rootOf(m_classKey);
    if (store.createKey(root, m_sectionKey) != RegistryStore::Success)
        raiseSetValueFailure(ErrKeyOperation, vValue);

    RegistryStore::Value stored;
    switch (m_valueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        // The stored type follows the text, so a reference is expanded when it is read back.
        const QString text = vValue.toString();
        stored.type = holdsEnvironmentRef(text) ? REG_EXPAND_SZ : REG_SZ;
        stored.data = RegistryStore::encodeTerminatedText(text);
        break;
    }
    case REG_BINARY:
        // The type is tested because toByteArray would also convert text or a number, storing its
        // characters as binary data.
        if (vValue.typeId() != QMetaType::QByteArray)
            throw AppError(QString(), ErrKeyOperation);
        stored = {REG_BINARY, vValue.toByteArray()};
        break;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        // A value that is no 32-bit integer stores nothing, and the caller must hear of it.
        const auto number = dwordOf(vValue);
        // The raise does not return, so number holds a value when it is dereferenced below.
        if (!number)
            raiseSetValueFailure(ErrSetValue, vValue);
        stored = {REG_DWORD, RegistryStore::encodeDword(*number)};
        break;
    }
    default:
        raiseSetValueFailure(ErrSetValue, vValue);
    }
    if (store.setValue(root, m_sectionKey, m_valueKey, stored) != RegistryStore::Success)
        raiseSetValueFailure(ErrSetValue, vValue);
}

bool cRegistry::EnumerateValues(QStringList& sKeyNames, int& iKeyCount) const
{
    return fillOneBased(RegistryStore().valueNames(rootOf(m_classKey), m_sectionKey), sKeyNames, iKeyCount);
}

bool cRegistry::EnumerateSections(QStringList& sSect, int& iSectCount) const
{
    return fillOneBased(RegistryStore().subkeyNames(rootOf(m_classKey), m_sectionKey), sSect, iSectCount);
}

qint32 cRegistry::ReverseByteOrder(qint32 value)
{
    return qbswap(value);
}

QString cRegistry::ExpandEnvironmentRefs(const QString& text)
{
    // As the system expands: a defined %NAME% becomes its value; an undefined one stays as it is,
    // and its closing "%" may open the next reference.
    QString out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'%', pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'%', open + 1);
        // Without a closing sign no reference can follow, so the rest is copied unchanged.
        if (close < 0) {
            out += text.mid(pos);
            break;
        }
        out += text.mid(pos, open - pos);
        const QByteArray name = text.mid(open + 1, close - open - 1).toLocal8Bit();
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.constData())) {
            // The value goes straight to the output and is not scanned again, so references inside
            // it stay unexpanded.
            out += qEnvironmentVariable(name.constData());
            pos = close + 1;
        } else {
            // The closing sign is left for the next pass. With only TEMP defined, "%no %TEMP%"
            // first copies "%no " and moves to index 4, where "%TEMP%" is then found and replaced.
            // Each pass still advances, since close lies beyond pos.
            out += text.mid(open, close - open);
            pos = close;
        }
    }
    return out;
}

void cRegistry::raiseSetValueFailure(int number, const QVariant& vValue) const
{
    throw AppError("Failed to set registry value Key: '" + classKeyText() + "',Section: '" + m_sectionKey +
                       "',Key: '" + m_valueKey + "' to value: '" + vValue.toString() + "'",
                   number);
}

QString cRegistry::classKeyText() const
{
    // Printed as a signed decimal, so root 0x80000001 appears in messages as -2147483647.
    return QString::number(m_classKey);
}
