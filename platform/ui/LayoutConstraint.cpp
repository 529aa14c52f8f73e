/*
 * Turns visual format strings into constraints, keeps them on a view and resolves them into frames
 * for its items. The parser yields relations to the previous item or, with a null second item, to
 * the view's own edge; addConstraints stores them in a list attached to the view.
 * layoutWithConstraints then handles the horizontal and the vertical axis separately: it seeds
 * known lengths, sweeps the list to fill in missing positions and lengths, and writes the frames.
 * Nothing reports a conflict or an item left unresolved.
 */
#include "platform/ui/LayoutConstraint.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace platform {

namespace {

using Attribute = LayoutConstraint::Attribute;
// The list is cast back without a type check, so nothing else may be attached under this key.
constexpr const char* kConstraintsKey = "platform.layoutConstraints";

std::shared_ptr<LayoutConstraint> makeRelation(const ViewPtr& first, Attribute firstAttribute, const ViewPtr& second,
                                               Attribute secondAttribute, double constant) {
    auto relation = std::make_shared<LayoutConstraint>();
    relation->first_ = first;
    relation->firstAttribute_ = firstAttribute;
    relation->second_ = second;
    relation->secondAttribute_ = secondAttribute;
    relation->constant_ = constant;
    return relation;
}

// A gap between dashes: a number or a metric's name.
std::optional<double> visualFormatGap(const std::string& text, const LayoutConstraint::Metrics& metrics) {
    if (text.empty()) return std::nullopt;
    // A leading digit decides that this is a number, so a metric's name cannot start with one. The
    // cast is needed because isdigit is undefined for negative char values. A number too large for
    // a double makes stod throw and counts as no gap.
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        try {
            return std::stod(text);
        } catch (...) {
            return std::nullopt;
        }
    }
    auto found = metrics.find(text);
    return found == metrics.end() ? std::nullopt : std::optional<double>(found->second);
}

// What the resolver takes as an item's own size on an axis; below 0 when it has none.
double intrinsicLength(const View& view, bool vertical) {
    if (dynamic_cast<const Slider*>(&view)) return vertical ? Slider::kHeight : -1;
    if (dynamic_cast<const Label*>(&view) || dynamic_cast<const Button*>(&view)) {
        // The huge offer stands for unlimited room, so the size is that of text not wrapped by
        // width. A label's preferred width plays no part, as it applies only when no width is
        // offered.
        const Size size = view.sizeThatFits({100000, 100000});
        return vertical ? size.height : size.width;
    }
    return -1;
}

// An item's start and size on the axis being resolved, measured from the view's leading or top
// edge. An empty value means not known yet, which is different from 0.
struct ConstraintSpan {
    std::optional<double> position, length;
};

} // namespace

