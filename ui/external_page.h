#pragma once
// ExternalPage: opens an address in the system's web browser. The platform
// installs the opener at start; without one, the request is only logged.
// Addresses come from the game's settings, never from outside input.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ExternalPage {
public:
    using Opener = std::function<void(const std::string& url)>;

    /// Installs the platform's opener (null removes it).
    static void set_opener(Opener opener);
    /// Opens `url`; an empty or non-web address is refused with a warning.
    static void open(std::string_view url);
    /// `url` with query pairs appended ("?" or "&" as needed, values percent-encoded).
    static std::string with_query(std::string_view url, const std::vector<std::pair<std::string, std::string>>& query);

private:
    static Opener& opener();
};
