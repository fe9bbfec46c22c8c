#pragma once
// DialogWidgets: the small builders the meta dialogs lay themselves out with:
// named children, labels in the game's type sizes, flat panels and rows.

#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/scene/node.h"
#include "engine/widgets/box_container.h"
#include "engine/widgets/label.h"
#include "engine/widgets/margin_container.h"
#include "engine/widgets/style_box.h"

class DialogWidgets {
public:
    /// A new child of `parent` named `name`.
    template <class T, class... A>
    static T* named(engine::Node* parent, std::string_view name, A&&... args) {
        T* node = parent->make_child<T>(std::forward<A>(args)...);
        node->set_name(std::string(name));
        return node;
    }
    /// A label of `size` pixels in `color`; it lets the pointer through.
    static engine::Label* label(engine::Node* parent, std::string_view name, const std::string& text, int size,
                                engine::Color color);
    /// A vertical or horizontal box with `separation` pixels between children.
    static engine::BoxContainer* box(engine::Node* parent, std::string_view name, bool vertical, int separation);
    /// A margin container with the same margin on the four sides.
    static engine::MarginContainer* margins(engine::Node* parent, std::string_view name, int margin);
    /// A flat style box of `color` with rounded corners and inner margins.
    static engine::StyleBox flat(engine::Color color, float radius, float content_margin = 16.0f);
};
