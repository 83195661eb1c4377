#pragma once
// Blocking HTTP(S) requests on libcurl, for worker threads only. Each request
// opens a fresh connection, verifies certificates the standard way, follows no
// redirects and adds no headers of its own beyond the ones given.

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

namespace studio {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;                         // sent with POST
    std::vector<std::string> headers;         // "Name: value"
    std::chrono::milliseconds timeout{5000};  // the whole transfer, connecting included
    std::string ca_bundle;                    // empty: the system's certificate store
    std::size_t max_body = 0;                 // bytes of the answer kept; the rest is read and dropped
    std::stop_token stop;                     // a requested stop aborts the transfer
};

struct HttpResult {
    bool ok = false;  // an HTTP answer arrived, whatever its status
    long status = 0;
    std::string body;   // at most max_body bytes
    std::string error;  // why no answer arrived
};

// Only http:// and https:// addresses are requested; anything else fails
// before any network access.
HttpResult http_request(const HttpRequest& request);

// Whether `url` names the http or https scheme (case-insensitive).
bool is_http_url(const std::string& url);

}  // namespace studio
