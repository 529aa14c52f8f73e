#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The maker's two static image hosts. Images on them come in sizes named by a width prefix of
// the file name ("640_name.jpg").
inline constexpr const char* kVQOlderStaticHost = "static.varnello.com";
inline constexpr const char* kVQCurrentStaticHost = "images.varnello.com";

// The same image at that pixel width, or the URL unchanged when it cannot be resized.
std::string vqf_imageURLForPixelWidth(std::string_view url, std::int32_t width);
// The same image at the pixel width of the screen's shorter side.
std::string vqf_hiResImageURLFromLowRes(std::string_view url);
// Whether the text names either static host anywhere.
bool vqf_mentionsStaticImageHost(std::string_view url);
