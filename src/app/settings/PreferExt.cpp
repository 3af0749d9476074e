#include "app/settings/PreferExt.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "app/settings/Prefer.h"
#include "app/settings/cRegistry.h"
#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"
#include "platform/XmlBytes.h"
#include "platform/XmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <pugixml.hpp>

// One key of the store: its element, how its text converts, the text a missing element reads
// as, the text a new file gets (none: the property's current value) and its member.
struct PreferExt::Key
{
    enum Kind
    {
        Flag,
        DockingPos,
        Interval,
        Text,
    };

    const char* element;
    Kind kind;
    const char* defaultText;
    const char* newFileText;
    qint16 PreferExt::*small = nullptr;
    qint32 PreferExt::*large = nullptr;
    QString PreferExt::*text = nullptr;
};

namespace {

constexpr qint16 kDockRight = 1;

const QString kDefaultsNotSaved =
    QStringLiteral("The extended settings start from their defaults and are not saved in this session.");
constexpr qint32 kShortestVisit = 2;

// The settings file: one element per key under "prefext". Keys hold text only; the levels beyond
// them leave room for what a user may have added by hand.
constexpr XmlStoreKind kSettingsDocument{"prefext", 8};

// A decimal number as the settings have always been written by hand: sign, digits, a point,
// an exponent, blanks around it.
std::optional<double> parseNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

AppError badValue(const char* element, int number)
{
    return AppError(QStringLiteral("PrefExt.xml: the value of %1 is not valid").arg(QLatin1String(element)),
                    number);
}

qint16 toFlag(const char* element, const QString& text)
{
    if (const auto number = parseNumber(text))
        return *number != 0 ? kTrue : kFalse;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return kTrue;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return kFalse;
    throw badValue(element, ErrorNumber::TypeMismatch);
}

// Only the four sides exist; anything else docks the panel on the right.
qint16 toDockingPos(const QString& text)
{
    const auto number = parseNumber(text);
    if (!number || std::abs(*number) >= 4)
        return kDockRight;
    const double side = std::nearbyint(*number); // halves to even
    return side >= 0 && side <= 3 ? static_cast<qint16>(side) : kDockRight;
}

qint32 toInterval(const char* element, const QString& text)
{
    const auto number = parseNumber(text);
    if (!number)
        throw badValue(element, ErrorNumber::TypeMismatch);
    const double seconds = std::nearbyint(*number); // halves to even
    if (seconds < std::numeric_limits<qint32>::min() || seconds > std::numeric_limits<qint32>::max())
        throw badValue(element, ErrorNumber::Overflow);
    return std::max(static_cast<qint32>(seconds), kShortestVisit);
}

} // namespace

const std::vector<PreferExt::Key>& PreferExt::keys()
{
    using K = Key;
    static const std::vector<Key> table = {
        {"quickurlfolder", K::Text, "", nullptr, nullptr, nullptr, &PreferExt::m_quickUrlFolder},
        {"toolbookmvisible", K::Flag, "1", "1", &PreferExt::m_toolBookmVisible},
        {"toollayoutvisible", K::Flag, "0", "0", &PreferExt::m_toolLayoutVisible},
        {"toolhistvisible", K::Flag, "1", "1", &PreferExt::m_toolHistoryVisible},
        {"toolsearchvisible", K::Flag, "0", "0", &PreferExt::m_toolSearchVisible},
        {"toolsearchrowvisible", K::Flag, "1", "1", &PreferExt::m_toolSearchRowVisible},
        {"toolbibliovisible", K::Flag, "0", "0", &PreferExt::m_toolBiblioVisible},
        {"toolmailvisible", K::Flag, "1", "1", &PreferExt::m_toolMailVisible},
        {"toolmedialibvisible", K::Flag, "1", "1", &PreferExt::m_toolMediaLibVisible},
        {"tooldockingpos", K::DockingPos, "1", "1", &PreferExt::m_toolDockingPos},
        {"disablescriptdebugger", K::Flag, "1", "1", &PreferExt::m_disableScriptDebugger},
        {"disablescripterrormsg", K::Flag, "1", "1", &PreferExt::m_disableScriptErrorMsg},
        {"activepageprevvisible", K::Flag, "1", "1", &PreferExt::m_activePagePrev},
        {"activepagenextvisible", K::Flag, "1", "1", &PreferExt::m_activePageNext},
        {"activepagestopvisible", K::Flag, "1", "1", &PreferExt::m_activePageStop},
        {"activepagerefreshvisible", K::Flag, "1", "1", &PreferExt::m_activePageRefresh},
        {"activepagehomevisible", K::Flag, "1", "1", &PreferExt::m_activePageHome},
        {"activepagenewvisible", K::Flag, "1", "1", &PreferExt::m_activePageNew},
        {"tabiconvisible", K::Flag, "1", "1", &PreferExt::m_tabIconVisible},
        {"tabnewposleft", K::Flag, "0", "0", &PreferExt::m_tabNewPosLeft},
        {"alwaysshowclue", K::Flag, "1", "1", &PreferExt::m_alwaysShowClue},
        {"searchengidx", K::Text, "1", "1", nullptr, nullptr, &PreferExt::m_searchEngineIdx},
        {"activersstitleimage", K::Flag, "1", "1", &PreferExt::m_activeRSSTitleImage},
        {"activerssimages", K::Flag, "0", "0", &PreferExt::m_activeRSSImages},
        {"activersslinks", K::Flag, "0", "0", &PreferExt::m_activeRSSLinks},
        {"activerssactivex", K::Flag, "0", "0", &PreferExt::m_activeRSSActiveX},
        {"pagenavigationvisible", K::Flag, "0", "0", &PreferExt::m_pageNavigationVisible},
        {"visitintervall", K::Interval, "2", "2", nullptr, &PreferExt::m_visitIntervall},
        {"fadedicons", K::Flag, "1", "1", &PreferExt::m_fadedIcons},
        {"sessionreload", K::Flag, "1", "1", &PreferExt::m_sessionReload},
        // A new file asks to reopen the last session; the property follows Prefer::FirstStart.
        {"lastsessionreload", K::Flag, "0", "1", &PreferExt::m_lastSessionReload},
    };
    return table;
}

