/*
 * Turns a webhook post into one blocking HTTP POST with a JSON content type, the caller's timeout,
 * certificate bundle and stop token, and reduces the result to whether an answer arrived, its
 * status code and the client's error text.
 */
#include "delivery/webhook_client.h"

namespace studio {

PostOutcome post_webhook(const std::string& url, const std::string& body, const WebhookSettings& settings,
                         std::stop_token stop) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = body;
    request.headers = {"Content-Type: application/json"};
    request.timeout = settings.timeout;
    request.ca_bundle = settings.ca_bundle;
    request.max_body = 0;  // the answer's body is not kept
    request.stop = std::move(stop);
    const HttpResult result = http_request(request);
    return PostOutcome{result.ok, result.status, result.error};
}

}  // namespace studio
