#pragma once
// Registers the status effects and boss kinds that live outside the combat
// core's own tables, so the status manager and the enemy catalogue can make
// them. The program's entry (GameMainLoop::start) calls it before the
// services come up; tests register the kinds they use. Safe to call more
// than once.

void register_combat_kinds();
