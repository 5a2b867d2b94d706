#pragma once

#include <unordered_map>

#include "engine/net/WebClient.hpp"

namespace lf {

// The browser page's web client: every request goes out through the browser's own fetch(), which
// runs in the page's background and is polled here as any client is. Only addresses WebAddress
// allows are contacted; redirects are not followed (an answer that would redirect reads as status
// 300, the browser hiding which one it was), no cookie or credential is sent, and a POST of a few
// KB is marked keepalive, so it still goes out when the page closes right after. Cross-origin
// services answer the browser's CORS preflight, or the request ends without an answer.
class FetchWebClient : public WebClient {
public:
    // Answers longer than this end the request with an error, as on the desktop.
    static constexpr int kMaxResponseBytes = 1 << 20;

    Id start(WebRequest request) override;
    std::optional<WebResponse> takeFinished(Id id) override;

private:
    std::unordered_map<Id, WebResponse> refused_;
    Id nextId_ = 1;
};

} // namespace lf
