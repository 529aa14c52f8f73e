#pragma once

#include "platform/foundation/XMLParser.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The convention of objects that read their own subtree of a running XML parse: at creation the
// object remembers the parser's delegate and makes itself the delegate; at its own end tag it
// makes the remembered delegate the parser's delegate again and forgets it.
class PeravoParserHandOver {
public:
    // The delegates change hands without being locked or copied.
    void take(platform::XMLParser& parser, std::weak_ptr<platform::XMLParserDelegate> self) {
        oldParserDelegate_ = parser.exchangeDelegate(std::move(self));
    }
    void giveBack(platform::XMLParser& parser) { parser.setDelegate(std::move(oldParserDelegate_)); }
    const std::weak_ptr<platform::XMLParserDelegate>& oldParserDelegate() const { return oldParserDelegate_; }

    // The name an element is dispatched by: its qualified name when the parser reports one.
    static const std::string& elementName(const std::string& name, const std::optional<std::string>& qualifiedName) {
        return qualifiedName ? *qualifiedName : name;
    }
    // Whether an element's name is the given one: with only equality asked, the bytes of a
    // literal are compared inline, where an ordering comparison is a library call per name.
    static bool named(const std::string& name, std::string_view literal) {
        return name.size() == literal.size() && std::memcmp(name.data(), literal.data(), literal.size()) == 0;
    }

private:
    std::weak_ptr<platform::XMLParserDelegate> oldParserDelegate_;
};
