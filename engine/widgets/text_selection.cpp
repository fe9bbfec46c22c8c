/*
 * Keeps a caret and an anchor, and works out moves, selections and erase ranges from them. Changes
 * mostly run through place, which clamps the caret and clears the anchor; move and press then put
 * the anchor back.
 */
#include "engine/widgets/text_selection.h"

#include <algorithm>
#include <cmath>

namespace engine {

int TextSelection::from() const { return has_selection() ? std::min(anchor_, caret_) : caret_; }
int TextSelection::to() const { return has_selection() ? std::max(anchor_, caret_) : caret_; }

void TextSelection::place(int position, int length) {
    caret_ = std::clamp(position, 0, std::max(0, length));
    anchor_ = -1;
}

void TextSelection::move(int position, int length, bool extend) {
    if (extend && anchor_ < 0) anchor_ = caret_;
    const int anchor = extend ? anchor_ : -1;
    // place clears anchor_, so it is saved first. With the caret at 3, extending to 7 keeps anchor
    // 3 and selects [3, 7).
    place(position, length);
    anchor_ = anchor;
}

void TextSelection::press(int position, int length, bool extend) {
    move(position, length, extend);
    // An anchor equal to the caret counts as no selection, yet a later extending move keeps it.
    if (!extend) anchor_ = caret_;
}

void TextSelection::select(int from, int to, int length) {
    anchor_ = std::clamp(from, 0, std::max(0, length));
    caret_ = std::clamp(to, 0, std::max(0, length));
}

void TextSelection::collapse_to(int position) {
    caret_ = position;
    anchor_ = -1;
}

void TextSelection::step(int direction, int length, bool extend) {
    if (has_selection() && !extend) place(direction < 0 ? from() : to(), length);
    else move(caret_ + direction, length, extend);
}

std::pair<int, int> TextSelection::erase_span(int direction) const {
    if (has_selection()) return {from(), to()};
    // At caret 0, Backspace gives {-1, 0}, so the caller must clamp.
    return direction < 0 ? std::pair{caret_ - 1, caret_} : std::pair{caret_, caret_ + 1};
}

int TextSelection::nearest_stop(const std::vector<float>& stops, float x) {
    int best = 0;
    float best_d = 1e30f;
    for (size_t i = 0; i < stops.size(); ++i) {
        const float d = std::abs(stops[i] - x);
        if (d < best_d) {
            best_d = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace engine
