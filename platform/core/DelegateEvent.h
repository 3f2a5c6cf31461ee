#pragma once
// A parameterless multicast callback list: subscribers are called in the order
// they were added. A subscriber may add or remove subscribers while it runs;
// changes take effect from the next Invoke.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Platform {

class DelegateEvent {
public:
    using Callback = std::function<void()>;
    using Token = std::size_t;

    Token Add(Callback callback) {
        callbacks_.emplace_back(nextToken_, std::move(callback));
        return nextToken_++;
    }
    void Remove(Token token) {
        for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it) {
            if (it->first == token) {
                callbacks_.erase(it);
                return;
            }
        }
    }
    void Invoke() const {
        const auto snapshot = callbacks_;
        for (const auto& entry : snapshot) entry.second();
    }
    std::size_t Count() const { return callbacks_.size(); }

private:
    std::vector<std::pair<Token, Callback>> callbacks_;
    Token nextToken_ = 1;
};

}  // namespace Platform
