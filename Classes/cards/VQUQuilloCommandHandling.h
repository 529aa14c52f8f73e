#pragma once

#include <memory>
#include <optional>

class VQFQuilloCommand;

// A screen that runs assistant commands of its own. It answers for the commands it knows and
// leaves the others (none) to the handling every screen has.
class VQUQuilloCommandHandling {
public:
    virtual ~VQUQuilloCommandHandling() = default;
    virtual std::optional<bool> supportsQuilloCommand(const VQFQuilloCommand& command) const { return std::nullopt; }
};
