#pragma once

#include <functional>
#include <vector>

namespace lf {

class Component;

// Delayed and repeating calls on game time, cancelled per owning component.
class InvokeScheduler {
public:
    void add(const Component* owner, std::function<void()> call, double due, double rateSeconds);
    // Frame step 7: runs every call whose time has come (a repeating call at most once a frame).
    void runDue(double now);
    void cancelOwner(const Component* owner);
    bool hasOwner(const Component* owner) const;

private:
    struct Entry {
        const Component* owner;
        std::function<void()> call;
        double due;
        double rate; // below 0: once
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
};

} // namespace lf
