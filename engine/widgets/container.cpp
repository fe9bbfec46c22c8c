/*
 * Gathers layout changes into one deferred sort and gives subclasses the tools to place their
 * children. queue_sort marks the sort pending and schedules run_pending_sort, which calls the
 * subclass's _sort_children between two signals. A child's change also drops the container's own
 * minimum size, so the news climbs through nested containers.
 */
#include "engine/widgets/container.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.h"

namespace engine {

ENGINE_REGISTER_CLASS(Container)

Container::Container() { set_mouse_filter(MouseFilter::PASS); }
Container::Container(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::PASS); }

void Container::queue_sort() {
    sort_pending_ = true;
    // Outside the tree the request just stays pending; Container's _theme_changed queues it again
    // on entry.
    if (sort_scheduled_ || !is_inside_tree()) return;
    sort_scheduled_ = true;
    Handle<Container> self(this);
    get_tree()->call_deferred([self] {
        if (Container* c = self.get()) {
            c->sort_scheduled_ = false;
            // update_layout may have run the sort already, and then nothing is pending here.
            if (c->sort_pending_ && c->is_inside_tree()) c->run_pending_sort();
        }
    });
}

void Container::run_pending_sort() {
    // Cleared first, so a request made during the sort queues another.
    sort_pending_ = false;
    Handle<Container> self(this);
    pre_sort_children.emit();
    if (!self) return;
    _sort_children();
    if (!self) return;
    sort_children.emit();
}

void Container::child_layout_changed() {
    update_minimum_size();
    queue_sort();
}

std::vector<Control*> Container::get_sortable_children() const {
    std::vector<Control*> out;
    for (const auto& child : children()) {
        auto* c = dynamic_cast<Control*>(child.get());
        if (c && c->is_visible() && !c->is_set_as_top_level()) out.push_back(c);
    }
    return out;
}

void Container::fit_child_in_rect(Control* child, const Rect2& rect) {
    if (!child) return;
    Vec2 min = child->get_combined_minimum_size();
    Rect2 r = rect;
    int flags[2] = {child->get_h_size_flags(), child->get_v_size_flags()};
    for (int axis = 0; axis < 2; ++axis) {
        float& pos = axis == 0 ? r.position.x : r.position.y;
        float& size = axis == 0 ? r.size.x : r.size.y;
        float want = axis == 0 ? min.x : min.y;
        if (flags[axis] & SIZE_FILL) continue;
        // A slot of 100 and a minimum of 40 leave 60 spare: centre moves by 30, end by 60, begin
        // by 0.
        float spare = size - want;
        if (flags[axis] & SIZE_SHRINK_CENTER) pos += std::floor(spare * 0.5f);
        else if (flags[axis] & SIZE_SHRINK_END) pos += spare;
        size = want;
    }
    child->set_rect(r);
}

} // namespace engine
