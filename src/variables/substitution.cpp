#include "variables/substitution.h"

#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

namespace studio {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

bool is_brace(char c) {
    return c == '{' || c == '}';
}

// A placeholder found in a text: [begin, end) with the map index of its key.
struct Candidate {
    std::size_t begin;
    std::size_t end;
    std::size_t key;
};

// Finds the placeholders of brace-free keys whose map index is above `after`.
// A brace-free placeholder runs from a "{" to the next brace, which must be
// "}"; inner texts longer than the longest key are not looked up.
template <typename Emit>
void scan(std::string_view text, const VariableMap& vars, std::size_t after, Emit&& emit) {
    const std::size_t max_inner = vars.max_key_length();
    const char* data = text.data();
    const std::size_t n = text.size();
    std::size_t pos = 0;
    while (pos < n) {
        const void* hit = std::memchr(data + pos, '{', n - pos);
        if (hit == nullptr) {
            return;
        }
        const std::size_t open = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        const std::size_t limit = std::min(n, open + 2 + max_inner);
        std::size_t j = open + 1;
        while (j < limit && !is_brace(data[j])) {
            ++j;
        }
        if (j < limit && data[j] == '}') {
            const auto key = vars.index_of(text.substr(open + 1, j - open - 1));
            if (key && (after == kNone || *key > after)) {
                emit(Candidate{open, j + 1, *key});
            }
            pos = j + 1;
        } else if (j < limit) {
            pos = j;  // another "{" starts the next try
        } else {
            pos = open + 1;
        }
    }
}

// The running text as a linked list of pieces. A pending piece is exactly a
// placeholder whose key has not been applied yet; every other piece is plain.
class Substitution {
public:
    Substitution(std::string_view text, const VariableMap& vars) : vars_(vars) { reset(text, kNone); }

    std::string run() {
        const auto& brace_keys = vars_.brace_keys();
        std::size_t next_brace = 0;
        for (;;) {
            const std::size_t next_key = queue_.empty() ? kNone : queue_.top().first;
            if (next_brace < brace_keys.size() && brace_keys[next_brace] < next_key) {
                apply_brace_key(brace_keys[next_brace++]);
                continue;
            }
            if (queue_.empty()) {
                break;
            }
            const auto [key, piece] = queue_.top();
            queue_.pop();
            replace(piece, key);
        }
        return text();
    }

private:
    struct Piece {
        std::string_view text;
        std::size_t key = kNone;  // pending placeholder of this key, or kNone
        std::size_t prev = kNone;
        std::size_t next = kNone;
    };
    using Item = std::pair<std::size_t, std::size_t>;  // key, piece

    std::string text() const {
        std::size_t total = 0;
        for (std::size_t p = head_; p != kNone; p = pieces_[p].next) {
            total += pieces_[p].text.size();
        }
        std::string out;
        out.reserve(total);
        for (std::size_t p = head_; p != kNone; p = pieces_[p].next) {
            out.append(pieces_[p].text);
        }
        return out;
    }

    std::size_t new_piece(std::string_view text, std::size_t key) {
        pieces_.push_back(Piece{text, key, kNone, kNone});
        const std::size_t id = pieces_.size() - 1;
        if (key != kNone) {
            queue_.emplace(key, id);
        }
        return id;
    }

    void link(std::size_t a, std::size_t b) {
        if (a != kNone) {
            pieces_[a].next = b;
        } else {
            head_ = b;
        }
        if (b != kNone) {
            pieces_[b].prev = a;
        }
    }

    // Splits `text` into plain and pending pieces (keys above `after`) and
    // puts them between `before` and `after_piece`.
    void splice(std::string_view text, std::size_t after, std::size_t before, std::size_t after_piece) {
        std::size_t last = before;
        std::size_t plain_from = 0;
        auto add = [&](std::string_view part, std::size_t key) {
            if (part.empty()) {
                return;
            }
            const std::size_t id = new_piece(part, key);
            link(last, id);
            last = id;
        };
        scan(text, vars_, after, [&](const Candidate& c) {
            add(text.substr(plain_from, c.begin - plain_from), kNone);
            add(text.substr(c.begin, c.end - c.begin), c.key);
            plain_from = c.end;
        });
        add(text.substr(plain_from), kNone);
        link(last, after_piece);
    }

    void reset(std::string_view text, std::size_t after) {
        pieces_.clear();
        queue_ = {};
        head_ = kNone;
        splice(text, after, kNone, kNone);
    }

