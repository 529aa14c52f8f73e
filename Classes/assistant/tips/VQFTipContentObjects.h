#pragma once

#include "Classes/cards/VQFPageObject.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <vector>

class VQFString;

// What the expandable tip contents read from their XML.
namespace VQFTipContentObjects {
// A list holding only styled strings; none for any other content.
std::optional<std::vector<std::shared_ptr<VQFString>>> strings(const VQFPageObject& object);
// "num_items_to_display" when it is a whole decimal integer.
std::optional<long> visibleItems(const platform::Dictionary& attributes);
} // namespace VQFTipContentObjects
