/*
 * Checks how the engine list of a search page is derived from a parsed engine document. The tests
 * build a SearchEngineDocument from HTML bytes in memory, and all but the last pass its address to
 * SearchPageEngines::Read and then ask for the count, the group names or the engines of one group.
 * The document counts H1 and H2 headers alike, while the list takes the H1 headers only, so the
 * two sizes differ for the same input. The last test asks the document itself for the page that
 * submits a search text.
 */
#include "history/SearchPageEngines.h"
#include "AppFixture.h"
#include "history/SearchEngineDocument.h"

#include <gtest/gtest.h>

namespace {

// An H2 header before four H1 engines with the groups Web, News, Web and none; one form per
// header.
const QByteArray kGroupedEngines = R"(<html><body>
<h2 id="Other">Headline</h2><form action="http://127.0.0.1:1/zero"><input name="q" value="%Vantrel%"></form>
<h1 id="Web">One</h1><form action="http://127.0.0.1:1/one"><input name="q" value="%Vantrel%"></form>
<h1 id="News">Two</h1><form action="http://127.0.0.1:1/two"><input name="q" value="%Vantrel%"></form>
<h1 id=" Web ">Three</h1><form action="http://127.0.0.1:1/three"><input name="q" value="%Vantrel%"></form>
<h1>Four</h1><form action="http://127.0.0.1:1/four"><input name="q" value="%Vantrel%"></form>
</body></html>)";

// Reduces engines to their Nr strings in the order given, so one comparison shows both which
// engines came back and in what order.
QStringList numbersOf(const QList<SearchEngRec>& engines)
{
    QStringList numbers;
    for (const SearchEngRec& engine : engines)
        numbers << engine.Nr;
    return numbers;
}

} // namespace

class SearchPageEnginesTest : public AppFixture
{
};

TEST_F(SearchPageEnginesTest, TheH1HeadersAreTheEnginesNumberedAmongThemselvesWithTheDocumentsForms)
{
    const SearchEngineDocument document = SearchEngineDocument::FromBytes(kGroupedEngines);
    SearchPageEngines engines;
    engines.Read(&document);
    // The search bar lists the H2 header too.
    EXPECT_EQ(document.Engines().size(), 5);
    ASSERT_EQ(engines.Count(), 4);
    // Header text, id and number make up the record: "One" is number 1 although it is the second
    // header of the document.
    EXPECT_EQ(engines.Engines()[0], (SearchEngRec{"One", "Web", "1"}));
    // A header without an id gets an empty group and still takes the next number.
    EXPECT_EQ(engines.Engines()[3], (SearchEngRec{"Four", "", "4"}));
    // Engine 1 of the page searches with the document's first form, the H2 header's.
    EXPECT_TRUE(document.SubmissionPage("tea", 0).contains("action=\"http://127.0.0.1:1/zero\""));
}

TEST_F(SearchPageEnginesTest, AGroupNarrowsTheListExactlyAndTheGroupNamesAreSortedOnce)
{
    const SearchEngineDocument document = SearchEngineDocument::FromBytes(kGroupedEngines);
    SearchPageEngines engines;
    engines.Read(&document);
    // The ids "Web" and " Web " give one name, so the blanks around an id do not count. "Other" is
    // missing because only the H2 header has it.
    EXPECT_EQ(engines.Groups(), (QStringList{"News", "Web"}));
    const struct
    {
        // An empty group means no filter: it returns all four engines, not just the one without a
        // group.
        QString group;
        // Engines keep their numbers when filtered: Web gives 1 and 3, not 1 and 2.
        QStringList numbers;
    } cases[] = {
        {"", {"1", "2", "3", "4"}},
        {"Web", {"1", "3"}},
        {"News", {"2"}},
        {"web", {}}, // letter case counts
        {"Other", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbersOf(engines.OfGroup(c.group)), c.numbers) << c.group.toStdString();
}

TEST_F(SearchPageEnginesTest, GroupNamesSortByCharacterCodeAndKeepTheirAmpersands)
{
    // The single form at the end is needed, since a document without forms gives an empty list.
    const SearchEngineDocument document =
        SearchEngineDocument::FromBytes("<h1 id='news'>a</h1><h1 id='R&amp;D'>b</h1><h1 id='News'>c</h1><h1 "
                                        "id='R&amp;D'>d</h1><form></form>");
    SearchPageEngines engines;
    engines.Read(&document);
    // Capitals have lower codes than small letters (N 78, R 82, n 110), so "news" comes last.
    EXPECT_EQ(engines.Groups(), (QStringList{"News", "R&D", "news"}));
    EXPECT_EQ(numbersOf(engines.OfGroup("R&D")), (QStringList{"2", "4"}));
}

TEST_F(SearchPageEnginesTest, AFileWithoutFormsEmptiesTheListAndNoDocumentKeepsIt)
{
    const SearchEngineDocument document = SearchEngineDocument::FromBytes(kGroupedEngines);
    SearchPageEngines engines;
    engines.Read(&document);
    engines.Read(nullptr);
    EXPECT_EQ(engines.Count(), 4);
    const SearchEngineDocument withoutForms = SearchEngineDocument::FromBytes("<h1>One</h1><h1>Two</h1>");
    engines.Read(&withoutForms);
    EXPECT_EQ(engines.Count(), 0);
    EXPECT_TRUE(engines.Groups().isEmpty());
}

TEST_F(SearchPageEnginesTest, TheSubmissionPageIsEmptyWithoutTheForm)
{
    const SearchEngineDocument document = SearchEngineDocument::FromBytes(kGroupedEngines);
    // The five forms have the indexes 0 to 4, so these are the nearest values outside the range on
    // either side.
    for (int index : {-1, 5})
        EXPECT_EQ(document.SubmissionPage("tea", index), "") << index;
    // An empty text leaves the value empty: the form sends an empty field.
    EXPECT_TRUE(document.SubmissionPage("", 1).contains("value=\"\""));
    // A bare quote would end the value attribute early, so the text has to be escaped before it
    // goes into the form.
    EXPECT_TRUE(document.SubmissionPage(R"(a "b" <c> & d)", 1)
                    .contains("value=\"a &quot;b&quot; &lt;c&gt; &amp; d\""));
}
