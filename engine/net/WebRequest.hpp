#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lf {

// One HTTP request as the game asks for it.
struct WebRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// What came back. transportOk is false when no HTTP answer arrived (refused address, no route,
// timeout, bad certificate); error then says why.
struct WebResponse {
    bool transportOk = false;
    long status = 0;
    std::string body;
    std::string error;

    bool succeeded() const { return transportOk && status >= 200 && status < 300; }
};

} // namespace lf
