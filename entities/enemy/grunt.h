#pragma once
// The grunt family (grunt, grunt boss, grunt elite): plain walkers on the
// rounded paths; only their numbers differ.

#include <memory>

#include "entities/enemy/enemy.h"

class Grunt : public Enemy {
    ENGINE_CLASS(Grunt, Enemy)

public:
    /// A grunt-family enemy of `type`, its children built.
    static std::unique_ptr<Grunt> make(Enemies::Types type);

    void configure() override;
};
