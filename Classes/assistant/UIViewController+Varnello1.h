#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQFQuilloCommand;
namespace platform {
class ViewController;
}

using VQFQuilloCommandList = std::vector<std::shared_ptr<VQFQuilloCommand>>;

// Whether the screen can run the command: the screen's own answer when it handles commands
// (`VQUQuilloCommandHandling`), else false only for a player "play" while no player shows.
bool supportsQuilloCommand(const platform::ViewController& controller, const VQFQuilloCommand& command);

// Runs every command on the screen, all started at once; the completion runs once on the main
// queue after each has completed (at once, before returning, when there is no list). Main thread.
void executeQuilloCommands(const std::shared_ptr<platform::ViewController>& controller,
                           const std::optional<VQFQuilloCommandList>& commands, std::function<void()> completion);
// One command: the screen's own handling when it takes it, else the handling every screen has.
// The completion runs exactly once. Main thread.
void executeQuilloCommand(const std::shared_ptr<platform::ViewController>& controller,
                          const std::shared_ptr<VQFQuilloCommand>& command, std::function<void()> completion);

// The handling every screen has, for a command its screen left (a page whose cards took none).
void executeBaseQuilloCommand(const std::shared_ptr<VQFQuilloCommand>& command, std::function<void()> completion);

// The response rules every handler shares: speak a text argument (none: complete at once), and
// on failure show and speak "say_upon_failure" (none: complete at once, the overlay untouched).
void speakQuilloArgument(const VQFQuilloCommand& command, const std::string& name, std::function<void()> completion);
void quilloFailureResponse(const VQFQuilloCommand& command, std::function<void()> completion);
// A text argument (one of another kind reads as none), the assistant's voice and the overlay's
// written response, as the handlers use them.
std::optional<std::string> quilloTextArgument(const VQFQuilloCommand& command, const std::string& name);
void quilloSpeak(const std::optional<std::string>& text, std::function<void()> done);
void quilloUpdateWrittenResponse(const std::optional<std::string>& text);
