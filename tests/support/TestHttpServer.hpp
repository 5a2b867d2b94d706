#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace lf::test {

// A small HTTP server on 127.0.0.1 for tests: it answers every GET and POST, records what arrived,
// and can be told to answer with given statuses or to be slow. Starts in the constructor on a free
// port (or the one given) and stops in the destructor. With Tls::SelfSigned it speaks https with a
// certificate nobody vouches for, which a verifying client must refuse.
class TestHttpServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::string body;
        std::string contentType;
    };

    enum class Tls { None, SelfSigned };

    explicit TestHttpServer(int port = 0, Tls tls = Tls::None);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/v" (https with TLS), the shape of the games service's base address.
    std::string baseUrl() const;

    // The next answers, in order; 200 with "ok" once they are used up.
    void answerWith(std::vector<int> statuses);
    // While held, requests are received but not answered (a slow server); stopping ends the hold.
    void holdAnswers(bool hold);

    std::vector<Received> received() const;
    // Waits until at least count requests have arrived; false on timeout.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;

private:
    void stop();

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Received> received_;
    std::deque<int> statuses_;
    bool held_ = false;
    bool stopping_ = false;
};

} // namespace lf::test
