// Endless health curves, and sampling them anywhere.
#include "fuzz/fuzz_common.h"
#include "levels/health_curve.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    HealthCurve curve = HealthCurve::parse(fuzz::as_text(data, size), "fuzz");
    // Covers points far outside the curve too, even when parsing left it empty.
    for (double x : {-1e300, -1.0, 0.0, 0.5, 7.0, 1e300}) curve.sample(x);
    // Calling back() needs at least one point.
    if (!curve.empty()) curve.sample(curve.points().back().first);
    return 0;
}
