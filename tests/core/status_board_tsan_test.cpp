// Built with -fsanitize=thread: one writer replaces the texts while readers
// copy them; ThreadSanitizer fails the run on any data race.
#include "variables/status_board.h"

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

int main() {
    studio::StatusBoard board;
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            board.set_ping(std::to_string(i) + "ms");
            board.set_btc(std::to_string(i) + ".00 $");
        }
        board.set_ping("done");
    });
    std::vector<std::thread> readers;
    bool torn = false;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                const auto texts = board.read();
                if (texts.ping != "---" && texts.ping != "done" &&
                    texts.ping.find("ms") == std::string::npos) {
                    torn = true;
                }
            }
        });
    }
    writer.join();
    for (auto& t : readers) {
        t.join();
    }
    std::puts(torn ? "torn text seen" : "1 passed, 0 failed");
    return torn ? 1 : 0;
}
