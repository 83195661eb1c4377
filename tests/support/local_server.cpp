#include "support/local_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace studio::test {

namespace {

void make_self_signed(const std::filesystem::path& cert, const std::filesystem::path& key) {
    EVP_PKEY* pkey = EVP_RSA_gen(2048);
    X509* x509 = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600 * 24);
    X509_set_pubkey(x509, pkey);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(x509, name);
    X509_sign(x509, pkey, EVP_sha256());
    FILE* f = std::fopen(key.c_str(), "wb");
    PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    f = std::fopen(cert.c_str(), "wb");
    PEM_write_X509(f, x509);
    std::fclose(f);
    X509_free(x509);
    EVP_PKEY_free(pkey);
}

}  // namespace

LocalServer::LocalServer(Kind kind) : kind_(kind) {
    if (kind == Kind::Https) {
        // mkdtemp rewrites the trailing XXXXXX in place, so after the call pattern holds the name
        // of the directory it created.
        std::string pattern = (std::filesystem::temp_directory_path() / "studio-tls-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        dir_ = pattern;
        cert_ = dir_ / "cert.pem";
        key_ = dir_ / "key.pem";
        make_self_signed(cert_, key_);
        server_ = std::make_unique<httplib::SSLServer>(cert_.c_str(), key_.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // Only GET and POST are routed, on any path, and both go to handle.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    // Binding before the thread starts fixes port_, so url() is usable as soon as the constructor
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("could not bind a local port");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits until the listen loop is running, so a test's first request does not race the server's
    // startup.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LocalServer::~LocalServer() {
    // stop makes listen_after_bind return, which lets the join finish; errors while removing the
    // temporary directory are discarded through ec.
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

void LocalServer::on_request(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::string LocalServer::url(const std::string& path) const {
    return std::string(kind_ == Kind::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
           path;
}

std::vector<ReceivedRequest> LocalServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void LocalServer::handle(const httplib::Request& request, httplib::Response& response) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // The query is rebuilt from the parsed parameters, so path /a with x=1 and y=2 is recorded
        // as /a?x=1&y=2.
        std::string target = request.path;
        if (!request.params.empty()) {
            std::string query;
            for (const auto& [k, v] : request.params) {
                query += (query.empty() ? "?" : "&") + k + "=" + v;
            }
            target += query;
        }
        received_.push_back({request.method, target, request.body, request.headers});
        // The handler is copied under the lock and called after the lock is released, so the
        // handler itself may call received() or on_request.
        handler = handler_;
    }
    if (handler) {
        handler(request, response);
    } else {
        response.status = 204;
    }
}

// Binding to port 0 makes the system pick a free port, and after close nothing listens there.
int closed_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);  // bound, never listened: connections are refused
    return ntohs(addr.sin_port);
}

SilentServer::SilentServer() {
    // The socket listens but never accepts, so clients connect and then wait without any reply
    // until the destructor closes it.
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_fd_, 16);  // the kernel completes handshakes; nobody reads
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    // Read back with getsockname because bind asked for port 0.
    port_ = ntohs(addr.sin_port);
}

SilentServer::~SilentServer() {
    ::close(listen_fd_);
}

std::string SilentServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

}  // namespace studio::test
