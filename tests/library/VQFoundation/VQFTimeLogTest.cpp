/*
 * Checks a time-stamped logger by capturing what it writes to standard error and comparing it
 * exactly. The environment's clock is moved by hand, which makes the printed times predictable.
 * Level, indent and method counters are static state, so each test sets up what it needs through
 * the logger's own calls.
 */
#include "library/VQFoundation/VQFTimeLog.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class VQFTimeLogTest : public ::testing::Test {
protected:
    // Environment variables outlive a test, so a level set here would reach later tests in the
    // same process.
    void TearDown() override { unsetenv("VQFLogMinLevel"); }

    platform::TestEnvironment env_;
};

} // namespace

TEST_F(VQFTimeLogTest, MinimumLevelComesFromAOneCharacterVariable) {
    EXPECT_EQ(VQFTimeLog::logMinLevel(), 7);
    setenv("VQFLogMinLevel", "3", 1);
    VQFTimeLog::resetForTesting();
    EXPECT_EQ(VQFTimeLog::logMinLevel(), 3);
    // Two characters are not accepted as a level, so the default 7 comes back.
    setenv("VQFLogMinLevel", "12", 1);
    VQFTimeLog::resetForTesting();
    EXPECT_EQ(VQFTimeLog::logMinLevel(), 7);
}

TEST_F(VQFTimeLogTest, LinesCarryTimesSinceZeroAndSinceTheLastWrittenLine) {
    VQFTimeLog::setLogMinLevel(3);
    CaptureStderr();
    env_.clock().advance(0.25);
    VQFTimeLog::logFile("file.cpp", 10, "-[A run]", 3, "value %d", 42);
    env_.clock().advance(0.5);
    VQFTimeLog::logFile("file.cpp", 11, "-[A skip]", 2, "dropped"); // below the minimum: time runs on
    env_.clock().advance(0.125);
    VQFTimeLog::setIndent(2, 3);
    VQFTimeLog::logFile("file.cpp", 12, "-[A deep]", 5, "%s", "done");
    // First column: 0.25 + 0.5 + 0.125 s = 875 ms since zero. Second: 500 + 125 = 625 ms since the
    // last written line, as the dropped one does not restart that time.
    EXPECT_EQ(GetCapturedStderr(), "[VQFLog] 3   250.000   250.000 -[A run] value 42\n"
                                   "[VQFLog] 5   875.000   625.000 |  |  -[A deep] done\n");
}

TEST_F(VQFTimeLogTest, IndentNeverGoesBelowZero) {
    CaptureStderr();
    VQFTimeLog::setIndent(1, 7);
    // 1 - 3 would be -2, so a warning is written and the indent is set to 0.
    VQFTimeLog::setIndent(-3, 7);
    VQFTimeLog::setIndent(5, 1); // below the minimum level: no change
    VQFTimeLog::lineBreakIfZeroIndentAtLevel(7);
    VQFTimeLog::setZeroTimeAndLog(true);
    EXPECT_EQ(GetCapturedStderr(), "Warning: negative logging indent set\n\n[MLog] Time set to zero\n");
    EXPECT_EQ(VQFTimeLog::indent(), 0);
}

TEST_F(VQFTimeLogTest, MethodCounters) {
    VQFTimeLog::countMethod("ignored"); // counting is off
    VQFTimeLog::enableMethodCounters(true);
    VQFTimeLog::countMethod("a");
    VQFTimeLog::countMethod("a");
    VQFTimeLog::countMethod("b");
    VQFTimeLog::resetCounterForMethod("b");
    CaptureStderr();
    VQFTimeLog::logMethodCounters();
    VQFTimeLog::logCounterForMethod("ignored");
    // "ignored" has no entry because counting was off, so asking for it prints nothing. Resetting
    // "b" keeps its entry with a count of 0.
    EXPECT_EQ(GetCapturedStderr(), "2 : a\n0 : b\n");

    VQFTimeLog::enableMethodCounters(false);
    VQFTimeLog::resetMethodCounters();
    CaptureStderr();
    VQFTimeLog::logMethodCounters();
    EXPECT_EQ(GetCapturedStderr(), "");
}
