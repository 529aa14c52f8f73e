#pragma once

#include "Classes/Model/VQFCardTypes.h"

#include <memory>
#include <optional>
#include <string>

class VQFCardContentDataSource;

// One card of a page: its type word and number, and its content.
struct VQFCardSpecifier {
    std::shared_ptr<VQFCardContentDataSource> contentDataSource;
    std::optional<std::string> cardTypeString;
    VQFCardType cardType = 0;
};
