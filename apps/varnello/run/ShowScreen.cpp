/*
 * Opens one catalogue screen by name in a headless launch and writes it as a picture, as text or
 * as both. Names and parameters are checked before the launch, so a wrong request ends without
 * starting the application. After it, the catalogue opens the screen and gives back a readiness
 * test, which is polled until it holds, the screen reports itself blocked or time runs out.
 */
#include "apps/varnello/run/ShowScreen.h"

#include "Classes/ui/VQUScreenCatalogue.h"
#include "apps/varnello/run/HeadlessDrawing.h"

#include <iostream>
#include <ostream>

namespace {

// The application's screens one a line, then apart the developers' demonstrations of single views.
void listScreens(const VQUScreenCatalogue& catalogue, std::ostream& out) {
    std::vector<std::string> demos;
    for (const std::string& name : catalogue.names()) {
        if (VQUScreenCatalogue::isDeveloperDemo(name))
            demos.push_back(name);
        else
            out << name << '\n';
    }
    if (demos.empty()) return;
    out << "Developer demo screens (single views with sample content, not screens of the application):\n";
    for (const std::string& name : demos) out << "  " << name << '\n';
}

} // namespace

int runShowScreen(const ProgramRequest::Screen& request) {
    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    // No name asks for the list, which goes to standard output with 0; an unknown name sends the
    // same list to standard error with 1.
    if (request.name.empty()) {
        listScreens(catalogue, std::cout);
        return 0;
    }
    if (!catalogue.hasScreen(request.name)) {
        std::cerr << "varnello: no screen named \"" << request.name << "\"; the screens are:\n";
        listScreens(catalogue, std::cerr);
        return 1;
    }
    auto parameters = VQUScreenCatalogue::parseParameters(request.parameters);
    if (!parameters) {
        std::cerr << "varnello: screen parameters are KEY=VALUE\n";
        return 2;
    }
    HeadlessDrawing drawing;
    if (auto launched = drawing.launch(); !launched) {
        std::cerr << "varnello: " << launched.error().description << '\n';
        return 2;
    }
    auto ready = catalogue.open(request.name, *parameters);
    if (!ready) {
        std::cerr << "varnello: the screen \"" << request.name << "\" cannot be opened with these parameters";
        if (const auto usage = catalogue.parameterUsage(request.name)) std::cerr << ": it takes " << *usage;
        std::cerr << '\n';
        return 2;
    }
    // A blocked screen also ends the wait with true, so the reason has to be looked at before
    // `shown`.
    const bool shown = drawing.runUntil([&] { return (*ready)() || catalogue.blockedReason(); });
    if (const auto& reason = catalogue.blockedReason()) {
        std::cerr << "varnello: the screen \"" << request.name << "\" cannot be shown: " << *reason << '\n';
        return 2;
    }
    if (!shown) {
        std::cerr << "varnello: the screen \"" << request.name << "\" was not ready within " << HeadlessDrawing::kDefaultTimeLimit
                  << " s\n";
        return 2;
    }
    HeadlessDrawing::Output output;
    if (!request.png.empty()) output.png = request.png;
    // Text is the fallback, so each run writes something: neither option gives text, a picture
    // path alone gives only the picture, and both give both.
    output.text = request.text || request.png.empty();
    output.scale = request.scale;
    if (auto drawn = drawing.draw(output, std::cout); !drawn) {
        std::cerr << "varnello: " << drawn.error().description << '\n';
        return 2;
    }
    return 0;
}
