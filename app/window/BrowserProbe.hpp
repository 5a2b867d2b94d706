#pragma once

namespace lf {

class Engine;
class GameWindow;

// What the page's scripts may read of the running game, for the page's own smoke test:
// Module.lanternfall.state() is the summary line the desktop prints with --summary, and
// Module.lanternfall.where(name) the window position ({x, y} in CSS pixels) of the centre of the
// interface object of that name, or null while none is active. Browser builds only; both must outlive the
// page.
class BrowserProbe {
public:
    static void expose(Engine& engine, const GameWindow& window);
};

} // namespace lf
