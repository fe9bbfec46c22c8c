#pragma once
// Build: the edition and platform flags as plain values, copied once from
// the entry object in the ready step and constant afterwards. Everything
// that runs after start-up reads its flags here.

#include <string>

class Services;

/// The edition and platform a binary is for. `compiled()` reads the flags
/// baked into this build; tests make their own.
struct BuildFlags {
    bool demo_build = false;
    bool playtest_build = false;
    bool release = false;
    bool web = false;
    bool mobile = false;
    std::string version = "0.0.0";

    static BuildFlags compiled();
    /// "v.<version>" then " - Demo", " - Playtest", " - Local" or nothing; the first rule that holds wins.
    std::string readable_version() const;
};

class Build {
public:
    explicit Build(Services& services);
    /// Copies the entry object's answers.
    void ready_step();

    bool is_demo = false;
    bool is_playtest = false;
    std::string version;
    bool is_build = false;
    bool is_web = false;
    std::string readable_version;
    /// Always true; the store-page button and the demo panels test it.
    bool has_released = true;
    bool is_mobile = false;

private:
    Services& services_;
};
