#pragma once

namespace lf {

class Engine;

// Opens the web pages the game asks for (the privacy page) where a player can read them: the
// desktop's browser through SDL, or a new tab of the page's own browser, opened from the handler
// of the tap that asked for it so that pop-up blockers let it through.
class PageOpener {
public:
    static void install(Engine& engine);
};

} // namespace lf
