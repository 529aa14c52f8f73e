/*
 * Checks how commands are built from page XML, from query parameters and from the factory for
 * result commands. The XML tests wrap command elements in a small page, run the real page parser
 * and read the result back as the shared object "commands". Names, types, subtypes and arguments
 * are then compared, including the difference between having no argument list and having an empty
 * one. The last test covers the conversion of raw integers to the two enumerations.
 */
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using testsupport::bytes;

// The commands a page document's "commands" data object holds, read by the page parser.
std::vector<std::shared_ptr<VQFQuilloCommand>> pageCommands(const std::string& commands, const std::string& more = {}) {
    // The text goes into the document unescaped, so callers pass well-formed XML. What comes in
    // `more` follows the commands object as a sibling inside data_objects.
    auto page = VQFPageContentDataSource::initWithXMLData(bytes("<page><data_objects><data_object name=\"commands\"><commands>" +
                                                                commands + "</commands></data_object>" + more +
                                                                "</data_objects></page>"));
    // The handler captures this promise by reference, so the function must not return before the
    // handler has run; the get() below ensures that. A second call of the handler would throw,
    // since a promise takes one value.
    std::promise<bool> done;
    page->parsePageWithCompletionHandler([&](bool ok, const std::optional<platform::Error>&) { done.set_value(ok); },
                                         platform::DispatchQueue::create("test.commands"));
    EXPECT_TRUE(done.get_future().get());
    std::vector<std::shared_ptr<VQFQuilloCommand>> out;
    // The any_cast throws if the shared object is missing or of another type. An element that is
    // no command becomes a null entry instead of being skipped, so the size still counts it and
    // callers check the pointer.
    for (const auto& object :
         std::any_cast<std::vector<std::shared_ptr<platform::Archivable>>>(page->sharedObjectForKey("commands")))
        out.push_back(std::dynamic_pointer_cast<VQFQuilloCommand>(object));
    return out;
}

// A missing argument list and an empty one both give an empty vector here, so a test that cares
// about the difference has to look at args() itself.
std::vector<std::string> argNames(const VQFQuilloCommand& command) {
    std::vector<std::string> names;
    if (command.args())
        for (const auto& arg : *command.args()) names.push_back(arg->name());
    return names;
}

// Each test gets its own environment, built before the test body runs and torn down after it.
class QuilloCommandTest : public ::testing::Test {
    platform::TestEnvironment env_;
};

TEST_F(QuilloCommandTest, CommandElementsReadTheirTypeSubtypeAndArguments) {
    struct Case {
        const char* xml;
        VQFQuilloCommandType type;
        VQFQuilloCommandSubtype subtype;
        std::optional<std::vector<std::string>> args;
    };
    // Command and subcommand names match in any letter case: "PLAYSONGS" is PlaySongs and "Seek"
    // is seek. An unrecognised subcommand such as "fly" gives the unknown subtype without spoiling
    // the type, and a command without an args element has no list at all.
    const Case cases[] = {
        {R"(<command name="PLAYSONGS"/>)", VQFQuilloCommandType::PlaySongs, VQFQuilloCommandSubtype::unknown, std::nullopt},
        {R"(<command name="DoPlayerCommand" subcommand="Seek"><args><arg name="relative" value="-10"/></args></command>)",
         VQFQuilloCommandType::DoPlayerCommand, VQFQuilloCommandSubtype::seek, std::vector<std::string>{"relative"}},
        // An "arg" before any "args", and ones without a usable name, are dropped.
        {R"(<command name="showquilloresult"><arg name="early"/><args><arg value="x"/><arg name=""/><arg name="say_now"/></args></command>)",
         VQFQuilloCommandType::ShowQuilloResult, VQFQuilloCommandSubtype::unknown, std::vector<std::string>{"say_now"}},
        // A second "args" starts the list again; other elements inside are ignored.
        {R"(<command name="Share" subcommand="fly"><args><arg name="a"/></args><x><arg name="b"/></x><args><arg name="c"/></args></command>)",
         VQFQuilloCommandType::Share, VQFQuilloCommandSubtype::unknown, std::vector<std::string>{"c"}},
        {R"(<command/>)", VQFQuilloCommandType::Unknown, VQFQuilloCommandSubtype::unknown, std::nullopt},
    };
    for (const Case& c : cases) {
        auto commands = pageCommands(c.xml);
        // These two stop the test before commands[0] is indexed or dereferenced.
        ASSERT_EQ(commands.size(), 1u) << c.xml;
        ASSERT_TRUE(commands[0]) << c.xml;
        EXPECT_EQ(commands[0]->type(), c.type) << c.xml;
        EXPECT_EQ(commands[0]->subtype(), c.subtype) << c.xml;
        // Presence is compared first because argNames() can't tell a missing list from an empty
        // one; the names are compared only where a list is expected.
        EXPECT_EQ(commands[0]->args().has_value(), c.args.has_value()) << c.xml;
        if (c.args) {
            EXPECT_EQ(argNames(*commands[0]), *c.args) << c.xml;
        }
    }
}

