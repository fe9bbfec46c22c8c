// The enemy mark and the cursor: marking a second enemy releases the first,
// TARGET's reach, auto-marking, and picking up under the portrait zoom.

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/scene/canvas_item.h"
#include "gameplay/cursor/cursor.h"
#include "gameplay/enemy_target/enemy_target.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_camera.h"
#include "gameplay/level/level_world.h"
#include "gameplay/status/status_component.h"
#include "gameplay/status_effects/status_effect.h"
#include "runtime_fixture.h"
#include "utilities/pick_up_target.h"

using core_test::RuntimeFixture;
using engine::Vec2;

namespace {
bool vulnerable(Enemy* e) {
    return e && e->status_component && e->status_component->get_status_effect(Status::Type::ENEMY_VULNERABLE);
}

void press_target(RuntimeFixture& rf, Vec2 screen) {
    rf.f.tree->push_input(engine::InputEvent::mouse_button_event(engine::MouseButton::RIGHT, true, screen));
    rf.f.tree->push_input(engine::InputEvent::mouse_button_event(engine::MouseButton::RIGHT, false, screen));
}

/// A dropped gem stand-in: an area on the "Gem" layer that counts its pick-ups.
class Pickup : public engine::Node2D, public PickUpTarget {
public:
    int picked = 0;
    void pick_up() override { ++picked; }
    void place(Vec2 at) {
        set_position(at);
        LevelWorld* world = LevelWorld::of(this);
        world_ = engine::Handle<LevelWorld>(world);
        body_ = world->collision().add_circle(get_instance_id(), at, 10.0f, "Gem");
    }
    ~Pickup() override {
        if (LevelWorld* w = world_.get()) w->collision().remove_body(body_);
    }

private:
    engine::Handle<LevelWorld> world_;
    CollisionCheck::BodyId body_ = CollisionCheck::NULL_BODY;
};
} // namespace

TEST(EnemyMark, MarkingASecondEnemyReleasesTheFirstBeforeMarkingIt) {
    RuntimeFixture rf;
    rf.upgrades().set(UpgradeId::TARGETTING, 1, 1);
    Level& level = rf.start();
    EnemyTarget* mark = level.get_enemy_target();
    ASSERT_TRUE(mark && mark->active);
    Enemy* a = rf.standing_grunt({-300, 300});
    Enemy* b = rf.standing_grunt({300, 300});
    rf.ticks(1);
    std::vector<std::string> seen;
    mark->target_removed.connect([&] { seen.push_back(vulnerable(a) ? "removed, a still marked" : "removed"); },
                                 rf.picker);
    mark->target_changed.connect([&](engine::ObjectId id) { seen.push_back(id == a->get_instance_id() ? "a" : "b"); },
                                 rf.picker);

    press_target(rf, rf.on_screen({-300 + 30, 300}));  // within 50 units
    EXPECT_FALSE(mark->get_current_target());          // completes one physics step later
    rf.ticks(1);
    EXPECT_EQ(mark->get_current_target(), a);
    EXPECT_TRUE(vulnerable(a));
    EXPECT_TRUE(level.is_marked_enemy(*a));

    seen.clear();
    press_target(rf, rf.on_screen({-300, 300}));  // the marked enemy again: nothing changes
    press_target(rf, rf.on_screen({0, 300}));     // nobody within reach: the mark stays
    rf.ticks(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(mark->get_current_target(), a);

    mark->target(*b);
    EXPECT_FALSE(vulnerable(a));  // released at once
    rf.ticks(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"removed", "b"}));
    EXPECT_TRUE(vulnerable(b));
    EXPECT_FALSE(vulnerable(a));
    EXPECT_EQ(mark->get_current_target(), b);
}

TEST(EnemyMark, WithAutoTargetTheMarkPassesOnWhenTheMarkedEnemyGoes) {
    RuntimeFixture rf;
    rf.upgrades().set(UpgradeId::TARGETTING_AUTO, 1, 1);
    Level& level = rf.start();
    EnemyTarget* mark = level.get_enemy_target();
    Enemy* a = rf.standing_grunt({-300, 300});
    Enemy* b = rf.standing_grunt({300, 300});
    rf.ticks(1);
    a->cached_targetting_priority = -10;
    b->cached_targetting_priority = -20;
    mark->target(*a);
    rf.ticks(1);
    ASSERT_EQ(mark->get_current_target(), a);
    a->is_dead = true;
    a->destroy();
    rf.ticks(2);
    EXPECT_EQ(mark->get_current_target(), b);
    EXPECT_TRUE(vulnerable(b));
}

TEST(Cursor, PicksUpUnderThePortraitZoomWhereTheGemIsDrawn) {
    RuntimeFixture rf;
    Level& level = rf.start();
    // The level's own cursor, on its layer above everything.
    Cursor* cursor = Cursor::get_active_cursor();
    ASSERT_TRUE(cursor);
    ASSERT_TRUE(level.is_ancestor_of(cursor));
    EXPECT_EQ(static_cast<engine::CanvasLayer*>(cursor->get_parent())->layer, Cursor::CANVAS_LAYER);
    LevelCamera* camera = level.get_camera();
    camera->zoom_to(1.35);
    camera->set_position({150, 80});
    auto* gem = level.make_child<Pickup>();
    gem->place({400, 250});
    rf.ticks(1);
    // Where the gem shows on screen under the zoom, not where a zoom of 1 would put it.
    const Vec2 screen = rf.on_screen({400, 250});
    EXPECT_GT(screen.distance_to(Vec2{400, 250} + Vec2{640, 360}), 50.0f);
    rf.f.tree->push_input(engine::InputEvent::mouse_motion_event(screen));
    rf.ticks(2);
    EXPECT_EQ(gem->picked, 1);
    EXPECT_LT(cursor->get_area_position().distance_to({400, 250}), 0.01f);

    // A press shrinks the drawn arrow and resets the distance the option items measure.
    rf.click(screen + Vec2{30, 0});
    EXPECT_EQ(cursor->get_scale_spring()->target.as_vec2(), (Vec2{Cursor::PRESSED_SCALE, Cursor::PRESSED_SCALE}));
    EXPECT_FLOAT_EQ(float(cursor->get_distance_moved_since_last_click()), 0.0f);
    rf.click(screen + Vec2{30, 0}, false);
    EXPECT_EQ(cursor->get_scale_spring()->target.as_vec2(), (Vec2{1, 1}));
}