// Reads the format from left to right, with i at the next unread character. "|-10-[a(==50)]-[b]|"
// gives four relations: a leads at 10, a is 50 wide, b starts 8 after a, and b ends at the view's
// edge. Any error returns an empty list, never the part read so far.
LayoutConstraint::List LayoutConstraint::constraintsWithVisualFormat(const std::string& format, const Views& views,
                                                                     const Metrics& metrics) {
    std::string text = format;
    bool vertical = false;
    if (text.rfind("V:", 0) == 0) {
        vertical = true;
        text = text.substr(2);
    } else if (text.rfind("H:", 0) == 0) {
        text = text.substr(2);
    }
    const Attribute leading = vertical ? Attribute::Top : Attribute::Leading;
    const Attribute trailing = vertical ? Attribute::Bottom : Attribute::Trailing;
    const Attribute length = vertical ? Attribute::Height : Attribute::Width;
    List out;
    ViewPtr previous; // the item before the current gap
    bool edgeBefore = false;
    std::optional<double> gap;
    std::size_t i = 0;
    auto readGap = [&]() -> bool {
        // "-N-" or "-" (the standard spacing, 8) before an item or edge.
        if (i >= text.size() || text[i] != '-') {
            gap = 0;
            return true;
        }
        const auto end = text.find('-', i + 1);
        const auto bracket = text.find_first_of("[|", i + 1);
        // A second dash beyond the next bracket belongs to a later gap: in "[a]-[b]-20-[c]" the
        // first dash stands alone and means 8, although another dash follows.
        if (end == std::string::npos || (bracket != std::string::npos && bracket < end)) {
            gap = 8;
            i += 1;
            return true;
        }
        gap = visualFormatGap(text.substr(i + 1, end - i - 1), metrics);
        i = end + 1;
        // An unknown metric leaves the gap empty, and the caller then gives up the whole format.
        return gap.has_value();
    };
    if (i < text.size() && text[i] == '|') {
        edgeBefore = true;
        ++i;
        if (!readGap()) return {};
    }
    while (i < text.size() && text[i] == '[') {
        const auto close = text.find(']', i);
        if (close == std::string::npos) return {};
        std::string name = text.substr(i + 1, close - i - 1);
        std::optional<double> fixed;
        if (auto open = name.find('('); open != std::string::npos) {
            const auto inner = name.substr(open + 1, name.size() - open - 2);
            // Only an exact size is accepted: "[a(==50)]" passes, while "[a(50)]" and "[a(>=50)]"
            // fail.
            if (name.back() != ')' || inner.rfind("==", 0) != 0) return {};
            fixed = visualFormatGap(inner.substr(2), metrics);
            if (!fixed) return {};
            name = name.substr(0, open);
        }
        auto found = views.find(name);
        if (found == views.end() || !found->second) return {};
        const auto& item = found->second;
        // An item with neither a previous item nor an edge before it gets no leading relation. Its
        // position must then come from its trailing edge or from other constraints.
        if (previous)
            out.push_back(makeRelation(item, leading, previous, trailing, *gap));
        else if (edgeBefore)
            out.push_back(makeRelation(item, leading, nullptr, leading, *gap));
        if (fixed) out.push_back(makeRelation(item, length, nullptr, Attribute::NotAnAttribute, *fixed));
        previous = item;
        i = close + 1;
        if (!readGap()) return {};
        if (i < text.size() && text[i] == '|') {
            // The gap is negated because the resolver adds the constant to the view's extent: 10
            // before the edge of a 320 wide view means 320 - 10 = 310.
            out.push_back(makeRelation(item, trailing, nullptr, trailing, -*gap));
            ++i;
            break;
        }
    }
    // Leftover text, such as an item after the closing edge, or a format without items is an
    // error.
    if (i != text.size() || !previous) return {};
    return out;
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::constraintWithItem(const ViewPtr& first, Attribute firstAttribute,
                                                                       const ViewPtr& second, Attribute secondAttribute,
                                                                       double multiplier, double constant) {
    auto relation = makeRelation(first, firstAttribute, second, secondAttribute, constant);
    relation->multiplier_ = multiplier;
    return relation;
}

// The reference points into the list attached to the view, so use it before addConstraints or
// removeConstraints puts another list in its place.
const LayoutConstraint::List& constraints(const View& view) {
    static const LayoutConstraint::List none;
    auto list = std::static_pointer_cast<LayoutConstraint::List>(view.attachedObject(kConstraintsKey));
    return list ? *list : none;
}

void addConstraints(View& view, const LayoutConstraint::List& list) {
    // Changes are made to a copy, so a caller may pass constraints(view) itself as the list.
    // Duplicates are not filtered out.
    auto installed = std::make_shared<LayoutConstraint::List>(constraints(view));
    installed->insert(installed->end(), list.begin(), list.end());
    view.setAttachedObject(kConstraintsKey, installed);
    view.setNeedsLayout();
}

void removeConstraints(View& view, const LayoutConstraint::List& list) {
    auto installed = std::make_shared<LayoutConstraint::List>(constraints(view));
    // Constraints are matched by pointer, so an equal one built separately stays, while one added
    // twice goes entirely.
    std::erase_if(*installed, [&](const auto& c) { return std::find(list.begin(), list.end(), c) != list.end(); });
    view.setAttachedObject(kConstraintsKey, installed->empty() ? nullptr : installed);
    view.setNeedsLayout();
}

void layoutWithConstraints(View& view) {
    const auto& list = constraints(view);
    for (const bool vertical : {false, true}) {
        const double extent = vertical ? view.bounds().height() : view.bounds().width();
        // References into a std::map survive later insertions. The sweeps rely on this when they
        // hold one item's span while span() adds another's.
        std::map<View*, ConstraintSpan> spans;
        auto span = [&](const ViewPtr& item) -> ConstraintSpan& {
            auto [it, fresh] = spans.try_emplace(item.get());
            // An item's own size is filled in only when its span is created. Later calls leave the
            // length alone, so a fixed size, or the reset for stretched items, is not undone.
            if (fresh && intrinsicLength(*item, vertical) >= 0) it->second.length = intrinsicLength(*item, vertical);
            return it->second;
        };
        auto onAxis = [vertical](Attribute a) {
            return vertical ? (a == Attribute::Top || a == Attribute::Bottom || a == Attribute::Height || a == Attribute::CenterY)
                            : (a == Attribute::Leading || a == Attribute::Trailing || a == Attribute::Width ||
                               a == Attribute::CenterX);
        };
        // Fixed sizes go in before the sweeps and replace the item's own size.
        for (const auto& c : list)
            if (auto item = c->firstItem(); item && onAxis(c->firstAttribute()) &&
                                            c->firstAttribute() == (vertical ? Attribute::Height : Attribute::Width) &&
                                            !c->secondItem())
                span(item).length = c->constant();
        // An item held by both edges of the axis and given no size stretches between the edges,
        // whatever its own size, as a button pinned above and below does.
        std::map<View*, std::pair<ViewPtr, int>> edgeHeld;
        for (const auto& c : list) {
            auto item = c->firstItem();
            if (!item || c->secondItem() || !onAxis(c->firstAttribute())) continue;
            auto& [held, edges] = edgeHeld[item.get()];
            held = item;
            const Attribute a = c->firstAttribute();
            // Bit 1 marks the leading or top edge, 2 the trailing or bottom edge and 4 a fixed
            // size. Exactly 3 means both edges and no size, so the length is cleared and the
            // sweeps work it out: 10 from each edge of 320 gives 300. With a fixed size the sum is
            // 7 and that size stays.
            if (a == Attribute::Leading || a == Attribute::Top) edges |= 1;
            if (a == Attribute::Trailing || a == Attribute::Bottom) edges |= 2;
            if (a == Attribute::Width || a == Attribute::Height) edges |= 4;
        }
        for (auto& [raw, entry] : edgeHeld)
            if (entry.second == 3) span(entry.first).length.reset();
        // Each sweep fixes what the last one left open; a chain of n relations needs at most n sweeps.
        for (std::size_t sweep = 0; sweep <= list.size(); ++sweep) {
            for (const auto& c : list) {
                auto item = c->firstItem();
                if (!item || !onAxis(c->firstAttribute())) continue;
                auto& own = span(item);
                auto other = c->secondItem();
                switch (c->firstAttribute()) {
                case Attribute::Leading:
                case Attribute::Top:
                    if (!other) {
                        own.position = c->constant();
                    } else {
                        auto& before = span(other);
                        // A relation works in whichever direction has a value missing. With a at
                        // 10, 50 long and a gap of 8, b starts at 68. Given b at 68 instead, the
                        // lines below find a's length as 68 - 8 - 10 = 50, or its position as 68 -
                        // 8 - 50 = 10.
                        if (before.position && before.length) own.position = *before.position + *before.length + c->constant();
                        if (own.position && before.position && !before.length)
                            before.length = *own.position - c->constant() - *before.position;
                        if (own.position && before.length && !before.position)
                            before.position = *own.position - c->constant() - *before.length;
                    }
                    break;
                case Attribute::Trailing:
                case Attribute::Bottom:
                    // The trailing edge fills in the one value that is missing. In 320 with a
                    // constant of -10, a length of 50 gives position 260, and a position of 68
                    // gives length 242. If both are known already, neither changes.
                    if (own.length && !own.position) own.position = extent + c->constant() - *own.length;
                    if (own.position && !own.length) own.length = extent + c->constant() - *own.position;
                    break;
                case Attribute::CenterX:
                case Attribute::CenterY:
                    // Centring needs a length first: 50 in 320 with a constant of 0 starts at 135.
                    // Until one is known, the item waits for a later sweep.
                    if (own.length) own.position = (extent - *own.length) / 2 + c->constant();
                    break;
                default: break;
                }
            }
        }
        for (auto& [item, s] : spans) {
            // An item whose position was never found keeps its frame on this axis.
            if (!s.position) continue;
            Rect frame = item->frame();
            // An unknown length keeps the current one, and a negative one, from edges that cross,
            // becomes 0 when the frame is set. Each pass writes only its own axis, so the vertical
            // pass keeps the horizontal result.
            const double length = s.length.value_or(vertical ? frame.height() : frame.width());
            if (vertical)
                item->setFrame({frame.x(), *s.position, frame.width(), std::max(0.0, length)});
            else
                item->setFrame({*s.position, frame.y(), std::max(0.0, length), frame.height()});
        }
    }
}

} // namespace platform
