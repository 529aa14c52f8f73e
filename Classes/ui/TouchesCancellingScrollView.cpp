/*
 * Both parts work together: the flag permits cancelling, and the override agrees for buttons too.
 */
#include "Classes/ui/TouchesCancellingScrollView.h"

TouchesCancellingScrollView::TouchesCancellingScrollView(platform::Rect frame) : platform::ScrollView(frame) {
    setCanCancelContentTouches(true);
}

bool TouchesCancellingScrollView::touchesShouldCancelInContentView(platform::View&) { return true; }
