/*
 * Builds a tree of the current user's cookie decisions and security-zone assignments from the
 * registry, as plain nodes with a text and an icon. LoadSecSetting lays down the fixed groups
 * first, then walks the cookie, domain and address-range keys and files what it finds under them.
 * The zone passes share one Zones record, whose pointers lead into the tree being built and whose
 * counts decide at the end which zones get a "no entries" node.
 */
#include "SecurityReportTree.h"

#include "app/AppError.h"
#include "app/UiText.h"
#include "app/settings/cRegistry.h"

#include <algorithm>
#include <optional>

namespace {

// Base path, relative to the current user's hive, of the three branches read here: P3P\History,
// ZoneMap\Domains and ZoneMap\Ranges.
const QString kInternetSettings =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
// The cookie decision the user made for a site.
constexpr int kCookiesBlocked = 5;

cRegistry userKey(const QString& path)
{
    cRegistry key;
    key.setClassKey(cRegistry::HKEY_CURRENT_USER);
    key.setSectionKey(path);
    return key;
}

// The names a key enumerates, in the store's order.
QStringList subkeysOf(const cRegistry& key)
{
    QStringList names;
    int count = 0;
    key.EnumerateSections(names, count);
    // The enumerated names count from index 1, so the element at 0 is passed over.
    return names.mid(1, count);
}

QStringList valuesOf(const cRegistry& key)
{
    QStringList names;
    int count = 0;
    key.EnumerateValues(names, count);
    return names.mid(1, count);
}

QVariant valueOf(const cRegistry& key, const QString& name)
{
    // Value() reads whichever value name is set on the key, so the name is set on a copy and the
    // caller's key stays as it was.
    cRegistry reader = key;
    reader.setValueKey(name);
    return reader.Value();
}

// A value's data as a number; none when it holds no number.
std::optional<int> numberOf(const QVariant& data)
{
    bool ok = false;
    const int number = data.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// An ampersand marks an access key in menu and button texts; in a tree it would show as a
// character.
QString textWithoutAmpersands(int id)
{
    return QString(AppInit::UIText(id)).remove(QLatin1Char('&'));
}

} // namespace

SecurityReportNode& SecurityReportNode::Add(const QString& childText, int childIcon, bool childExpanded,
                                            bool childSorted)
{
    return Add(SecurityReportNode{childText, childIcon, childExpanded, childSorted, {}});
}

// The returned reference lasts only until the next Add to the same node, which may move its
// children, unless room was reserved and the new child goes to the end.
SecurityReportNode& SecurityReportNode::Add(SecurityReportNode child)
{
    auto place = children.end();
    // A sorted node takes the child before the first one with a greater text, ignoring case:
    // "B.com" lands between "a.com" and "c.com", and an equal text goes after those present. This
    // holds only while the existing children are in that order.
    if (sorted)
        place = std::upper_bound(children.begin(), children.end(), child,
                                 [](const SecurityReportNode& a, const SecurityReportNode& b) {
                                     return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
                                 });
    return *children.insert(place, std::move(child));
}

// Turns a registry zone number into a position in counts: 1, 2 and 4 give 0, 1 and 2. Other
// numbers, 0 and 3 among them, have no group and give -1, which callers skip.
int SecurityReportTree::Zones::indexOf(int zone)
{
    switch (zone) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return -1;
    }
}

// Check the index for -1 first: whatever is not 0 or 1 leads to the restricted group.
SecurityReportNode* SecurityReportTree::Zones::node(int index) const
{
    return index == 0 ? intranet : index == 1 ? trusted : restricted;
}

void SecurityReportTree::LoadSecSetting(SecurityReportNode& root)
{
    root = SecurityReportNode{textWithoutAmpersands(433), IconRoot, true, false, {}};
    // Each group is filled where it stands: the nodes are not moved while their children come.
    root.children.reserve(2);

    SecurityReportNode& privacy = root.Add(AppInit::UIText(1606), IconPrivacy, true);
    AddCookieDecisions(privacy);

    SecurityReportNode& zoneGroup = root.Add(AppInit::UIText(1609), IconZones, true);
    // The three pointers in zones point into this list, so it must not reallocate while the groups
    // are added.
    zoneGroup.children.reserve(3);
    Zones zones;
    zones.intranet = &zoneGroup.Add(AppInit::UIText(1610), IconLocalIntranet, false, true);
    zones.trusted = &zoneGroup.Add(AppInit::UIText(1611), IconAllowedOrTrusted, false, true);
    zones.restricted = &zoneGroup.Add(AppInit::UIText(1612), IconBlockedOrRestricted, false, true);

    const cRegistry domains = userKey(kInternetSettings + QStringLiteral("\\ZoneMap\\Domains"));
    for (const QString& domain : subkeysOf(domains)) {
        const cRegistry domainKey = userKey(domains.SectionKey() + '\\' + domain);
        AddZoneDomains(domainKey, domain, zones, !subkeysOf(domainKey).isEmpty());
    }
    const cRegistry ranges = userKey(kInternetSettings + QStringLiteral("\\ZoneMap\\Ranges"));
    for (const QString& range : subkeysOf(ranges))
        AddZoneRanges(ranges, range, zones);
    // Waits until both domains and ranges are in, since either can fill a zone.
    for (int index = 0; index < 3; ++index)
        if (zones.counts[index] == 0)
            zones.node(index)->Add(AppInit::UIText(1613), IconNoEntries);
}

