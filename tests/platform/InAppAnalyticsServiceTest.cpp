#include "platform/system/InAppAnalyticsService.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::InAppAnalyticsService;

// Nearly every UI event is tagged: a long run must not keep them all.
TEST(InAppAnalyticsServiceTest, KeepsTheLatestCallsInOrder) {
    platform::TestEnvironment env;
    auto service = InAppAnalyticsService::shared();
    service->openSession();
    for (std::size_t i = 0; i < InAppAnalyticsService::kKeptCalls; ++i)
        service->tagEvent("uiEvent", platform::Dictionary{{"n", static_cast<std::int64_t>(i)}});
    service->closeSession();

    const auto calls = service->calls();
    ASSERT_EQ(calls.size(), InAppAnalyticsService::kKeptCalls);
    EXPECT_EQ(calls.front().operation, "tagEvent"); // the two oldest made room
    EXPECT_EQ(calls.front().arguments.at(1)["n"].integerValue(), 1);
    EXPECT_EQ(calls.back().operation, "closeSession");
    EXPECT_EQ(service->calls("tagEvent").size(), InAppAnalyticsService::kKeptCalls - 1);
}
