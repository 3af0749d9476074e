/*
 * Switches the program between English and German: the texts built into Qt, the control theme hook
 * and the default QLocale. Each SetLanguage method stores the language code and locale id first
 * and then calls LoadControlSuiteResources, which reads both. Locale ids are numbers packed by
 * MakeLangId and MakeLcid; lcidOf turns a QLocale into one and localeOf turns one back. All state
 * is static, so one choice holds for the whole process.
 */
#include "app/LangaugeUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString LangaugeUtils::s_languageCode;
quint32 LangaugeUtils::s_lcid = 0;
// Empty until other code installs a step, so it is tested before each call.
std::function<void(int, const QString&)> LangaugeUtils::applyControlTheme;

namespace {

constexpr quint32 kLangGerman = 7;
constexpr quint32 kLangEnglish = 9;

// Austrian German gives 7 | (3 << 10) = 3079. German of a territory not listed takes sublanguage
// 1, while English counts only for the United States: British English gives 0.
quint32 lcidOf(const QLocale& locale)
{
    if (locale.language() == QLocale::German) {
        switch (locale.territory()) {
        case QLocale::Switzerland:
            return LangaugeUtils::MakeLcid(LangaugeUtils::MakeLangId(kLangGerman, 2), 0);
        case QLocale::Austria:
            return LangaugeUtils::MakeLcid(LangaugeUtils::MakeLangId(kLangGerman, 3), 0);
        case QLocale::Luxembourg:
            return LangaugeUtils::MakeLcid(LangaugeUtils::MakeLangId(kLangGerman, 4), 0);
        case QLocale::Liechtenstein:
            return LangaugeUtils::MakeLcid(LangaugeUtils::MakeLangId(kLangGerman, 5), 0);
        default:
            return LangaugeUtils::MakeLcid(LangaugeUtils::MakeLangId(kLangGerman, 1), 0);
        }
    }
    if (locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates)
        return LangaugeUtils::MakeLcid(LangaugeUtils::MakeLangId(kLangEnglish, 1), 0);
    return 0;
}

QLocale localeOf(quint32 lcid)
{
    // The low ten bits hold the primary language, so the sublanguage is dropped: 3079 & 0x3FF is
    // 7, and Austrian German becomes German of Germany. Every other id, 0 included, becomes US
    // English.
    const quint32 primary = lcid & 0x3FFu;
    if (primary == kLangGerman)
        return QLocale(QLocale::German, QLocale::Germany);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// The system-wide default locale of a Debian system; the user's own comes from LANG.
QString systemLocaleName()
{
    QFile file(QStringLiteral("/etc/default/locale"));
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            // The first matching line wins. The "=" in the test keeps LANGUAGE= lines out, and the
            // quotes go: LANG="de_AT.UTF-8" gives de_AT.UTF-8.
            if (line.startsWith(QStringLiteral("LANG=")))
                return line.mid(5).remove('"');
        }
    }
    // Reached when the file cannot be opened or has no LANG line.
    return QLocale::system().name();
}

quint32 s_threadLocale = 0;

} // namespace

quint32 LangaugeUtils::MakeLangId(quint32 primaryLanguage, quint32 subLanguage)
{
    // The sublanguage starts at bit 10: 9 with sublanguage 1 gives 9 + 1024 = 1033.
    return primaryLanguage | (subLanguage << 10);
}

quint32 LangaugeUtils::MakeLcid(qint32 languageId, qint32 sortId)
{
    const auto language = static_cast<qint16>(languageId);
    const auto sort = static_cast<qint16>(sortId);
    // The sort id fills the upper 16 bits: language 1031 with sort 0 stays 1031, with sort 1 it is
    // 66567.
    return static_cast<quint32>(language + sort * 65536);
}

void LangaugeUtils::SetLanguageEnglish()
{
    s_languageCode = QStringLiteral("En");
    s_lcid = MakeLcid(static_cast<qint32>(MakeLangId(kLangEnglish, 1)), 0);
    LoadControlSuiteResources();
}

void LangaugeUtils::SetLanguageGerman()
{
    s_languageCode = QStringLiteral("De");
    s_lcid = MakeLcid(static_cast<qint32>(MakeLangId(kLangGerman, 1)), 0);
    LoadControlSuiteResources();
}

void LangaugeUtils::LoadControlSuiteResources()
{
    // Qt does not take ownership of an installed translator, so this pointer keeps it between
    // calls for the next switch to remove and delete.
    static QTranslator* translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    // English is the toolkit's own language; any other needs its translation file.
    if (s_languageCode != QStringLiteral("En")) {
        auto* candidate = new QTranslator;
        // "De" asks for qtbase_de. When loading fails the candidate is deleted and the pointer
        // stays null, so the built-in texts stay English.
        if (candidate->load(QStringLiteral("qtbase_") + s_languageCode.toLower(),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(candidate);
            translator = candidate;
        } else {
            delete candidate;
        }
    }
    if (applyControlTheme)
        applyControlTheme(6, QString());
    SetThreadLocale(s_lcid);
}

quint32 LangaugeUtils::SystemDefaultLcid()
{
    return lcidOf(QLocale(systemLocaleName()));
}

quint32 LangaugeUtils::UserDefaultLcid()
{
    return lcidOf(QLocale::system());
}

void LangaugeUtils::SetThreadLocale(quint32 lcid)
{
    s_threadLocale = lcid;
    // Affects QLocale objects default-constructed from here on. QLocale::system() is not changed
    // by it, so UserDefaultLcid still reports the user's own locale.
    QLocale::setDefault(localeOf(lcid));
}

quint32 LangaugeUtils::ThreadLocale()
{
    return s_threadLocale;
}
