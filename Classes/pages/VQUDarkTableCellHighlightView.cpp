/*
 * Fills the view with white at one tenth opacity, whatever its frame.
 */
#include "Classes/pages/VQUDarkTableCellHighlightView.h"

#include "platform/ui/Color.h"

VQUDarkTableCellHighlightView::VQUDarkTableCellHighlightView(platform::Rect frame) : platform::View(frame) {
    setBackgroundColor(platform::Color::colorWithWhite(1, 0.1));
}
