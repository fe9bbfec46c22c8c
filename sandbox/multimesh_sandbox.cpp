/*
 * Scatters the offsets once in the constructor and afterwards moves only the node itself, so the
 * cost per step doesn't grow with the number of copies. Drawing turns the offsets into sprite
 * instances and submits them together with one shared texture.
 */
#include "sandbox/multimesh_sandbox.h"

#include <cmath>
#include <numbers>

#include "engine/input/input_event.h"
#include "engine/random/rng.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "ui/project_colors.h"

ENGINE_REGISTER_CLASS(MultimeshSandbox)

namespace {

constexpr const char* TEXTURE_NAME = "multimesh_sandbox_square";

// A light square with a darker rim, so overlapping copies stay apart.
engine::Image square_picture(int side) {
    engine::Image image(side, side, ProjectColors::FOREGROUND);
    const engine::Color rim = ProjectColors::SUBTLE_FOREGROUND_2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (x < 3 || y < 3 || x >= side - 3 || y >= side - 3) {
                std::uint8_t* p = image.pixel(x, y);
                // Adding 0.5 before the cast rounds to nearest instead of cutting off: 0.5 gives
                // 128, not 127. Bytes past the third keep the value from the fill.
                p[0] = std::uint8_t(rim.r * 255.0f + 0.5f);
                p[1] = std::uint8_t(rim.g * 255.0f + 0.5f);
                p[2] = std::uint8_t(rim.b * 255.0f + 0.5f);
            }
    return image;
}

} // namespace

MultimeshSandbox::MultimeshSandbox(std::uint64_t seed) : engine::Node2D("MultimeshSandbox") {
    engine::Rng rng(seed);
    offsets_.reserve(INSTANCE_COUNT);
    for (int i = 0; i < INSTANCE_COUNT; ++i) {
        // The angle is drawn in its own statement, so the order of the two draws is fixed and a
        // seed gives the same layout each time.
        const float angle = rng.randf_range(0.0f, 2.0f * std::numbers::pi_v<float>);
        offsets_.push_back(engine::Vec2::from_angle(angle) * rng.randf_range(0.0f, MAX_OFFSET));
    }
}

void MultimeshSandbox::_ready() {
    set_position(START);
    // Without the reset the first frames could glide in from the node's earlier position.
    reset_physics_interpolation();
    set_physics_process(true);
    set_process_unhandled_input(true);
}

void MultimeshSandbox::restart() {
    set_position(START);
    reset_physics_interpolation();
}

void MultimeshSandbox::_physics_process(double delta) {
    // Y grows downward, so rising means subtracting; a step of 1/60 s moves 5 units.
    set_position(get_position() + engine::Vec2{0.0f, -RISE_SPEED * float(delta)});
}

void MultimeshSandbox::_unhandled_input(const engine::InputEvent& event) {
    if (event.type == engine::InputEvent::Type::MOUSE_BUTTON && event.pressed &&
        event.button == engine::MouseButton::LEFT)
        restart();
}

void MultimeshSandbox::_draw(engine::Canvas& canvas) {
    engine::TextureRegion region = canvas.textures().find(TEXTURE_NAME);
    // The square is painted only when the name isn't registered yet; later draws find it.
    if (!region.valid()) region = canvas.textures().add_named(TEXTURE_NAME, square_picture(int(SQUARE_SIZE)));
    std::vector<engine::SpriteInstance> instances;
    instances.reserve(offsets_.size());
    const engine::Color tint = ProjectColors::HIGHLIGHTED_FOREGROUND;
    for (const engine::Vec2& offset : offsets_) instances.push_back({engine::Transform2D::make(offset, 0.0f), tint});
    canvas.draw_sprites(region, instances);
}
