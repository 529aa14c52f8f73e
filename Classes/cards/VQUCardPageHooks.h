#pragma once

#include "Classes/cards/VQFPageObject.h"
#include "platform/foundation/Value.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoExternalLink;
class PeravoItem;
class VQDPlaylistItem;
class VQFQuilloCommand;

namespace platform {
class NavigationController;
class ViewController;
} // namespace platform

// What pages and cards reach of the application shell above them; the launch installs it.
// Until then pages have no navigation controller and links and item pages open nothing.
struct VQUCardPageHooks {
    // Where a share started, for the share's own logging.
    struct ShareLoggingInfo {
        std::optional<std::string> pageName, cardName;
        long position = 0;
        long positionOnPage = 0;
        std::optional<std::string> useContext, tapSource;
    };
    // The application's root navigation controller.
    std::function<std::shared_ptr<platform::NavigationController>()> rootNavigationController;
    // Opens the link as its handler does, handing the objects to the in-app page it opens;
    // false when no handler takes the link.
    std::function<bool(const std::shared_ptr<PeravoExternalLink>&, const std::map<std::string, VQFPageObject>& carried)>
        openExternalLink;
    // The page of a catalogue item; none for a kind without a page.
    std::function<std::shared_ptr<platform::ViewController>(const std::shared_ptr<PeravoItem>&)> viewControllerForPeravoItem;
    // Shares a page's share object from the view tapped (the share manager's sheet, with its
    // options when asked); until the sharing layer installs it, nothing is shared.
    std::function<void(const platform::ViewPtr& from, const platform::Dictionary& shareObject, bool showOptions,
                       const ShareLoggingInfo& info)>
        shareObject;
    // Shares a chart with the genre shown (empty: none); its texts are fetched for it.
    std::function<void(const platform::ViewPtr& from, const std::shared_ptr<PeravoItem>& chart, const std::string& genre,
                       bool showOptions, const ShareLoggingInfo& info)>
        shareChart;
    // Runs a page's assistant commands on the screen (the assistant installs it; until then
    // they are dropped).
    std::function<void(const std::shared_ptr<platform::ViewController>& target,
                       const std::vector<std::shared_ptr<VQFQuilloCommand>>& commands)>
        runQuilloCommands;
    // The conversation state of the assistant's latest answer.
    std::function<std::optional<platform::Dictionary>()> latestConversationState;
    // What a page needs of the assistant to run a command itself (the assistant installs them;
    // until then a page takes no command): playing one item of a list as the command asks, the
    // failure response, and the handling every screen has, for a command no card took. Each
    // runs its completion exactly once.
    std::function<void(const VQFQuilloCommand&, const std::shared_ptr<VQDPlaylistItem>& item,
                       const std::vector<std::shared_ptr<VQDPlaylistItem>>& playlist, std::function<void()> completion)>
        playPlaylistItem;
    std::function<void(const VQFQuilloCommand&, std::function<void()> completion)> quilloFailureResponse;
    std::function<void(const VQFQuilloCommand&, std::function<void()> completion)> baseQuilloCommand;
    // Speaks the text (none: nothing) and then runs the completion.
    std::function<void(const std::optional<std::string>& text, std::function<void()> completion)> quilloSpeak;

    static const VQUCardPageHooks& current();
    static void install(VQUCardPageHooks hooks);
    static void resetForTesting();

    static std::shared_ptr<platform::NavigationController> navigationController();
    // Pushes the item's page, animated, on the root navigation controller; false when there is none.
    static bool pushViewControllerForPeravoItem(const std::shared_ptr<PeravoItem>& item);
};
