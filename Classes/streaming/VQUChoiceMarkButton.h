#pragma once

#include "platform/ui/Button.h"

#include <memory>

// The round mark of the streaming choosers' rows: selected on the chosen row. It takes no
// touches; the row does.
class VQUChoiceMarkButton {
public:
    static std::shared_ptr<platform::Button> make(const platform::Rect& frame);
};
