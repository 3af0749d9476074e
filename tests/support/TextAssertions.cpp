/*
 * Compares texts and words the failure. Both sameText overloads share one template, which relies
 * only on the size, at and mid that QString and QByteArray have in common.
 */
#include "TextAssertions.h"

namespace {

// The characters of each side printed from the first difference.
constexpr qsizetype kShownAtDifference = 40;

template <typename Text>::testing::AssertionResult sameLongText(const Text& seen, const Text& expected)
{
    // Stops at the first difference or at the end of the shorter text. Positions count UTF-16
    // units in a QString, bytes in a QByteArray.
    qsizetype at = 0;
    while (at < seen.size() && at < expected.size() && seen.at(at) == expected.at(at))
        ++at;
    // Both ends must be reached: "ab" against "abc" stops at 2 and fails, showing "c" expected and
    // an empty text seen.
    if (at == seen.size() && at == expected.size())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected a text " << expected.size() << " long, saw one " << seen.size()
           << " long; from position " << at << " expected "
           << ::testing::PrintToString(expected.mid(at, kShownAtDifference)) << ", saw "
           << ::testing::PrintToString(seen.mid(at, kShownAtDifference));
}

} // namespace

::testing::AssertionResult holdsText(const QString& text, const QString& part)
{
    // An empty part is held by any text.
    if (text.contains(part))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected a text holding " << ::testing::PrintToString(part)
                                         << ", saw " << ::testing::PrintToString(text);
}

::testing::AssertionResult sameText(const QString& seen, const QString& expected)
{
    return sameLongText(seen, expected);
}

::testing::AssertionResult sameText(const QByteArray& seen, const QByteArray& expected)
{
    return sameLongText(seen, expected);
}
