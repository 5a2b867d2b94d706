/*
 * Starts requests on the engine's web client and keeps each one's id and callback until its answer
 * is in. Post, SendPost and SendGet all go through send; a later onFrame or onPausedTick asks for
 * the answer by id, and finish logs a failure and calls back. Addresses and the values in them
 * come from the kit root, looked up anew on each call because it or its parts may be absent; the
 * text is then empty.
 */
#include "kit/analytics/RequestManager.hpp"

#include "kit/ab/ABTestingManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/net/WebAddress.hpp"
#include "engine/platform/Log.hpp"
#include "kit/analytics/ServiceAddress.hpp"
#include "kit/core/BKDataManager.hpp"
#include "kit/core/BKManager.hpp"

namespace lf {

namespace {

// An answer with status 404 gives "HTTP 404"; without any answer there is no status to show, so
// the client's error text is used.
std::string failureText(const WebResponse& response) {
    return response.transportOk ? "HTTP " + std::to_string(response.status) : response.error;
}

} // namespace

void RequestManager::onCreate() {
    registerIn(&BKManager::requestManager);
    facts_ = DeviceFacts::collect(kDeviceKeySalt);
}

void RequestManager::onStart() {
    // The answer may come late, so the lambda captures nothing and looks up the root when it is
    // called. An empty id leaves the stored one as it was.
    advertisingIdSource([](std::string id) {
        BKManager* root = bkManager();
        if (!id.empty() && root && root->dataManager) {
            root->dataManager->data().SetString(BKDataManager::kAdvertisingId, std::move(id));
        }
    });
}

void RequestManager::onDestroy() {
    BaseManager::onDestroy();
    unregisterFrom(&BKManager::requestManager);
}

std::string RequestManager::baseUrl() const {
    BKManager* root = bkManager();
    return root && root->bkConfig ? root->bkConfig->analyticsBaseUrl : std::string{};
}

bool RequestManager::canSend() const {
    BKManager* root = bkManager();
    if (!root || !root->bkConfig || root->bkConfig->analyticsBaseUrl.empty()) {
        return false;
    }
    // Asked every frame: the check runs again only when the address changes.
    const std::string& base = root->bkConfig->analyticsBaseUrl;
    // checkedBase_ starts empty and an empty address has already returned above, so the first
    // address is sure to be checked.
    if (base != checkedBase_) {
        checkedBase_ = base;
        baseAccepted_ = ServiceAddress::problem(base).empty();
    }
    return baseAccepted_;
}

std::string RequestManager::GetUrlEmpty(std::string_view path) const {
    return baseUrl() + std::to_string(VERSION) + "/" + std::string(path);
}

// The query goes in as it stands: the caller must have percent-encoded its values and leaves out
// the leading "?".
std::string RequestManager::GetUrl(std::string_view path, std::string_view query) const {
    auto value = [](const std::string& text) { return WebAddress::percentEncode(text); };
    return GetUrlEmpty(path) + "?" + std::string(query) + "&game_key=" + value(GetGameKey()) +
           "&game_version=" + value(GetGameVersion()) + "&game_ab_testing=" + value(GetGameAbTesting()) +
           "&device_platform=" + std::to_string(GetDevicePlatform()) +
           "&device_key=" + value(GetDeviceKey()) + "&device_advertising_id=" + value(GetAdvertisingId());
}

// The text handed to the callback belongs to the response and is gone after the call; a callback
// that needs it longer must copy it.
void RequestManager::SendPost(const std::string& address, const std::string& body, TextCallback callback) {
    send("POST", address, body, [callback = std::move(callback)](const WebResponse& response) {
        if (callback) {
            callback(response.succeeded() ? &response.body : nullptr);
        }
    });
}

void RequestManager::SendGet(const std::string& address, TextCallback callback) {
    send("GET", address, {}, [callback = std::move(callback)](const WebResponse& response) {
        if (callback) {
            callback(response.succeeded() ? &response.body : nullptr);
        }
    });
}

void RequestManager::Post(const std::string& address, const std::string& body, ResponseCallback callback) {
    send("POST", address, body, std::move(callback));
}

// The callback does not run from here but from handleFirstFinished in a later tick, so a caller
// can finish its own bookkeeping after sending.
void RequestManager::send(std::string method, const std::string& address, const std::string& body,
                          ResponseCallback callback) {
    log(method == "POST" ? "[POST] " + address + " = " + body : "[GET] " + address);
    // The id is 0 until the client gives one. method and callback are moved away here, so the
    // lines below read pending.method.
    Pending pending{0, std::move(method), address, std::move(callback)};
    WebRequest request;
    request.method = pending.method == "POST" ? WebRequest::Method::Post : WebRequest::Method::Get;
    request.url = address;
    request.body = body;
    if (request.method == WebRequest::Method::Post) {
        request.headers = {{"Content-Type", "application/json"}};
    }
    pending.id = engine().web().start(std::move(request));
    requests_.push_back(std::move(pending));
}

void RequestManager::onFrame() {
    handleFirstFinished();
}

void RequestManager::onPausedTick() {
    handleAllFinished();
}

// Looks through the requests in the order they were started and takes the first that has finished,
// so a slow one does not hold up those behind it. True means one was handled.
bool RequestManager::handleFirstFinished() {
    for (size_t i = 0; i < requests_.size(); ++i) {
        auto response = engine().web().takeFinished(requests_[i].id);
        if (!response) {
            continue;
        }
        // Taken out of the list before the callback runs: the callback may send again, and that
        // push_back can move the whole vector. It also keeps a nested handleAllFinished from
        // meeting this request a second time.
        Pending pending = std::move(requests_[i]);
        requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(i));
        finish(pending, *response);
        return true;
    }
    return false;
}

// Each round starts again from the front, so requests sent by the callbacks are looked at too. It
// does not wait: the loop ends as soon as no request is finished.
void RequestManager::handleAllFinished() {
    while (handleFirstFinished()) {
    }
}

void RequestManager::finish(Pending& pending, const WebResponse& response) {
    // A failure is logged but still goes to the callback, which decides about a retry.
    if (!response.succeeded()) {
        log("[" + pending.method + "][ERROR] " + pending.address + " " + failureText(response));
    }
    if (pending.callback) {
        pending.callback(response);
    }
}

std::string RequestManager::GetGameKey() const {
    BKManager* root = bkManager();
    return root && root->bkConfig ? root->bkConfig->gameBkId : std::string{};
}

std::string RequestManager::GetGameVersion() const {
    return LF_GAME_VERSION;
}

std::string RequestManager::GetGameAbTesting() const {
    BKManager* root = bkManager();
    // The sample the player is treated as, so a test build's forced sample is the one reported.
    if (root && root->abTestingManager) {
        return root->abTestingManager->GetPlayerSample();
    }
    // Without the A/B testing manager the sample stored in the player's data is used.
    return root && root->dataManager ? root->dataManager->GetPlayerSample() : std::string{};
}

std::string RequestManager::GetAdvertisingId() const {
    BKManager* root = bkManager();
    return root && root->dataManager ? root->dataManager->data().GetString(BKDataManager::kAdvertisingId, "")
                                     : std::string{};
}

void RequestManager::log(const std::string& message) const {
    BKManager* root = bkManager();
    if (root && root->bkConfig && hasFlag(root->bkConfig->activeLogs, BKLogCategories::TBRequests)) {
        engine().log().info(std::string(kLogPrefix) + message);
    }
}

} // namespace lf
