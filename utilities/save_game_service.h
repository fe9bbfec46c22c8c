#pragma once
// What gameplay asks of the save system: write the whole current slot now.
// The save system implements it; until then the start-up installs a stand-in
// that only logs.

class SaveGameService {
public:
    virtual ~SaveGameService() = default;
    /// Writes the current save slot at once; false when saving is not active.
    virtual bool save_game() = 0;
};
