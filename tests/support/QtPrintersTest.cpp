/*
 * Makes comparisons that must fail and reads the message GoogleTest composes for each, so that Qt
 * values, widgets and actions are held to printing in words. A row of the table pairs a lambda,
 * which makes one failing comparison, with the fragments its message must contain. The single
 * parameterised test runs that lambda while a reporter catches the failure, then searches the
 * caught message. Rows about widgets or models build them inside the lambda, so they still exist
 * when the message is composed and are gone before it is searched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStandardItemModel>
#include <QString>
#include <QTreeWidget>
#include <QVariant>

#include <string>
#include <vector>

namespace {

// A case table's texts reach a comparison as `const char*`, not as literals.
const char* const kWanted = "wanted";
// Not const, so that `+kWritable` is a `char*`, which has a FormatForComparison specialisation
// apart from the one for `const char*`.
char kWritable[] = "wanted";
// A path or a name a test joins into its expected text with `+`.
const QString kPart = QStringLiteral("/part");

struct FailedComparison
{
    // Ends the test's full name, so it must be unique in the table and hold only characters
    // GoogleTest takes in a name: letters, digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas cannot capture and must return void, which
    // ASSERT_EQ needs as well. Each must fail exactly once.
    void (*compare)();
    std::vector<std::string> shown; // every text the failure must print, quoted
};

// GoogleTest prints the parameter when it lists or reports a case; without this it would print the
// bytes of the struct.
void PrintTo(const FailedComparison& c, std::ostream* out)
{
    *out << c.name;
}

// Text pairs come in both orders because FormatForComparison is chosen by the type of the side
// printed together with that of the other side. The fragments are searched for one by one, so
// their order in a row does not matter. AnInequality lists one fragment, as both its sides hold
// the same text.
const FailedComparison kComparisons[] = {
    {"QStringWithALiteral", [] { EXPECT_EQ(QString("seen"), "wanted"); }, {"\"seen\"", "\"wanted\""}},
    {"ALiteralWithAQString", [] { EXPECT_EQ("wanted", QString("seen")); }, {"\"seen\"", "\"wanted\""}},
    {"QStringWithACasesText", [] { EXPECT_EQ(QString("seen"), kWanted); }, {"\"seen\"", "\"wanted\""}},
    {"ACasesTextWithAQString", [] { EXPECT_EQ(kWanted, QString("seen")); }, {"\"seen\"", "\"wanted\""}},
    {"QStringWithAWritableText", [] { EXPECT_EQ(QString("seen"), +kWritable); }, {"\"seen\"", "\"wanted\""}},
    {"QByteArrayWithALiteral", [] { EXPECT_EQ(QByteArray("seen"), "wanted"); }, {"\"seen\"", "\"wanted\""}},
    {"ALiteralWithAQByteArray", [] { EXPECT_EQ("wanted", QByteArray("seen")); }, {"\"seen\"", "\"wanted\""}},
    {"QByteArrayWithACasesText", [] { EXPECT_EQ(QByteArray("seen"), kWanted); }, {"\"seen\"", "\"wanted\""}},
    {"QVariantWithACasesText",
     [] { EXPECT_EQ(QVariant(QString("seen")), kWanted); },
     {"\"seen\"", "\"wanted\""}},
    {"QStringWithALatin1Text",
     [] { EXPECT_EQ(QString("seen"), QLatin1StringView(kWanted)); },
     {"\"seen\"", "\"wanted\""}},
    {"QStringWithATextBuiltWithPlus",
     [] { EXPECT_EQ(QString("seen"), "wanted " + kPart + "."); },
     {"\"seen\"", "\"wanted /part.\""}},
    {"ATextBuiltWithPlusWithAQString",
     [] { EXPECT_EQ("wanted " + kPart, QString("seen")); },
     {"\"seen\"", "\"wanted /part\""}},
    {"QStringWithTwoQStringsJoined",
     [] { EXPECT_EQ(QString("seen"), kPart + kPart); },
     {"\"seen\"", "\"/part/part\""}},
    {"QByteArrayWithBytesBuiltWithPlus",
     [] { EXPECT_EQ(QByteArray("seen"), "wanted " + kPart.toUtf8()); },
     {"\"seen\"", "\"wanted /part\""}},
    {"ACasesTextWithATextBuiltWithPlus",
     [] { EXPECT_EQ(kWanted, "seen " + kPart); },
     {"\"seen /part\"", "\"wanted\""}},
    {"QSizes", [] { EXPECT_EQ(QSize(1, 2), QSize(3, 4)); }, {"QSize(1, 2)", "QSize(3, 4)"}},
    {"QRects", [] { EXPECT_EQ(QRect(1, 2, 3, 4), QRect(5, 6, 7, 8)); }, {"QRect(1,2 3x4)", "QRect(5,6 7x8)"}},
    {"QPoints", [] { EXPECT_EQ(QPoint(1, 2), QPoint(3, 4)); }, {"QPoint(1,2)", "QPoint(3,4)"}},
    {"AFatalComparison", [] { ASSERT_EQ(QString("seen"), kWanted); }, {"\"seen\"", "\"wanted\""}},
    {"AnInequality", [] { EXPECT_NE(QString("same"), "same"); }, {"\"same\""}},
    {"ATextALabelShowsWithPictures",
     [] { EXPECT_EQ(QString::fromUtf8("W\xC3\xB6rter \xEF\xBF\xBC\n"), "markup"); },
     {"\"W\xC3\xB6rter \\u{FFFC}\\n\""}},
    {"Colours",
     [] { EXPECT_EQ(QColor(Qt::red), QColor(Qt::blue)); },
     {"QColor(ARGB 1, 1, 0, 0)", "QColor(ARGB 1, 0, 0, 1)"}},
    {"EntriesOfATree",
     [] {
         // Both entries are at row 0, column 0, so only the parent's text tells them apart: the
         // inner index is made with the folder's index as its parent.
         QStandardItemModel model;
         auto* folder = new QStandardItem("Folder");
         model.appendRow(folder);
         folder->appendRow(new QStandardItem("Inner"));
         EXPECT_EQ(model.index(0, 0, model.index(0, 0)), model.index(0, 0));
     },
     {"the entry \"Inner\" (row 0, column 0 under \"Folder\")", "the entry \"Folder\" (row 0, column 0)"}},
    {"TwoWindows",
     [] {
         // Two live widgets of the same kind: the titles alone tell the sides apart.
         QWidget first;
         first.setWindowTitle("First");
         QWidget second;
         second.setWindowTitle("Second");
         EXPECT_EQ(&first, &second);
     },
     {"the QWidget titled \"First\"", "the QWidget titled \"Second\""}},
    {"WindowsInsideTheMainArea",
     [] {
         // The title is set on the QMdiSubWindow that addSubWindow returns, yet the message must
         // give it to the QMainWindow inside. The second window has no title, so its place, 2 of 2
         // in the order added, is what identifies it. The area owns both and deletes them.
         QMdiArea area;
         auto* titled = new QMainWindow;
         area.addSubWindow(titled)->setWindowTitle("Page One");
         auto* loading = new QMainWindow;
         area.addSubWindow(loading);
         EXPECT_EQ(loading, titled);
     },
     {"the QMainWindow, window 2 of 2 opened in the main area",
      "the QMainWindow titled \"Page One\", window 1 of 2 opened in the main area"}},
    {"AControlThatShouldNotBeThere",
     [] {
         // With no title set, the object name has to identify the label. The null side has no
         // fragment in this row.
         QLabel label;
         label.setObjectName("status");
         EXPECT_EQ(&label, nullptr);
     },
     {"the QLabel named \"status\""}},
    {"ActionsOfMenus",
     [] {
         // A submenu's action stands in the parent menu and opens another, so its text must name
         // both menus, while "Top" names only the menu it was added to.
         QMenu view("View");
         QMenu* positions = view.addMenu("Tab Position");
         QAction* top = positions->addAction("Top");
         EXPECT_EQ(top, positions->menuAction());
     },
     {"the action \"Top\" in the QMenu titled \"Tab Position\"",
      "the action \"Tab Position\" opening the QMenu titled \"Tab Position\" in the QMenu titled \"View\""}},
    {"ActionsNoWidgetHolds",
     [] {
         // The action is alive but was added to no widget, so it prints in the same words as a
         // deleted one. The null is a typed variable because a bare `nullptr` would not select the
         // printer for `QAction*`.
         QAction loose("Loose");
         QAction* none = nullptr;
         EXPECT_EQ(&loose, none);
     },
     {"an action no widget holds (gone, or never added)", "no action (none)"}},
    {"EntriesOfATreeWidget",
     [] {
         // Giving the parent to the constructor inserts the item. Both end up at row 0, one under
         // "Work" and one at the top, which the message must tell apart.
         QTreeWidget tree;
         tree.setObjectName("folders");
         auto* work = new QTreeWidgetItem(&tree, {"Work"});
         auto* daily = new QTreeWidgetItem(work, {"Daily"});
         EXPECT_EQ(daily, work);
     },
     {"the entry \"Daily\" (row 0 under \"Work\") of the QTreeWidget named \"folders\"",
      "the entry \"Work\" (row 0 at the top) of the QTreeWidget named \"folders\""}},
    {"AWindowThatIsGone",
     [] {
         // The first widget is on the heap so that it can be deleted before the comparison. The
         // second is on the stack, so it cannot take over the freed address and make the two
         // pointers equal.
         auto* closed = new QWidget;
         const QWidget* heldAfterClosing = closed;
         delete closed;
         QWidget open;
         open.setWindowTitle("Open");
         EXPECT_EQ(heldAfterClosing, &open);
     },
     {"a widget that is gone", "the QWidget titled \"Open\""}},
};

class QtPrintersTest : public ::testing::TestWithParam<FailedComparison>
{
};

// A failing comparison of a Qt text with a C string says what each side held: a literal's or a
// case table's address tells the reader nothing; nor does a window's.
TEST_P(QtPrintersTest, AFailedComparisonPrintsBothSidesAsText)
{
    const FailedComparison& c = GetParam();
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // A fatal failure in ASSERT_EQ leaves only the lambda, not this test. The reporter goes at
        // the end of this block, so the checks below count as the test's own.
        c.compare();
    }
    // Fatal, because the next line reads entry 0, which must exist.
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    for (const std::string& text : c.shown)
        EXPECT_THAT(message, ::testing::HasSubstr(text)) << "a side is not printed as its text";
    // This holds for the whole message, so a row's values must not produce "0x" themselves: a
    // QRect 10 wide and 20 high would print "10x20" and fail here.
    EXPECT_THAT(message, ::testing::Not(::testing::HasSubstr("0x"))) << "a side is printed as an address";
    // GoogleTest's fallback for a type it cannot print starts with the size, as in "16-byte
    // object".
    EXPECT_THAT(message, ::testing::Not(::testing::HasSubstr("-byte object")))
        << "a side is printed as its bytes";
}

// Names each case by its row instead of a number, as in
// "EachKind/QtPrintersTest.AFailedComparisonPrintsBothSidesAsText/QSizes".
INSTANTIATE_TEST_SUITE_P(EachKind, QtPrintersTest, ::testing::ValuesIn(kComparisons),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
