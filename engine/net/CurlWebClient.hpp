#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/WebClient.hpp"

namespace lf {

// The real web client: libcurl on one worker thread that runs every transfer at once, so a slow
// server delays only its own request. Certificates and host names are verified, redirects are not
// followed, and only addresses WebAddress allows are contacted; anything else finishes at once with
// an error. The worker starts with the first request; the destructor abandons transfers still
// running and joins it without waiting on the network.
class CurlWebClient : public WebClient {
public:
    struct Options {
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 20000;
        // Answers longer than this end the transfer with an error.
        size_t maxResponseBytes = 1 << 20;
    };

    CurlWebClient() : CurlWebClient(Options{}) {}
    explicit CurlWebClient(Options options);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    Id start(WebRequest request) override;
    std::optional<WebResponse> takeFinished(Id id) override;

private:
    struct Transfer;

    static size_t receive(char* data, size_t size, size_t count, void* user);

    void ensureWorker();
    void run();
    void admit(std::vector<std::unique_ptr<Transfer>>& incoming);
    void collectDone();

    Options options_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::unordered_map<Id, WebResponse> finished_;
    Id nextId_ = 1;
    bool stop_ = false;
    void* multi_ = nullptr; // CURLM*, touched by the worker except for wake-ups
    std::unordered_map<void*, std::unique_ptr<Transfer>> running_; // worker only
    std::thread worker_;
};

} // namespace lf
