#pragma once
// Posts a payload to a webhook address.

#include "delivery/http_client.h"

#include <chrono>
#include <stop_token>
#include <string>

namespace studio {

struct WebhookSettings {
    std::chrono::milliseconds timeout{5000};
    std::string ca_bundle;  // empty: the system's store
};

struct PostOutcome {
    bool answered = false;  // a response arrived: `status` holds its code
    long status = 0;
    std::string error;  // the client's description otherwise
};

// POST of `body` as application/json. Blocks; for worker threads.
PostOutcome post_webhook(const std::string& url, const std::string& body, const WebhookSettings& settings,
                         std::stop_token stop = {});

}  // namespace studio
