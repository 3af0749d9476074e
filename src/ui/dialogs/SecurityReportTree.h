#pragma once

#include <QString>

#include <vector>

class cRegistry;

// One line of the security report: its text, its picture (an index of the report's pictures),
// whether it opens expanded and whether its children stand in alphabetical order.
struct SecurityReportNode
{
    QString text;
    int icon = 0;
    bool expanded = false;
    bool sorted = false;
    std::vector<SecurityReportNode> children;

    // Adds a child as the last one, or in its alphabetical place under a sorted node.
    SecurityReportNode& Add(const QString& childText, int childIcon, bool childExpanded = false,
                            bool childSorted = false);
    SecurityReportNode& Add(SecurityReportNode child);
};

// What the user's registry says about the browsing the program does: the sites whose cookies
// were allowed or blocked, and the sites and ranges of three security zones, as one tree. It
// reads HKEY_CURRENT_USER and writes nothing.
class SecurityReportTree
{
public:
    // The report's pictures, by index.
    enum Icon
    {
        IconPrivacy = 2,
        IconZones = 3,
        IconLocalIntranet = 4,
        IconAllowedOrTrusted = 5,
        IconBlockedOrRestricted = 6,
        IconEntry = 7,
        IconNoEntries = 8,
        IconRoot = 12,
    };

    // Builds the whole report into root, which is emptied first. An entry that cannot be read
    // (a range's protocol value that is no number) raises AppError and leaves the part built so
    // far in root.
    static void LoadSecSetting(SecurityReportNode& root);

private:
    // The three zones, numbered as the zone map numbers them, and what was listed under each.
    struct Zones
    {
        SecurityReportNode* intranet = nullptr;   // 1
        SecurityReportNode* trusted = nullptr;    // 2
        SecurityReportNode* restricted = nullptr; // 4
        int counts[3] = {0, 0, 0};

        // The place of a zone number; -1 for a number that is not shown.
        static int indexOf(int zone);
        SecurityReportNode* node(int index) const;
    };

    static void AddCookieDecisions(SecurityReportNode& privacy);
    static void AddZoneDomains(const cRegistry& domainKey, const QString& domain, Zones& zones,
                               bool hasSubkeys);
    static void AddZoneRanges(const cRegistry& rangesKey, const QString& range, Zones& zones);
};
