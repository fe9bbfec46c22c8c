#pragma once
// What gameplay asks of the play timer: the seconds played on this save.
// The play timer implements it; until then a stand-in answers 0.

class PlayTimeService {
public:
    virtual ~PlayTimeService() = default;
    /// Real seconds played on the current save.
    virtual double time() const = 0;
    /// False once the save failed its content check; its times are then not trusted.
    virtual bool is_valid() const { return true; }
};
