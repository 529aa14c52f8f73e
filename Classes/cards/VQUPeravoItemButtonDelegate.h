#pragma once

#include <optional>

class VQUPeravoItemButton;

// Asked by an item button before it acts; a delegate that does not answer (none) lets it act.
class VQUPeravoItemButtonDelegate {
public:
    virtual ~VQUPeravoItemButtonDelegate() = default;
    virtual std::optional<bool> peravoItemButtonCanProcessButtonAction(VQUPeravoItemButton&) { return std::nullopt; }
};
