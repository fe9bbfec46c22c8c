#pragma once
// SandboxScreen: the plain full-screen panel a sandbox lays its controls on,
// in the game's theme and background colour, letting the pointer through.

namespace engine {
class Node;
class Panel;
}

class SandboxScreen {
public:
    /// Adds the panel, named "Screen", under `parent` and returns it.
    static engine::Panel* make(engine::Node& parent);
};
