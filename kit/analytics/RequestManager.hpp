#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/WebClient.hpp"
#include "engine/platform/DeviceFacts.hpp"
#include "kit/core/BaseManager.hpp"

namespace lf {

// The kit's web-request client: builds the games service's addresses from the configured base
// address, sends requests through the engine's web client and, in its frame tick, hands at most
// one finished request per frame to its callback. Sends nothing to a base address that
// ServiceAddress does not accept. Knows the device and game values that every request carries;
// asks the platform for the advertising identifier at start and stores a non-empty one.
class RequestManager : public BaseManager {
public:
    static constexpr int VERSION = 6;
    static constexpr int32_t kDevicePlatform = 2;
    static constexpr std::string_view kLogPrefix = "[Toolbelt - Request]";
    // Mixed into the machine identifier so the device key is ours alone.
    static constexpr std::string_view kDeviceKeySalt = "lanternfall-analytics-1";

    // The response text, or null after a network or protocol (non-2xx) error.
    using TextCallback = std::function<void(const std::string* response)>;
    // The whole answer, for callers that tell a refusal from an outage.
    using ResponseCallback = std::function<void(const WebResponse& response)>;

    // The desktop has no advertising identifier: it answers "".
    std::function<void(std::function<void(std::string)>)> advertisingIdSource = [](auto answer) {
        answer("");
    };

    // The configured base address ("…/v"); empty when none is set.
    std::string baseUrl() const;
    // A base address is set and ServiceAddress accepts it.
    bool canSend() const;

    std::string GetUrlEmpty(std::string_view path) const;
    // The query text followed by the game and device values, each percent-encoded.
    std::string GetUrl(std::string_view path, std::string_view query) const;

    void SendPost(const std::string& address, const std::string& body, TextCallback callback = {});
    void SendGet(const std::string& address, TextCallback callback);
    void Post(const std::string& address, const std::string& body, ResponseCallback callback);

    std::string GetGameKey() const;
    std::string GetGameVersion() const;
    std::string GetGameAbTesting() const;
    int32_t GetDevicePlatform() const { return kDevicePlatform; }
    std::string GetDeviceKey() const { return facts_.deviceKey; }
    std::string GetAdvertisingId() const;
    const DeviceFacts& deviceFacts() const { return facts_; }

    size_t pendingCount() const { return requests_.size(); }
    // Hands every finished request to its callback; used where no frame follows (the quit).
    void handleAllFinished();

protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    // A hidden browser page runs no frames; its answers are handled here, so an acknowledged
    // session leaves the outbox before the page may be closed.
    void onPausedTick() override;
    void onDestroy() override;

private:
    struct Pending {
        WebClient::Id id = 0;
        std::string method;
        std::string address;
        ResponseCallback callback;
    };

    void send(std::string method, const std::string& address, const std::string& body,
              ResponseCallback callback);
    bool handleFirstFinished();
    void finish(Pending& pending, const WebResponse& response);
    void log(const std::string& message) const;

    DeviceFacts facts_;
    std::vector<Pending> requests_;
    mutable std::string checkedBase_;
    mutable bool baseAccepted_ = false;
};

} // namespace lf
