#pragma once
// Popup: a control that opens above everything else of its canvas layer at a
// given place, and closes on a press outside it or on Escape. Its children
// fill it; PopupPanel puts a panel behind them.

#include "engine/widgets/container.h"

namespace engine {

class Popup : public Container {
    ENGINE_CLASS(Popup, Container)

public:
    /// Drawn above other items of the layer.
    static constexpr int POPUP_Z = 4000;

    Popup();
    explicit Popup(std::string name);

    /// Opens at `rect` (canvas-layer coordinates). A zero size takes the minimum size.
    void popup(const Rect2& rect = {});
    /// Opens with its top-left corner at `position`, at its current size (at least its minimum).
    void popup_at(Vec2 position);
    /// Closes (hides) the pop-up.
    void close();
    bool is_open() const { return open_; }

    Vec2 get_minimum_size() const override;

    /// Before it shows.
    Signal<> about_to_popup;
    /// After it closed, by any means.
    Signal<> popup_hide;

protected:
    void _sort_children() override;
    /// The rect the children are placed in.
    virtual Rect2 content_rect() const { return {{}, get_size()}; }
    virtual Vec2 content_margins() const { return {}; }

private:
    void on_visibility();
    bool open_ = false;
};

} // namespace engine
