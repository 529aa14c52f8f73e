/*
 * Runs command pages without a screen and records the commands they pass to the runQuilloCommands
 * hook. parse builds a page, gives it a document and carried objects, lets its own pointer go and
 * drains the environment, so the commands are in runs_ when it returns. The tests cover a command
 * carried in from outside, commands and references written in the document, and the page manager's
 * lookup by name.
 */
#include "Classes/cardkinds/pages/VQUQuilloCommandsPageViewController.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUPageManager.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using Commands = std::vector<std::shared_ptr<VQFQuilloCommand>>;
using Objects = std::vector<std::shared_ptr<platform::Archivable>>;

class QuilloCommandsPageTest : public ::testing::Test {
protected:
    QuilloCommandsPageTest() {
        VQUCardPageHooks hooks;
        // Each call of the hook becomes one entry, so the number of runs can be told from the
        // number of commands in a run.
        hooks.runQuilloCommands = [this](const std::shared_ptr<platform::ViewController>&, const Commands& commands) {
            runs_.push_back(commands);
        };
        VQUCardPageHooks::install(hooks);
    }
    // The installed hook captures this fixture, so it has to be removed before the fixture is
    // gone.
    ~QuilloCommandsPageTest() override { VQUCardPageHooks::resetForTesting(); }

    // Parses the document with the objects carried and answers whether the page outlived it.
    bool parse(const std::string& xml, VQUQuilloCommandsPageViewController::CarriedObjects carried,
               std::shared_ptr<VQFPageContentDataSource>* parsed = nullptr) {
        std::weak_ptr<VQUQuilloCommandsPageViewController> weak;
        {
            auto page = std::make_shared<VQUQuilloCommandsPageViewController>();
            weak = page;
            page->setOverrideFetchedXMLWith(xml);
            page->setDataObjectsToCarryForward(std::move(carried));
            // Takes the data source out while the page is still alive, since the page is expected
            // to be gone when parse returns. A caller that does not need it leaves parsed null.
            page->setParsingCompletionHandler([weak, parsed] {
                if (auto alive = weak.lock(); alive && parsed) *parsed = alive->pageController()->pageContentDataSource();
            });
            page->parseXMLData();
        }
        // A fatal ASSERT returns without a value and so does not compile in a function that
        // returns bool; EXPECT does.
        EXPECT_TRUE(env_.drain());
        return !weak.expired();
    }

    platform::TestEnvironment env_;
    std::vector<Commands> runs_;
};

TEST_F(QuilloCommandsPageTest, ACarriedCommandRunsThroughAnEmptyDocumentAndThePageGoes) {
    auto command = VQFQuilloCommand::initWithQueryParameters({{"name", "ShowQuilloResult"}, {"say_now", "Hi"}});
    // The document holds nothing but an XML comment, so the command can come only from the carried
    // objects.
    EXPECT_FALSE(parse("<!-- -->", {{"commands", Objects{command}}}));
    // Two updates: only the second, with the carried objects as page data, runs commands.
    ASSERT_EQ(runs_.size(), 1u);
    ASSERT_EQ(runs_[0].size(), 1u);
    // Compares pointers: the carried command itself has to reach the hook, not an equal copy.
    EXPECT_EQ(runs_[0][0], command);
}

TEST_F(QuilloCommandsPageTest, ADocumentKeepsItsCardAndCommandsAndResolvesReferences) {
    const std::string xml = R"(<corvane><page type="commands_page"/>
      <card type="text_card" name="note"/>
      <data_objects>
        <data_object name="greeting"><dictionary><entry key="text" value="hello"/></dictionary></data_object>
        <data_object name="commands"><commands>
          <command name="ShowQuilloResult"><args><arg name="say_now" value="Hi"/></args></command>
          <command name="PlaySongs"><args><arg name="track_list_object_name" value="@greeting"/>
            <arg name="other" value="@missing"/></args></command>
        </commands></data_object>
      </data_objects></corvane>)";
    std::shared_ptr<VQFPageContentDataSource> parsed;
    EXPECT_FALSE(parse(xml, {}, &parsed));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->cardSpecifiers().size(), 1u);
    // Both commands of the document arrive together in one run, in the order in which they are
    // written.
    ASSERT_EQ(runs_.size(), 1u);
    ASSERT_EQ(runs_[0].size(), 2u);
    EXPECT_EQ(runs_[0][0]->type(), VQFQuilloCommandType::ShowQuilloResult);
    // The value "@greeting" names a data object of the same document. It is replaced by that
    // object, so the argument now holds a dictionary and no longer a string.
    const auto resolved = runs_[0][1]->argWithName("track_list_object_name");
    ASSERT_TRUE(resolved);
    const auto* dictionary = std::any_cast<platform::Dictionary>(&resolved->value());
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->at("text").stringValue(), "hello");
    // A reference to nothing stays as written.
    EXPECT_EQ(runs_[0][1]->argWithName("other")->stringValue(), "@missing");
}

TEST_F(QuilloCommandsPageTest, ThePageManagerBuildsItForItsPageType) {
    CardKindsInstaller::install();
    VQUPageManager::resetForTesting();
    auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("commands_page", {});
    // The cast gives null for a missing page as well as for a page of another class, so both fail
    // here.
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUQuilloCommandsPageViewController>(page));
}

} // namespace
