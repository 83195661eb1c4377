#pragma once
// A real HTTP(S) server on 127.0.0.1 with a port chosen by the system, for
// network tests. It records every request it receives.

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace studio::test {

struct ReceivedRequest {
    std::string method;
    std::string path;  // with the query, as sent
    std::string body;
    httplib::Headers headers;
};

class LocalServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Plain HTTP, or HTTPS with a self-signed certificate made now.
    enum class Kind { Http, Https };
    explicit LocalServer(Kind kind = Kind::Http);
    ~LocalServer();

    // Answers every request through `handler` (default: 204, empty body).
    void on_request(Handler handler);

    std::string url(const std::string& path = "/") const;
    int port() const { return port_; }
    std::vector<ReceivedRequest> received() const;
    // The PEM certificate the HTTPS server presents (empty for HTTP).
    const std::filesystem::path& certificate() const { return cert_; }

private:
    void handle(const httplib::Request& request, httplib::Response& response);

    Kind kind_;
    std::filesystem::path dir_;
    std::filesystem::path cert_;
    std::filesystem::path key_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    Handler handler_;
    std::vector<ReceivedRequest> received_;
};

// A port on 127.0.0.1 where nothing listens.
int closed_port();

// A server that accepts connections and never answers, until destroyed.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    std::string url() const;

private:
    int listen_fd_ = -1;
    int port_ = 0;
};

}  // namespace studio::test
