#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lf {

// Mono samples at a fixed rate, shared between the sources that play them.
struct AudioClip {
    static constexpr int kSampleRate = 44100;
    std::string name;
    std::vector<float> samples;

    double lengthSeconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

using ClipRef = std::shared_ptr<const AudioClip>;

} // namespace lf
