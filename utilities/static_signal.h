#pragma once
// Fresh class-wide signals made at run time, named "StaticSignal-<n>" from 0.
// The game's own class-wide signals are typed members of each class's
// nested StaticSignals holder instead; this is for code that needs one on
// the fly.

#include <string>

#include "engine/core/signal.h"

class StaticSignal {
public:
    /// A new signal without arguments; it lives for the rest of the run.
    static engine::Signal<>& create();
    /// The name given to the signal, or empty for one not made here.
    static std::string name_of(const engine::Signal<>& signal);
    /// Signals made so far.
    static int static_signal_id();
};
