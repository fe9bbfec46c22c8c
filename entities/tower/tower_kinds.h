#pragma once
// The five tower kinds join the game: their scenes in the tower catalogue,
// and the fire tower's ball as every explosion's fireball. The program calls
// this once at start-up; tests and sandbox scenes call it for their own
// catalogue.

class Towers;

void register_tower_kinds(Towers& towers);
