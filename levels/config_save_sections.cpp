/*
 * Forwards each call straight to the referenced ConfigText, so writes land there at once and
 * nothing is buffered; only reads are filtered, down to the kinds PropValue holds.
 */
#include "levels/config_save_sections.h"

#include <string>

#include "engine/core/log.h"

bool ConfigSaveSections::has_section(std::string_view section) const { return config_.has_section(section); }

std::vector<std::string> ConfigSaveSections::section_keys(std::string_view section) const {
    return config_.keys(section);
}

std::optional<PropValue> ConfigSaveSections::get_value(std::string_view section, std::string_view key) const {
    auto value = config_.get_value(section, key);
    // A missing key returns quietly, while a text value reaches the warning below.
    if (!value) return std::nullopt;
    if (auto b = std::get_if<bool>(&*value)) return PropValue{*b};
    if (auto i = std::get_if<std::int64_t>(&*value)) return PropValue{*i};
    if (auto r = std::get_if<double>(&*value)) return PropValue{*r};
    engine::log_warning("Save value " + std::string(section) + "/" + std::string(key) + " is a text; ignored");
    return std::nullopt;
}

void ConfigSaveSections::set_value(std::string_view section, std::string_view key, const PropValue& value) {
    // The visit passes on the concrete alternative, so a whole number is stored as an integer and
    // reads back as one.
    std::visit([&](auto v) { config_.set_value(section, key, engine::ConfigText::Value(v)); }, value);
}

void ConfigSaveSections::erase_section(std::string_view section) { config_.erase_section(section); }
