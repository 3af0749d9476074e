#include "app/RegistryHelpers.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/ShellHelpers.h"
#include "app/TextHelpers.h"
#include "platform/RegistryStore.h"
#include "platform/RegularFile.h"

#include <QScopeGuard>

#include <limits>
#include <map>

namespace AppInit {

namespace {

constexpr long kInvalidHandle = 6;
// The query buffer of RegQueryString, in characters with the terminator.
constexpr qsizetype kQueryBufferChars = 260;

constexpr auto kFeatureControlKey = R"(SOFTWARE\Microsoft\Internet Explorer\Main\FeatureControl\)";
constexpr auto kFeatureValueName = "vantrel.exe";
constexpr auto kMuiCacheKey = R"(SOFTWARE\Microsoft\Windows\ShellNoRoam\MUICache)";
// The program file's fixed name, whatever name the program was started under.
constexpr auto kProgramFileName = "/vantrel";
// What the user is told of a hive file the start leaves as it is.
const QString kNotSavedInHive = QStringLiteral(" The program's registry entries are not saved in it.");

struct OpenKey
{
    quint32 root;
    QString path;
    bool writable;
};

// The keys open by handle. A handle names a key by its path, so it sees the key as it is
// stored at the moment of each call.
std::map<quint32, OpenKey>& openKeys()
{
    static std::map<quint32, OpenKey> keys;
    return keys;
}

quint32 openKey(quint32 root, const QString& keyPath, bool writable)
{
    static quint32 lastHandle = 0;
    if (!RegistryStore().keyExists(root, keyPath))
        return 0;
    do
        ++lastHandle;
    while (lastHandle == 0 || openKeys().count(lastHandle));
    openKeys()[lastHandle] = OpenKey{root, keyPath, writable};
    return lastHandle;
}

const OpenKey* findKey(quint32 key)
{
    const auto it = openKeys().find(key);
    return it == openKeys().end() ? nullptr : &it->second;
}

constexpr quint32 kHives[] = {RegistryStore::HKEY_CURRENT_USER, RegistryStore::HKEY_LOCAL_MACHINE,
                              RegistryStore::HKEY_CLASSES_ROOT};

// A change the store could not make because of its hive file, not because of the key: logged, so
// that a registry that keeps losing the program's entries leaves a trace. Once a run for each
// hive file: every later write fails alike, and the start has told the user what stands there.
void logHiveFailure(long status, quint32 root, const QString& keyPath, const QString& tag)
{
    const QString path = RegistryStore().hiveFilePath(root);
    QString reason;
    switch (status) {
    case RegistryStore::Damaged:
        reason = DamageClause(path);
        break;
    case RegistryStore::Unreadable:
        reason = QStringLiteral("cannot be read");
        break;
    case RegistryStore::WriteFailed:
        reason = QStringLiteral("cannot be written");
        break;
    default:
        return;
    }
    QStringList& logged = State().sHiveFailuresLogged;
    if (logged.contains(path))
        return;
    logged.append(path);
    LogError(QStringLiteral("The file %1 %2: the key \"%3\" is not changed, nor any other in "
                            "this session.")
                 .arg(StoreFileName(path), reason, keyPath),
             int(status), tag);
}

qint32 toDword(const QVariant& value)
{
    bool ok = false;
    qlonglong number = 0;
    switch (value.typeId()) {
    case QMetaType::QString:
        number = value.toString().trimmed().toLongLong(&ok);
        break;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        number = value.toLongLong(&ok);
        break;
    default:
        break;
    }
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        throw AppError("Type mismatch", ErrorNumber::TypeMismatch);
    return qint32(number);
}

} // namespace

QString KeepDamagedRegistryHives()
{
    const RegistryStore store;
    QStringList notices;
    // What is told is logged once a run, in the same words, as the other stores log theirs; a
    // change the hive then refuses is not logged again in other words.
    const auto tell = [&notices](const QString& path, const QString& notice) {
        notices.append(notice);
        QStringList& logged = State().sHiveFailuresLogged;
        if (logged.contains(path))
            return;
        logged.append(path);
        LogError(notice, ErrorNumber::PathFileAccess, QStringLiteral("KeepDamagedRegistryHives()"));
    };
    for (const quint32 hive : kHives) {
        const QString path = store.hiveFilePath(hive);
        if (const std::optional<UnreachableLink> link = LinkOutOfReach(path)) {
            tell(path, link->Text() + kNotSavedInHive);
            continue;
        }
        switch (store.hiveState(hive)) {
        case RegistryStore::Damaged: {
            const QString keptAs = KeepDamagedFile(path);
            tell(path, DamagedFileText(path, keptAs) + ' ' +
                           (keptAs.isEmpty() ? kNotSavedInHive.trimmed()
                                             : QStringLiteral("The registry starts empty.")));
            break;
        }
        case RegistryStore::Unreadable:
            tell(path, UnreadableFileText(path, RegularFile::ReadStart(path, 0).why()) + kNotSavedInHive);
            break;
        default:
            break;
        }
    }
    return notices.join('\n');
}

void DeleteRegKey(quint32 root, const QString& keyPath)
{
    logHiveFailure(RegistryStore().deleteKey(root, keyPath), root, keyPath,
                   QStringLiteral("AppInit.DeleteRegKey()"));
}

long SetRegValue(quint32 key, const QString& valueName, quint32 valueType, const QVariant& value)
{
    RegistryStore::Value stored{valueType, {}};
    switch (valueType) {
    case RegistryStore::REG_SZ:
        stored.data = RegistryStore::encodeTerminatedText(value.toString());
        break;
    case RegistryStore::REG_DWORD:
        stored.data = RegistryStore::encodeDword(quint32(toDword(value)));
        break;
    default:
        return 0;
    }
    const OpenKey* open = findKey(key);
    if (!open)
        return kInvalidHandle;
    if (!open->writable)
        return RegistryStore::AccessDenied;
    return RegistryStore().setValue(open->root, open->path, valueName, stored);
}

void WriteRegValue(quint32 root, const QString& keyPath, const QString& valueName, const QVariant& value,
                   quint32 valueType)
{
    const QString tag = QStringLiteral("AppInit.WriteRegValue()");
    const quint32 key = openKey(root, keyPath, true);
    if (key == 0) {
        // The key is missing, or the whole hive is.
        logHiveFailure(RegistryStore().hiveState(root), root, keyPath, tag);
        return;
    }
    const auto closeKey = qScopeGuard([key] { RegCloseKey(key); });
    logHiveFailure(SetRegValue(key, valueName, valueType, value), root, keyPath, tag);
}

void SetIEPopupFeatures(bool on)
{
    if (!IsWinXPOrLater())
        return;
    const QString data = on ? "1" : "0";
    for (const char* feature : {"FEATURE_SECURITYBAND", "FEATURE_WEBOC_POPUPMANAGEMENT"})
        WriteRegValue(RegistryStore::HKEY_CURRENT_USER, kFeatureControlKey + QLatin1String(feature),
                      kFeatureValueName, data, RegistryStore::REG_DWORD);
}

void RegisterMuiCacheName()
{
    WriteRegValue(RegistryStore::HKEY_CURRENT_USER, kMuiCacheKey, State().sAppFolder + kProgramFileName,
                  ProductDisplayName(), RegistryStore::REG_SZ);
}

quint32 RegOpenKeyRead(quint32 root, const QString& keyPath)
{
    return openKey(root, keyPath, false);
}

void RegCloseKey(quint32 key)
{
    openKeys().erase(key);
}

QString RegQueryString(quint32 key, const QString& valueName)
{
    const OpenKey* open = findKey(key);
    if (!open)
        return {};
    const auto stored = RegistryStore().value(open->root, open->path, valueName);
    if (!stored || stored->data.size() > kQueryBufferChars * 2)
        return {};
    return TrimNulls(RegistryStore::decodeText(stored->data));
}

QString TrimNulls(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

} // namespace AppInit
