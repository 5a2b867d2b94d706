/*
 * Answers each request with an error as soon as it is started; the result waits in finished_ under
 * its id until takeFinished moves it out, once.
 */
#include "engine/net/OfflineWebClient.hpp"

namespace lf {

WebClient::Id OfflineWebClient::start(WebRequest request) {
    Id id = nextId_++;
    WebResponse offline;
    offline.error = "no network in this build (" + request.url + " not contacted)";
    finished_.emplace(id, std::move(offline));
    return id;
}

std::optional<WebResponse> OfflineWebClient::takeFinished(Id id) {
    auto it = finished_.find(id);
    if (it == finished_.end()) {
        return std::nullopt;
    }
    WebResponse out = std::move(it->second);
    finished_.erase(it);
    return out;
}

} // namespace lf
