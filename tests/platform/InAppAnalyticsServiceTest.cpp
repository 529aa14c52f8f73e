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

// A deferred tag keeps its caller's source and makes the attributes each time the calls are read;
// once the call is dropped from the kept calls, so is the source.
TEST(InAppAnalyticsServiceTest, DeferredAttributesAreMadeWhenReadAndLetGoWithTheirCall) {
    platform::TestEnvironment env;
    auto service = InAppAnalyticsService::shared();
    auto source = std::make_shared<const std::string>("home_page");
    std::weak_ptr<const std::string> watched = source;
    static int made = 0;
    made = 0;
    auto make = [](const void* s) {
        ++made;
        return platform::Dictionary{{"pageName", *static_cast<const std::string*>(s)}};
    };
    service->tagEvent("uiEvent", InAppAnalyticsService::DeferredAttributes{source, make}, 3);
    service->tagEvent("uiEvent", InAppAnalyticsService::DeferredAttributes{}); // nothing to make: no attributes
    source.reset();
    EXPECT_EQ(made, 0);

    auto calls = service->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0],
              (InAppAnalyticsService::Call{"tagEvent", {"uiEvent", platform::Dictionary{{"pageName", "home_page"}}, 3}}));
    EXPECT_EQ(calls[1], (InAppAnalyticsService::Call{"tagEvent", {"uiEvent", platform::Value(), platform::Value()}}));
    EXPECT_EQ(service->calls("tagEvent").size(), 2u);
    EXPECT_EQ(made, 2);

    EXPECT_FALSE(watched.expired());
    for (std::size_t i = 0; i < InAppAnalyticsService::kKeptCalls; ++i) service->upload();
    EXPECT_TRUE(watched.expired());
}
