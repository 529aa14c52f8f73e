/*
 * Runs the voice assistant's commands: the screen is offered a command first, and what it declines
 * goes to a common handler chosen by command type. executeQuilloCommands() logs and starts the
 * commands of a list without waiting for the one before, then reports once when they have ended.
 * That depends on a rule each handler must keep: call the completion on every path, or the group
 * stays open; once() makes a repeated call harmless. Speech and the written panels are reached
 * through VQUQuilloResponseHooks, so without those hooks commands still complete, silently.
 */
#include "Classes/assistant/UIViewController+Varnello1.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/assistant/VQFQuilloCommand+Playback.h"
#include "Classes/assistant/VQUQuilloResponseHooks.h"
#include "Classes/cards/VQFPageObject.h"
#include "Classes/cards/VQUQuilloCommandHandling.h"
#include "Classes/history/VQUPUSAsyncCoreDataDataSource.h"
#include "Classes/itempages/VQUTrackPageViewController.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <any>
#include <iostream>

namespace {

// The application's own links start with the maker's web host.
constexpr const char* kOwnLinkPrefix = "varnello://www.varnello.net/?";

std::shared_ptr<platform::NavigationController> quilloCentralNavigation() {
    auto controller = VQSession::sharedInstance()->vqController();
    return controller ? controller->navigationController() : nullptr;
}

// A completion that runs at most once, however often a path calls it.
std::function<void()> once(std::function<void()> completion) {
    // Copies of the returned function share one slot, so the limit holds across them. The slot is
    // emptied before the call, which means a completion that calls itself again finds nothing to
    // run. If a screen calls it and then declines the command, the base handler's later call is
    // ignored.
    auto slot = std::make_shared<std::function<void()>>(std::move(completion));
    return [slot] {
        if (auto f = std::exchange(*slot, nullptr)) f();
    };
}

// A link argument, or none: the item a holder put in its place, or the one the server's page
// document named (a page keeps its data objects as archivable objects).
std::shared_ptr<PeravoExternalLink> quilloLinkArgument(const VQFQuilloCommand& command, const std::string& name) {
    auto arg = command.argWithName(name);
    return arg ? VQFPageObjectAs<PeravoExternalLink>(arg->value()) : nullptr;
}

// A list of links argument, the same way; what is not a link is left out.
std::vector<std::shared_ptr<PeravoExternalLink>> quilloLinkListArgument(const VQFQuilloCommand& command,
                                                                        const std::string& name) {
    auto arg = command.argWithName(name);
    if (!arg) return {};
    // The pointer form of any_cast gives null for another type instead of throwing, so the two
    // list types can be tried in turn. A list of links is returned as it stands and may hold null
    // entries, which is why suggestedContent() tests them.
    if (const auto* links = std::any_cast<std::vector<std::shared_ptr<PeravoExternalLink>>>(&arg->value())) return *links;
    std::vector<std::shared_ptr<PeravoExternalLink>> links;
    // Entries that are null or not links are dropped, so later ones move up: link, track, link
    // becomes a list of two, with the second link at index 1.
    if (const auto* objects = std::any_cast<std::vector<std::shared_ptr<platform::Archivable>>>(&arg->value()))
        for (const auto& object : *objects)
            if (auto link = std::dynamic_pointer_cast<PeravoExternalLink>(object)) links.push_back(std::move(link));
    return links;
}

void submitOwnLink(const std::string& query) {
    // The query is given without its question mark, as the prefix already ends in one. A string
    // that yields no request is passed over silently.
    if (auto request = VQDExternalLinkRequestManager::requestForURLStr(kOwnLinkPrefix + query))
        VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
}

// Dismisses what the central navigation presents, then goes on.
void afterDismissingPresented(std::function<void()> next) {
    // With nothing presented the next step runs within this call; otherwise it is the dismissal's
    // completion. Code after a call to this function must therefore not assume that the step has
    // run.
    auto navigation = quilloCentralNavigation();
    if (navigation && navigation->presentedViewController())
        navigation->dismissViewControllerAnimated(true, next);
    else
        next();
}

void logCommand(const platform::ViewController& screen, const VQFQuilloCommand& command) {
    platform::Dictionary extra{{"quillonetContentType", platform::Value(quillonetContentType(screen).value_or(""))},
                               {"quillonetSubContentType", platform::Value(quillonetSubContentType(screen).value_or(""))},
                               {"quillonetCommandType", platform::Value(command.description())}};
    // The suggested-content sheet covers a page, so its entry also names the page on top of the
    // navigation stack.
    if (command.type() == VQFQuilloCommandType::ShowQuilloSuggestedContent) {
        auto navigation = quilloCentralNavigation();
        auto top = navigation ? navigation->topViewController() : nullptr;
        extra["modalSource"] = platform::Value(top ? logGAEventPageIdentity(*top).value_or("") : "");
    }
    // A missing text is logged as a null value here, whereas the extra fields above turn it into
    // an empty string.
    auto optional = [](const std::optional<std::string>& text) { return text ? platform::Value(*text) : platform::Value(); };
    LOG_GAEvent_UiEvent::logPageName(optional(logGAEventPageIdentity(screen)), platform::Value("quillonetCommand"),
                                     platform::Value("display"), optional(logPageItemIDType(screen)),
                                     optional(logPageItemID(screen)), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, &extra);
}

void showResult(const VQFQuilloCommand& command, std::function<void()> completion) {
    const auto transcription = quilloTextArgument(command, "transcription");
    const auto written = quilloTextArgument(command, "text_now");
    // The completion travels with the speech alone. Showing the panel below neither delays it nor
    // ends the command.
    speakQuilloArgument(command, "say_now", std::move(completion));
    auto navigation = quilloCentralNavigation();
    auto visible = navigation ? navigation->visibleViewController() : nullptr;
    // One non-empty text is enough: an empty transcription with the written text "Hello" shows the
    // panel, while two empty or missing texts show none.
    const bool anyText = (transcription && !transcription->empty()) || (written && !written->empty());
    if (visible && anyText)
        if (const auto& show = VQUQuilloResponseHooks::current().showWrittenResponse) show(transcription, written, visible);
}

void musicSearch(std::function<void()> completion) {
    afterDismissingPresented([completion] {
        // Set before the link is submitted, because the results screen that the search leads to
        // reads and clears this mark to decide whether to speak.
        VQDQuilloManager::setQuilloInitiatedMusicSearch(true);
        submitOwnLink("page=home_page&autolisten=1");
        // The command ends after a fixed delay, not when the search has a result, so a list of
        // commands is not held up by the listening.
        platform::DispatchQueue::main()->after(1.0, completion);
    });
}

void externalLink(std::shared_ptr<VQFQuilloCommand> command, std::function<void()> completion) {
    afterDismissingPresented([command, completion] {
        // The request is made first because its outcome picks the sentence to speak. A missing
        // link argument and a link that no request accepts both leave it null and take the failure
        // path.
        std::shared_ptr<VQDExternalLinkRequest> request;
        if (auto link = quilloLinkArgument(*command, "external_link"))
            request = VQDExternalLinkRequestManager::requestForExternalLink(link);
        speakQuilloArgument(*command,
                            request ? VQFQuilloCommandArg::sayUponSuccessArgName : VQFQuilloCommandArg::sayUponFailureArgName,
                            completion);
        // Submitting does not wait for the speech: the page may open while the sentence is still
        // being spoken. On failure the same sentence is also written.
        if (request)
            VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
        else
            quilloUpdateWrittenResponse(quilloTextArgument(*command, VQFQuilloCommandArg::sayUponFailureArgName));
    });
}

// The first result of the searches, newest first, that is a track.
std::shared_ptr<PeravoTrack> lastIdentifiedTrack(VQUPUSAsyncCoreDataDataSource& source) {
    for (long section = 0; section < source.numberOfSections(); ++section)
        for (long row = 0; row < source.numberOfRowsInSection(section); ++row) {
            auto object = source.dataObjectForRowAtIndexPath(platform::IndexPath{section, row});
            auto* query = std::get_if<std::shared_ptr<PeravoQuery>>(&object);
            // A row may hold something other than a query, or a null query; both are passed over,
            // as are searches without results.
            if (!query || !*query) continue;
            auto results = (*query)->readResults();
            if (!results || results->count() == 0) continue;
            // Only the first result of a search is looked at. If the newest search has an album
            // first and a track second, it is skipped and the next row is tried.
            if (auto track = std::dynamic_pointer_cast<PeravoTrack>(results->objectAtIndex(0))) return track;
        }
    return nullptr;
}

void playLastIdentified(std::shared_ptr<VQFQuilloCommand> command, std::function<void()> completion) {
    auto source = VQUPUSAsyncCoreDataDataSource::initWithDataSourceType(0, -1);
    std::clog << "reloadDataSourceWithCallbackBlock called.\n";
    // The callback captures the source, which keeps it alive until loading has finished; no one
    // else holds it after this function returns.
    const bool started = source->reloadDataSourceWithCallbackBlock([source, command, completion](bool, const auto&) {
        auto track = lastIdentifiedTrack(*source);
        if (!track) {
            speakQuilloArgument(*command, VQFQuilloCommandArg::sayUponFailureArgName, completion);
            quilloUpdateWrittenResponse(quilloTextArgument(*command, VQFQuilloCommandArg::sayUponFailureArgName));
            return;
        }
        // Opening the page and playing wait for the end of the sentence, so the music does not
        // start over the voice. The command completes after playback has been requested.
        speakQuilloArgument(*command, VQFQuilloCommandArg::sayUponSuccessArgName, [track, completion] {
            // The track page is pushed only when nothing is presented, since it would otherwise
            // open underneath. The track is played in either case.
            if (auto navigation = quilloCentralNavigation(); navigation && !navigation->presentedViewController())
                navigation->pushViewController(VQUTrackPageViewController::initWithTrackID(track->trackId().value_or("")), true);
            auto item = std::make_shared<VQDPlaylistItem>(1, VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)), true);
            VQDPlayerCoordinator::sharedInstance()->loadPlaylist(VQDGenericPlaylist::initWithPlaylistItems({item}, std::nullopt),
                                                                 false, true, nullptr);
            completion();
        });
    });
    // A source already loading never calls back: the command must still end.
    if (!started) quilloFailureResponse(*command, completion);
}

