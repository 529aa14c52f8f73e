#pragma once

#include "Classes/ui/VQUSegmentedLabelAttributes.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>

// One segment of a segmented label: its label, its attributes and its cached height.
struct VQUSegmentedLabelInternalContainer {
    VQUSegmentedLabelAttributesPtr attribues;
    std::shared_ptr<platform::Label> label;
    // The text last seen on the label, to tell real text changes apart.
    std::optional<platform::AttributedString> currentAttributedText;
    double heightForLabel = 0; // 0: not measured yet
};
