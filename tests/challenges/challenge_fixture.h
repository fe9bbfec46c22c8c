#pragma once
// A scene tree with a stand-in level node, and helpers that play the level's
// part: add a challenge under it, start it, end the level.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "gameplay/challenges/challenge_events.h"
#include "gameplay/challenges/level_challenge.h"

class ChallengeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        level = tree.get_root()->make_child<engine::Node>("Level");
        saved_queries = ChallengeEvents::queries;
        ChallengeEvents::queries = {};
    }
    void TearDown() override { ChallengeEvents::queries = saved_queries; }

    /// Adds the challenge under the level (it enters the tree) and sets it up, as the level does.
    template <class T>
    T* add(std::unique_ptr<T> challenge) {
        T* raw = challenge.get();
        raw->challenge_state_changed.connect([this](LevelChallenge::State s) { states.push_back(s); });
        raw->challenge_progress_updated.connect([this] { ++progress_updates; });
        level->add_child(std::move(challenge));
        raw->setup(level->get_instance_id(), raw->get_challenge_type());
        return raw;
    }
    template <class T>
    T* add_new() {
        return add(std::make_unique<T>());
    }

    void complete_level() { ChallengeEvents::static_signals.level_complete.emit(level->get_instance_id()); }
    void fail_level() { ChallengeEvents::static_signals.level_fail.emit(level->get_instance_id()); }

    static void hit(double amount, bool from_arrow_tower = false) {
        ChallengeHit h;
        h.amount = amount;
        h.has_source = true;
        h.from_arrow_tower = from_arrow_tower;
        ChallengeEvents::static_signals.hit_applied.emit(h);
    }

    engine::SceneTree tree;
    engine::Node* level = nullptr;
    std::vector<LevelChallenge::State> states;
    int progress_updates = 0;
    ChallengeEvents::Queries saved_queries;
};