void playLastPlayed(const VQFQuilloCommand& command, std::function<void()> completion) {
    // Only the presence of the stored entry is tested here. Playing it is left to the link
    // submitted after the success sentence, and without an entry the failure sentence is both
    // spoken and written.
    const bool exists = !platform::UserDefaults::standardUserDefaults().objectForKey("last_track_played").isNull();
    const auto name = exists ? VQFQuilloCommandArg::sayUponSuccessArgName : VQFQuilloCommandArg::sayUponFailureArgName;
    speakQuilloArgument(command, name, [exists, completion] {
        if (exists) submitOwnLink("page=last_track_played");
        completion();
    });
    if (!exists) quilloUpdateWrittenResponse(quilloTextArgument(command, name));
}

void suggestedContent(const VQFQuilloCommand& command, std::function<void()> completion) {
    // Texts whose arguments are missing stay none and are passed to the sheet that way.
    std::optional<std::string> title, subtitle, first, second, footer, footerURL;
    if (auto header = quilloLinkArgument(command, "header")) {
        title = header->title();
        subtitle = header->subtitle();
    }
    const auto body = quilloLinkListArgument(command, "body");
    // The two suggestions are taken by position. With one entry in the body the second stays none,
    // and entries past the second are ignored.
    if (!body.empty() && body[0]) first = body[0]->title();
    if (body.size() > 1 && body[1]) second = body[1]->title();
    if (auto link = quilloLinkArgument(command, "footer")) {
        footer = link->title();
        footerURL = link->actionURLString();
    }
    auto navigation = quilloCentralNavigation();
    const auto& make = VQUQuilloResponseHooks::current().suggestedContentSheet;
    // Without a navigation controller or a sheet hook the sheet is left out, but the sentence
    // below is still spoken and the command still completes.
    if (navigation && make) {
        // A suggestion sheet already showing is dismissed so that two do not pile up. It is
        // recognised by class name, which spares this code from knowing the class.
        if (auto visible = navigation->visibleViewController();
            visible && visible->className() == "VQUQuilloSuggestedContentViewController")
            visible->dismissViewControllerAnimated(true);
        auto sheet = make(title, subtitle, first, second, footer, footerURL);
        auto presented = navigation->presentedViewController();
        // Held weakly, so that a pending dismissal does not keep the navigation controller alive;
        // if it is gone by then, the sheet is not presented.
        std::weak_ptr<platform::NavigationController> weak = navigation;
        // The full-screen player is itself presented by the navigation controller, so the new
        // sheet has to wait for the end of its dismissal.
        if (presented && presented->className() == "VQUPlayerFullScreenViewController")
            navigation->dismissViewControllerAnimated(true, [weak, sheet] {
                if (auto n = weak.lock()) n->presentViewController(sheet, true);
            });
        else if (sheet)
            navigation->presentViewController(sheet, true);
    }
    speakQuilloArgument(command, "say_now", std::move(completion));
}

