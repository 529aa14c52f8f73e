#pragma once

// What a swipeable card row's swipe looks like; the card delegate may adjust it.
struct VQUCardSwipeSettings {
    long transition = 0;
};

// How far a swipe expands the first button; nothing the card table sets.
struct VQUCardSwipeExpansionSettings {
    long buttonIndex = -1;
    bool fillOnTrigger = false;
    double threshold = 1.5;
};
