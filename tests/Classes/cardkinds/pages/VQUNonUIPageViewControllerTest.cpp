/*
 * Parses pages that are never put on screen and checks how long they live. Each test builds a page
 * in an inner scope, gives it a document and a handler, calls parseXMLData and lets its own
 * pointer go. Draining the environment runs the parse to its end, after which the handler must
 * have run once and the weak pointer must have expired.
 */
#include "Classes/cardkinds/pages/VQUNonUIPageViewController.h"
#include "Classes/cards/VQUCardPageController.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

// A page parsed without a screen: it lives until its document is in, then tells its caller once.
TEST(NonUIPageTest, TheHandlerRunsOnceWithTheDocumentInAndThePageGoesAfterIt) {
    platform::TestEnvironment env;
    int calls = 0;
    std::string seen;
    std::weak_ptr<VQUNonUIPageViewController> weak;
    {
        auto page = std::make_shared<VQUNonUIPageViewController>();
        weak = page;
        page->setOverrideFetchedXMLWith(R"(<corvane><data_objects><data_object name="greeting">
            <dictionary><entry key="text" value="hello"/></dictionary></data_object></data_objects></corvane>)");
        // The handler captures the page weakly. A shared pointer in it would make the page own
        // itself through its own handler.
        page->setParsingCompletionHandler([&calls, &seen, weak] {
            ++calls;
            auto alive = weak.lock();
            ASSERT_TRUE(alive);
            auto object = alive->pageController()->pageSharedObjectForKey("greeting");
            // The pointer form of any_cast gives null for another type instead of throwing, so a
            // missing object leaves seen empty and the check below fails.
            if (const auto* dictionary = std::any_cast<platform::Dictionary>(&object))
                seen = dictionary->at("text").stringValue().value_or("");
        });
        page->parseXMLData();
    }
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "hello");
    EXPECT_TRUE(weak.expired());
}

// An empty or broken document still answers, once, as a failure, and the page lets go.
TEST(NonUIPageTest, AnEmptyOrBrokenDocumentAnswersOnceAsAFailureAndThePageGoes) {
    platform::TestEnvironment env;
    // No text and an unclosed root are failures, while a closed root with nothing in it is a valid
    // document.
    for (const auto& [text, failed] :
         std::vector<std::pair<std::string, bool>>{{"", true}, {"<corvane><data_objects>", true}, {"<corvane/>", false}}) {
        int calls = 0;
        bool sawFailure = false;
        std::weak_ptr<VQUNonUIPageViewController> weak;
        {
            auto page = std::make_shared<VQUNonUIPageViewController>();
            weak = page;
            page->setOverrideFetchedXMLWith(text);
            page->setParsingCompletionHandler([&calls, &sawFailure, weak] {
                ++calls;
                if (auto alive = weak.lock()) sawFailure = alive->parsingFailed();
            });
            page->parseXMLData();
        }
        ASSERT_TRUE(env.drain());
        EXPECT_EQ(calls, 1) << text;
        EXPECT_EQ(sawFailure, failed) << text;
        EXPECT_TRUE(weak.expired()) << text;
    }
}
