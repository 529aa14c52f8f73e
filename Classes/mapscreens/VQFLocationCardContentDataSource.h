#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

// The location card's content: nothing beyond the common card attributes; the card reads its
// track, query and flags from the page.
class VQFLocationCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFLocationCardContentDataSource";
    std::string className() const override { return kClassName; }
};
