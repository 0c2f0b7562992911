/*
 * Drives the coroutines and the delayed calls by name that behaviours own. Start and StartChild
 * hand a frame to Register, which runs it at once up to its first wait; Resume later visits the
 * entries at each point of the frame and runs those that IsDue lets through. Run decides what
 * follows a step: it records the new wait, wakes a waiting parent through Finish, or logs a
 * failure and ends the chain of parents. Kill marks an entry dead but leaves it in the map until
 * Sweep, so references to entries stay valid while routines run.
 */
#include "platform/core/RoutineScheduler.h"

#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

namespace {

// Never destroyed: a frame may be freed by a routine that outlives every other static.
std::pmr::unsynchronized_pool_resource& FramePool() {
    static auto* pool = new std::pmr::unsynchronized_pool_resource();
    return *pool;
}

}  // namespace

// The pool is unsynchronized, so frames must not be created or freed on two threads at once.
void* Routine::promise_type::operator new(size_t size) {
    return FramePool().allocate(size);
}

void Routine::promise_type::operator delete(void* frame, size_t size) {
    FramePool().deallocate(frame, size);
}

bool Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    RoutineScheduler& scheduler = Engine::Get().Routines();
    // Emptying `child` passes the frame to the scheduler; otherwise the awaiter's destructor would
    // destroy it a second time.
    uint64_t childId = scheduler.StartChild(parent.promise().id, std::exchange(child, {}));
    // A child that finished at once lets the parent go on, unless its failure stopped the parent.
    if (childId == 0) return scheduler.IsStopped(parent.promise().id);
    parent.promise().waitingForChild = childId;
    return true;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& [id, entry] : entries) {
        if (entry.handle) entry.handle.destroy();
    }
}

// The first step runs inside this call, so a routine that ends without waiting gives back an empty
// handle, as does an inactive object.
RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    if (!owner.gameObject().ActiveInHierarchy()) {
        Debug::LogError("Routine of {} on '{}' could not start: the object is inactive", owner.TypeName(),
                        owner.gameObject().name);
        return {};
    }
    return {Register(owner, routine.Release(), 0)};
}

uint64_t RoutineScheduler::StartChild(uint64_t parentId, Routine::Handle child) {
    auto parent = entries.find(parentId);
    if (parent == entries.end() || !parent->second.owner) {
        child.destroy();
        return 0;
    }
    return Register(*parent->second.owner.Get(), child, parentId);
}

uint64_t RoutineScheduler::Register(Behaviour& owner, Routine::Handle handle, uint64_t parent) {
    if (!handle) return 0;
    uint64_t id = nextId++;
    // Map nodes do not move, so this reference survives the entries that nested starts add during
    // Run.
    Entry& entry = entries[id];
    entry.id = id;
    entry.owner = &owner;
    entry.ownerKey = &owner;
    entry.handle = handle;
    entry.parent = parent;
    // Set before Run, because a child awaited in the first step looks up its parent by this id.
    handle.promise().id = id;
    Run(entry);
    auto found = entries.find(id);
    return found != entries.end() && !found->second.dead ? id : 0;
}

void RoutineScheduler::Run(Entry& entry) {
    Routine::promise_type& promise = entry.handle.promise();
    // Clears the wait of the previous step; a routine that suspends on a child sets no wait of its
    // own.
    promise.wait = NextFrame();
    entry.running = true;
    ++depth;
    entry.handle.resume();
    --depth;
    entry.running = false;
    // Stopped during its own step: Kill could not destroy a frame that was executing, so it is
    // done now.
    if (entry.dead) {
        Kill(entry);
        return;
    }
    if (promise.failure) {
        try {
            std::rethrow_exception(promise.failure);
        } catch (const std::exception& error) {
            Behaviour* owner = entry.owner.Get();
            Debug::LogError("Routine of {} on '{}': {}", owner ? owner->TypeName() : "a destroyed component",
                            owner ? owner->gameObject().name : "", error.what());
        }
        // A child's failure ends every routine waiting above it. The walk stops at a parent id of
        // 0, which is never in the map because ids start at 1.
        for (Entry* e = &entry; e;) {
            auto parent = entries.find(e->parent);
            Kill(*e);
            e = parent == entries.end() ? nullptr : &parent->second;
        }
        return;
    }
    if (entry.handle.done()) {
        Finish(entry);
        return;
    }
    entry.suspendFrame = Time::frameCount;
    // Stamps count the passes of a point. A routine that suspends on EndOfFrame while endStamp is
    // 8 resumes when it reaches 9, even if it suspended during pass 8 itself.
    entry.suspendStamp = promise.wait.kind == Wait::Kind::FixedUpdate ? fixedStamp : endStamp;
    if (promise.wait.kind == Wait::Kind::Seconds) entry.resumeAt = Time::time + promise.wait.seconds;
    if (promise.wait.kind == Wait::Kind::SecondsRealtime) {
        entry.resumeAt = Time::realtimeSinceStartup + promise.wait.seconds;
    }
}

void RoutineScheduler::Finish(Entry& entry) {
    uint64_t parentId = entry.parent;
    uint64_t id = entry.id;
    Kill(entry);
    auto parent = entries.find(parentId);
    if (parent == entries.end() || parent->second.dead) return;
    Routine::promise_type& promise = parent->second.handle.promise();
    // A child that ends within its first step is not recorded here yet; await_suspend lets that
    // parent go on instead, so it is not resumed twice.
    if (promise.waitingForChild != id) return;
    promise.waitingForChild = 0;
    Run(parent->second);
}

