/*
 * Keeps registry hives as XML files and turns typed values into elements and back. Reading calls
 * go through readKey, which loads the hive, walks to the key and passes it to a small function;
 * changing calls pass an edit to changeHive, which locks, loads, edits and saves. The parsed
 * document lives only as long as one call, so the files are the state that calls and processes
 * share. Readers take no lock. The encode and decode functions at the end define the byte layout
 * that the readable XML forms are checked against.
 */
#include "platform/RegistryStore.h"

#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"
#include "platform/XmlBytes.h"
#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

#include <pugixml.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

// The hive file:
//   <registry hive="HKEY_CURRENT_USER">
//     <key name="Software">
//       <value name="" type="REG_SZ">text</value>
//       <value name="Count" type="REG_DWORD">258</value>
//       <value name="List" type="REG_MULTI_SZ"><string>a</string><string>b</string></value>
//       <value name="Raw" type="REG_BINARY">0a0b0c</value>
//       <value name="Odd" type="REG_SZ" format="hex">6100000062000000</value>
// Texts, multi-strings and DWORDs are written readably whenever that form gives back exactly the
// stored bytes; everything else, and any type without a readable form, as hexadecimal bytes.

namespace {

constexpr auto kRootElement = "registry";
constexpr auto kKeyElement = "key";
constexpr auto kValueElement = "value";
// A hive: keys inside keys, as deep as the registry lets keys lie (512 levels), values in them.
constexpr XmlStoreKind kHiveDocument{kRootElement, 1 + 512 + 1};
constexpr auto kStringElement = "string";
constexpr auto kNameAttribute = "name";
constexpr auto kTypeAttribute = "type";
constexpr auto kFormatAttribute = "format";
constexpr auto kHexFormat = "hex";

// The index is the type number, so the order must follow RegistryStore::Type: entry 4 is
// REG_DWORD. Both typeText and parseType rely on it.
constexpr const char* kTypeNames[] = {"REG_NONE",   "REG_SZ",      "REG_EXPAND_SZ",
                                      "REG_BINARY", "REG_DWORD",   "REG_DWORD_BIG_ENDIAN",
                                      "REG_LINK",   "REG_MULTI_SZ"};
constexpr quint32 kTypeNameCount = sizeof(kTypeNames) / sizeof(kTypeNames[0]);

using Status = RegistryStore::Status;

// Decides which roots the store keeps. Callers take the null pointer for any other root as a bad
// path, before a file is touched.
const char* hiveName(quint32 root)
{
    switch (root) {
    case RegistryStore::HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case RegistryStore::HKEY_CURRENT_USER:
        return "HKEY_CURRENT_USER";
    case RegistryStore::HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    default:
        return nullptr;
    }
}

// The key path's parts; nothing when a part is empty (the path of the root itself is empty).
std::optional<QStringList> splitPath(const QString& path)
{
    // Splitting an empty text would give one empty part, which the loop below refuses.
    if (path.isEmpty())
        return QStringList();
    QStringList parts = path.split(u'\\');
    // A leading, trailing or doubled backslash yields an empty part, so "\Software" and
    // "Software\" are both refused.
    for (const QString& part : parts) {
        if (part.isEmpty())
            return std::nullopt;
    }
    return parts;
}

bool sameName(const pugi::xml_node& node, const QString& name)
{
    return XmlDocument::characters(node.attribute(kNameAttribute).value())
               .compare(name, Qt::CaseInsensitive) == 0;
}

// Searches the direct children in document order; the first match wins, and a null node means
// there is none.
pugi::xml_node findChild(const pugi::xml_node& parent, const char* element, const QString& name)
{
    for (pugi::xml_node child : parent.children(element)) {
        if (sameName(child, name))
            return child;
    }
    return {};
}

// Walks down one level for each part and stops at the first one missing. With no parts it returns
// the node it was given, which is how an empty path addresses the hive's root element.
pugi::xml_node findKey(pugi::xml_node node, const QStringList& parts)
{
    for (const QString& part : parts) {
        node = findChild(node, kKeyElement, part);
        if (!node)
            break;
    }
    return node;
}

// Reads the hive into doc; a missing or empty file is an empty hive (so is a link whose file is
// away: the save writes that file). Only a regular file holds one: a folder in its place is
// damaged, and a device or pipe is never read.
Status loadHive(const QString& filePath, const char* name, pugi::xml_document& doc)
{
    const RegularFile::Contents file = RegularFile::Read(filePath);
    if (file.notAFile())
        return RegistryStore::Damaged;
    // Nothing to be found at the path is an empty hive; a file that does not read is not.
    if (!file.read() && file.kind != RegularFile::Kind::Nothing)
        return RegistryStore::Unreadable;
    const QByteArray& content = file.bytes;
    // A missing file comes here too, with no bytes. The bare root element gives an edit something
    // to append its first key to.
    if (content.isEmpty()) {
        doc.append_child(kRootElement).append_attribute("hive").set_value(name);
        return RegistryStore::Success;
    }
    // Whitespace-only texts are values too.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // Each call answers with a text that is empty when it has no objection. Any objection ends as
    // Damaged, which makes changeHive return before it could save over the file.
    if (!XmlDocument::loadInto(doc, content, options).isEmpty() ||
        !XmlDocument::kindRefusal(doc, kHiveDocument).isEmpty())
        return RegistryStore::Damaged;
    return RegistryStore::Success;
}

bool saveHive(const QString& filePath, const pugi::xml_document& doc)
{
    const QByteArray bytes = XmlDocumentBytes(doc, "  ");
    AtomicSave file(filePath);
    // The order matters: commit is reached only when every byte was written, so a failed write is
    // not put in the hive's place.
    return file.open() && file.write(bytes) && file.commit();
}

// Characters an XML text carries through a save and a load unchanged.
bool xmlSafe(const QString& text)
{
    // An unpaired surrogate has no UTF-8 form and would come back as another character, so such a
    // text goes to the hexadecimal form.
    if (!text.isValidUtf16())
        return false;
    for (const QChar c : text) {
        // The parser turns a carriage return into a line feed, and XML 1.0 does not allow the
        // other control characters. A text holding "\r\n" is therefore stored as hexadecimal.
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n')
            return false;
    }
    return true;
}

// Ends each item with a NUL and the list with one more: "a" and "b" become a, NUL, b, NUL, NUL,
// ten bytes in all. An empty list is a single NUL, two bytes.
QByteArray encodeMulti(const QStringList& items)
{
    QByteArray data;
    for (const QString& item : items)
        data += RegistryStore::encodeTerminatedText(item);
    return data + RegistryStore::encodeTerminatedText(QString());
}

// The readable form of a text value, when there is one: the text without its terminator.
std::optional<QString> readableText(const QByteArray& data)
{
    const QString text = RegistryStore::decodeText(data);
    if (!text.endsWith(QChar(0)))
        return std::nullopt;
    QString body = text.chopped(1);
    // Encoding the body again shows whether anything was lost. The bytes 61 00 00 00 7f decode to
    // "a" and its NUL, but encode back to only four bytes, so they are kept as hexadecimal.
    if (body.contains(QChar(0)) || !xmlSafe(body) || RegistryStore::encodeTerminatedText(body) != data)
        return std::nullopt;
    return body;
}

// Undoes encodeMulti by taking off the list's NUL, then the last item's NUL, and splitting at the
// rest: a, NUL, b, NUL, NUL gives "a" and "b". Data with only one NUL after its last text has no
// readable form.
std::optional<QStringList> readableMulti(const QByteArray& data)
{
    const QString text = RegistryStore::decodeText(data);
    if (!text.endsWith(QChar(0)))
        return std::nullopt;
    const QString body = text.chopped(1);
    QStringList items;
    // An empty body is the empty list; splitting it would give one empty item instead.
    if (!body.isEmpty()) {
        if (!body.endsWith(QChar(0)))
            return std::nullopt;
        items = body.chopped(1).split(QChar(0));
    }
    for (const QString& item : items) {
        if (!xmlSafe(item))
            return std::nullopt;
    }
    if (encodeMulti(items) != data)
        return std::nullopt;
    return items;
}

// A type past the table is written as its decimal number, so 11 becomes "11" and parseType reads
// it back.
QString typeText(quint32 type)
{
    return type < kTypeNameCount ? QString::fromLatin1(kTypeNames[type]) : QString::number(type);
}

std::optional<quint32> parseType(const QString& text)
{
    for (quint32 type = 0; type < kTypeNameCount; ++type) {
        if (text == QLatin1String(kTypeNames[type]))
            return type;
    }
    bool ok = false;
    const quint32 type = text.toUInt(&ok);
    return ok ? std::optional(type) : std::nullopt;
}

// Rewrites the element in place, keeping its name attribute. Each readable form returns early; a
// value that has none breaks out of the switch to the hexadecimal code at the end.
void writeValueNode(pugi::xml_node node, const RegistryStore::Value& value)
{
    while (node.first_child())
        node.remove_child(node.first_child());
    // The old format mark must go along with the old content, or a new plain text would later be
    // read as hexadecimal.
    node.remove_attribute(kFormatAttribute);
    node.remove_attribute(kTypeAttribute);
    node.append_attribute(kTypeAttribute).set_value(typeText(value.type).toUtf8().constData());

    switch (value.type) {
    case RegistryStore::REG_SZ:
    case RegistryStore::REG_EXPAND_SZ:
        if (const auto text = readableText(value.data)) {
            // An element without a text child reads back as the empty text, so none is added.
            if (!text->isEmpty())
                node.append_child(pugi::node_pcdata).set_value(text->toUtf8().constData());
            return;
        }
        break;
    case RegistryStore::REG_MULTI_SZ:
        if (const auto items = readableMulti(value.data)) {
            for (const QString& item : *items) {
                pugi::xml_node child = node.append_child(kStringElement);
                if (!item.isEmpty())
                    child.append_child(pugi::node_pcdata).set_value(item.toUtf8().constData());
            }
            return;
        }
        break;
    case RegistryStore::REG_DWORD:
        // A REG_DWORD may hold any number of bytes; only four make a number. The bytes 02 01 00 00
        // are written as 258.
        if (value.data.size() == 4) {
            const quint32 number = qFromLittleEndian<quint32>(value.data.constData());
            node.append_child(pugi::node_pcdata).set_value(QString::number(number).toUtf8().constData());
            return;
        }
        break;
    default:
        break;
    }
    // Types without a readable form are always hexadecimal and need no marker.
    if (value.type == RegistryStore::REG_SZ || value.type == RegistryStore::REG_EXPAND_SZ ||
        value.type == RegistryStore::REG_MULTI_SZ || value.type == RegistryStore::REG_DWORD)
        node.append_attribute(kFormatAttribute).set_value(kHexFormat);
    if (!value.data.isEmpty())
        node.append_child(pugi::node_pcdata).set_value(value.data.toHex().constData());
}

// Checks the text before decoding, because QByteArray::fromHex reports no error: it skips
// characters it does not know and accepts an odd number of digits. An empty text gives empty data.
std::optional<QByteArray> parseHex(const QString& text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    for (const QChar c : text) {
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return std::nullopt;
    }
    return QByteArray::fromHex(text.toLatin1());
}

// A value element that does not parse reads as missing; it stays in the file untouched.
std::optional<RegistryStore::Value> readValueNode(const pugi::xml_node& node)
{
    const auto type = parseType(XmlDocument::characters(node.attribute(kTypeAttribute).value()));
    if (!type)
        return std::nullopt;
    const QString text = XmlDocument::characters(node.child_value());
    const bool hex = QLatin1String(node.attribute(kFormatAttribute).value()) == QLatin1String(kHexFormat);
    // The mark decides only for types with a readable form. The others leave the switch through
    // default and are parsed as hexadecimal with or without it.
    if (!hex) {
        switch (*type) {
        case RegistryStore::REG_SZ:
        case RegistryStore::REG_EXPAND_SZ:
            return RegistryStore::Value{*type, RegistryStore::encodeTerminatedText(text)};
        case RegistryStore::REG_MULTI_SZ: {
            QStringList items;
            for (pugi::xml_node child : node.children(kStringElement))
                items.append(XmlDocument::characters(child.child_value()));
            return RegistryStore::Value{*type, encodeMulti(items)};
        }
        case RegistryStore::REG_DWORD: {
            bool ok = false;
            const quint32 number = text.toUInt(&ok);
            // A text that is no number, is negative or does not fit in 32 bits makes the value
            // read as missing, not as 0.
            if (!ok)
                return std::nullopt;
            return RegistryStore::Value{*type, RegistryStore::encodeDword(number)};
        }
        default:
            break;
        }
    }
    const auto data = parseHex(text);
    if (!data)
        return std::nullopt;
    return RegistryStore::Value{*type, *data};
}

// Holds the hive's lock file for one change, so two processes that change the same hive do not
// lose each other's values. The system drops the lock when its holder ends, even when it is
// killed, so a crash never leaves the hive locked.
class HiveLock
{
public:
    explicit HiveLock(const QString& lockPath)
        : m_fd(::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        int result = -1;
        // flock waits until the other holder is done, and a signal may interrupt that wait, so
        // EINTR starts it again. When the open failed, the loop does not run.
        while (m_fd >= 0 && (result = ::flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        // Any other failure gives the descriptor up, so that locked() needs to look at m_fd alone.
        if (m_fd >= 0 && result != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~HiveLock()
    {
        // Closing the descriptor releases the lock. The lock file stays: if it were removed, a
        // waiting process could lock the removed file while another locked a new one.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice and drop the lock early.
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

    bool locked() const { return m_fd >= 0; }

private:
    int m_fd;
};

using Edit = std::function<Status(pugi::xml_node hive, bool& changed)>;

// Loads the hive under its lock, applies the edit and saves the hive when the edit changed it.
Status changeHive(const RegistryStore& store, quint32 root, const Edit& edit)
{
    const char* name = hiveName(root);
    if (!name)
        return RegistryStore::BadPath;
    // The folder must be there before the lock, since opening the lock file does not create
    // folders.
    if (!QDir().mkpath(store.folder()))
        return RegistryStore::WriteFailed;
    const QString filePath = store.hiveFilePath(root);
    // The lock is on a file of its own because a save replaces the hive file, and a lock on the
    // replaced file would no longer keep others out. It is held until this function returns, so it
    // covers load, edit and save.
    const HiveLock lock(filePath + ".lock");
    if (!lock.locked())
        return RegistryStore::WriteFailed;

    pugi::xml_document doc;
    // Loading after locking lets the edit start from the last change another process saved.
    if (const Status loaded = loadHive(filePath, name, doc); loaded != RegistryStore::Success)
        return loaded;
    bool changed = false;
    const Status status = edit(doc.child(kRootElement), changed);
    // The edit must set changed itself. A failed edit, or one that found nothing to do, leaves the
    // file unwritten.
    if (status != RegistryStore::Success || !changed)
        return status;
    return saveHive(filePath, doc) ? RegistryStore::Success : RegistryStore::WriteFailed;
}

// The key's element in a freshly read hive, for reading; a null node when it is not there.
template <typename Read>
auto readKey(const RegistryStore& store, quint32 root, const QString& path, Read read)
    -> decltype(read(pugi::xml_node()))
{
    const char* name = hiveName(root);
    const auto parts = splitPath(path);
    // The reader is called on every path, with a null node when there is no key, so it alone
    // decides what a missing key looks like to the caller.
    if (!name || !parts)
        return read(pugi::xml_node());
    // The nodes belong to this document and die with it, so a reader must return copies such as a
    // bool, a list or a Value, and no node.
    pugi::xml_document doc;
    if (loadHive(store.hiveFilePath(root), name, doc) != RegistryStore::Success)
        return read(pugi::xml_node());
    return read(findKey(doc.child(kRootElement), *parts));
}

// Tells a missing key, which gives nothing, from a key without such children, which gives an empty
// list.
std::optional<QStringList> childNames(const pugi::xml_node& key, const char* element)
{
    if (!key)
        return std::nullopt;
    QStringList names;
    for (pugi::xml_node child : key.children(element))
        names.append(XmlDocument::characters(child.attribute(kNameAttribute).value()));
    return names;
}

} // namespace

RegistryStore::RegistryStore()
    : m_folder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vantrel/registry")
{}

RegistryStore::RegistryStore(QString folder) : m_folder(std::move(folder)) {}

QString RegistryStore::hiveFilePath(quint32 root) const
{
    const char* name = hiveName(root);
    return name ? m_folder + '/' + QLatin1String(name) + ".xml" : QString();
}

// Loads and parses the whole hive for its status alone; the document is dropped.
RegistryStore::Status RegistryStore::hiveState(quint32 root) const
{
    const char* name = hiveName(root);
    if (!name)
        return BadPath;
    pugi::xml_document doc;
    return loadHive(hiveFilePath(root), name, doc);
}

// Also false when the hive is damaged or unreadable; hiveState tells these cases apart.
bool RegistryStore::keyExists(quint32 root, const QString& path) const
{
    return readKey(*this, root, path, [](const pugi::xml_node& key) { return bool(key); });
}

RegistryStore::Status RegistryStore::createKey(quint32 root, const QString& path)
{
    const auto parts = splitPath(path);
    if (!parts)
        return BadPath;
    // Walks down and appends each missing part. With A there, the path A\B\C adds B and C in one
    // save. If all parts exist, or the path is empty, nothing is written.
    return changeHive(*this, root, [&](pugi::xml_node node, bool& changed) {
        for (const QString& part : *parts) {
            pugi::xml_node child = findChild(node, kKeyElement, part);
            if (!child) {
                child = node.append_child(kKeyElement);
                child.append_attribute(kNameAttribute).set_value(part.toUtf8().constData());
                changed = true;
            }
            node = child;
        }
        return Success;
    });
}

RegistryStore::Status RegistryStore::deleteKey(quint32 root, const QString& path)
{
    const auto parts = splitPath(path);
    if (!parts)
        return BadPath;
    // An empty path means the hive's root element, without which the document would be no hive.
    if (parts->isEmpty())
        return AccessDenied;
    return changeHive(*this, root, [&](pugi::xml_node hive, bool& changed) {
        pugi::xml_node key = findKey(hive, *parts);
        if (!key)
            return NotFound;
        // Only subkeys stand in the way; values are children of the key's element and go with it.
        if (key.child(kKeyElement))
            return AccessDenied;
        key.parent().remove_child(key);
        changed = true;
        return Success;
    });
}

std::optional<RegistryStore::Value> RegistryStore::value(quint32 root, const QString& path,
                                                         const QString& name) const
{
    // Gives nothing in three cases: no such key, no such value, or a value element that does not
    // parse.
    return readKey(*this, root, path, [&](const pugi::xml_node& key) -> std::optional<Value> {
        const pugi::xml_node node = key ? findChild(key, kValueElement, name) : pugi::xml_node();
        return node ? readValueNode(node) : std::nullopt;
    });
}

RegistryStore::Status RegistryStore::setValue(quint32 root, const QString& path, const QString& name,
                                              const Value& value)
{
    const auto parts = splitPath(path);
    if (!parts)
        return BadPath;
    // Unlike createKey it adds no keys: a missing one is NotFound. A value that exists keeps its
    // element, and with it its place in the order and the case of its name. The hive is saved even
    // when the new value equals the old.
    return changeHive(*this, root, [&](pugi::xml_node hive, bool& changed) {
        pugi::xml_node key = findKey(hive, *parts);
        if (!key)
            return NotFound;
        pugi::xml_node node = findChild(key, kValueElement, name);
        if (!node) {
            node = key.append_child(kValueElement);
            node.append_attribute(kNameAttribute).set_value(name.toUtf8().constData());
        }
        writeValueNode(node, value);
        changed = true;
        return Success;
    });
}

RegistryStore::Status RegistryStore::deleteValue(quint32 root, const QString& path, const QString& name)
{
    const auto parts = splitPath(path);
    if (!parts)
        return BadPath;
    return changeHive(*this, root, [&](pugi::xml_node hive, bool& changed) {
        pugi::xml_node key = findKey(hive, *parts);
        pugi::xml_node node = key ? findChild(key, kValueElement, name) : pugi::xml_node();
        if (!node)
            return NotFound;
        key.remove_child(node);
        changed = true;
        return Success;
    });
}

std::optional<QStringList> RegistryStore::valueNames(quint32 root, const QString& path) const
{
    return readKey(*this, root, path,
                   [](const pugi::xml_node& key) { return childNames(key, kValueElement); });
}

std::optional<QStringList> RegistryStore::subkeyNames(quint32 root, const QString& path) const
{
    return readKey(*this, root, path, [](const pugi::xml_node& key) { return childNames(key, kKeyElement); });
}

QByteArray RegistryStore::encodeText(QStringView text)
{
    // An empty view may have no storage at all, and the byte swap must not be handed none.
    if (text.isEmpty())
        return {};
    // Each UTF-16 unit takes two bytes, so a character outside the basic plane takes four.
    QByteArray data(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(text.utf16(), text.size(), data.data());
    return data;
}

QString RegistryStore::decodeText(const QByteArray& data)
{
    // The division drops an odd last byte: five bytes give two units.
    QString text(data.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<quint16>(data.constData(), text.size(), text.data());
    return text;
}

QByteArray RegistryStore::encodeTerminatedText(QStringView text)
{
    // The length 1 is given because a view that measured the literal would stop at its NUL and be
    // empty. "a" becomes 61 00 00 00.
    return encodeText(text) + encodeText(QStringView(u"\0", 1));
}

QByteArray RegistryStore::encodeDword(quint32 number)
{
    QByteArray data(4, '\0');
    qToLittleEndian<quint32>(number, data.data());
    return data;
}
