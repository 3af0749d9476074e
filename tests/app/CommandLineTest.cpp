#include "app/CommandLine.h"
#include "AppFixture.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppError.h"
#include "app/ErrorLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QScopeGuard>

using AppInit::CommandLineFromArguments;
using AppInit::IsLayoutFile;
using AppInit::OpenBrowserForAllArgs;
using AppInit::ParseCommandLine;

namespace {

struct GrammarCase
{
    const char* commandLine;
    QStringList arguments;
};

void PrintTo(const GrammarCase& c, std::ostream* os)
{
    *os << '[' << c.commandLine << ']';
}

class CommandLineGrammar : public ::testing::TestWithParam<GrammarCase>
{
};

TEST_P(CommandLineGrammar, SplitsAsTheGrammarSays)
{
    EXPECT_EQ(ParseCommandLine(QString::fromUtf8(GetParam().commandLine)), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineGrammar,
    ::testing::Values(GrammarCase{"", {}}, GrammarCase{"   ", {}}, GrammarCase{"\t", {}},
                      GrammarCase{"http://a.test/", {"http://a.test/"}},
                      // Blanks and tabs separate; runs of them and blanks at either end count once.
                      GrammarCase{"  http://a.test/ \t http://b.test/\t",
                                  {"http://a.test/", "http://b.test/"}},
                      GrammarCase{"a\tb", {"a", "b"}},
                      // A quoted run keeps its blanks and tabs (as blanks) and loses its quotes.
                      GrammarCase{"\"C:\\My Files\\page one.htm\"", {"C:\\My Files\\page one.htm"}},
                      GrammarCase{"\"a\tb\"", {"a b"}},
                      // Text before an opening quote joins the quoted text.
                      GrammarCase{"x\"y z\"", {"xy z"}},
                      // A closing quote ends the argument; what follows is the next one.
                      GrammarCase{"\"a\"b", {"a", "b"}}, GrammarCase{"\"a\"\"b\"", {"a", "b"}},
                      // A pair of quotes alone is one empty argument.
                      GrammarCase{"\"\"", {""}}, GrammarCase{"a \"\" b", {"a", "", "b"}},
                      // An unclosed quote drops its argument and everything after it.
                      GrammarCase{"\"abc", {}}, GrammarCase{"a \"b c", {"a"}}, GrammarCase{"a b\"c d", {"a"}},
                      GrammarCase{"\"   ", {}},
                      // Blanks inside quotes at the ends of the line are kept.
                      GrammarCase{"\" a \"", {" a "}}),
    rowsNamedBy(&GrammarCase::commandLine));

struct LayoutCase
{
    const char* name;
    bool layout;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << '[' << c.name << ']';
}

class LayoutFileNames : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(LayoutFileNames, AreToldApart)
{
    EXPECT_EQ(IsLayoutFile(QString::fromUtf8(GetParam().name)), GetParam().layout);
}

INSTANTIATE_TEST_SUITE_P(Table, LayoutFileNames,
                         ::testing::Values(LayoutCase{"/home/u/Work.vtlt", true},
                                           LayoutCase{"WORK.VTLT", true}, LayoutCase{"work.VtLt", true},
                                           LayoutCase{".vtlt", true}, LayoutCase{"WORKSP~1.VTL", true},
                                           LayoutCase{"w~1.vtl", true},
                                           // Without "~", or with it only in front, ".vtl" is a URL.
                                           LayoutCase{"work.vtl", false}, LayoutCase{"~work.vtl", false},
                                           LayoutCase{"~work~1.vtl", false},
                                           LayoutCase{"work.vtlt.htm", false}, LayoutCase{"vtlt", false},
                                           LayoutCase{"", false}, LayoutCase{"http://a.test/x~1.vtl", true}),
                         rowsNamedBy(&LayoutCase::name));

TEST(CommandLineFromArguments, GivesTheSameArgumentsBack)
{
    const QList<QStringList> lists = {
        {},
        {"http://a.test/"},
        {"http://a.test/", "http://b.test/?q=1&r=2"},
        {"/home/u/My Layouts/Work.vtlt", "http://b.test/"},
        {"", "a"},
        {"http://ü.test/ä"},
    };
    for (const QStringList& arguments : lists)
        EXPECT_EQ(ParseCommandLine(CommandLineFromArguments(arguments)), arguments)
            << arguments.join('|').toStdString();
}

TEST(CommandLineFromArguments, KeepsAnArgumentThatCarriesItsOwnQuotes)
{
    EXPECT_EQ(CommandLineFromArguments({"x\"y z\""}), "x\"y z\"");
    EXPECT_EQ(ParseCommandLine(CommandLineFromArguments({"x\"y z\"", "b"})), (QStringList{"xy z", "b"}));
}

TEST(CommandLineFromArguments, BlankArgumentsMakeATextThatIsNotBlank)
{
    // "" opens nothing, yet it is a command line: the start page stays closed.
    EXPECT_EQ(CommandLineFromArguments({""}), "\"\"");
    EXPECT_TRUE(CommandLineFromArguments({}).isEmpty());
}

class OpenBrowserForAllArgsTest : public AppFixture
{
};

TEST_F(OpenBrowserForAllArgsTest, EachArgumentIsOneAddressAFileItsAbsolutePath)
{
    const auto restoreWorkingFolder =
        qScopeGuard([folder = QDir::currentPath()] { QDir::setCurrent(folder); });
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    const QString oddName = "a \"b\" c.html";
    writeFile(oddName, "<html></html>");
    writeFile("my page.html", "<html></html>");
    const QString odd = home.path() + '/' + oddName;
    const std::pair<QStringList, QStringList> cases[] = {
        {{oddName}, {odd}},
        {{odd}, {odd}},
        {{"my page.html", "http://a.test/"}, {home.path() + "/my page.html", "http://a.test/"}},
        // Any other argument is one address as it is, whatever blanks and quotes it holds.
        {{"x\"y", "z\"", oddName, "a \"b\" missing.html"}, {"x\"y", "z\"", odd, "a \"b\" missing.html"}},
        {{"http://host/find?q=\"a b\""}, {"http://host/find?q=\"a b\""}},
        {{"http://host/a b", "\"http://host/c d\"", " x "},
         {"http://host/a b", "\"http://host/c d\"", " x "}},
        {{""}, {""}},
        {{}, {}},
    };
    for (const auto& [arguments, addresses] : cases)
        EXPECT_EQ(AppInit::ProgramArguments(arguments), addresses) << arguments.join('|').toStdString();
}

TEST_F(OpenBrowserForAllArgsTest, HandsOverEachTrimmedArgumentAndSkipsBlankOnes)
{
    QStringList handed;
    OpenBrowserForAllArgs({" http://a.test/ ", "", "   ", "\"q\"", "http://b.test/"},
                          [&handed](const QString& text) { handed.append(text); });
    EXPECT_EQ(handed, (QStringList{"http://a.test/", "\"q\"", "http://b.test/"}));
    EXPECT_FALSE(QFile::exists(AppInit::ErrorLogPath()));
}

TEST_F(OpenBrowserForAllArgsTest, AFailureIsLoggedAndSkipsTheRest)
{
    QStringList handed;
    OpenBrowserForAllArgs({"a", "b", "c"}, [&handed](const QString& text) {
        if (text == "b")
            throw AppError("refused", 5);
        handed.append(text);
    });
    EXPECT_EQ(handed, QStringList{"a"});
    const QByteArray log = readAll(AppInit::ErrorLogPath());
    EXPECT_TRUE(log.startsWith("[refused] [5] [AppInit.OpenBrowserForAllArgs()] [")) << log.constData();
}

} // namespace
