/*
 * Checks the numbered texts of the user interface and the language choice that goes with them. The
 * fixture tests look texts up by id through UIText; the plain tests give the line parser and the
 * locale rule their own input. The last test switches the language both ways, which changes state
 * shared by the whole process: the language code, the thread locale and Qt's default locale.
 */
#include "app/UiText.h"
#include "AppFixture.h"
#include "app/LangaugeUtils.h"

#include <gtest/gtest.h>
#include <utility>

using AppInit::UIText;

class UiTextTest : public AppFixture
{
};

TEST_F(UiTextTest, EveryListedIdHasItsText)
{
    // Both ends of a range belong to it, so a single id is written as a pair of equal numbers. Ids
    // between the ranges, such as 102, have no text, and UIText returns an empty string for them.
    const std::pair<int, int> listed[] = {
        {100, 101},   {104, 106},   {108, 111},   {200, 211},   {300, 303},   {305, 308},   {311, 339},
        {400, 433},   {600, 608},   {610, 612},   {614, 614},   {616, 617},   {619, 623},   {700, 707},
        {709, 720},   {722, 728},   {731, 761},   {800, 800},   {809, 818},   {900, 903},   {1001, 1011},
        {1013, 1018}, {1020, 1034}, {1037, 1037}, {1039, 1041}, {1049, 1076}, {1078, 1099}, {1108, 1110},
        {1113, 1117}, {1122, 1128}, {1130, 1160}, {1162, 1164}, {1166, 1195}, {1201, 1203}, {1207, 1210},
        {1300, 1306}, {1400, 1405}, {1500, 1501}, {1503, 1517}, {1550, 1563}, {1580, 1585}, {1600, 1621},
        {1800, 1804}, {1900, 1908}};
    int count = 0;
    for (const auto& [first, last] : listed) {
        for (int id = first; id <= last; ++id, ++count)
            EXPECT_FALSE(UIText(id).isEmpty()) << id;
    }
    EXPECT_EQ(count, 443); // every entry but 1038, which only serves inside 1039 and 1084
    EXPECT_TRUE(UIText(1038).isEmpty());
    EXPECT_TRUE(UIText(102).isEmpty());
}

TEST_F(UiTextTest, TextsAreVerbatimWithEdgeBlanksQuotesAndComposedForms)
{
    // Compared byte by byte because blanks and quotes at the edges matter: 1070 and 1071 enclose a
    // field's name, and 1108 and 1109 enclose a number. The %n in 1116 comes back unfilled; UIText
    // does not replace it.
    const std::pair<int, const char*> samples[] = {
        {109, "wmptmp.log"},
        {418, "&About "},
        {1070, "Input Field \""},
        {1071, "\" is invalid or empty."},
        {1108, "Only "},
        {1109, " open Windows are possible !"},
        {1189, " - "},
        {1210, "English"},
        {1618, "Vantrel - Session Manager"},
        {1619, "Vantrel was terminated abnormally last time.\r\nDo you want to restore the last session ?"},
        {1039,
         "The Folder is used in the Vantrel Settings and can't be deleted.\r\nPlease solve this conflict."},
        {1084, "The Folder is used as the Quick Bookmark Folder and can't be deleted.\r\n"
               "Please solve this conflict."},
        {1116, "There are %n Links. Open too much Windows can cause problems with System Resources.\r\r"},
        {1117, "Open all Links now ?"},
    };
    for (const auto& [id, text] : samples)
        EXPECT_EQ(UIText(id).toUtf8(), QByteArray(text)) << id;
}

TEST_F(UiTextTest, AddressesLeftOpenPointAtNoThirdPartySite)
{
    EXPECT_TRUE(UIText(104).startsWith("https://vantrel.example.org"));
    EXPECT_TRUE(UIText(108).startsWith("https://vantrel.example.org"));
    EXPECT_TRUE(UIText(100).startsWith("https://"));
}

TEST(UiTextTable, ParsesTheLineFormat)
{
    // The text runs from the first quote to the last one, so inner quotes survive and a blank
    // after the closing quote is ignored. The two characters \r or \n written out become real line
    // breaks.
    const auto table = AppInit::ParseUiTextTable(QStringLiteral("# comment\r\n"
                                                                "\n"
                                                                "5 \"  edge blanks  \"\r\n"
                                                                "6 \"say \"hi\"\" \n"
                                                                "7 \"a\\r\\nb\"\n"
                                                                "x \"not a number\"\n"
                                                                "8 no quotes\n"
                                                                "9 \"\"\n"));
    EXPECT_EQ(table.size(), 4);
    EXPECT_EQ(table.value(5), "  edge blanks  ");
    EXPECT_EQ(table.value(6), "say \"hi\"");
    EXPECT_EQ(table.value(7), "a\r\nb");
    // Asked separately, because value() also gives an empty text for an id that is missing.
    EXPECT_TRUE(table.contains(9));
    EXPECT_TRUE(table.value(9).isEmpty());
}

TEST(UiTextLocale, LoadTimeRuleLooksAtTheLowFourBitsOnly)
{
    struct Case
    {
        quint32 system;
        quint32 user;
        std::optional<quint32> expected;
    };
    // German is chosen when the two locales differ and the user's ends in the bits 0111. 2055 is
    // 0x807 and 1063 is 0x427, so both end in 7 and give 1031; 1033 is 0x409, ends in 9 and
    // changes nothing.
    const Case cases[] = {
        {1033, 2055, 1031},                             // German (Switzerland)
        {1031, 1031, std::nullopt},                     // equal: left alone
        {1033, 1063, 1031},                             // Lithuanian also ends in 0111
        {1031, 1033, std::nullopt}, {1033, 3079, 1031}, // German (Austria)
        {0, 1033, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppInit::LoadTimeThreadLocale(c.system, c.user), c.expected) << c.system << " " << c.user;
}

TEST(LangaugeUtilsTest, LanguageIdsAndLocaleSelection)
{
    // The second argument is shifted left by ten bits: 1 becomes 1024, and with 9 that makes 1033,
    // or 0x409.
    EXPECT_EQ(LangaugeUtils::MakeLangId(9, 1), 0x409u);
    EXPECT_EQ(LangaugeUtils::MakeLangId(7, 1), 0x407u);
    EXPECT_EQ(LangaugeUtils::MakeLcid(0x409, 0), 1033u);
    // The sort number goes above the lower 16 bits: 1 becomes 0x10000, added to 0x407.
    EXPECT_EQ(LangaugeUtils::MakeLcid(0x407, 1), 0x10407u);

    QList<int> themeStyles;
    // The hook holds a reference to the local list, so it must be taken out before this test
    // returns; a later language switch would otherwise write to a list that is gone.
    LangaugeUtils::applyControlTheme = [&](int style, const QString&) { themeStyles.append(style); };

    LangaugeUtils::SetLanguageGerman();
    EXPECT_EQ(LangaugeUtils::LanguageCode(), "De");
    EXPECT_EQ(LangaugeUtils::ThreadLocale(), 1031u);
    EXPECT_EQ(QLocale().language(), QLocale::German);

    LangaugeUtils::SetLanguageEnglish();
    EXPECT_EQ(LangaugeUtils::LanguageCode(), "En");
    EXPECT_EQ(LangaugeUtils::Lcid(), 1033u);
    EXPECT_EQ(LangaugeUtils::ThreadLocale(), 1033u);
    EXPECT_EQ(QLocale().language(), QLocale::English);
    // Each switch calls the hook once, with the same style for both languages.
    EXPECT_EQ(themeStyles, QList<int>({6, 6}));
    LangaugeUtils::applyControlTheme = nullptr;
}
