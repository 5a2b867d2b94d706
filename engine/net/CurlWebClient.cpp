/*
 * Runs HTTP transfers on a worker thread, so the calling thread only queues requests and picks up
 * answers. start puts a request into incoming_; the worker gives it a curl easy handle, holds it
 * in running_, and stores the result in finished_, from which takeFinished removes it. mutex_
 * guards incoming_, finished_, nextId_ and stop_, while running_ belongs to the worker until the
 * destructor has joined it.
 */
#include "engine/net/CurlWebClient.hpp"

#include <curl/curl.h>

#include <mutex>

#include "engine/net/WebAddress.hpp"

namespace lf {

// Must keep one heap address until its easy handle is cleaned up: curl holds raw pointers to this
// struct, its error buffer, its header list and the POST body.
struct CurlWebClient::Transfer {
    Id id = 0;
    WebRequest request;
    std::string received;
    size_t maxBytes = 0;
    bool tooLong = false;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() { curl_slist_free_all(headers); }
};

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// Returning fewer bytes than offered makes curl abort the transfer, and tooLong tells collectDone
// why. The chunk that would cross the limit is dropped whole: with a limit of 1000 and 900
// received, 100 more bytes fit, but 101 end the transfer.
size_t CurlWebClient::receive(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (transfer->received.size() + bytes > transfer->maxBytes) {
        transfer->tooLong = true;
        return 0;
    }
    transfer->received.append(data, bytes);
    return bytes;
}

CurlWebClient::CurlWebClient(Options options) : options_(options) {}

CurlWebClient::~CurlWebClient() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // The wake-up ends a poll in progress or makes the next one return at once, so the join
        // need not sit out the one-second poll.
        if (multi_) {
            curl_multi_wakeup(static_cast<CURLM*>(multi_));
        }
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    // After the join this thread has running_ to itself. The easy handles go first, then the
    // transfers they point into, then the multi handle.
    for (auto& [easy, transfer] : running_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
        curl_easy_cleanup(easy);
    }
    running_.clear();
    if (multi_) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

WebClient::Id CurlWebClient::start(WebRequest request) {
    std::lock_guard lock(mutex_);
    Id id = nextId_++;
    // A refusal is stored like a finished answer, so the caller polls its id as usual and no
    // worker is started for it.
    if (!WebAddress::isAllowed(request.url)) {
        WebResponse refused;
        refused.error = "address refused (https only, http only to this machine): " + request.url;
        finished_[id] = std::move(refused);
        return id;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->request = std::move(request);
    transfer->maxBytes = options_.maxResponseBytes;
    incoming_.push_back(std::move(transfer));
    ensureWorker();
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

std::optional<WebResponse> CurlWebClient::takeFinished(Id id) {
    std::lock_guard lock(mutex_);
    auto found = finished_.find(id);
    if (found == finished_.end()) {
        return std::nullopt;
    }
    WebResponse response = std::move(found->second);
    finished_.erase(found);
    return response;
}

// Called with mutex_ held. multi_ is set before the thread is created, so run can read it without
// the lock.
void CurlWebClient::ensureWorker() {
    if (multi_) {
        return;
    }
    initCurlOnce();
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { run(); });
}

void CurlWebClient::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> incoming;
        {
            // The lock covers just the stop check and the swap, so start and takeFinished never
            // wait for curl's network work.
            std::lock_guard lock(mutex_);
            if (stop_) {
                return;
            }
            incoming.swap(incoming_);
        }
        admit(incoming);
        int runningCount = 0;
        curl_multi_perform(multi, &runningCount);
        collectDone();
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

void CurlWebClient::admit(std::vector<std::unique_ptr<Transfer>>& incoming) {
    for (auto& transfer : incoming) {
        CURL* easy = curl_easy_init();
        const WebRequest& request = transfer->request;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect target would not have gone through isAllowed, so a 3xx is returned as the
        // answer itself.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // A proxy from the environment is for the outside world, never for this machine.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "lanternfall");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        for (const auto& [name, value] : request.headers) {
            transfer->headers = curl_slist_append(transfer->headers, (name + ": ").append(value).c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        if (request.method == WebRequest::Method::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        }
        curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
        running_[easy] = std::move(transfer);
    }
}

void CurlWebClient::collectDone() {
    auto* multi = static_cast<CURLM*>(multi_);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // Copied out now, because removing the handle below invalidates message.
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        auto found = running_.find(easy);
        Transfer& transfer = *found->second;
        WebResponse response;
        // Any complete HTTP answer counts, so a 404 also has transportOk set and only its status
        // shows the failure.
        if (code == CURLE_OK) {
            response.transportOk = true;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.body = std::move(transfer.received);
        } else if (transfer.tooLong) {
            response.error = "answer longer than " + std::to_string(transfer.maxBytes) + " bytes";
        } else {
            // The buffer is empty when curl wrote no detail; the general text for the code is used
            // then.
            response.error = transfer.error[0] ? transfer.error : curl_easy_strerror(code);
        }
        {
            std::lock_guard lock(mutex_);
            finished_[transfer.id] = std::move(response);
        }
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        running_.erase(found);
    }
}

} // namespace lf
