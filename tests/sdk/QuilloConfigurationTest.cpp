#include "QuilloCommandParser/QuilloDataCommandResult.h"
#include "QuilloCommandParser/QuilloDataQuilloServer.h"
#include "QuilloSDK/Quillo.h"
#include "VQQuillo/VQResponseParser.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/CellularCarrier.h"
#include "platform/system/Device.h"
#include "platform/system/Locale.h"

#include <gtest/gtest.h>

using platform::Dictionary;
using platform::TestEnvironment;
using platform::Value;

namespace {

Value parse(const std::string& text) {
    return *platform::JSONSerialization::JSONObjectWithData(platform::Data(text.begin(), text.end()));
}

} // namespace

TEST(QuilloConfigurationTest, DefaultsFillOnlyWhatTheHostLeftOpenAndTheRequestIDIsAlwaysFresh) {
    TestEnvironment env;
    Quillo::setClientID("client-7");
    Quillo::setWakeUpPattern("[\"Hey\" \"Quillo\"]");
    const Dictionary host{{"UserID", Value("host-user")},
                          {"TimeStamp", Value(12LL)},
                          {"ClientID", Value("host-client")},
                          {"RequestID", Value("host-request")},
                          {"InputLanguageIETFTag", Value("de-DE")}};
    struct Case {
        bool speech;
        bool carrier;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.speech ? "speech" : "text");
        if (c.carrier) platform::CellularCarrier::setIsoCountryCode("pt");
        const auto prepared = QuilloCommon::prepareRequestInfo(host, c.speech);
        const Value info(prepared.requestInfo);
        EXPECT_EQ(info["UserID"].stringValue(), "host-user");
        EXPECT_EQ(info["TimeStamp"].integerValue(), 12);
        EXPECT_EQ(info["ClientID"].stringValue(), "host-client");
        EXPECT_NE(info["RequestID"].stringValue(), "host-request");
        EXPECT_EQ(info["RequestID"].stringValue()->size(), 36u);
        EXPECT_EQ(info.contains("PartialTranscriptsDesired"), c.speech);
        EXPECT_EQ(info.contains("ObjectByteCountPrefix"), c.speech);
        EXPECT_EQ(info.contains("Country"), c.carrier);
        if (c.carrier) {
            EXPECT_EQ(info["Country"].stringValue(), "PT");
        }
        EXPECT_EQ(info["SDK"].stringValue(), "iOS");
        EXPECT_EQ(info["SDKVersion"].stringValue(), "1.2");
        EXPECT_EQ(info["WakeUpPattern"].stringValue(), "[\"Hey\" \"Quillo\"]");
        EXPECT_FALSE(info.contains("ConversationState"));
        EXPECT_EQ(prepared.headers, (std::map<std::string, std::string>{{"Quillo-Input-Language-IETF-Tag", "de-DE"}}));
        EXPECT_EQ(prepared.userID, "host-user");
        EXPECT_EQ(prepared.timestamp, "12");
        EXPECT_EQ(parse(std::string(prepared.JSONData.begin(), prepared.JSONData.end())), info);
    }
}

TEST(QuilloConfigurationTest, TheUserIDIsMadeOnceAndKept) {
    TestEnvironment env;
    const auto first = QuilloCommon::prepareRequestInfo(std::nullopt, true).userID;
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(kQuilloUserIDDefaultsKey), first);
    EXPECT_EQ(QuilloCommon::prepareRequestInfo(std::nullopt, false).userID, first);
    const auto metric = Value(QuilloCommon::prepareRequestInfo(std::nullopt, false).requestInfo)["UnitPreference"].stringValue();
    EXPECT_EQ(metric, platform::Locale::current().usesMetricSystem() ? "METRIC" : "US");
}

TEST(QuilloConfigurationTest, TheDeviceNameTakesTheMachineNamesShape) {
    struct Case {
        std::string model;
        std::optional<std::string> machine;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"iPhone", "iPhone9,1", "iPhone_9.1"},      {"iPhone", "iPhone10,3", "iPhone_0.3"},
        {"iPod touch", "iPod7,1", "iPodtouch_7.1"}, {"iPhone", std::nullopt, "iPhone_UNKNOWN"},
        {"iPhone", "x1", "iPhone_UNKNOWN"},
    };
    for (const auto& c : cases) {
        TestEnvironment env;
        platform::Device::setModel(c.model);
        platform::Device::setMachineIdentifier(c.machine);
        EXPECT_EQ(QuilloCommon::deviceName(), c.expected);
    }
}

TEST(QuilloConfigurationTest, ConversationStateFollowsResponsesAndDynamicResponses) {
    TestEnvironment env;
    const auto server = [](const std::string& json) {
        return VQResponseParser::objectWithClass<QuilloDataQuilloServer>(parse(json));
    };
    const Dictionary weather{{"Topic", Value("weather")}};

    QuilloCommon::updateConversationStateFromResponse(*server(R"({"AllResults":[{"ConversationState":{"Topic":"weather"}}]})"));
    EXPECT_EQ(QuilloCommon::instance()->conversationState(), weather);
    QuilloCommon::updateConversationStateFromResponse(*server(R"({"AllResults":[{"WrittenResponse":"hi"}]})"));
    EXPECT_EQ(QuilloCommon::instance()->conversationState(), weather); // kept
    EXPECT_EQ(Value(QuilloCommon::prepareRequestInfo(std::nullopt, false).requestInfo)["ConversationState"], Value(weather));

    QuilloDataCommandResult result;
    result.setWrittenResponse("old");
    Quillo::handleDynamicResponse(parse(R"({"WrittenResponse":"new","ConversationState":{"Topic":"music"}})"), result);
    EXPECT_EQ(result.writtenResponse(), "new");
    EXPECT_EQ(QuilloCommon::instance()->conversationState(), (Dictionary{{"Topic", Value("music")}}));
    Quillo::handleDynamicResponse(parse(R"({"SpokenResponse":"done"})"), result);
    EXPECT_EQ(result.writtenResponse(), std::nullopt);
    EXPECT_EQ(QuilloCommon::instance()->conversationState(), std::nullopt); // cleared
    Quillo::handleDynamicResponse(Value("not a dictionary"), result);
    EXPECT_EQ(result.spokenResponse(), "done");
}
