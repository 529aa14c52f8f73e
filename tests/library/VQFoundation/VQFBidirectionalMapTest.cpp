/*
 * Tests a map that relates sources and destinations many to many and can be asked from either
 * side. It keeps a forward and a reverse dictionary, so each change made through one side has to
 * appear in the other. The tests alter the map from both sides and then call expectConsistent(),
 * which compares the two dictionaries pair by pair.
 */
#include "library/VQFoundation/VQFBidirectionalMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Map = VQFBidirectionalMap<std::string, int>;

// Both directions must hold exactly the same pairs.
void expectConsistent(const Map& map) {
    // Each forward pair is looked up in the reverse direction, and then the totals are compared.
    // As sets hold no duplicates, equal totals mean that the reverse side has no extra pair
    // either.
    std::size_t forwardPairs = 0, reversePairs = 0;
    for (const auto& [source, destinations] : map.forwardDict()) {
        // A key must vanish with its last partner; an empty set left behind would still be counted
        // and listed.
        EXPECT_FALSE(destinations.empty()) << source;
        for (int destination : destinations) {
            EXPECT_TRUE(map.sourceObjectsForDestinationObject(destination).contains(source));
            ++forwardPairs;
        }
    }
    for (const auto& [destination, sources] : map.reverseDict()) {
        EXPECT_FALSE(sources.empty()) << destination;
        reversePairs += sources.size();
    }
    EXPECT_EQ(forwardPairs, reversePairs);
}

} // namespace

TEST(VQFBidirectionalMap, AnswersInBothDirections) {
    Map map;
    map.addForwardMappingOfSourceObject("a", 1);
    map.addForwardMappingOfSourceObject("a", 2);
    // Added from the destination side, this is the same as mapping "b" to 2.
    map.addReverseMappingOfDestinationObject(2, "b");
    map.addForwardMappingOfSourceObject("a", 1); // a repeat changes nothing
    expectConsistent(map);

    EXPECT_EQ(map.destinationObjectsForSourceObject("a"), (std::set<int>{1, 2}));
    EXPECT_EQ(map.sourceObjectsForDestinationObject(2), (std::set<std::string>{"a", "b"}));
    EXPECT_TRUE(map.destinationObjectsForSourceObject("missing").empty());
    EXPECT_EQ(map.allSourceObjects(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(map.allDestinationObjects(), (std::vector<int>{1, 2}));
    // Counts keys, not pairs: the map holds three pairs, a-1, a-2 and b-2.
    EXPECT_EQ(map.sourceCount(), 2u);
    EXPECT_EQ(map.destinationCount(), 2u);
}

TEST(VQFBidirectionalMap, RemovalDropsKeysWhoseSetsEmpty) {
    Map map;
    map.addForwardMappingOfSourceObject("a", 1);
    map.addForwardMappingOfSourceObject("b", 1);
    map.addForwardMappingOfSourceObject("b", 2);

    // 1 was the sole destination of "a", so "a" disappears, while 1 stays because "b" still points
    // to it.
    map.removeForwardMappingOfSourceObject("a", 1);
    EXPECT_FALSE(map.containsSourceObject("a"));
    EXPECT_EQ(map.allSourceObjects(), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(map.containsDestinationObject(1));
    expectConsistent(map);

    // Removing from the destination side also shrinks the forward set of "b" from {1, 2} to {2}.
    map.removeReverseMappingOfDestinationObject(1, "b");
    map.removeForwardMappingOfSourceObject("nobody", 7); // unknown pairs are ignored
    EXPECT_FALSE(map.containsDestinationObject(1));
    EXPECT_EQ(map.destinationObjectsForSourceObject("b"), (std::set<int>{2}));
    expectConsistent(map);
}

TEST(VQFBidirectionalMap, RemovesAllMappingsOfOneObject) {
    Map map;
    map.addForwardMappingOfSourceObject("a", 1);
    map.addForwardMappingOfSourceObject("a", 2);
    map.addForwardMappingOfSourceObject("b", 2);

    // Destination 1 had no other source and goes too; 2 keeps "b".
    map.removeAllForwardMappingsOfObject("a");
    EXPECT_FALSE(map.containsSourceObject("a"));
    EXPECT_FALSE(map.containsDestinationObject(1));
    EXPECT_EQ(map.sourceObjectsForDestinationObject(2), (std::set<std::string>{"b"}));
    expectConsistent(map);

    map.addForwardMappingOfSourceObject("c", 2);
    // Both remaining sources, "b" and "c", had 2 as their single destination, so this empties both
    // sides.
    map.removeAllReverseMappingsOfObject(2);
    EXPECT_EQ(map.sourceCount(), 0u);
    EXPECT_EQ(map.destinationCount(), 0u);

    map.addForwardMappingOfSourceObject("d", 4);
    map.removeAllObjects();
    EXPECT_TRUE(map.forwardDict().empty());
    EXPECT_TRUE(map.reverseDict().empty());
}

TEST(VQFBidirectionalMap, DescriptionShowsBothDirections) {
    Map map;
    map.addForwardMappingOfSourceObject("a", 1);
    // Lines inside a dictionary end with "\n", but each whole dictionary is closed by "\r", and
    // the text also begins with one.
    const std::string text = map.description();
    EXPECT_NE(text.find("\rBidirMap: Forward dict: {\n    a = (1);\n}\r"), std::string::npos) << text;
    EXPECT_NE(text.find("BidirMap: Reverse dict: {\n    1 = (a);\n}\r"), std::string::npos) << text;
}

TEST(VQFBidirectionalMap, DirectionHelpersAndSetters) {
    Map::ForwardDict forward;
    // The static helpers work on the one dictionary they are given, so no opposite direction is
    // kept up to date here.
    Map::addMappingFrom(std::string("a"), 1, forward);
    Map::addMappingFrom(std::string("a"), 2, forward);
    Map::addMappingFrom(std::string("b"), 1, forward);
    Map::removeAllMappingsFrom(std::string("a"), forward);
    Map::removeAllMappingsFrom(std::string("nobody"), forward); // an unknown key is no error
    EXPECT_EQ(forward, (Map::ForwardDict{{"b", {1}}}));

    Map map;
    map.setForwardDict(forward);
    // The reverse dictionary is the exact mirror of the forward one, b to 1 and 1 to b, as the
    // consistency check below requires.
    map.setReverseDict(Map::ReverseDict{{1, {"b"}}});
    EXPECT_EQ(map.destinationObjectsForSourceObject("b"), (std::set<int>{1}));
    expectConsistent(map);
    // Shows that the dictionaries put in by the setters work together: removing 1 from the reverse
    // side must find and drop "b" on the forward side.
    map.removeAllReverseMappingsOfObject(1);
    EXPECT_EQ(map.sourceCount(), 0u);
}
