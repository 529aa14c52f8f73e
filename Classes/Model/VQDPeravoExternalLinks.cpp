/*
 * Prepares an item's links for a sectioned table by capping section numbers, counting the rows of
 * each section and dropping unusable links. Row lookup scans the list from the front, so rows keep
 * the order in which the links were given. The constructor's order matters: counts rest on capped
 * sections, and pruning lowers those counts as it erases.
 */
#include "Classes/Model/VQDPeravoExternalLinks.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQDLinkOpenability.h"

#include <algorithm>

VQDPeravoExternalLinks::VQDPeravoExternalLinks(Links links) : links_(std::move(links)) {
    // A list may hold holes from its producer; they are no rows.
    std::erase(links_, nullptr);
    capLinkSections();
    countLinks();
    pruneUnusableLinks();
}

// Capping rewrites the links' own sections, so raising the maximum later does not restore them:
// section 5 capped to 3 stays 3 when the maximum returns to 6.
void VQDPeravoExternalLinks::setMaximumSectionCount(std::uint64_t count) {
    count = std::min(count, kMaximumSectionCount);
    if (count == maximumSectionCount_) return;
    maximumSectionCount_ = count;
    capLinkSections();
    countLinks();
}

std::uint64_t VQDPeravoExternalLinks::linkCountForSection(std::uint64_t section) const {
    return section < linkCounts_.size() ? linkCounts_[section] : 0;
}

std::shared_ptr<PeravoExternalLink> VQDPeravoExternalLinks::externalLinkForRow(std::uint64_t row, std::uint64_t section) const {
    for (const auto& link : links_) {
        if (link->section() != section) continue;
        if (row == 0) return link;
        --row;
    }
    return nullptr;
}

void VQDPeravoExternalLinks::capLinkSections() {
    for (const auto& link : links_)
        if (link->section() > maximumSectionCount_) link->setSection(static_cast<std::uint32_t>(maximumSectionCount_));
}

void VQDPeravoExternalLinks::countLinks() {
    linkCounts_.assign(maximumSectionCount_, 0);
    for (const auto& link : links_)
        if (link->section() < maximumSectionCount_) ++linkCounts_[link->section()];
}

void VQDPeravoExternalLinks::pruneUnusableLinks() {
    // Walking from the end keeps the indexes still to be visited valid after an erase.
    for (std::size_t i = links_.size(); i-- > 0;) {
        const auto& link = links_[i];
        auto url = link->actionURLString();
        // A link without a URL is kept, as there is nothing to test.
        if (!url || VQDLinkOpenability::canOpen(url)) continue;
        auto fallback = link->fallbackTitle();
        if (fallback && !fallback->empty()) continue;
        if (link->section() < linkCounts_.size()) --linkCounts_[link->section()];
        links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