PreferExt::PreferExt(const Prefer& prefer)
    : m_prefer(prefer), m_path(AppInit::State().sSysFolder + "/PrefExt.xml"),
      m_document(std::make_unique<pugi::xml_document>())
{}

PreferExt::~PreferExt() = default;

QString PreferExt::ReadKey(const pugi::xml_node& root, const char* name, const QString& defaultText)
{
    const pugi::xml_node element = root ? root.child(name) : pugi::xml_node();
    return element ? XmlDocument::characters(element.text().get()) : defaultText;
}

void PreferExt::WriteKey(pugi::xml_node root, const char* name, const QString& text)
{
    pugi::xml_node element = root.child(name);
    if (!element)
        element = root.append_child(name);
    if (!element)
        throw AppError(QStringLiteral("PrefExt.xml: %1 cannot be added").arg(QLatin1String(name)),
                       ErrorNumber::TypeMismatch);
    while (pugi::xml_node child = element.first_child())
        element.remove_child(child);
    if (!text.isEmpty())
        element.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
}

void PreferExt::SaveDocument() const
{
    // The declaration is the document's own (createRoot, loadDocument), or none when the file had none.
    const QByteArray bytes = XmlDocumentBytes(*m_document, "\t", XmlDeclaration::AsInDocument);
    AtomicSave file(m_path);
    if (!file.open() || !file.write(bytes) || !file.commit())
        throw AppError(file.errorString(), ErrorNumber::PathFileAccess);
}

bool PreferExt::loadDocument(QString& failure)
{
    m_document->reset();
    const RegularFile::Contents file = RegularFile::Read(m_path);
    // A folder, a pipe or a device in its place is no settings file: it goes aside as a damaged
    // one (LoadPrefExt).
    if (file.notAFile())
        return false;
    if (!file.read()) {
        // The file may hold the user's settings: this run must not write over it.
        m_fileUnreadable = true;
        m_damageNotice = AppInit::UnreadableFileText(m_path, file.why()) + ' ' + kDefaultsNotSaved;
        return false;
    }
    const QByteArray& content = file.bytes;
    // Comments, declarations and instructions a user added are content that must survive a save;
    // the encoding is read as every XML file's, so a Latin-1 file keeps its accents.
    const XmlParseError parsed = XmlDocument::loadInto(*m_document, content, pugi::parse_full);
    if (!parsed.isEmpty()) {
        // What did parse is no reliable part of the user's settings. The load fails as for a value
        // no key can take: defaults, the last session kept for the start to offer (whether it
        // was to be reloaded is lost with the file), and a whole file at the next save.
        failure = QStringLiteral("not well-formed: %1 at line %2, column %3")
                      .arg(parsed.reason)
                      .arg(parsed.line)
                      .arg(parsed.column);
        return false;
    }
    // Another document, or one nested deeper than the flat list of keys ever is, holds none of
    // the user's settings and would only be written back (each level indented once more): it is
    // damaged as a file that does not parse.
    if (const QString other = XmlDocument::kindRefusal(*m_document, kSettingsDocument); !other.isEmpty()) {
        m_document->reset();
        failure = QStringLiteral("not a settings file: %1").arg(other);
        return false;
    }
    // Its declaration is saved as the program writes every declaration: single quotes, and no
    // encoding, since the file is saved as UTF-8 whatever it was read as.
    XmlDocument::declarationToInstruction(*m_document);
    return true;
}

pugi::xml_node PreferExt::createRoot()
{
    // The declaration is an instruction "xml" as the program's other files write it: version='1.0'.
    const pugi::xml_node first = m_document->first_child();
    if (first.type() != pugi::node_pi || std::strcmp(first.name(), "xml") != 0) {
        pugi::xml_node declaration = first ? m_document->insert_child_before(pugi::node_pi, first)
                                           : m_document->append_child(pugi::node_pi);
        declaration.set_name("xml");
        declaration.set_value(XmlDocument::kDeclarationData);
    }
    if (const pugi::xml_node old = m_document->document_element())
        m_document->remove_child(old);
    return m_document->append_child("prefext");
}

