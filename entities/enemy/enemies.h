#pragma once
// The enemy catalogue. The kinds are listed here; their rows and the
// catalogue service itself are built around this enum.

#include <array>
#include <optional>
#include <string_view>

class Enemies {
public:
    enum class Types {
        BASE,
        GRUNT,
        GRUNT_BOSS,
        GRUNT_ELITE,
        RUNNER,
        RUNNER_ELITE,
        RUNNER_BOSS,
        LEAPER,
        LEAPER_ELITE,
        LEAPER_BOSS,
        SLIME_BOSS,
        TWIN_BOSS,
        CENTIPEDE_BOSS,
        SHIELDER,
    };
    static constexpr int TYPE_COUNT = 14;

    /// The member's name ("GRUNT_ELITE"), as saves and content files write it.
    static std::string_view type_name(Types type);
    /// The member named `name`, or nothing for an unknown name.
    static std::optional<Types> type_from_name(std::string_view name);
};
