/*
 * Runs an item's constructor in the middle of an XML parse and looks into the archives items are
 * written to. parse sets an Outer as the parser's delegate; on a matching start tag it calls the
 * maker with the attributes and the parser itself, so the new item can take over as delegate for
 * its own children. roundTrip can hand out the bytes it archived, and rootEntry reads such bytes
 * as a plain property list.
 */
#pragma once

// Helpers for the item kinds' tests: parse a small XML fixture through a kind's legacy
// constructor, round-trip an item through a keyed archive, and read an archive's root keys.

#include "Classes/Model/PeravoItemList.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/XMLParser.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace itemfixtures {

using testsupport::bytes;

// Hands each element named `element` to `make`; records what else the outer delegate sees.
template <typename T>
class Outer : public platform::XMLParserDelegate {
public:
    using Make = std::function<std::shared_ptr<T>(const platform::XMLAttributes&, platform::XMLParser&)>;
    Outer(std::string element, Make make) : element_(std::move(element)), make_(std::move(make)) {}
    void parserDidStartElement(platform::XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                               const std::optional<std::string>&, const platform::XMLAttributes& attributes) override {
        // Children read by the item itself don't get here. A child's name in seen therefore means
        // that this delegate was in charge at that tag.
        if (name == element_)
            items.push_back(make_(attributes, parser));
        else
            seen.push_back(name);
    }
    std::vector<std::shared_ptr<T>> items;
    std::vector<std::string> seen;

private:
    std::string element_;
    Make make_;
};

template <typename T>
std::shared_ptr<Outer<T>> parse(std::string_view xml, std::string element, typename Outer<T>::Make make) {
    auto outer = std::make_shared<Outer<T>>(std::move(element), std::move(make));
    platform::XMLParser parser(bytes(xml));
    parser.setDelegate(outer);
    EXPECT_TRUE(parser.parse());
    return outer;
}

template <typename T>
std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& item, platform::Data* archive = nullptr) {
    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(item));
    // Handed out before decoding, so the bytes can be examined even when decoding fails.
    if (archive) *archive = data;
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(data, PeravoItemList::archivableClasses());
    EXPECT_TRUE(decoded.ok()) << (decoded.ok() ? "" : decoded.error().description);
    return decoded.ok() ? std::dynamic_pointer_cast<T>(*decoded) : nullptr;
}

// The root object's keys (without "$class") and its class name.
struct RootEntry {
    std::set<std::string> keys;
    std::string className;
};

inline RootEntry rootEntry(const platform::Data& archive) {
    RootEntry entry;
    auto plist = platform::PropertyList::valueFromData(archive);
    // Data that is not a property list gives an empty entry, without keys or class name.
    if (!plist.ok()) return entry;
    const auto& objects = (*plist)["$objects"].array();
    // The archive is a flat array whose objects refer to each other by index. If "root" is 1 and
    // that object's "$class" is 5, the keys come from entry 1 and the class name from entry 5.
    auto root = static_cast<std::size_t>((*plist)["$top"]["root"].integerValue());
    const auto& object = objects.at(root).dictionary();
    for (const auto& [key, value] : object)
        if (key != "$class") entry.keys.insert(key);
    auto classIndex = static_cast<std::size_t>(object.at("$class").integerValue());
    entry.className = objects.at(classIndex)["$classname"].string();
    return entry;
}

} // namespace itemfixtures
