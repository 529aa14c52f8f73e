#pragma once

#include "platform/ui/Geometry.h"

#include <cstddef>
#include <vector>

// The image gallery's arithmetic: the page plan, slots and display order of the strip, and the
// crop and frames of the pictures on one collage page.
namespace VQUImageGalleryLayout {

// Pages of the images the server announced: the reserved page of 1, then pages of 5, then the rest.
std::vector<std::size_t> planPages(std::size_t images, bool firstPageReserved);

// Over the page sizes; 0 without pages. Beyond the last slot: the page count, or the slot count.
std::size_t pageForIndex(const std::vector<std::size_t>& pages, std::size_t index);
std::size_t pageStartIndexForIndex(const std::vector<std::size_t>& pages, std::size_t index);
std::size_t pageEndIndexForIndex(const std::vector<std::size_t>& pages, std::size_t index);
// Display index <-> slot: on even pages of more than one slot the first two trade places.
std::size_t newIndexFromIndex(const std::vector<std::size_t>& pages, std::size_t index, std::size_t page);

// The part of a picture a page shows: the top of a picture taller than 6:7, the middle of one
// wider than 4:3, else all of it.
platform::Rect croppedRegion(platform::Size image);

// One collage page of W x H with n pictures (1 to 5); mirrored pages have the primary on the right.
struct Page {
    double width = 0;
    double height = 0;
    std::size_t images = 1;
    bool mirrored = false;
    bool reserved = false;
    double columnWidth() const { return (width - 6) / 3; }
};

double primaryWidth(const Page& page);
double primaryMaxHeight(const Page& page);
double primaryX(const Page& page);
double primaryY(const Page& page, double height);
// Secondary picture k (1 to 4), placed after the view `previous`.
double secondaryWidth(const Page& page);
double secondaryMaxHeight(const Page& page, std::size_t k, const platform::Rect& previous);
double secondaryX(const Page& page, std::size_t k);
double secondaryY(const Page& page, std::size_t k, const platform::Rect& previous, double height);
// Which placed view a secondary picture k follows: 0 (the primary) or k - 1.
std::size_t previousViewIndex(const Page& page, std::size_t k);

struct Placement {
    platform::Rect frame;
    platform::Rect region; // of the (cropped) picture that shows
};
// The next picture's frame and the part of it that shows; `placed` holds the frames already
// placed, primary first.
Placement place(const Page& page, platform::Size image, const std::vector<platform::Rect>& placed);

} // namespace VQUImageGalleryLayout
