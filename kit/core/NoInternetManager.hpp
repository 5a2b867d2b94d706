#pragma once

#include "kit/core/BaseManager.hpp"

namespace lf {

// The kit's connectivity check; this game never blocks on the network, so it checks nothing.
class NoInternetManager : public BaseManager {
public:
    void CheckInternet() {}

protected:
    void onCreate() override;
    void onDestroy() override;
};

} // namespace lf
