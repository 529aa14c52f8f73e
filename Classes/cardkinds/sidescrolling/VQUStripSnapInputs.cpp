/*
 * Supplies a random number, from an installed source or else a process-wide engine, and the width
 * of the key window's root view or, failing that, of the screen.
 */
#include "Classes/cardkinds/sidescrolling/VQUStripSnapInputs.h"

#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <random>

namespace {
std::function<unsigned()>& stripSnapRandomSource() {
    // Allocated on first use and never freed, so the source outlives other statics destroyed at
    // exit.
    static auto* source = new std::function<unsigned()>;
    return *source;
}
} // namespace

unsigned VQUStripSnapInputs::randomNumber() {
    if (stripSnapRandomSource()) return stripSnapRandomSource()();
    static std::mt19937 engine{std::random_device{}()};
    return unsigned(engine());
}

void VQUStripSnapInputs::setRandomSourceForTesting(std::function<unsigned()> source) {
    stripSnapRandomSource() = std::move(source);
}

double VQUStripSnapInputs::windowWidth() {
    if (auto window = platform::Window::keyWindow())
        if (auto root = window->rootViewController()) return root->view()->bounds().width();
    return platform::Screen::bounds().width();
}
