/*
 * Moves sessions from the outbox to the games service: pump() marks each due session as sending
 * and posts it, and the answer comes back through settle(), which acts on the verdict of judge().
 * The outbox keeps each session's own state, while the shared pause and the redirect stop kept
 * here hold back all sessions at once.
 */
#include "kit/analytics/SessionUpload.hpp"

#include "engine/platform/Log.hpp"
#include "kit/analytics/RequestManager.hpp"
#include "kit/analytics/SessionOutbox.hpp"

namespace lf {

namespace {
constexpr const char* kTag = "[Analytics Manager] ";
} // namespace

SessionUpload::Verdict SessionUpload::judge(const WebResponse& response) {
    if (!response.transportOk) {
        return Verdict::Retry;
    }
    long status = response.status;
    if (status >= 200 && status < 300) {
        return Verdict::Acknowledged;
    }
    if (status >= 300 && status < 400) {
        return Verdict::Redirected;
    }
    if (status == 400 || status == 413 || status == 422) {
        return Verdict::Refused;
    }
    return Verdict::Retry;
}

SessionUpload::SessionUpload(SessionOutbox& outbox, Log& log, std::function<double()> clock)
    : outbox_(outbox), log_(log), clock_(std::move(clock)) {}

// Callbacks still pending hold their own reference to this flag, so they can read it after the
// object is gone and must find it false before they touch a member.
SessionUpload::~SessionUpload() {
    *alive_ = false;
}

bool SessionUpload::hasDue() {
    double now = clock_();
    return !stopped_ && now >= pausedUntil_ && outbox_.sendingCount() < kMaxSending && outbox_.nextDue(now);
}

void SessionUpload::pump(RequestManager& requests, const std::string& address) {
    while (hasDue()) {
        SessionOutbox::Entry* entry = outbox_.nextDue(clock_());
        // Marked before the post, so that nextDue() skips it from now on; otherwise the loop would
        // pick the same session again.
        outbox_.markSending(entry->key);
        // The key is captured by copy, as the entry may have left the outbox before the answer
        // comes.
        requests.Post(address, entry->body,
                      [this, alive = alive_, key = entry->key](const WebResponse& response) {
                          if (*alive) {
                              settle(key, response);
                          }
                      });
    }
}

void SessionUpload::settle(const std::string& key, const WebResponse& response) {
    switch (judge(response)) {
    case Verdict::Acknowledged:
        failuresInRow_ = 0;
        outbox_.acknowledge(key);
        return;
    case Verdict::Refused:
        outbox_.refuse(key, response.status);
        return;
    case Verdict::Redirected:
        stopped_ = true;
        outbox_.release(key);
        sayOnce("redirect",
                std::string(kTag) + "The games service answered HTTP " + std::to_string(response.status) +
                    ", a redirect, which is not followed; sessions are kept and nothing more is sent "
                    "until the next launch");
        return;
    case Verdict::Retry:
        retry(key, response);
        return;
    }
}

void SessionUpload::retry(const std::string& key, const WebResponse& response) {
    double now = clock_();
    outbox_.retryLater(key, now);
    // retryLater() delays this session by its own count, pausedUntil_ delays all of them by the
    // shared one. An acknowledgement alone sets the shared count back to 0, so four requests
    // failing together raise it by four.
    pausedUntil_ = now + outbox_.retryDelay(++failuresInRow_);
    if (response.transportOk) {
        std::string status = std::to_string(response.status);
        sayOnce("HTTP " + status, std::string(kTag) + "The games service answered HTTP " + status +
                                      "; sessions are kept and sent again after growing pauses");
        return;
    }
    sayOnce("no answer", std::string(kTag) + "The games service did not answer (" + response.error +
                             "); sessions are kept and sent again after growing pauses");
}

void SessionUpload::sayOnce(const std::string& cause, const std::string& line) {
    if (said_.insert(cause).second) {
        log_.warning(line);
    }
}

} // namespace lf
