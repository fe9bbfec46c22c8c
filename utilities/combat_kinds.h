#pragma once
// Registers the status effects and boss kinds that live outside the combat
// core's own tables, so the status manager and the enemy catalogue can make
// them. Safe to call more than once.

void register_combat_kinds();
