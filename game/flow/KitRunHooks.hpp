#pragma once

namespace lf {

class StageRun;

// Tells the publisher kit of every run once: a run that begins, new or resumed after a relaunch or
// a retry, opens a game at its stage; a run that ends closes it as won or lost.
class KitRunHooks {
public:
    static void attach(StageRun& run);
};

} // namespace lf
