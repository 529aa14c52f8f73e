/*
 * Overfills the breadcrumb log to see the oldest lines dropped, then checks that a reset clears
 * both lines and custom values.
 */
#include "platform/system/CrashReporter.h"

#include <gtest/gtest.h>

#include <string>

using platform::CrashReporter;

TEST(CrashReporter, KeepsTheLatestBreadcrumbsOldestFirstUntilReset) {
    CrashReporter::resetForTesting();
    for (std::size_t i = 0; i < CrashReporter::kMaximumLogLines + 5; ++i) CrashReporter::log("line " + std::to_string(i));
    const auto lines = CrashReporter::logLines();
    ASSERT_EQ(lines.size(), CrashReporter::kMaximumLogLines);
    EXPECT_EQ(lines.front(), "line 5");
    EXPECT_EQ(lines.back(), "line 104");
    CrashReporter::setCustomValue("k", "v");
    CrashReporter::resetForTesting();
    EXPECT_TRUE(CrashReporter::logLines().empty());
    EXPECT_TRUE(CrashReporter::customValues().empty());
}
