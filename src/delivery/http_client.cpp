/*
 * Runs one blocking request per call. The scheme is checked, libcurl's global state is set up once
 * per process, and then a new easy handle is configured from the request and performed. A Transfer
 * on the stack carries the request's limits and stop token to libcurl's callbacks and collects the
 * answer body.
 */
#include "delivery/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace studio {

namespace {

void init_curl_once() {
    static std::once_flag once;
    // curl_global_init must run once before any handle is used and is not thread-safe, so
    // call_once guards it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    const HttpRequest* request;
    std::string body;
};

size_t on_data(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Clamping first keeps room at zero instead of wrapping once body has reached max_body; with
    // max_body 0 nothing is kept.
    const size_t room =
        transfer->request->max_body - std::min(transfer->body.size(), transfer->request->max_body);
    transfer->body.append(data, std::min(room, bytes));
    // Returning the full count tells libcurl every byte was taken. A smaller value would abort the
    // transfer, so the excess is dropped here instead.
    return bytes;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(user);
    // A non-zero return makes libcurl abort, so a stop takes effect at the next progress call.
    return transfer->request->stop.stop_requested() ? 1 : 0;
}

bool starts_with_nocase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

bool is_http_url(const std::string& url) {
    return starts_with_nocase(url, "http://") || starts_with_nocase(url, "https://");
}

HttpResult http_request(const HttpRequest& request) {
    HttpResult result;
    if (!is_http_url(request.url)) {
        result.error = "Nicht unterstützte Adresse: nur http:// und https:// sind erlaubt";
        return result;
    }
    init_curl_once();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    Transfer transfer{&request, {}};
    char error_buffer[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // NOSIGNAL stops libcurl from using signals for timeouts, which matters when it runs on worker
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.ca_bundle.empty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, request.ca_bundle.c_str());
    }
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &on_data);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    // The transfer-info callback, and with it the stop check, is only called while progress
    // reporting is on.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &on_progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);

    curl_slist* headers = nullptr;
    for (const std::string& header : request.headers) {
        headers = curl_slist_append(headers, header.c_str());
    }
    // The list must outlive curl_easy_perform; the unique_ptr frees it when the function returns.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list(headers, &curl_slist_free_all);
    if (headers != nullptr) {
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    }
    // Any method other than "POST" is sent as GET. POSTFIELDS does not copy the body, so
    // request.body must stay unchanged until perform returns.
    if (request.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        // The error buffer holds libcurl's detailed message; the generic text for the code is the
        // fallback.
        result.error = error_buffer[0] != '\0' ? std::string(error_buffer) : curl_easy_strerror(code);
        return result;
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    result.ok = true;
    result.body = std::move(transfer.body);
    return result;
}

}  // namespace studio
