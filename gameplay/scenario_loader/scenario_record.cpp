/*
 * Parses the level name anew on each call, caching nothing.
 */
#include "gameplay/scenario_loader/scenario_record.h"

std::optional<LevelType> ScenarioRecord::level_type() const { return level_type_from_name(level); }
