#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class PeravoExternalLink;

// The links of an item grouped by section, as a table shows them. At construction it caps the
// section numbers (changing the links themselves), counts the links of each section and drops
// links that can be neither opened nor replaced by their fallback. Links capped into the section
// just past the last counted one stay in the list but are counted nowhere.
class VQDPeravoExternalLinks {
public:
    using Links = std::vector<std::shared_ptr<PeravoExternalLink>>;
    static constexpr std::uint64_t kMaximumSectionCount = 6;

    VQDPeravoExternalLinks() : VQDPeravoExternalLinks(Links{}) {}
    explicit VQDPeravoExternalLinks(Links links);
    static VQDPeravoExternalLinks externalLinksWithArray(Links links) { return VQDPeravoExternalLinks(std::move(links)); }

    std::uint64_t maximumSectionCount() const { return maximumSectionCount_; }
    // Never above 6; a change caps and counts again but does not prune.
    void setMaximumSectionCount(std::uint64_t count);

    std::uint64_t linkCountForSection(std::uint64_t section) const;
    std::shared_ptr<PeravoExternalLink> externalLinkForRow(std::uint64_t row, std::uint64_t section) const;
    const Links& externalLinks() const { return links_; }

private:
    void capLinkSections();
    void countLinks();
    void pruneUnusableLinks();

    Links links_;
    std::uint64_t maximumSectionCount_ = kMaximumSectionCount;
    std::vector<std::uint64_t> linkCounts_;
};
