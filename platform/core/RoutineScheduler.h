#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace hh {

class Behaviour;

// Runs the timed routines and delayed calls of every behaviour, each at its point of the frame.
class RoutineScheduler {
public:
    enum class Point { FixedStep, Frame, EndOfFrame };

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour& owner);
    // Resumes every routine whose wait is over at this point of the frame.
    void Resume(Point point);
    size_t RunningCount() const;
    bool IsStopped(uint64_t id) const;

    void Invoke(Behaviour& owner, std::string method, float delay);
    void CancelInvoke(const Behaviour& owner, std::string_view method);  // empty: all of them
    bool IsInvoking(const Behaviour& owner, std::string_view method) const;
    void FireInvokes();

    // Starts a routine awaited by `parentId`; 0 when the child finished at once.
    uint64_t StartChild(uint64_t parentId, Routine::Handle child);

private:
    struct Entry {
        uint64_t id = 0;
        Ref<Behaviour> owner;
        const Behaviour* ownerKey = nullptr;
        Routine::Handle handle;
        uint64_t parent = 0;
        double resumeAt = 0;
        int64_t suspendFrame = 0;
        uint64_t suspendStamp = 0;
        bool running = false;
        bool dead = false;
    };
    struct PendingInvoke {
        Ref<Behaviour> owner;
        const Behaviour* ownerKey = nullptr;
        std::string method;
        double fireAt = 0;
    };

    uint64_t Register(Behaviour& owner, Routine::Handle handle, uint64_t parent);
    void Run(Entry& entry);
    void Finish(Entry& entry);
    void Kill(Entry& entry);
    bool IsDue(const Entry& entry, Point point) const;
    void Sweep();

    // The entries' nodes come from the pool, which keeps those of finished routines.
    std::pmr::unsynchronized_pool_resource pool;
    std::pmr::map<uint64_t, Entry> entries{&pool};
    std::vector<uint64_t> resuming;  // Resume's snapshot of the ids, kept for its storage
    std::vector<PendingInvoke> invokes;
    uint64_t nextId = 1;
    uint64_t fixedStamp = 0;
    uint64_t endStamp = 0;
    int depth = 0;
};

}  // namespace hh
