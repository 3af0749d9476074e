#include "UpdateInfo.h"

#include "platform/XmlDocument.h"

#include <pugixml.hpp>

#include <tuple>

namespace {

struct UpdateEntry
{
    AppInit::ProgramVersion version;
    QDate released;
    QString link;
};

std::optional<int> updateNumber(const pugi::xml_node& parent, const char* name)
{
    const pugi::xml_node element = parent.child(name);
    if (!element)
        return std::nullopt;
    bool ok = false;
    const int number = XmlDocument::characters(element.child_value()).trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// The entry's version, release date and link; none when one of them is missing or unreadable.
std::optional<UpdateEntry> readUpdateEntry(const pugi::xml_node& product)
{
    const pugi::xml_node version = product.child("version");
    const std::optional<int> major = updateNumber(version, "major");
    const std::optional<int> minor = updateNumber(version, "minor");
    const std::optional<int> revision = updateNumber(version, "revision");
    const pugi::xml_node released = product.child("reldate");
    const pugi::xml_node link = product.child("link");
    if (!major || !minor || !revision || !released || !link)
        return std::nullopt;
    const std::optional<QDate> date =
        UpdateInfo::ParseDayDate(XmlDocument::characters(released.child_value()));
    if (!date)
        return std::nullopt;
    return UpdateEntry{{*major, *minor, *revision}, *date, XmlDocument::characters(link.child_value())};
}

} // namespace

UpdateInfo UpdateInfo::EvaluateUpdateInfo(const XmlDocument& document, const QString& product,
                                          const QString& language, const AppInit::ProgramVersion& own,
                                          const QString& programFileDate)
{
    const UpdateInfo notLoaded;
    std::optional<UpdateEntry> newest;
    for (const pugi::xpath_node& found : document.document().select_nodes("//product")) {
        const pugi::xml_node element = found.node();
        const pugi::xml_attribute name = element.first_attribute();
        const pugi::xml_attribute code = name ? name.next_attribute() : pugi::xml_attribute();
        // An entry without its two attributes makes the document unreadable, as a broken entry does.
        if (!code)
            return notLoaded;
        if (XmlDocument::characters(name.value()) != product ||
            XmlDocument::characters(code.value()) != language)
            continue;
        const std::optional<UpdateEntry> entry = readUpdateEntry(element);
        if (!entry)
            return notLoaded;
        if (!newest ||
            std::tie(entry->version, entry->released) > std::tie(newest->version, newest->released))
            newest = entry;
    }
    if (!newest)
        return notLoaded;

    bool offered = own < newest->version;
    if (own == newest->version) {
        const std::optional<QDate> fileDate = ParseDayDate(programFileDate);
        if (!fileDate)
            return notLoaded;
        offered = *fileDate < newest->released;
    }
    if (!offered)
        return {false, kNoUpdates, QString()};
    return {true, kOffered, newest->link};
}

std::optional<QDate> UpdateInfo::ParseDayDate(const QString& text)
{
    bool yearRead = false;
    bool monthRead = false;
    bool dayRead = false;
    const int year = text.right(4).toInt(&yearRead);
    const int month = text.mid(3, 2).toInt(&monthRead);
    const int day = text.left(2).toInt(&dayRead);
    if (!yearRead || !monthRead || !dayRead)
        return std::nullopt;
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString UpdateInfo::LanguageCodeFor(const QString& interfaceLanguage)
{
    return interfaceLanguage == QLatin1String("German") ? QStringLiteral("de") : QStringLiteral("en");
}
