#pragma once
// The progress sections over the save file's sectioned text.

#include "engine/io/config_text.h"
#include "levels/save_sections.h"

class ConfigSaveSections : public SaveSections {
public:
    /// Reads and writes `config`, which must outlive this view.
    explicit ConfigSaveSections(engine::ConfigText& config) : config_(config) {}

    bool has_section(std::string_view section) const override;
    std::vector<std::string> section_keys(std::string_view section) const override;
    /// A text value reads as absent (the progress holds no texts).
    std::optional<PropValue> get_value(std::string_view section, std::string_view key) const override;
    void set_value(std::string_view section, std::string_view key, const PropValue& value) override;
    void erase_section(std::string_view section) override;

private:
    engine::ConfigText& config_;
};
