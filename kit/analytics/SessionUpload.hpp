#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/net/WebRequest.hpp"

namespace lf {

class Log;
class RequestManager;
class SessionOutbox;

// Sends the outbox's sessions to the games service and settles each by its answer:
// - 2xx: acknowledged, removed for good;
// - 400, 413, 422 (the report itself can never be taken): dropped, with a line;
// - 3xx: never followed; the session is kept and nothing more is sent until the next launch;
// - anything else (no answer, 401, 403, 404, 408, 429, 5xx...): kept and sent again after a pause
//   that grows with every failure in a row, for all sessions alike.
// Each cause is said once per launch. A session has at most one request in flight, and at most
// kMaxSending are in flight at once. Answers that arrive after the upload is gone are ignored.
class SessionUpload {
public:
    enum class Verdict { Acknowledged, Refused, Redirected, Retry };
    static constexpr size_t kMaxSending = 4;

    static Verdict judge(const WebResponse& response);

    // clock: seconds on a steady clock, the one the outbox's times use.
    SessionUpload(SessionOutbox& outbox, Log& log, std::function<double()> clock);
    ~SessionUpload();
    SessionUpload(const SessionUpload&) = delete;
    SessionUpload& operator=(const SessionUpload&) = delete;

    // Something may be posted now (cheap: asked every frame).
    bool hasDue();
    // Posts what is due to address through requests.
    void pump(RequestManager& requests, const std::string& address);
    void settle(const std::string& key, const WebResponse& response);
    // A redirect stopped the sending for this launch.
    bool stopped() const { return stopped_; }

private:
    void retry(const std::string& key, const WebResponse& response);
    void sayOnce(const std::string& cause, const std::string& line);

    SessionOutbox& outbox_;
    Log& log_;
    std::function<double()> clock_;
    std::set<std::string, std::less<>> said_;
    bool stopped_ = false;
    int failuresInRow_ = 0;
    double pausedUntil_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace lf
