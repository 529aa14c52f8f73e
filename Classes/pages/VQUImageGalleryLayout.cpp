/*
 * Works out how slots are spread over the gallery's pages and where each picture of a page goes,
 * with no stored state. The slot functions walk the page sizes that planPages returns, so slots
 * are numbered from 0 across the whole strip. place joins the frame helpers: it takes a page's
 * pictures one at a time, primary first, and derives each frame from those already placed.
 */
#include "Classes/pages/VQUImageGalleryLayout.h"

#include <cmath>

using platform::Rect;
using platform::Size;

namespace VQUImageGalleryLayout {

// Twelve images with a reserved page give 1, 5, 5, 2; no images and no reserved page give an empty
// plan.
std::vector<std::size_t> planPages(std::size_t images, bool firstPageReserved) {
    std::vector<std::size_t> pages;
    if (firstPageReserved) pages.push_back(1);
    pages.insert(pages.end(), images / 5, 5);
    if (images % 5) pages.push_back(images % 5);
    return pages;
}

namespace {

struct GalleryPageSpan {
    std::size_t page, start, end; // end inclusive
    bool found;
};

// With pages 1, 5, 2, index 3 gives page 1, start 1, end 5. Index 8 is past the last slot and
// gives page 3, start and end 8.
GalleryPageSpan gallerySpanOf(const std::vector<std::size_t>& pages, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (index < start + pages[p]) return {p, start, start + pages[p] - 1, true};
        start += pages[p];
    }
    return {pages.size(), start, start, false};
}

// Rounded down in single precision, as the frames are compared.
double galleryFloorFloat(double x) { return std::floor(static_cast<float>(x)); }

} // namespace

std::size_t pageForIndex(const std::vector<std::size_t>& pages, std::size_t index) { return gallerySpanOf(pages, index).page; }

std::size_t pageStartIndexForIndex(const std::vector<std::size_t>& pages, std::size_t index) {
    return gallerySpanOf(pages, index).start;
}

std::size_t pageEndIndexForIndex(const std::vector<std::size_t>& pages, std::size_t index) {
    return gallerySpanOf(pages, index).end;
}

std::size_t newIndexFromIndex(const std::vector<std::size_t>& pages, std::size_t index, std::size_t page) {
    // Only the parity of `page` matters; the span comes from the index. The swap undoes itself, so
    // the same call converts both ways: on a first page of 5, 0 becomes 1 and 1 becomes 0.
    if (page % 2 == 1 || pages.empty()) return index;
    const auto span = gallerySpanOf(pages, index);
    if (span.start == span.end) return index;
    if (index == span.start) return span.start + 1;
    if (index == span.start + 1) return span.start;
    return index;
}

// A 600 x 1000 picture keeps its top 700; a 2000 x 900 one keeps a width of 1200 starting at x
// 400.
Rect croppedRegion(Size image) {
    const double iw = image.width, ih = image.height;
    if (iw * 7 < ih * 6) return {0, 0, iw, std::floor(static_cast<float>(iw * 7 / 6))};
    if (iw * 3 > ih * 4) {
        const double w = std::floor(ih * 4 / 3);
        return {std::ceil((iw - w) / 2), 0, w, ih};
    }
    return {0, 0, iw, ih};
}

// At width 306 a column is 100: the primary spans 1 to 203 and the side column 205 to 305, which
// leaves 1-point margins and 2-point gaps.
double primaryWidth(const Page& page) {
    if (page.images == 1) return page.width - 2;
    if (page.images == 2) return page.width / 2 - 2;
    return 2 * page.columnWidth() + 2;
}

// On pages of 4 or 5 a third of the height stays free for the pictures beneath the primary.
double primaryMaxHeight(const Page& page) {
    return page.images == 4 || page.images == 5 ? (page.height - 4) * 2 / 3 : page.height - 2;
}

double primaryX(const Page& page) {
    if (!page.mirrored || page.images == 1) return 1;
    return page.images == 2 ? page.width / 2 + 1 : page.columnWidth() + 3;
}

double primaryY(const Page& page, double height) {
    const double y = (page.height - height) / 2;
    if (page.images != 4 && page.images != 5) return y;
    return y - 25 > 1 ? y - 25 : 1;
}

double secondaryWidth(const Page& page) { return page.images == 2 ? page.width / 2 - 2 : page.columnWidth(); }

double secondaryMaxHeight(const Page& page, std::size_t k, const Rect& previous) {
    const double H = page.height;
    switch (page.images) {
    case 2: return H - 2;
    case 3: return (H - 3) / 2;
    // The 3 is the 2-point gap that secondaryY adds plus the 1-point bottom margin.
    case 4: return k != 3 ? (H - 3) / 2 : H - 3 - previous.y() - previous.height();
    default: return k == 1 ? H / 2 - 2 : H - 3 - previous.y() - previous.height();
    }
}

double secondaryX(const Page& page, std::size_t k) {
    const double W = page.width, c = page.columnWidth();
    const bool m = page.mirrored;
    switch (page.images) {
    case 2: return m ? 1 : W / 2 + 1;
    case 3: return m ? 1 : 2 * c + 5;
    case 4:
        if (k == 3) return c + 3;
        return m ? 1 : 2 * c + 5;
    default:
        if (k <= 2) return m ? 1 : 2 * c + 5;
        if (k == 3) return m ? c + 3 : 1;
        return m ? 2 * c + 5 : c + 3;
    }
}

double secondaryY(const Page& page, std::size_t k, const Rect& previous, double height) {
    if (page.images == 2) return (page.height - height) / 2;
    if (k == 1) return previous.y() - 25 > 1 ? previous.y() - 25 : 1;
    return previous.y() + previous.height() + 2;
}

// Pictures beneath the primary hang from it, the others from the one before. k must be at least 1,
// as k - 1 would wrap at 0.
std::size_t previousViewIndex(const Page& page, std::size_t k) {
    return (k >= 3 && page.images == 5) || (k == 3 && page.images == 4) ? 0 : k - 1;
}

Placement place(const Page& page, Size image, const std::vector<Rect>& placed) {
    Rect region = page.reserved ? Rect{0, 0, image.width, image.height} : croppedRegion(image);
    const auto cut = [&](double width, double maxHeight) {
        double h = page.reserved && placed.empty() ? width : region.height() * width / region.width();
        // Too tall a picture loses its bottom, not its scale: 600 x 700 at width 300 is 350 high,
        // so a limit of 280 cuts the region to 560. Whole points are compared, so a smaller excess
        // is let through.
        if (galleryFloorFloat(h) > galleryFloorFloat(maxHeight)) {
            region.size.height = region.height() * maxHeight / h;
            h = maxHeight;
        }
        return h;
    };
    if (placed.empty()) {
        const double w = page.reserved ? page.width : primaryWidth(page);
        const double h = cut(w, primaryMaxHeight(page));
        return {{page.reserved ? 0 : primaryX(page), primaryY(page, h), w, h}, region};
    }
    const std::size_t k = placed.size();
    const Rect previous = placed[previousViewIndex(page, k)];
    const double w = secondaryWidth(page);
    const double h = cut(w, secondaryMaxHeight(page, k, previous));
    return {{secondaryX(page, k), secondaryY(page, k, previous, h), w, h}, region};
}

} // namespace VQUImageGalleryLayout