    // Replaces the pending piece `id` by the value of `key`, then looks for
    // placeholders that the value forms, inside itself or with the plain
    // text just before and after it.
    void replace(std::size_t id, std::size_t key) {
        const std::string& value = vars_[key].second;
        const std::size_t reach = vars_.max_key_length() + 1;

        // To the left: the nearest brace, if it is a "{" within reach.
        std::size_t left_piece = kNone, left_at = 0, left_len = 0;
        for (std::size_t p = pieces_[id].prev, budget = reach; p != kNone && pieces_[p].key == kNone;
             p = pieces_[p].prev) {
            const std::string_view t = pieces_[p].text;
            const std::size_t from = t.size() > budget ? t.size() - budget : 0;
            std::size_t q = t.size();
            while (q > from && !is_brace(t[q - 1])) {
                --q;
            }
            if (q > from) {
                if (t[q - 1] == '{') {
                    left_piece = p;
                    left_at = q - 1;
                    left_len += t.size() - left_at;
                }
                break;
            }
            if (t.size() >= budget) {
                break;
            }
            budget -= t.size();
            left_len += t.size();
        }
        if (left_piece == kNone) {
            left_len = 0;
        }
        // To the right: the nearest brace, if it is a "}" within reach.
        std::size_t right_piece = kNone, right_end = 0, right_len = 0;
        for (std::size_t p = pieces_[id].next, budget = reach; p != kNone && pieces_[p].key == kNone;
             p = pieces_[p].next) {
            const std::string_view t = pieces_[p].text;
            const std::size_t to = std::min(t.size(), budget);
            std::size_t q = 0;
            while (q < to && !is_brace(t[q])) {
                ++q;
            }
            if (q < to) {
                if (t[q] == '}') {
                    right_piece = p;
                    right_end = q + 1;
                    right_len += right_end;
                }
                break;
            }
            if (t.size() >= budget) {
                break;
            }
            budget -= t.size();
            right_len += t.size();
        }
        if (right_piece == kNone) {
            right_len = 0;
        }

        std::string window;
        window.reserve(left_len + value.size() + right_len);
        if (left_piece != kNone) {
            for (std::size_t p = left_piece; p != id; p = pieces_[p].next) {
                window.append(p == left_piece ? pieces_[p].text.substr(left_at) : pieces_[p].text);
            }
        }
        window.append(value);
        if (right_piece != kNone) {
            for (std::size_t p = pieces_[id].next;; p = pieces_[p].next) {
                window.append(p == right_piece ? pieces_[p].text.substr(0, right_end) : pieces_[p].text);
                if (p == right_piece) {
                    break;
                }
            }
        }
        bool forms = false;
        scan(window, vars_, key, [&](const Candidate&) { forms = true; });
        if (!forms) {
            pieces_[id].text = value;
            pieces_[id].key = kNone;
            return;
        }

        // Cut the window out of its neighbours and put it in place of `id`.
        std::size_t before = pieces_[id].prev;
        std::size_t after = pieces_[id].next;
        if (left_piece != kNone) {
            pieces_[left_piece].text = pieces_[left_piece].text.substr(0, left_at);
            before = left_piece;
        }
        if (right_piece != kNone) {
            pieces_[right_piece].text = pieces_[right_piece].text.substr(right_end);
            after = right_piece;
        }
        const std::string_view stored = windows_.emplace_back(std::move(window));
        splice(stored, key, before, after);
    }

    // Keys holding braces cannot be found piece by piece: the whole running
    // text is searched, and scanned anew when it changed.
    void apply_brace_key(std::size_t key) {
        const std::string current = text();
        const std::string placeholder = "{" + vars_[key].first + "}";
        std::size_t at = current.find(placeholder);
        if (at == std::string::npos) {
            return;
        }
        const std::string& value = vars_[key].second;
        std::string replaced;
        std::size_t from = 0;
        for (; at != std::string::npos; at = current.find(placeholder, from)) {
            replaced.append(current, from, at - from);
            replaced.append(value);
            from = at + placeholder.size();
        }
        replaced.append(current, from);
        const std::string_view stored = windows_.emplace_back(std::move(replaced));
        reset(stored, key);
    }

    const VariableMap& vars_;
    std::vector<Piece> pieces_;
    std::size_t head_ = kNone;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue_;
    std::deque<std::string> windows_;  // texts that pieces point into
};

}  // namespace

std::string process_text(std::string_view text, const VariableMap& vars) {
    if (text.empty()) {
        return {};
    }
    if (vars.empty()) {
        return std::string(text);
    }
    return Substitution(text, vars).run();
}

}  // namespace studio
