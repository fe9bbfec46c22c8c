#pragma once
// Leak checks and the GL driver. Mesa's driver keeps some memory reachable
// only from its own globals and is unloaded when the context is torn down;
// from then on LeakSanitizer sees that memory as leaked, and cannot even name
// the driver in its report, so no suppression can single it out. In
// AddressSanitizer builds the driver is therefore kept loaded until the
// process ends. Real leaks, ours or the driver's, are still reported.

namespace engine {

/// Keeps the loaded Mesa GL driver mapped until exit. Does nothing outside
/// AddressSanitizer builds. Call once a GL context exists.
void keep_gl_driver_loaded_for_leak_checks();

} // namespace engine