// May be called again on a dead entry. A running frame is only marked, and Run destroys it once
// control is back.
void RoutineScheduler::Kill(Entry& entry) {
    entry.dead = true;
    if (entry.running || !entry.handle) return;
    entry.handle.destroy();
    entry.handle = {};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto found = entries.find(handle.id);
    // Also stops an empty handle here: its id 0 would otherwise match the parent of every
    // top-level routine below.
    if (found == entries.end()) return;
    // A routine waiting on children stops them too.
    for (auto& [id, entry] : entries) {
        if (entry.parent == handle.id) Stop({id});
    }
    Kill(found->second);
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (auto& [id, entry] : entries) {
        // Compares the plain address, since the Ref reads as empty once the owner is destroyed.
        // Children share their parent's owner, so they are found too.
        if (entry.ownerKey == &owner && !entry.dead) Kill(entry);
    }
}

bool RoutineScheduler::IsDue(const Entry& entry, Point point) const {
    const Routine::promise_type& promise = entry.handle.promise();
    if (promise.waitingForChild != 0) return false;
    switch (promise.wait.kind) {
        case Wait::Kind::FixedUpdate:
            return point == Point::FixedStep && fixedStamp > entry.suspendStamp;
        case Wait::Kind::EndOfFrame:
            return point == Point::EndOfFrame && endStamp > entry.suspendStamp;
        case Wait::Kind::NextFrame:
            // Needing a later frame means even WaitForSeconds(0) gives up the rest of the current
            // one.
            return point == Point::Frame && Time::frameCount > entry.suspendFrame;
        case Wait::Kind::Seconds:
            return point == Point::Frame && Time::frameCount > entry.suspendFrame &&
                   Time::time >= entry.resumeAt;
        case Wait::Kind::SecondsRealtime:
            return point == Point::Frame && Time::frameCount > entry.suspendFrame &&
                   Time::realtimeSinceStartup >= entry.resumeAt;
        case Wait::Kind::Until:
            return point == Point::Frame && Time::frameCount > entry.suspendFrame;
    }
    return false;
}

void RoutineScheduler::Resume(Point point) {
    if (point == Point::FixedStep) ++fixedStamp;
    if (point == Point::EndOfFrame) ++endStamp;
    // The engine calls Resume only between phases, never from inside a routine.
    resuming.clear();
    // Running a routine can add entries, so the pass walks a copy of the ids; routines started
    // during it are not visited until a later pass.
    for (auto& [id, entry] : entries) resuming.push_back(id);
    for (uint64_t id : resuming) {
        auto found = entries.find(id);
        if (found == entries.end()) continue;
        Entry& entry = found->second;
        if (entry.dead) continue;
        // Checked before IsDue, so an inactive owner ends its routines at the next pass of
        // whatever kind, not when their wait is over.
        if (!entry.owner || !entry.owner->gameObject().ActiveInHierarchy()) {
            Kill(entry);
            continue;
        }
        if (!IsDue(entry, point)) continue;
        const Wait& wait = entry.handle.promise().wait;
        if (wait.kind == Wait::Kind::Until) {
            bool ready = false;
            // A missing predicate counts as ready; `ready` stays false until the predicate has
            // returned true.
            Engine::Guard(entry.owner.Get(), "WaitUntil", [&] { ready = !wait.until || wait.until(); });
            if (!ready) continue;
        }
        Run(entry);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // Run calls further up the stack still hold references to entries, so nothing is erased until
    // the outermost one has returned.
    if (depth > 0) return;
    std::erase_if(entries, [](const auto& item) { return item.second.dead && !item.second.running; });
}

bool RoutineScheduler::IsStopped(uint64_t id) const {
    auto found = entries.find(id);
    // Sweep erases dead entries, so an unknown id means stopped.
    return found == entries.end() || found->second.dead;
}

size_t RoutineScheduler::RunningCount() const {
    size_t count = 0;
    for (const auto& [id, entry] : entries) count += entry.dead ? 0 : 1;
    return count;
}

void RoutineScheduler::Invoke(Behaviour& owner, std::string method, float delay) {
    // Looked up now so that a wrong name is logged at the call that made it, then again when the
    // call fires.
    if (!TypeRegistry::Global().FindMethod(owner, method)) {
        Debug::LogError("Invoke: {} has no method '{}' that may be called by name", owner.TypeName(), method);
        return;
    }
    invokes.push_back({&owner, &owner, std::move(method), Time::time + delay});
}

void RoutineScheduler::CancelInvoke(const Behaviour& owner, std::string_view method) {
    std::erase_if(invokes, [&](const PendingInvoke& pending) {
        return pending.ownerKey == &owner && (method.empty() || pending.method == method);
    });
}

bool RoutineScheduler::IsInvoking(const Behaviour& owner, std::string_view method) const {
    for (const PendingInvoke& pending : invokes) {
        if (pending.owner && pending.ownerKey == &owner && pending.method == method) return true;
    }
    return false;
}

void RoutineScheduler::FireInvokes() {
    std::vector<PendingInvoke> due;
    // Due calls leave the list before any of them runs, so a method may call Invoke or
    // CancelInvoke without disturbing this walk. They run in the order they were requested, not by
    // fireAt.
    std::erase_if(invokes, [&](PendingInvoke& pending) {
        if (!pending.owner) return true;
        if (Time::time < pending.fireAt) return false;
        due.push_back(std::move(pending));
        return true;
    });
    for (PendingInvoke& pending : due) {
        Behaviour* owner = pending.owner.Get();
        // An earlier call of this batch may have destroyed the owner.
        if (!owner) continue;
        const MethodInfo* method = TypeRegistry::Global().FindMethod(*owner, pending.method);
        if (method) Engine::Guard(owner, pending.method, [&] { method->call(*owner, {}); });
    }
}

}  // namespace hh
