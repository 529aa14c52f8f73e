/*
 * Both base animator methods print a message and abort the process, so a concrete kind must
 * override each one that gets called.
 */
#include "Classes/playerscreens/controls/VQDPlayerUIControlsView.h"

#include <cstdlib>
#include <iostream>

VQDPlayerUIControlsView::Animator VQDPlayerUIControlsView::makeTransitionAnimator() {
    std::cerr << "Subclass should override this function.\n";
    std::abort();
}

VQDPlayerUIControlsView::Animator VQDPlayerUIControlsView::transitionAnimator() const {
    std::cerr << "Subclass should override this property.\n";
    std::abort();
}
