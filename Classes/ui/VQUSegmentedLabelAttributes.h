/*
 * Holds the font, insets, line limits and gap of one segment as plain values. The segmented label
 * shares these objects and reads the insets, limits and gap when it measures or lays out, but
 * copies the font and maximum line count to its label when it applies an array. The setters notify
 * nobody, so a change here neither drops a cached height nor asks for a layout.
 */
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <memory>

// How one segment of a segmented label looks and how tall it may grow.
class VQUSegmentedLabelAttributes {
public:
    VQUSegmentedLabelAttributes(platform::FontPtr font, platform::EdgeInsets insets, unsigned minNumberOfLines,
                                long maxNumberOfLines, bool shrinkToTextHeight, double gapFromPreviousLabel);
    VQUSegmentedLabelAttributes(platform::FontPtr font, platform::EdgeInsets insets, long maxNumberOfLines,
                                bool shrinkToTextHeight, double gapFromPreviousLabel);
    VQUSegmentedLabelAttributes(platform::FontPtr font, long maxNumberOfLines, bool shrinkToTextHeight,
                                double gapFromPreviousLabel);

    const platform::FontPtr& labelFont() const { return labelFont_; }
    void setLabelFont(platform::FontPtr font) { labelFont_ = std::move(font); }
    // Only left and right are used: they narrow the label inside the view.
    const platform::EdgeInsets& labelInsets() const { return labelInsets_; }
    void setLabelInsets(platform::EdgeInsets insets) { labelInsets_ = insets; }
    unsigned minNumberOfLines() const { return minNumberOfLines_; }
    void setMinNumberOfLines(unsigned lines) { minNumberOfLines_ = lines; }
    long maxNumberOfLines() const { return maxNumberOfLines_; }
    // Stored as given, without the constructor's comparison with the minimum.
    void setMaxNumberOfLines(long lines) { maxNumberOfLines_ = lines; }
    bool shrinkToTextHeight() const { return shrinkToTextHeight_; }
    // When false, the segment takes the height of its maximum line count however short its text,
    // unless font sizes are mixed.
    void setShrinkToTextHeight(bool value) { shrinkToTextHeight_ = value; }
    double gapFromPreviousLabel() const { return gapFromPreviousLabel_; }
    void setGapFromPreviousLabel(double gap) { gapFromPreviousLabel_ = gap; }

private:
    // If null, heights are measured with the 17-point system font.
    platform::FontPtr labelFont_;
    platform::EdgeInsets labelInsets_;
    unsigned minNumberOfLines_ = 1;
    long maxNumberOfLines_ = 1;
    bool shrinkToTextHeight_ = false;
    // Space above this segment; not used for the first one.
    double gapFromPreviousLabel_ = 0;
};

using VQUSegmentedLabelAttributesPtr = std::shared_ptr<VQUSegmentedLabelAttributes>;
