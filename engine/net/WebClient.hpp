#pragma once

#include <cstdint>
#include <optional>

#include "engine/net/WebRequest.hpp"

namespace lf {

// Sends web requests in the background. The game's frame starts requests and polls them; neither
// call waits on the network. Used from one thread.
class WebClient {
public:
    using Id = uint64_t;

    virtual ~WebClient() = default;

    // Starts the request and returns at once.
    virtual Id start(WebRequest request) = 0;
    // The answer once the request has finished, handed out once; nullopt while it runs or when the id
    // is unknown.
    virtual std::optional<WebResponse> takeFinished(Id id) = 0;
};

} // namespace lf
