#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// The name a case table's row takes in the test's name, from a text that says what the row holds
// (an address, a command line): its number in the table, then the text's letters and digits with
// every other run of characters as one "_". The number keeps apart rows that differ only in
// punctuation or hold no text, and the text tells the reader which row failed.
std::string tableRowName(std::size_t index, std::string_view text);

// The name generator of a table whose rows say what they hold in the field `text`:
// INSTANTIATE_TEST_SUITE_P(Table, Suite, Values(...), rowsNamedBy(&Case::url)).
template <typename Case> auto rowsNamedBy(const char* Case::*text)
{
    return [text](const ::testing::TestParamInfo<Case>& info) {
        return tableRowName(info.index, info.param.*text);
    };
}

// Checks every row of a case table on its own: a fatal failure (an ASSERT) ends the row it is in,
// and the rows after it still run and report, where in a plain loop it would end the test and
// hide them. Every failure names the row by its place in the table; a row that holds a name
// says it too (SCOPED_TRACE in the check).
//   forEachRow(cases, [&](const Case& c) { ASSERT_TRUE(...); EXPECT_EQ(...); });
template <typename Rows, typename Check> void forEachRow(const Rows& rows, const Check& check)
{
    std::size_t index = 0;
    for (const auto& row : rows) {
        ++index;
        SCOPED_TRACE("row " + std::to_string(index) + " of the table");
        check(row);
    }
}

template <typename Row, typename Check> void forEachRow(std::initializer_list<Row> rows, const Check& check)
{
    forEachRow<std::initializer_list<Row>, Check>(rows, check);
}
