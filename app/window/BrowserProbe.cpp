/*
 * Gives the page two functions that call back into the compiled code with a pointer to a Probe,
 * which holds the engine, the window and the text of the last answer. Each answer crosses as a C
 * string and is copied into a JavaScript string at once, so a later call may overwrite it. Outside
 * Emscripten builds nothing follows the include.
 */
#include "app/window/BrowserProbe.hpp"

#ifdef __EMSCRIPTEN__

#include <string>

#include <emscripten.h>

#include "app/Summary.hpp"
#include "app/window/GameWindow.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

struct Probe {
    Engine& engine;
    const GameWindow& window;
    // Owns the characters behind the returned pointers, which stay valid until the next answer is
    // stored.
    std::string answer;
};

} // namespace lf

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* lanternfall_state(void* data) {
    auto* probe = static_cast<lf::Probe*>(data);
    probe->answer = lf::Summary::json(probe->engine);
    return probe->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lanternfall_where(void* data, const char* name) {
    auto* probe = static_cast<lf::Probe*>(data);
    lf::GameObject* object = probe->engine.findObject(name);
    auto* rect = object ? object->getComponent<lf::RectTransform>() : nullptr;
    if (!rect) {
        return "";
    }
    lf::Vec2 at = probe->window.canvasToWindow(rect->worldRect().center());
    probe->answer = std::to_string(at.x) + "," + std::to_string(at.y);
    return probe->answer.c_str();
}
}

// clang-format off
EM_JS(void, publishProbe, (void* probe), {
    Module.lanternfall = {
        state: function() { return JSON.parse(UTF8ToString(_lanternfall_state(probe))); },
        where: function(name) {
            // The name's UTF-8 copy lives on the module's stack, so the stack pointer is put back
            // once the call has used it.
            var top = stackSave();
            var text = UTF8ToString(_lanternfall_where(probe, allocateUTF8OnStack(name)));
            stackRestore(top);
            if (!text) {
                return null;
            }
            var xy = text.split(',');
            return {x: Number(xy[0]), y: Number(xy[1])};
        }
    };
});
// clang-format on

namespace lf {

void BrowserProbe::expose(Engine& engine, const GameWindow& window) {
    publishProbe(new Probe{engine, window, {}});
}

} // namespace lf

#endif
