/*
 * Checks an address and hands it to an opener installed at run time, and builds query strings for
 * such addresses. The scheme test comes before the opener test, so a bad address is reported even
 * where no browser is available.
 */
#include "ui/external_page.h"

#include <cstdio>

#include "engine/core/log.h"

// A static inside the function is built on first use, so set_opener() works even from another
// file's static initialiser.
ExternalPage::Opener& ExternalPage::opener() {
    static Opener o;
    return o;
}

void ExternalPage::set_opener(Opener o) { opener() = std::move(o); }

void ExternalPage::open(std::string_view url) {
    // The comparison is case-sensitive and needs the full prefix, so an empty string or a bare
    // host name is refused.
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    if (!web) {
        engine::log_warning("ExternalPage: refusing to open '" + std::string(url) + "'");
        return;
    }
    if (!opener()) {
        engine::log_info("ExternalPage: no browser here for " + std::string(url));
        return;
    }
    opener()(std::string(url));
}

namespace {
std::string encode(std::string_view s) {
    std::string out;
    // The bytes must be unsigned: a negative char would print as eight hex digits instead of two.
    // The four-byte buffer holds the percent sign, two digits and the terminator.
    for (unsigned char c : s) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}
} // namespace

std::string ExternalPage::with_query(std::string_view url,
                                     const std::vector<std::pair<std::string, std::string>>& query) {
    std::string out(url);
    // For "page?x=1" and the pair b, "c d" the separator starts as "&", giving "page?x=1&b=c%20d".
    // Without a "?" the first pair gets one and later pairs get "&".
    char sep = out.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [k, v] : query) {
        out += sep;
        out += encode(k) + "=" + encode(v);
        sep = '&';
    }
    return out;
}
