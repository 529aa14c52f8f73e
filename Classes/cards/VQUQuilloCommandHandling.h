#pragma once

#include <functional>
#include <memory>
#include <optional>

class VQFQuilloCommand;

// A screen that runs assistant commands of its own. It answers for the commands it knows and
// leaves the others (none, false) to the handling every screen has.
class VQUQuilloCommandHandling {
public:
    virtual ~VQUQuilloCommandHandling() = default;
    virtual std::optional<bool> supportsQuilloCommand(const VQFQuilloCommand& command) const { return std::nullopt; }
    // True when the screen took the command; it then calls the completion exactly once.
    virtual bool executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) { return false; }
};
