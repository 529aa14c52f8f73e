// Feeds arbitrary server text to the HTML-like attributed-string reader: whatever it is, the
// result must keep text and never crash.
#include "Classes/ui/NSString+VQ_HTML.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const platform::FontPtr font = platform::Font::systemFontOfSize(14);
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    auto attributed = vq_attributedStringFromSimpleHTMLWithBaseFont(text, font);
    if (!text.empty() && attributed.string().empty() && text.find('<') == std::string::npos &&
        text.find('&') == std::string::npos)
        std::abort(); // plain text never vanishes
    return 0;
}
