#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoTrack;
class VQFQuilloCommand;

// What the full-screen player reaches of the areas above it: the assistant, the streaming
// playlists and the application's links. The launch installs each; until then the voice button
// starts nothing, the screen's commands go unanswered and links open nothing.
struct VQUPlayerFullScreenHooks {
    // Starts a voice query from the screen's voice button.
    std::function<void()> startVoiceSearch;
    // Speaks a text (none: completes at once) and replaces the written response when it is up.
    std::function<void(const std::optional<std::string>& text, std::function<void()> done)> speak;
    std::function<void(const std::optional<std::string>& text)> updateWrittenResponse;
    // The handling every screen has, for the commands the screen leaves.
    std::function<void(const VQFQuilloCommand& command, std::function<void()> done)> baseQuilloCommand;
    // Adds the track (none: the playing item is no track) to the active streaming service's
    // playlist, or asks for a service; answers the add button's state before the add (2: ready).
    std::function<long(const std::shared_ptr<PeravoTrack>& track)> addToPlaylist;
    // Opens one of the application's own links.
    std::function<void(const std::string& link)> openLink;

    static const VQUPlayerFullScreenHooks& current();
    static void install(VQUPlayerFullScreenHooks hooks);
    static void resetForTesting();
};
