#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace hh {

// Lists for a walk that may nest (a visit may start another walk): each depth borrows its own
// list, which keeps its storage, so a steady walk allocates nothing once the lists have grown. A
// deque keeps the lists in place while deeper ones are added.
template <class T>
class ScratchLists {
public:
    // A list, empty or a copy of `source`, for as long as it lives.
    class Borrowed {
    public:
        explicit Borrowed(ScratchLists& owner, const std::vector<T>& source = {})
            : depth(owner.depth),
              list(owner.depth == owner.lists.size() ? owner.lists.emplace_back()
                                                     : owner.lists[owner.depth]) {
            list.assign(source.begin(), source.end());
            ++depth;
        }
        ~Borrowed() {
            list.clear();
            --depth;
        }
        Borrowed(const Borrowed&) = delete;
        Borrowed& operator=(const Borrowed&) = delete;

        std::vector<T>& operator*() { return list; }
        std::vector<T>* operator->() { return &list; }

    private:
        size_t& depth;
        std::vector<T>& list;
    };

    // A copy of `source` for as long as the result lives.
    Borrowed Copy(const std::vector<T>& source) { return Borrowed(*this, source); }

private:
    std::deque<std::vector<T>> lists;
    size_t depth = 0;
};

}  // namespace hh
