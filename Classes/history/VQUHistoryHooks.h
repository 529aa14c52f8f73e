#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoItem;
class PeravoItemList;

// What the history screens need of the application shell and of the page screens above them,
// installed by the launch (tests install recording fakes). Every member may be empty.
struct VQUHistoryHooks {
    // The application's connection-error alert (forced).
    std::function<void()> showConnectionErrorAlert{};
    // The page of a catalogue item (with the search ID of the list it came from, when given).
    std::function<platform::ViewControllerPtr(const std::shared_ptr<PeravoItem>&, const std::optional<std::string>& searchID)>
        viewControllerForItem{};
    // The list page of a search's results, named "search_results".
    std::function<platform::ViewControllerPtr(const std::shared_ptr<PeravoItemList>&)> listControllerForResults{};
    // Opens the text-search results for the term on the central navigation controller.
    std::function<void(const std::string& term)> openTextSearch{};
    // Hands an own-app link query ("?permissionRequest=location") to the link-request manager.
    std::function<void(const std::string& query)> submitOwnAppLink{};
    // The assistant's written response (none hides it).
    std::function<void(const std::optional<std::string>& text)> showWrittenResponse{};
    // Speaks the text (none says nothing), then calls the block.
    std::function<void(const std::optional<std::string>& text, std::function<void()> done)> speak{};

    static const VQUHistoryHooks& current();
    static void install(VQUHistoryHooks hooks);
    static void resetForTesting();
};
