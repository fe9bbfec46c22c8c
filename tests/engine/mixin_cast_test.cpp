#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/mixin_cast.h"
#include "engine/scene/node2d.h"

using namespace engine;

namespace {

class Hittable {
public:
    virtual ~Hittable() = default;
    virtual int hits() const = 0;
};

class Named {
public:
    virtual ~Named() = default;
    int tag = 7;
};

// The mixin behind a second base, so its part sits at a different offset in each kind.
class Walker : public Node2D, public Named, public Hittable {
public:
    int hits() const override { return 1; }
};
class Runner : public Walker {
public:
    int hits() const override { return 2; }
};
// Mixes it in below a base that lacks it: the same nearest registered class, a different answer.
class Plain : public Node2D {};
class LatePlain : public Plain, public Hittable {
public:
    int hits() const override { return 3; }
};

} // namespace

TEST(MixinCast, AnswersWhatDynamicCastAnswersForEveryKindAgainAndAgain) {
    std::vector<std::unique_ptr<Object>> objects;
    objects.push_back(std::make_unique<Walker>());
    objects.push_back(std::make_unique<Plain>());
    objects.push_back(std::make_unique<Runner>());
    objects.push_back(std::make_unique<LatePlain>());
    objects.push_back(std::make_unique<Node2D>());
    objects.push_back(std::make_unique<Walker>());
    for (int round = 0; round < 3; ++round) {
        for (const auto& o : objects) {
            Hittable* expected = dynamic_cast<Hittable*>(o.get());
            EXPECT_EQ(mixin_cast<Hittable>(o.get()), expected) << "round " << round;
            EXPECT_EQ(mixin_cast<Named>(o.get()), dynamic_cast<Named*>(o.get()));
            if (expected) EXPECT_EQ(mixin_cast<Hittable>(o.get())->hits(), expected->hits());
        }
    }
    const Object* constant = objects[2].get();
    EXPECT_EQ(mixin_cast<Hittable>(constant), dynamic_cast<const Hittable*>(constant));
    EXPECT_EQ(mixin_cast<Hittable>(static_cast<Object*>(nullptr)), nullptr);
}
