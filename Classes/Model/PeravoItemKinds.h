#pragma once

#include "platform/foundation/Value.h"
#include "platform/foundation/XMLParser.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PeravoItem;

// The constructors the legacy result parser and item lists call for each item element, in one
// place so that each item kind joins the parse here. Each answers none when the kind yields no
// item.
namespace PeravoItemKinds {

using Attributes = platform::Dictionary;
using Token = std::optional<std::string>;

std::shared_ptr<PeravoItem> track(const Attributes& a, const Token& searchToken, platform::XMLParser& parser);
std::shared_ptr<PeravoItem> track(const platform::XMLAttributes& a, const Token& searchToken, platform::XMLParser& parser);
std::shared_ptr<PeravoItem> lyricsMatch(const Attributes& a, const Token& searchToken, platform::XMLParser& parser);
std::shared_ptr<PeravoItem> user(const Attributes& a, platform::XMLParser& parser);
std::shared_ptr<PeravoItem> artist(const Attributes& a, const Token& searchToken, platform::XMLParser& parser);
std::shared_ptr<PeravoItem> album(const Attributes& a, const Token& searchToken, platform::XMLParser& parser);
std::shared_ptr<PeravoItem> video(const Attributes& a, platform::XMLParser& parser);
std::shared_ptr<PeravoItem> searchTerm(const Attributes& a);
std::shared_ptr<PeravoItem> chart(const Attributes& a, platform::XMLParser& parser);
std::shared_ptr<PeravoItem> site(const Attributes& a, const Token& searchToken);
std::shared_ptr<PeravoItem> station(const Attributes& a, const Token& searchToken, platform::XMLParser& parser);
std::shared_ptr<PeravoItem> socialPost(const Attributes& a);
std::shared_ptr<PeravoItem> buyLink(const Attributes& a, platform::XMLParser& parser);

// The class names of the item kinds and the values they hold, for reading stored lists.
std::vector<std::string> archivableClassNames();

// A track (or lyrics match) of a list gets the list's search ID.
void setTrackSearchId(PeravoItem& track, const std::optional<std::string>& searchId);
// Grouping: the head of a group takes a later member's recordings and, when it has none, its
// preview URL.
void mergeIntoGroupHead(PeravoItem& head, const PeravoItem& member);
// The display text and ID a list of lists shows for one of its top items, by the content type of
// the sub-list holding it; none for items of another kind.
std::optional<std::pair<std::string, std::string>> topItemTextAndId(const PeravoItem& item, std::uint64_t listContentType);

} // namespace PeravoItemKinds
