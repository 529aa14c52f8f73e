// One keystroke in a text view holding 5,000 characters: the edit, the cluster analysis, the
// new layout and the content size, against Pango laying out the same edited text directly with
// the same font and width in the same run. The ratio is ours over Pango's.
#include "platform/ui/FontRegistry.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>

namespace textviewkeystrokebench {

constexpr double kWidth = 343;
constexpr std::size_t kCharacters = 5000;

std::string startText() {
    const char* words[] = {"lyrics", "of", "the", "harbour", "lights", "song", "night", "ferry", "lantern", "tide"};
    std::string text;
    for (int i = 0; text.size() < kCharacters; ++i) text += std::string(words[(i * 7) % 10]) + (i % 12 == 11 ? "\n" : " ");
    text.resize(kCharacters);
    return text;
}

// Every keystroke types a letter in the middle; every 200 keys the text starts again from its
// 5,000 characters with the round's number in front, outside the timing, so no text is ever
// laid out twice (the layout cache would otherwise answer).
constexpr int kKeysPerRound = 200;

void BM_TextViewKeystroke5000(benchmark::State& state) {
    auto window = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
    auto view = std::make_shared<platform::TextView>(platform::Rect(16, 0, kWidth, 600));
    view->setFont(platform::Font::fontWithName("HelveticaNeue", 16));
    view->setTextContainerInset({});
    window->makeKeyAndVisible();
    window->addSubview(view);
    view->setText(startText());
    view->becomeFirstResponder();
    const std::string text = startText();
    int keys = 0;
    for (auto _ : state) {
        if (keys++ % kKeysPerRound == 0) {
            state.PauseTiming();
            view->setText(std::to_string(keys) + text.substr(std::to_string(keys).size()));
            view->setSelectedRange({kCharacters / 2, 0});
            state.ResumeTiming();
        }
        window->sendKeyEvent(platform::KeyEvent::typed("x"));
        benchmark::DoNotOptimize(view->contentSize());
    }
}
BENCHMARK(BM_TextViewKeystroke5000)->Unit(benchmark::kMicrosecond);

void BM_PangoRelayout5000(benchmark::State& state) {
    platform::FontPtr font = platform::Font::fontWithName("HelveticaNeue", 16);
    platform::FontRegistry& registry = platform::FontRegistry::shared();
    const std::string base = startText();
    std::string text;
    int keys = 0;
    for (auto _ : state) {
        if (keys++ % kKeysPerRound == 0) text = std::to_string(keys) + base.substr(std::to_string(keys).size());
        text.insert(kCharacters / 2, "x");
        auto lock = registry.lock();
        PangoLayout* layout = pango_layout_new(registry.context());
        pango_layout_set_font_description(layout, font->pangoDescription());
        pango_layout_set_width(layout, int(kWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout, text.data(), int(text.size()));
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        benchmark::DoNotOptimize(logical);
        g_object_unref(layout);
    }
}
BENCHMARK(BM_PangoRelayout5000)->Unit(benchmark::kMicrosecond);

} // namespace textviewkeystrokebench
