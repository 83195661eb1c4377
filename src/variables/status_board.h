#pragma once
// The texts that the status poller writes and the UI thread reads. Readers
// always get a whole text, the old one or the new one.

#include <mutex>
#include <string>

namespace studio {

class StatusBoard {
public:
    struct Texts {
        std::string ping = "---";
        std::string btc = "Laden...";
        std::string ip_local = "---";
    };

    Texts read() const {
        std::lock_guard lock(mutex_);
        return texts_;
    }
    void set_ping(std::string text) {
        std::lock_guard lock(mutex_);
        texts_.ping = std::move(text);
    }
    void set_btc(std::string text) {
        std::lock_guard lock(mutex_);
        texts_.btc = std::move(text);
    }
    void set_ip_local(std::string text) {
        std::lock_guard lock(mutex_);
        texts_.ip_local = std::move(text);
    }

private:
    mutable std::mutex mutex_;
    Texts texts_;
};

}  // namespace studio