// Handlers that read the command in a later callback take the shared pointer and capture it. Those
// that take a reference finish reading it before they return, and a change that defers the reading
// must switch to the pointer. Types without a handler end in the failure response.
void baseHandling(const std::shared_ptr<VQFQuilloCommand>& command, std::function<void()> completion) {
    switch (command->type()) {
    case VQFQuilloCommandType::ShowQuilloResult: return showResult(*command, std::move(completion));
    case VQFQuilloCommandType::MusicSearch: return musicSearch(std::move(completion));
    case VQFQuilloCommandType::PlaySongs: return quilloPlaySongs(command, std::move(completion));
    case VQFQuilloCommandType::RunExternalLink: return externalLink(command, std::move(completion));
    case VQFQuilloCommandType::PlayLastTrackIdentified: return playLastIdentified(command, std::move(completion));
    case VQFQuilloCommandType::PlayLastTrackPlayed: return playLastPlayed(*command, std::move(completion));
    case VQFQuilloCommandType::DoPlayerCommand: return quilloPlayerCommand(command, std::move(completion));
    case VQFQuilloCommandType::ShowQuilloSuggestedContent: return suggestedContent(*command, std::move(completion));
    default: return quilloFailureResponse(*command, std::move(completion));
    }
}

} // namespace

// Skips the screen's own handling, so a screen can hand a command back without being asked about
// it again. The wrapper also accepts a null completion, which lets the handlers call theirs
// without a test. A null command completes at once.
void executeBaseQuilloCommand(const std::shared_ptr<VQFQuilloCommand>& command, std::function<void()> completion) {
    auto done = once([completion = std::move(completion)] {
        if (completion) completion();
    });
    if (!command) return done();
    baseHandling(command, done);
}

