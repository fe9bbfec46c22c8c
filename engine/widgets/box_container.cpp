/*
 * Lays out children along one axis in two steps: it collects their minimum sizes, then hands out
 * the remaining length and places each child with fit_child_in_rect. The same arithmetic serves
 * both directions, with `along` or `total` for the main axis and `across` for the other. Setters
 * only queue a new sort.
 */
#include "engine/widgets/box_container.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_CLASS(BoxContainer)

BoxContainer::BoxContainer(bool vertical) : vertical_(vertical) {}

void BoxContainer::set_vertical(bool vertical) {
    if (vertical_ == vertical) return;
    vertical_ = vertical;
    // Swapping the axes changes the minimum size as well as the placement; alignment changes
    // placement alone.
    update_minimum_size();
    queue_sort();
}

void BoxContainer::set_alignment(AlignmentMode alignment) {
    alignment_ = alignment;
    queue_sort();
}

Vec2 BoxContainer::get_minimum_size() const {
    auto kids = get_sortable_children();
    float along = 0.0f, across = 0.0f;
    for (Control* c : kids) {
        Vec2 m = c->get_combined_minimum_size();
        along += vertical_ ? m.y : m.x;
        across = std::max(across, vertical_ ? m.x : m.y);
    }
    // n children have n - 1 gaps; the guard keeps an empty box from getting -1 of them.
    if (!kids.empty()) along += static_cast<float>(get_theme_constant("separation") * (static_cast<int>(kids.size()) - 1));
    return vertical_ ? Vec2{across, along} : Vec2{along, across};
}

void BoxContainer::_sort_children() {
    auto kids = get_sortable_children();
    if (kids.empty()) return;
    const float sep = static_cast<float>(get_theme_constant("separation"));
    const Vec2 size = get_size();
    const float total = vertical_ ? size.y : size.x;
    const float across = vertical_ ? size.x : size.y;

    struct Entry {
        float min;
        float final_size;
        bool stretch;
    };
    std::vector<Entry> entries;
    float min_sum = 0.0f, stretch_space = 0.0f, ratio_sum = 0.0f;
    for (Control* c : kids) {
        Vec2 m = c->get_combined_minimum_size();
        float mn = vertical_ ? m.y : m.x;
        bool expand = ((vertical_ ? c->get_v_size_flags() : c->get_h_size_flags()) & SIZE_EXPAND) != 0;
        entries.push_back({mn, mn, expand});
        min_sum += mn;
        if (expand) {
            // Expanding children share their own minimums plus the spare space, not just the
            // spare.
            stretch_space += mn;
            ratio_sum += c->get_stretch_ratio();
        }
    }
    min_sum += sep * static_cast<float>(kids.size() - 1);
    // If the box is too small, spare is 0 and the row runs past its end.
    float spare = std::max(0.0f, total - min_sum);
    stretch_space += spare;

    // Share the space by ratio; a child whose share is below its minimum keeps
    // its minimum and drops out of the sharing, and the rest share again.
    bool stretched = ratio_sum > 0.0f;
    // Example: length 300, no separation, equal ratios, minimums 150, 50, 50. The first share of
    // 100 is below 150, so that child drops out and the others get 75 each. Every refit removes
    // one child, so the loop ends.
    while (ratio_sum > 0.0f) {
        bool refit = false;
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            if (!e.stretch) continue;
            float ratio = kids[i]->get_stretch_ratio();
            float share = stretch_space * ratio / ratio_sum;
            if (share < e.min) {
                e.stretch = false;
                ratio_sum -= ratio;
                stretch_space -= e.min;
                e.final_size = e.min;
                refit = true;
                break;
            }
            e.final_size = share;
        }
        if (!refit) break;
    }

    float pos = 0.0f;
    if (!stretched) {
        if (alignment_ == AlignmentMode::CENTER) pos = std::floor(spare * 0.5f);
        else if (alignment_ == AlignmentMode::END) pos = spare;
    }
    for (size_t i = 0; i < kids.size(); ++i) {
        // Rounding edges instead of sizes stops errors adding up: three children of 33.33 get
        // edges 0, 33, 67, 100.
        float from = std::round(pos);
        float to = std::round(pos + entries[i].final_size);
        Rect2 r = vertical_ ? Rect2(0, from, across, to - from) : Rect2(from, 0, to - from, across);
        fit_child_in_rect(kids[i], r);
        pos += entries[i].final_size + sep;
    }
}

} // namespace engine