void SecurityReportTree::AddCookieDecisions(SecurityReportNode& privacy)
{
    privacy.children.reserve(2);
    SecurityReportNode& allowed = privacy.Add(AppInit::UIText(1607), IconAllowedOrTrusted);
    SecurityReportNode& blocked = privacy.Add(AppInit::UIText(1608), IconBlockedOrRestricted);
    const cRegistry history = userKey(kInternetSettings + QStringLiteral("\\P3P\\History"));
    for (const QString& site : subkeysOf(history)) {
        // A decision without a number compares unequal to kCookiesBlocked, so that site is listed
        // as allowed.
        const std::optional<int> decision =
            numberOf(valueOf(userKey(history.SectionKey() + '\\' + site), {}));
        (decision == kCookiesBlocked ? blocked : allowed).Add(site, IconEntry);
    }
    for (SecurityReportNode* group : {&blocked, &allowed})
        if (group->children.empty())
            group->Add(AppInit::UIText(1613), IconNoEntries);
}

void SecurityReportTree::AddZoneDomains(const cRegistry& domainKey, const QString& domain, Zones& zones,
                                        bool hasSubkeys)
{
    if (!hasSubkeys) {
        for (const QString& name : valuesOf(domainKey)) {
            // Data that is no number counts as zone 0, which has no group, so the value is
            // skipped.
            const int index = Zones::indexOf(numberOf(valueOf(domainKey, name)).value_or(0));
            if (index < 0)
                continue;
            zones.node(index)->Add(name + QStringLiteral("://") + domain, IconEntry);
            ++zones.counts[index];
        }
        return;
    }
    // One node for the domain under each zone it has entries in, holding them in the order they
    // come; each goes into its zone, in its alphabetical place, when the domain is done.
    std::optional<SecurityReportNode> domainNodes[3];
    for (const QString& subdomain : subkeysOf(domainKey)) {
        const cRegistry subKey = userKey(domainKey.SectionKey() + '\\' + subdomain);
        for (const QString& name : valuesOf(subKey)) {
            const int index = Zones::indexOf(numberOf(valueOf(subKey, name)).value_or(0));
            if (index < 0)
                continue;
            if (!domainNodes[index])
                domainNodes[index] = SecurityReportNode{domain, IconEntry, false, false, {}};
            domainNodes[index]->Add(name + QStringLiteral("://") + subdomain + '.' + domain, IconEntry);
            // Counts the entries, not the domain nodes that hold them.
            ++zones.counts[index];
        }
    }
    for (int index = 0; index < 3; ++index)
        if (domainNodes[index])
            zones.node(index)->Add(std::move(*domainNodes[index]));
}

void SecurityReportTree::AddZoneRanges(const cRegistry& rangesKey, const QString& range, Zones& zones)
{
    const cRegistry rangeKey = userKey(rangesKey.SectionKey() + '\\' + range);
    const QString address = valueOf(rangeKey, QStringLiteral(":Range")).toString();
    static const QStringList protocols = {"HTTP", "HTTPS", "FILE", "FTP", "SHELL"};
    for (const QString& name : valuesOf(rangeKey)) {
        const QString protocol = name.trimmed();
        // Also passes over the ":Range" value, which holds the address and is no protocol.
        if (!protocols.contains(protocol.toUpper()))
            continue;
        const QVariant data = valueOf(rangeKey, name);
        const std::optional<int> zone = numberOf(data);
        // Unlike a domain's value, a listed protocol without a zone number ends the whole load:
        // nothing here catches the error, and root keeps what was added so far.
        if (!zone)
            throw AppError(QStringLiteral("Type mismatch"), ErrorNumber::TypeMismatch);
        if (address.isEmpty() || protocol.isEmpty())
            continue;
        const int index = Zones::indexOf(*zone);
        if (index < 0)
            continue;
        zones.node(index)->Add(protocol + QStringLiteral("://") + address, IconEntry);
        ++zones.counts[index];
    }
}
