#pragma once
// DevConsoleOverlay: the developer console on screen, above the game. F1
// (the input action "toggle_console") opens and closes it; a typed line runs
// on Enter, Tab completes the command or its first argument. It works while
// the game is paused. The registry it shows is a DevConsole that outlives it.

#include "engine/scene/canvas_item.h"

class DevConsole;
namespace engine {
class Label;
class LineEdit;
}  // namespace engine

class DevConsoleOverlay : public engine::CanvasLayer {
    ENGINE_CLASS(DevConsoleOverlay, engine::CanvasLayer)

public:
    static constexpr const char* TOGGLE_ACTION = "toggle_console";
    static constexpr int LAYER = 128;
    static constexpr int SHOWN_LINES = 12;

    explicit DevConsoleOverlay(DevConsole& console);

protected:
    void _ready() override;
    void _input(const engine::InputEvent& event) override;

private:
    void refresh();
    void on_submitted(const std::string& text);

    DevConsole& console_;
    engine::Handle<engine::Label> output_;
    engine::Handle<engine::LineEdit> input_;
};
