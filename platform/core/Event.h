#pragma once

#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace hh {

void ReportListenerFailure(const std::exception& error);

// A list of callbacks raised in subscription order. A listener added or removed while the event
// is being raised takes effect after that raise (as with a copied invocation list); a listener
// that throws is logged and the rest still run.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = int;

    Id AddListener(Listener listener) {
        Id id = ++lastId;
        (raising > 0 ? pending : listeners).push_back({id, std::move(listener), false, false});
        return id;
    }
    Id operator+=(Listener listener) { return AddListener(std::move(listener)); }

    void RemoveListener(Id id) {
        for (auto* list : {&listeners, &pending}) {
            for (auto& entry : *list) {
                if (entry.id == id) (raising > 0 ? entry.removeAfterRaise : entry.removed) = true;
            }
        }
        if (raising == 0) Compact();
    }

    void RemoveAllListeners() {
        for (auto& entry : listeners) (raising > 0 ? entry.removeAfterRaise : entry.removed) = true;
        pending.clear();
        if (raising == 0) Compact();
    }

    void Invoke(Args... args) {
        ++raising;
        for (size_t i = 0, n = listeners.size(); i < n; ++i) {
            if (listeners[i].removed) continue;
            try {
                listeners[i].fn(args...);
            } catch (const std::exception& error) {
                ReportListenerFailure(error);
            }
        }
        if (--raising == 0) Compact();
    }

    size_t ListenerCount() const {
        size_t count = 0;
        for (auto* list : {&listeners, &pending}) {
            for (const auto& entry : *list) count += entry.removed || entry.removeAfterRaise ? 0 : 1;
        }
        return count;
    }

private:
    struct Entry {
        Id id;
        Listener fn;
        bool removed;
        bool removeAfterRaise;
    };

    void Compact() {
        for (auto& entry : pending) listeners.push_back(std::move(entry));
        pending.clear();
        std::erase_if(listeners, [](const Entry& entry) { return entry.removed || entry.removeAfterRaise; });
    }

    std::vector<Entry> listeners;
    std::vector<Entry> pending;
    int raising = 0;
    Id lastId = 0;
};

}  // namespace hh
