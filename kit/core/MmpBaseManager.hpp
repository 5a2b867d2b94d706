#pragma once

#include <string>

#include "kit/core/BaseManager.hpp"

namespace lf {

// Base of an attribution backend; the dispatcher switches its object on and initialises it, then
// forwards events and consent to it. Every operation does nothing here.
class MmpBaseManager : public BaseManager {
public:
    virtual void Init() {}
    virtual void SendEvent(const std::string& /*eventName*/) {}
    virtual void SetConsent(bool /*consent*/) {}
};

} // namespace lf
