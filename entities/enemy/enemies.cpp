#include "entities/enemy/enemies.h"

namespace {
constexpr std::array<std::string_view, Enemies::TYPE_COUNT> TYPE_NAMES = {
    "BASE",         "GRUNT",        "GRUNT_BOSS", "GRUNT_ELITE",  "RUNNER",    "RUNNER_ELITE",   "RUNNER_BOSS",
    "LEAPER",       "LEAPER_ELITE", "LEAPER_BOSS", "SLIME_BOSS", "TWIN_BOSS", "CENTIPEDE_BOSS", "SHIELDER",
};
} // namespace

std::string_view Enemies::type_name(Types type) {
    auto i = static_cast<size_t>(type);
    return i < TYPE_NAMES.size() ? TYPE_NAMES[i] : std::string_view{};
}

std::optional<Enemies::Types> Enemies::type_from_name(std::string_view name) {
    for (size_t i = 0; i < TYPE_NAMES.size(); ++i)
        if (TYPE_NAMES[i] == name) return static_cast<Types>(i);
    return std::nullopt;
}
