/*
 * Hands requests to the browser's fetch() and polls for the answers, which cross from JavaScript
 * to C++ as JSON text. start either records a refusal in refused_ or launches the fetch, whose
 * promise later stores its result under the id in a table on Module. takeFinished looks in
 * refused_ first, then asks for the text's length, copies the text out, which also deletes the
 * table entry, and parses it.
 */
#include "engine/net/FetchWebClient.hpp"

#ifdef __EMSCRIPTEN__

#include <cstdint>
#include <string>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "engine/net/WebAddress.hpp"

namespace lf {

namespace {

// clang-format off
// Each finished request leaves its answer as JSON text under its id until it is taken.
EM_JS(void, lanternfallFetchStart, (double id, const char* url, const char* method, const uint8_t* body,
                                    int bodyLength, const char* headers), {
    var finished = Module.lanternfallFetches || (Module.lanternfallFetches = {});
    var settle = function(ok, status, text, error) {
        // Success and failure both end here, and the entry's presence is what marks the request as
        // finished.
        finished[id] = JSON.stringify({ok: ok, status: status, body: text, error: error});
    };
    var init = {method: UTF8ToString(method), headers: JSON.parse(UTF8ToString(headers)), redirect: "manual",
                credentials: "omit", cache: "no-store", mode: "cors"};
    if (bodyLength > 0) {
        // slice copies the bytes out of the WebAssembly heap, since the C++ body is destroyed when
        // start returns while the fetch may still be running.
        init.body = HEAPU8.slice(body, body + bodyLength);
        // The browser holds at most 64 KB of keepalive bodies at once.
        init.keepalive = bodyLength <= 16384;
    }
    try {
        fetch(UTF8ToString(url), init).then(function(response) {
            // The browser reports such a response with status 0. Passing 300 instead keeps
            // transportOk true while succeeded() stays false.
            if (response.type === "opaqueredirect") {
                settle(true, 300, "", "");
                return;
            }
            // Returning the inner promise lets the catch below also handle a connection that
            // breaks while the body is being read.
            return response.text().then(function(text) { settle(true, response.status, text, ""); });
        }).catch(function(error) { settle(false, 0, "", String(error)); });
    } catch (error) {
        settle(false, 0, "", String(error));
    }
});

// The byte length of a finished request's answer, or -1 while it runs.
EM_JS(int, lanternfallFetchLength, (double id), {
    var finished = Module.lanternfallFetches;
    return finished && finished[id] !== undefined ? lengthBytesUTF8(finished[id]) : -1;
});

EM_JS(void, lanternfallFetchTake, (double id, char* out, int size), {
    stringToUTF8(Module.lanternfallFetches[id], out, size);
    delete Module.lanternfallFetches[id];
});
// clang-format on

WebResponse fromJson(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the error below.
    nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    WebResponse response;
    if (!answer.is_object()) {
        response.error = "the browser's answer could not be read";
        return response;
    }
    response.transportOk = answer.value("ok", false);
    response.status = answer.value("status", 0L);
    response.body = answer.value("body", std::string{});
    response.error = answer.value("error", std::string{});
    return response;
}

} // namespace

WebClient::Id FetchWebClient::start(WebRequest request) {
    Id id = nextId_++;
    if (!WebAddress::isAllowed(request.url)) {
        WebResponse refused;
        refused.error = "address refused (https only, http only to this machine): " + request.url;
        refused_[id] = std::move(refused);
        return id;
    }
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) {
        // A repeated header name keeps only its last value.
        headers[name] = value;
    }
    const char* method = request.method == WebRequest::Method::Post ? "POST" : "GET";
    // The id travels as a double, which is exact for whole numbers up to 2^53.
    lanternfallFetchStart(static_cast<double>(id), request.url.c_str(), method,
                          reinterpret_cast<const uint8_t*>(request.body.data()),
                          static_cast<int>(request.body.size()), headers.dump().c_str());
    return id;
}

std::optional<WebResponse> FetchWebClient::takeFinished(Id id) {
    if (auto refused = refused_.find(id); refused != refused_.end()) {
        WebResponse response = std::move(refused->second);
        refused_.erase(refused);
        return response;
    }
    int length = lanternfallFetchLength(static_cast<double>(id));
    if (length < 0) {
        return std::nullopt;
    }
    // The extra byte is for the terminating zero that stringToUTF8 writes: a 60-byte answer needs
    // a buffer of 61, and the resize then drops the zero.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    lanternfallFetchTake(static_cast<double>(id), text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    WebResponse response = fromJson(text);
    if (response.body.size() > static_cast<size_t>(kMaxResponseBytes)) {
        response = {};
        response.error = "answer longer than " + std::to_string(kMaxResponseBytes) + " bytes";
    }
    return response;
}

} // namespace lf

#endif
