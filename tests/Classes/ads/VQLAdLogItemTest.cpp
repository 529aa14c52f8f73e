/*
 * Follows one ad log item through two gets and a click and checks the parameters handed to its
 * delegate each time, then how its source code and source string replace one another.
 */
#include "Classes/ads/VQLAdLogItem.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

struct AdLogRecorder : VQLAdLogItemDelegate {
    std::vector<VQLAdLogItem::Parameters> logged;
    // The parameters are copied at the moment of logging, so the zone and address set after the
    // first get do not show up in its entry.
    void logItemDidLog(const std::shared_ptr<VQLAdLogItem>& item) override { logged.push_back(item->logParameters()); }
};

} // namespace

TEST(VQLAdLogItemTest, RotationsLatenciesAndParameters) {
    platform::TestEnvironment env;
    auto recorder = std::make_shared<AdLogRecorder>();
    auto item = VQLAdLogItem::logItem();
    item->setDelegate(recorder);
    item->setCumulativeReferenceDate(item->cumulativeReferenceDate().addingTimeInterval(-10));
    item->setSourceString("house");
    item->setType(0);
    // With the cumulative date moved back 10 seconds, the first get comes at 2.96 and 12.96
    // seconds; the expected "2.9" and "12.9" show that the tenths are cut off, since rounding
    // would give "3.0" and "13.0".
    env.advance(2.96);
    item->logGet();
    item->setURL("http://ads.example/x");
    item->setZone("map");
    item->logGet();
    item->logClick();
    ASSERT_EQ(recorder->logged.size(), 3u);
    const auto& first = recorder->logged[0];
    EXPECT_EQ(first.at("action"), "get");
    EXPECT_EQ(first.at("rotations"), "0");
    EXPECT_EQ(first.at("latency"), "2.9");
    EXPECT_EQ(first.at("cumulative_latency"), "12.9");
    EXPECT_EQ(first.at("ad_id"), "");
    EXPECT_EQ(first.at("source"), "house");
    EXPECT_EQ(first.at("type"), "banner");
    EXPECT_EQ(first.at("log_only"), "1");
    EXPECT_FALSE(first.contains("zone"));
    EXPECT_FALSE(first.contains("url"));
    EXPECT_EQ(recorder->logged[1].at("rotations"), "1");
    EXPECT_EQ(recorder->logged[2].at("action"), "click");
    // The rotations go up with the second get, from 0 to 1, and a click leaves them alone.
    EXPECT_EQ(recorder->logged[2].at("rotations"), "1");
    EXPECT_EQ(recorder->logged[2].at("zone"), "map");
    EXPECT_EQ(recorder->logged[2].at("url"), "http://ads.example/x");

    item->setSource(VQLAdSpec::DFPSDK);
    EXPECT_FALSE(item->sourceString());
    EXPECT_EQ(item->logParameters().at("source"), "dfpsdk");
    item->setSourceString(std::nullopt);
    EXPECT_EQ(item->source(), VQLAdSpec::NotFound);
    EXPECT_EQ(item->logParameters().at("source"), "");
    EXPECT_EQ(VQLAdLogItem::stringForAction(9), "");
}
