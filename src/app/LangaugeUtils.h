#pragma once

#include <QString>
#include <functional>

// The language of the toolkit's built-in texts (standard buttons, dialogs) and the locale
// of the rest of the run, chosen once when the main window is created.
class LangaugeUtils
{
public:
    static void SetLanguageEnglish();
    static void SetLanguageGerman();

    // Installs the toolkit's translation for the selected language, applies the control
    // theme and sets the thread locale.
    static void LoadControlSuiteResources();

    static quint32 MakeLangId(quint32 primaryLanguage, quint32 subLanguage);
    static quint32 MakeLcid(qint32 languageId, qint32 sortId);

    static QString LanguageCode() { return s_languageCode; }
    static quint32 Lcid() { return s_lcid; }

    // The locale ids of the system's and the user's default locale; 0 for a locale that has
    // no id here (only English and German are told apart).
    static quint32 SystemDefaultLcid();
    static quint32 UserDefaultLcid();
    static void SetThreadLocale(quint32 lcid);
    static quint32 ThreadLocale();

    // Seam: the visual-theme code installs the control-theme step (style, theme name).
    static std::function<void(int, const QString&)> applyControlTheme;

private:
    static QString s_languageCode;
    static quint32 s_lcid;
};
