#pragma once

#include <unordered_map>

#include "engine/net/WebClient.hpp"

namespace lf {

// The web client of builds without a network library (the browser page): every request finishes
// at once without an answer, as when the device is offline, so whatever the game sends stays
// queued for a later run instead of being reported as sent.
class OfflineWebClient : public WebClient {
public:
    Id start(WebRequest request) override;
    std::optional<WebResponse> takeFinished(Id id) override;

private:
    std::unordered_map<Id, WebResponse> finished_;
    Id nextId_ = 1;
};

} // namespace lf
