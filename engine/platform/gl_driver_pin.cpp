#include "engine/platform/gl_driver_pin.h"

#if defined(__SANITIZE_ADDRESS__)
#define COREHOLD_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COREHOLD_LEAK_CHECKED 1
#endif
#endif

#if defined(COREHOLD_LEAK_CHECKED)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace engine {

void keep_gl_driver_loaded_for_leak_checks() {
#if defined(COREHOLD_LEAK_CHECKED)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            // Mesa's drivers: "<name>_dri.so" (classic loader) or "libgallium-*.so".
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "/libgallium"))) {
                // RTLD_NOLOAD only marks the loaded object; RTLD_NODELETE keeps it mapped.
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

} // namespace engine
