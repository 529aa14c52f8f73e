/*
 * Sets up a segment's attributes; the two shorter constructors delegate to the full one, so the
 * rule for line limits lives in one place.
 */
#include "Classes/ui/VQUSegmentedLabelAttributes.h"

// A minimum of 2 with a maximum of 1 gives 2 and 2. The comparison is made only here, not in the
// setters.
VQUSegmentedLabelAttributes::VQUSegmentedLabelAttributes(platform::FontPtr font, platform::EdgeInsets insets,
                                                         unsigned minNumberOfLines, long maxNumberOfLines,
                                                         bool shrinkToTextHeight, double gapFromPreviousLabel)
    : labelFont_(std::move(font)), labelInsets_(insets), minNumberOfLines_(minNumberOfLines),
      // The maximum is never below the minimum (compared as signed numbers).
      maxNumberOfLines_(long(minNumberOfLines) > maxNumberOfLines ? long(minNumberOfLines) : maxNumberOfLines),
      shrinkToTextHeight_(shrinkToTextHeight), gapFromPreviousLabel_(gapFromPreviousLabel) {}

// Fixes the minimum at 1, so a maximum of 0 or less becomes 1.
VQUSegmentedLabelAttributes::VQUSegmentedLabelAttributes(platform::FontPtr font, platform::EdgeInsets insets,
                                                         long maxNumberOfLines, bool shrinkToTextHeight,
                                                         double gapFromPreviousLabel)
    : VQUSegmentedLabelAttributes(std::move(font), insets, 1, maxNumberOfLines, shrinkToTextHeight, gapFromPreviousLabel) {}

// As above, with default insets for a segment that needs no side margins.
VQUSegmentedLabelAttributes::VQUSegmentedLabelAttributes(platform::FontPtr font, long maxNumberOfLines, bool shrinkToTextHeight,
                                                         double gapFromPreviousLabel)
    : VQUSegmentedLabelAttributes(std::move(font), platform::EdgeInsets{}, 1, maxNumberOfLines, shrinkToTextHeight,
                                  gapFromPreviousLabel) {}
