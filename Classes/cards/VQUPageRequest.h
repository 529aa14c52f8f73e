#pragma once

#include "Classes/Model/VQFCardTypes.h"

#include <cstdint>
#include <optional>
#include <string>

// What the page manager hands a page builder: the initialiser's arguments and the parameters
// the page type reads, already converted. Fields a page type does not use stay at their defaults.
struct VQUPageRequest {
    std::string controllerClassName;
    std::string initializer; // the initialiser's selector
    VQFPageType pageType = 0;
    std::string templatePath;
    std::optional<std::string> fetchURL; // the fetch query; none when the page fetches nothing
    std::optional<std::string> pageName;
    bool shouldDoServerUpdate = true;
    bool showBannerAd = false;

    // List and chart pages.
    std::optional<std::string> defaultCardType;
    std::optional<std::string> defaultCardTypeVariant;
    std::optional<std::string> defaultCardName;
    std::int64_t defaultCardSubtitleMinLines = 1;
    std::int64_t defaultCardSubtitleMaxLines = 1;
    std::optional<std::string> title;         // custom list: navigation title; text search: list title
    std::optional<std::string> listUpdateURL; // text search list
    bool showBuy = true;                      // chart
    std::optional<std::string> chartType;
    std::optional<std::string> initiallySelectedGenre;

    // Item pages and the review page; the template path becomes the item page's default template.
    std::optional<std::string> trackID;
    std::optional<std::string> artistID;
    std::optional<std::string> albumID;
    std::optional<std::string> name;
    std::optional<std::string> albumName;
    std::optional<std::string> artistName;
    std::optional<std::string> primaryImage;
};