// The first command has nested children, so the second is read correctly only if parsing returns
// to the page parser at the right closing tag. A handover that came too late would swallow
// MusicSearch, and the size would not be 2.
TEST_F(QuilloCommandTest, ThePageParserGetsTheDocumentBackAfterEachCommand) {
    auto commands = pageCommands(R"(<command name="PlaySongs"><args><arg name="say_now" value="one"/></args></command>)"
                                 R"(<command name="MusicSearch"/>)");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1]->type(), VQFQuilloCommandType::MusicSearch);
    EXPECT_EQ(commands[0]->argWithName("say_now")->stringValue(), "one");
}

TEST_F(QuilloCommandTest, ArgumentsAreFoundByTheirExactNameFirstOneFirst) {
    auto commands = pageCommands(R"(<command name="PlaySongs"><args><arg name="say_now" value="first"/>)"
                                 R"(<arg name="say_now" value="second"/><arg name="text_now"/></args></command>)");
    const auto& command = *commands.at(0);
    EXPECT_EQ(command.argWithName("say_now")->stringValue(), "first");
    // Argument names are case-sensitive, unlike the command names above.
    EXPECT_FALSE(command.argWithName("Say_Now"));
    EXPECT_FALSE(command.argWithName("text_now")->stringValue()); // no value reads as no text
    // A command built without any arguments answers the lookup with null.
    EXPECT_FALSE(VQFQuilloCommand(VQFQuilloCommandType::Buy, VQFQuilloCommandSubtype::unknown).argWithName("say_now"));
}

// The name and subcommand pairs choose the type and subtype and also stay in the argument list, in
// the order given. Only the pair with the empty key goes, so four pairs leave three arguments.
TEST_F(QuilloCommandTest, QueryParametersBecomeACommandKeepingEveryPair) {
    auto command = VQFQuilloCommand::initWithQueryParameters(
        {{"name", "DoPlayerCommand"}, {"subcommand", "seek"}, {"relative", "30"}, {"", "dropped"}});
    EXPECT_EQ(command->type(), VQFQuilloCommandType::DoPlayerCommand);
    EXPECT_EQ(command->subtype(), VQFQuilloCommandSubtype::seek);
    EXPECT_EQ(argNames(*command), (std::vector<std::string>{"name", "subcommand", "relative"}));
    EXPECT_EQ(command->argWithName("relative")->stringValue(), "30");

    // Without a "name" pair the command is still created, but its type is Unknown.
    auto nameless = VQFQuilloCommand::initWithQueryParameters({{"say_now", "hi"}});
    EXPECT_EQ(nameless->type(), VQFQuilloCommandType::Unknown);
    EXPECT_EQ(nameless->description(), "Unknown");
}

// An absent text adds no argument, rather than one with an empty value. The list itself exists
// even when both texts are absent, and say_now comes before text_now when both are given.
TEST_F(QuilloCommandTest, ResultCommandsCarryOnlyTheTextsGiven) {
    auto empty = VQFQuilloCommand::showQuilloResultCommand(std::nullopt, std::nullopt);
    EXPECT_EQ(empty->type(), VQFQuilloCommandType::ShowQuilloResult);
    EXPECT_EQ(empty->description(), "ShowQuilloResult");
    ASSERT_TRUE(empty->args());
    EXPECT_TRUE(empty->args()->empty());
    EXPECT_EQ(argNames(*VQFQuilloCommand::showQuilloResultCommand("s", "w")), (std::vector<std::string>{"say_now", "text_now"}));
    EXPECT_EQ(argNames(*VQFQuilloCommand::showQuilloResultCommand(std::nullopt, "w")), std::vector<std::string>{"text_now"});
}

// 16 and 8 are the highest raw values accepted, and both map to the unknown cases. A number beyond
// them, or a negative one, gives an empty optional, which callers must tell apart from Unknown.
TEST_F(QuilloCommandTest, RawValuesOutsideTheEnumerationsGiveNoCase) {
    EXPECT_EQ(VQFQuilloCommandTypeFromRaw(16), VQFQuilloCommandType::Unknown);
    EXPECT_FALSE(VQFQuilloCommandTypeFromRaw(17));
    EXPECT_FALSE(VQFQuilloCommandTypeFromRaw(-1));
    EXPECT_EQ(VQFQuilloCommandSubtypeFromRaw(8), VQFQuilloCommandSubtype::unknown);
    EXPECT_FALSE(VQFQuilloCommandSubtypeFromRaw(9));
}

} // namespace
