#pragma once
// Clipboard: the system's text clipboard behind a small interface. The
// platform layer installs the real one when the window opens; until then (and
// in tests) a clipboard that only remembers the text within the program
// serves, so copy and paste always work inside the game.

#include <memory>
#include <string>

namespace engine {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    /// The clipboard's text; empty when it holds none (or holds no text).
    virtual std::string get_text() const = 0;
    /// Replaces the clipboard's content with `text`.
    virtual void set_text(const std::string& text) = 0;
    virtual bool has_text() const { return !get_text().empty(); }

    /// The clipboard in use: the installed one, else the in-program one.
    static Clipboard& current();
    /// Installs `clipboard` (null goes back to the in-program one); returns the one it replaced.
    static std::shared_ptr<Clipboard> install(std::shared_ptr<Clipboard> clipboard);
};

} // namespace engine