// The screen's answer has three values: yes, no, or none for no opinion. With none, or on a screen
// without command handling, commands count as supported except play when quilloPlayerViewState()
// is 0.
bool supportsQuilloCommand(const platform::ViewController& controller, const VQFQuilloCommand& command) {
    if (const auto* handling = dynamic_cast<const VQUQuilloCommandHandling*>(&controller))
        if (auto answer = handling->supportsQuilloCommand(command)) return *answer;
    return !(command.type() == VQFQuilloCommandType::DoPlayerCommand && command.subtype() == VQFQuilloCommandSubtype::play &&
             quilloPlayerViewState(controller) == 0);
}

std::optional<std::string> quilloTextArgument(const VQFQuilloCommand& command, const std::string& name) {
    auto arg = command.argWithName(name);
    return arg ? arg->stringValue() : std::nullopt;
}

void quilloSpeak(const std::optional<std::string>& text, std::function<void()> done) {
    const auto& hooks = VQUQuilloResponseHooks::current();
    // Without a speaking hook the continuation runs at once. Commands tie their end to the speech,
    // so dropping it here would leave them open for good.
    if (hooks.speak)
        hooks.speak(text, std::move(done));
    else if (done)
        done();
}

void quilloUpdateWrittenResponse(const std::optional<std::string>& text) {
    if (const auto& update = VQUQuilloResponseHooks::current().updateWrittenResponse) update(text);
}

void speakQuilloArgument(const VQFQuilloCommand& command, const std::string& name, std::function<void()> completion) {
    quilloSpeak(quilloTextArgument(command, name), std::move(completion));
}

void quilloFailureResponse(const VQFQuilloCommand& command, std::function<void()> completion) {
    const auto text = quilloTextArgument(command, VQFQuilloCommandArg::sayUponFailureArgName);
    // A missing sentence ends the command without touching the panel or the voice. An empty one is
    // not missing, and goes to both.
    if (!text) {
        if (completion) completion();
        return;
    }
    quilloUpdateWrittenResponse(text);
    quilloSpeak(text, std::move(completion));
}

void executeQuilloCommand(const std::shared_ptr<platform::ViewController>& controller,
                          const std::shared_ptr<VQFQuilloCommand>& command, std::function<void()> completion) {
    auto done = once([completion = std::move(completion)] {
        if (completion) completion();
    });
    if (!command) return done();
    // A null controller makes the cast give null, so the command goes straight to the base
    // handling.
    if (auto* handling = dynamic_cast<VQUQuilloCommandHandling*>(controller.get()))
        if (handling->executeQuilloCommand(*command, done)) return;
    baseHandling(command, done);
}

void executeQuilloCommands(const std::shared_ptr<platform::ViewController>& controller,
                           const std::optional<VQFQuilloCommandList>& commands, std::function<void()> completion) {
    // No list at all completes within this call, unlike an empty list, so callers must cope with
    // both timings.
    if (!commands) {
        if (completion) completion();
        return;
    }
    // The group: one count per command still running, and one for the loop itself so that an
    // empty list, too, completes on a later turn of the main queue.
    struct Group {
        // The count is a plain integer, so completions must not arrive on several threads at once.
        std::size_t outstanding = 1;
        std::function<void()> completion;
        void leave() {
            // The completion is posted, not called, so it runs after the current turn even when
            // the last command ends immediately. Moving it out leaves nothing to post a second
            // time.
            if (--outstanding == 0 && completion) platform::DispatchQueue::main()->async(std::move(completion));
        }
    };
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    for (const auto& command : *commands) {
        if (!command) continue;
        if (controller) logCommand(*controller, *command);
        // Counted before the command starts, because it may complete within the call. For A, null,
        // B with A ending at once, the count goes 1, 2, 1, then 2 for B, 1 after the loop, and 0
        // when B ends.
        ++group->outstanding;
        executeQuilloCommand(controller, command, [group] { group->leave(); });
    }
    // Gives up the loop's own count. Until here the group cannot reach 0, even if the commands
    // started so far have ended.
    group->leave();
}
