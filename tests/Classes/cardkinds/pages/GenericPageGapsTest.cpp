/*
 * Checks when listPageGapAboveCard gives a list page a gap of zero. That needs one of the two list
 * page types and cards that are exactly one list, or one image followed by one list; a different
 * page type, order, card or number of cards gives nullopt.
 */
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cardkinds/sidescrolling/VQUImageCardController.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(GenericPageGapsTest, ListPagesSetALoneListOrAnImageOverAListFlush) {
    platform::TestEnvironment env;
    auto list = [] { return std::make_shared<VQUListCardController>(nullptr); };
    auto image = [] { return std::make_shared<VQUImageCardController>(nullptr); };
    auto other = [] { return std::make_shared<VQUCardController>(nullptr); };
    using Cards = std::vector<std::shared_ptr<VQUCardController>>;
    struct Case {
        VQFPageType type;
        Cards cards;
        // An empty optional and 0.0 are different answers: the first says the rule doesn't apply,
        // the second asks for no gap.
        std::optional<double> gap;
    };
    for (const Case& c : {
             Case{VQFPageTypeList, {list()}, 0.0},
             Case{VQFPageTypeCustomList, {list()}, 0.0},
             Case{VQFPageTypeList, {image(), list()}, 0.0},
             Case{VQFPageTypeCustomList, {image(), list()}, 0.0},
             Case{1, {list()}, std::nullopt},
             Case{1, {image(), list()}, std::nullopt},
             Case{VQFPageTypeList, {list(), image()}, std::nullopt},
             Case{VQFPageTypeList, {list(), list()}, std::nullopt},
             Case{VQFPageTypeList, {other()}, std::nullopt},
             Case{VQFPageTypeList, {image(), list(), list()}, std::nullopt},
         })
        EXPECT_EQ(VQUGenericPageViewController::listPageGapAboveCard(c.type, c.cards), c.gap)
            << "type " << c.type << ", " << c.cards.size() << " cards";
}
