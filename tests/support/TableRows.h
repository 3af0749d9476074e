#pragma once

#include <gtest/gtest.h>

#include <cstddef>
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
