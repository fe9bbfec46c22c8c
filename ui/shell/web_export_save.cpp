/*
 * Shows the exported save in a dialog made of page elements, by composing one script and passing
 * it to WebPageBridge. The translated texts and the export string are gathered first, each is
 * quoted as a JavaScript literal, and the literals are joined into fixed code. Nothing is tracked
 * on this side afterwards: the close button's handler, which is part of the script, removes the
 * dialog.
 */
#include "ui/shell/web_export_save.h"

#include "utilities/router.h"
#include "utilities/save_system/save_system.h"
#include "utilities/services.h"
#include "utilities/string_utils.h"
#include "utilities/web_page_bridge.h"

namespace {
// The text as a JavaScript string literal: nothing in it can end the literal or the script.
std::string js_string(const std::string& text) {
    std::string out = "\"";
    // Unsigned matters: where char is signed, UTF-8 bytes from 0x80 up would be negative and fall
    // into the control character branch below. As it is, they pass through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            // Angle brackets become hex escapes, so "</p>" is written as \x3c/p\x3e and JavaScript
            // reads the same four characters back.
            case '<': out += "\\x3c"; break;
            case '>': out += "\\x3e"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    // JavaScript's \x takes exactly two digits, hence the zero padding: a tab,
                    // byte 9, becomes \x09. Those four characters and the terminator fit the
                    // buffer.
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}
}  // namespace

std::string WebExportSave::build_script(const std::string& title, const std::string& description,
                                        const std::string& export_string, const std::string& close_text) {
    // Every text goes in as a literal and reaches the page through textContent, never as markup.
    return "(function(){"
           "var o=document.createElement('div');"
           "o.style.cssText='position:fixed;inset:0;background:rgba(0,0,0,0.25);z-index:1000';"
           "var p=document.createElement('div');"
           "p.style.cssText='position:fixed;left:50%;top:50%;transform:translate(-50%,-50%);width:600px;"
           "max-width:80%;max-height:80%;overflow-y:auto;background:#1d2433;color:#fff;padding:24px;"
           "display:flex;flex-direction:column;gap:12px;z-index:1001;font-family:sans-serif';"
           "var t=document.createElement('h2');t.textContent=" + js_string(title) + ";"
           "var d=document.createElement('p');d.textContent=" + js_string(description) + ";"
           "var a=document.createElement('textarea');a.readOnly=true;a.style.height='400px';"
           "a.value=" + js_string(export_string) + ";a.onclick=function(){a.select();};"
           "var b=document.createElement('button');b.textContent=" + js_string(close_text) + ";"
           "b.style.alignSelf='flex-end';b.onclick=function(){p.remove();o.remove();};"
           "p.append(t,d,a,b);document.body.append(o,p);})();";
}

void WebExportSave::open_web_modal() {
    Services& s = services();
    const Router* router = s.find<Router>();
    const SaveSystem* save = s.find<SaveSystem>();
    // Without a Router the key itself serves as the text, so the dialog still opens.
    auto tr = [router](std::string_view key) { return router ? router->tr(key) : std::string(key); };
    std::string description = tr("EXPORT_WEB_SAVE_DESCRIPTION");
    // Removes every marker, since textContent would show it as plain characters. Each pass
    // shortens the text by 13, so the loop ends; the spaces around a marker stay.
    for (std::string::size_type at; (at = description.find("[import_icon]")) != std::string::npos;)
        description.erase(at, std::string("[import_icon]").size());
    // With no SaveSystem the text area opens empty.
    WebPageBridge::eval(build_script(tr("EXPORT_WEB_SAVE"), description,
                                     save ? save->generate_web_export_string() : std::string(), tr("CLOSE")));
}
