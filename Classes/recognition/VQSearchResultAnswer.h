#pragma once

#include <memory>

class PeravoItemList;
class PeravoQuery;
class VQDMediaContainer;
class VQDPeravoServerMessage;

// What one read recognition answer named, handed forward to the presenter that opens its screen:
// the found items, the message that came with them, the container of a single found track and the
// query the search is kept under. Plain value; main thread, as its items are.
struct VQSearchResultAnswer {
    std::shared_ptr<PeravoItemList> itemList;
    std::shared_ptr<VQDPeravoServerMessage> serverMessage;
    std::shared_ptr<VQDMediaContainer> mediaContainer; // an answer naming exactly one track
    std::shared_ptr<PeravoQuery> query;
};
