#include "TableRows.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The failures a table's check reported, each with the trace that names its row.
std::vector<std::string> failuresOf(const std::vector<int>& rows)
{
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        forEachRow(rows, [](int row) {
            ASSERT_EQ(row % 2, 0) << "an odd row";
            EXPECT_NE(row, 2) << "the row of two";
        });
    }
    std::vector<std::string> messages;
    for (int i = 0; i < failures.size(); ++i)
        messages.push_back(failures.GetTestPartResult(i).message());
    return messages;
}

} // namespace

// A fatal failure in one row of a table ends that row only: the rows after it still report,
// each naming its place in the table.
TEST(TableRows, AFatalFailureEndsItsRowAndTheRowsAfterItStillReport)
{
    const std::vector<std::string> failures = failuresOf({1, 2, 3});
    ASSERT_EQ(failures.size(), 3u) << "every failing row reports once";
    const char* const expected[][2] = {
        {"an odd row", "row 1 of the table"},
        {"the row of two", "row 2 of the table"},
        {"an odd row", "row 3 of the table"},
    };
    for (std::size_t i = 0; i < failures.size(); ++i) {
        for (const char* text : expected[i])
            EXPECT_NE(failures[i].find(text), std::string::npos)
                << "failure " << i + 1 << ": " << failures[i];
    }
}
