#pragma once

#include <memory>

class VQFQuilloCommand;
namespace platform {
class ViewController;
}

// Whether the screen can run the command: the screen's own answer when it handles commands
// (`VQUQuilloCommandHandling`), else false only for a player "play" while no player shows.
bool supportsQuilloCommand(const platform::ViewController& controller, const VQFQuilloCommand& command);
