#pragma once
// CallSite: where a call was made, taken as a defaulted argument
// (`CallSite site = CallSite::current()`). It is std::source_location where
// the standard library has it; clang 14 with libstdc++ 12 does not, so there
// it is made of the compiler built-ins that std::source_location uses.

#include <version>
#if __has_include(<source_location>)
#include <source_location>
#endif

#if defined(__cpp_lib_source_location)
using CallSite = std::source_location;
#else
class CallSite {
public:
    static constexpr CallSite current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) noexcept {
        CallSite site;
        site.file_ = file;
        site.line_ = line;
        return site;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    const char* file_ = "";
    unsigned line_ = 0;
};
#endif
