/*
 * Runs an httplib server on its own thread for a test to talk to. One handler serves GET and POST:
 * it records the request, wakes waiting tests, blocks while answers are held, then takes the next
 * queued status. Test and handler threads share the record, the queue and the flags under one
 * mutex, and one condition variable signals both arrivals and the end of a hold.
 */
#include "support/TestHttpServer.hpp"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace lf::test {

namespace {

// A fresh key and a certificate for 127.0.0.1 signed by that key alone.
std::unique_ptr<httplib::Server> selfSignedServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(cert, key);
    // The TLS context holds its own references to both, so the local ones can go.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!server->is_valid()) {
        throw std::runtime_error("the test server cannot set up TLS");
    }
    return server;
}

} // namespace

TestHttpServer::TestHttpServer(int port, Tls tls)
    : server_(tls == Tls::SelfSigned ? selfSignedServer() : std::make_unique<httplib::Server>()),
      tls_(tls == Tls::SelfSigned) {
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        received_.push_back(
            {request.method, request.path, request.body, request.get_header_value("Content-Type")});
        changed_.notify_all();
        // Waiting gives up the mutex, so further requests are still recorded during a hold. The
        // status is picked only afterwards: with 503 and 500 queued, three requests get 503, 500
        // and 200.
        changed_.wait(lock, [this] { return stopping_ || !held_; });
        int status = 200;
        if (!statuses_.empty()) {
            status = statuses_.front();
            statuses_.pop_front();
        }
        response.status = status;
        response.set_content(status == 200 ? "ok" : "no", "text/plain");
    };
    // One request per connection, so stopping never waits for an idle client's connection.
    server_->set_keep_alive_max_count(1);
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else if (server_->bind_to_port("127.0.0.1", port)) {
        port_ = port;
    }
    // Covers both ways to bind: a failed search for a free port gives a negative number, and a
    // refused fixed port leaves the initial 0.
    if (port_ <= 0) {
        throw std::runtime_error("the test server cannot listen on 127.0.0.1");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server whose loop runs.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestHttpServer::~TestHttpServer() {
    stop();
}

void TestHttpServer::stop() {
    {
        std::lock_guard lock(mutex_);
        // Set before the join below, since a handler still held would keep the server's thread
        // from finishing.
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string TestHttpServer::baseUrl() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/v";
}

void TestHttpServer::answerWith(std::vector<int> statuses) {
    std::lock_guard lock(mutex_);
    statuses_.insert(statuses_.end(), statuses.begin(), statuses.end());
}

void TestHttpServer::holdAnswers(bool hold) {
    {
        std::lock_guard lock(mutex_);
        held_ = hold;
    }
    changed_.notify_all();
}

std::vector<TestHttpServer::Received> TestHttpServer::received() const {
    std::lock_guard lock(mutex_);
    // A copy made under the lock, so the caller can read it while handlers append.
    return received_;
}

bool TestHttpServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Counts from the server's start: to await one more after two requests, pass 3.
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

} // namespace lf::test