void PreferExt::assign(const Key& key, const QString& text)
{
    switch (key.kind) {
    case Key::Flag:
        this->*key.small = toFlag(key.element, text);
        break;
    case Key::DockingPos:
        this->*key.small = toDockingPos(text);
        break;
    case Key::Interval:
        this->*key.large = toInterval(key.element, text);
        break;
    case Key::Text:
        this->*key.text = text;
        break;
    }
}

QString PreferExt::textOf(const Key& key) const
{
    switch (key.kind) {
    case Key::Flag:
    case Key::DockingPos:
        return QString::number(std::abs(int(this->*key.small)));
    case Key::Interval:
        return QString::number(this->*key.large);
    case Key::Text:
        break;
    }
    return this->*key.text;
}

void PreferExt::readKeys()
{
    const pugi::xml_node root = m_document->document_element();
    for (const Key& key : keys())
        assign(key, ReadKey(root, key.element, QString::fromLatin1(key.defaultText)));
}

void PreferExt::setDefaults()
{
    for (const Key& key : keys())
        assign(key, QString::fromLatin1(key.defaultText));
}

bool PreferExt::LoadPrefExt()
{
    m_damageNotice.clear();
    // Why the file did not load, beyond what the notice says: the parser's or a value's reason.
    QString failure;
    int failureNumber = ErrorNumber::PathFileAccess;
    bool loaded = false;
    try {
        loaded = loadOrCreate(failure);
    } catch (const AppError& error) {
        failure = error.description();
        failureNumber = error.number();
    } catch (const std::exception& error) {
        failure = QString::fromStdString(error.what());
    }
    if (loaded)
        return true;
    if (!m_fileUnreadable && AppInit::FileExists(m_path)) {
        // The user's file did not load: it is kept aside before the defaults are written.
        const QString keptAs = AppInit::KeepDamagedFile(m_path);
        m_fileUnreadable = keptAs.isEmpty();
        m_damageNotice =
            AppInit::DamagedFileText(m_path, keptAs) + ' ' +
            (keptAs.isEmpty() ? kDefaultsNotSaved
                              : QStringLiteral("The extended settings start from their defaults."));
    }
    // What the user is told is logged once, in the same words, with the reason beyond it; no save
    // of the run adds to it.
    const QString reason = failure.isEmpty() ? QString() : QStringLiteral(" Reason: %1.").arg(failure);
    if (!m_damageNotice.isEmpty() || !failure.isEmpty())
        AppInit::LogError(m_damageNotice.isEmpty() ? failure : m_damageNotice + reason, failureNumber,
                          QStringLiteral("LoadPrefExt()"));
    setDefaults();
    m_lastSessionReload = kTrue;
    SavePrefExt();
    return false;
}

bool PreferExt::loadOrCreate(QString& failure)
{
    if (const std::optional<AppInit::UnreachableLink> link = AppInit::LinkOutOfReach(m_path)) {
        // The user's settings are behind the link: this run must not write anywhere else.
        m_fileUnreadable = true;
        m_damageNotice = link->Text() + ' ' + kDefaultsNotSaved;
        return false;
    }
    if (AppInit::FileExists(m_path)) {
        if (!loadDocument(failure))
            return false;
        readKeys();
        return true;
    }
    pugi::xml_node root = createRoot();
    for (const Key& key : keys())
        WriteKey(root, key.element, key.newFileText ? QString::fromLatin1(key.newFileText) : textOf(key));
    setDefaults();
    m_lastSessionReload = m_prefer.FirstStart() ? kTrue : kFalse;
    SaveDocument();
    return true;
}

void PreferExt::SavePrefExt()
{
    // A failed save keeps the values in memory; the next save writes them again.
    AppInit::RunLogged(QStringLiteral("SavePrefExt()"), [&] {
        pugi::xml_node root = m_document->document_element();
        if (!root)
            root = createRoot(); // the file did not parse: it is rebuilt from the values in memory
        for (const Key& key : keys())
            WriteKey(root, key.element, textOf(key));
        CheckRegistry();
        // The load logged why the file is left as it is, and the notice says no save is made.
        if (m_fileUnreadable)
            return;
        SaveDocument();
    });
}

void PreferExt::CheckRegistry()
{
    AppInit::RunLogged(QStringLiteral("PrefExt.CheckRegistry()"), [&] {
        const QString wanted = m_disableScriptDebugger ? QStringLiteral("yes") : QStringLiteral("no");
        cRegistry registry;
        registry.setClassKey(cRegistry::HKEY_CURRENT_USER);
        registry.setSectionKey(QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main"));
        registry.setValueKey(QStringLiteral("Disable Script Debugger"));
        if (!registry.KeyExists())
            return;
        if (registry.Value().toString() != wanted) {
            registry.setValueType(cRegistry::REG_SZ);
            registry.setValue(wanted);
        }
    });
}
