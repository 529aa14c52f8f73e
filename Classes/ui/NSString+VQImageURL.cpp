/*
 * Rewrites the address of an image on one of two static hosts so that it asks for another pixel
 * width. The width is the file name's prefix, so the address is split at its last slash, the
 * directory normalised and the name given a new prefix. Input that does not qualify is returned
 * exactly as it came.
 */
#include "Classes/ui/NSString+VQImageURL.h"

#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

bool contains(std::string_view text, const std::string& part) { return text.find(part) != std::string_view::npos; }

void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
    if (auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
}

// Worked out once per process: bounds of 375 by 812 at scale 3 give 1125, in either orientation.
std::int32_t screenPixelWidth() {
    static const std::int32_t width = [] {
        auto bounds = platform::Screen::bounds();
        return static_cast<std::int32_t>(std::min(bounds.size.width, bounds.size.height) * platform::Screen::scale());
    }();
    return width;
}

} // namespace

bool vqf_mentionsStaticImageHost(std::string_view url) {
    return contains(url, kVQOlderStaticHost) || contains(url, kVQCurrentStaticHost);
}

std::string vqf_imageURLForPixelWidth(std::string_view url, std::int32_t width) {
    const std::string older = kVQOlderStaticHost, current = kVQCurrentStaticHost;
    if (width <= 0) return std::string(url);
    if (!contains(url, "://" + older + "/") && !contains(url, "://" + current + "/")) return std::string(url);
    // Addresses under the "images" folder directly below the host are left unresized.
    if (contains(url, "://" + older + "/images/") || contains(url, "://" + current + "/images/")) return std::string(url);

    std::string text(url);
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    auto slash = text.rfind('/');
    std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
    // With no path after the host, the last part is the host itself and there is no file name to
    // prefix.
    if (last == older || last == current) return std::string(url);

    // The directory, with runs of "/" collapsed as path rules do, then the schemes restored;
    // the older host is addressed over plain HTTP after rewriting.
    std::string directory;
    for (char c : text.substr(0, slash))
        if (c != '/' || directory.empty() || directory.back() != '/') directory += c;
    replaceFirst(directory, "http:/" + current, "http://" + current);
    replaceFirst(directory, "https:/" + current, "https://" + current);
    replaceFirst(directory, "http:/" + older, "http://" + older);
    replaceFirst(directory, "https:/" + older, "http://" + older);

    // Drops everything up to the first underscore: at width 750, "640_red_cat.jpg" becomes
    // "750_red_cat.jpg", and "cat.jpg" becomes "750_cat.jpg".
    if (auto underscore = last.find('_'); underscore != std::string::npos) last = last.substr(underscore + 1);
    return directory + "/" + std::to_string(width) + "_" + last;
}

std::string vqf_hiResImageURLFromLowRes(std::string_view url) { return vqf_imageURLForPixelWidth(url, screenPixelWidth()); }
