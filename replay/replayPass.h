#ifndef TWINSCAN_REPLAY_REPLAYPASS_H
#define TWINSCAN_REPLAY_REPLAYPASS_H

// One pass of a trace over one map: every call made on the map and its result checked against
// the one recorded, the trace streamed from its file a chunk of calls at a time; the time of the
// calls (a chunk's reading and decoding is not in it), the heap the map holds at the end, and, in
// the counting build, the comparisons, rotations and link writes. And the list of maps a trace
// is replayed on.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AVLTree.h"
#include "SPLAVL.h"
#include "SplayTree.h"
#include "heapCounter.h"
#include "replayTargets.h"
#include "splaying/BottomUpSplayTree.h"
#include "splaying/ConditionalSplayTree.h"
#include "splaying/IntermittentSplayTree.h"
#include "splaying/RandomizedSplayTree.h"
#include "splaying/SemiSplayTree.h"
#include "splaying/TopDownSplayTree.h"
#include "traceReader.h"

namespace replay {

// A call as its trace line says it (the writer's own spelling, recording.h).
template <typename Plain>
std::string formatCall(const Call<Plain>& call) {
    using namespace twinscan::trace_format;
    std::string out = opName(call.op);
    auto key = [&](const Plain& k) {
        out += ' ';
        appendKey(out, k);
    };
    auto number = [&](std::int64_t n) {
        out += ' ';
        appendInteger(out, n);
    };
    auto entryOrEnd = [&] {
        if (!call.flag) {
            out += " end";
            return;
        }
        key(call.resultKey);
        number(call.value);
    };
    switch (call.op) {
        case Op::insert:
        case Op::put:
        case Op::index:
            key(call.key);
            number(call.value);
            out += call.flag ? " new" : " old";
            break;
        case Op::set:
            key(call.key);
            number(call.value);
            break;
        case Op::at:
        case Op::find:
            key(call.key);
            if (call.flag)
                number(call.value);
            else
                out += " miss";
            break;
        case Op::count:
        case Op::erase:
            key(call.key);
            number(call.flag ? 1 : 0);
            break;
        case Op::lower:
        case Op::upper:
            key(call.key);
            entryOrEnd();
            break;
        case Op::walk:
            if (call.start == WalkStart::first)
                out += " first";
            else if (call.start == WalkStart::end)
                out += " end";
            else
                key(call.key);
            number(call.number);
            entryOrEnd();
            break;
        case Op::clear:
        case Op::size:
            number(call.number);
            break;
        case Op::empty:
            number(call.flag ? 1 : 0);
            break;
    }
    return out;
}

// Whether `next` is a `set` of the entry `call` reaches, which the replay then writes through
// what `call` found (replayTargets.h).
template <typename Plain>
bool setsWhatItFinds(const Call<Plain>& call, const Call<Plain>* next) {
    if (next == nullptr || next->op != Op::set || !(next->key == call.key)) return false;
    switch (call.op) {
        case Op::insert:
        case Op::index:
        case Op::put:
            return true;
        case Op::at:
        case Op::find:
            return call.flag;
        default:
            return false;
    }
}

// Makes `call` on `target`; true if the result is the one recorded, else false with `got` saying
// what the map gave instead. With `thenSet`, the value of the `set` that follows is written
// through what the call found.
template <typename Target, typename Plain>
bool replayCall(Target& target, const Call<Plain>& call, std::string& got,
                const std::int64_t* thenSet = nullptr) {
    Call<Plain> actual = call;
    auto differs = [&] {
        got = formatCall(actual);
        return false;
    };
    auto entryMatches = [&](const Outcome<Plain>& outcome) {
        if (outcome.flag == call.flag &&
            (!call.flag || (*outcome.key == call.resultKey && outcome.value == call.value)))
            return true;
        actual.flag = outcome.flag;
        if (outcome.flag) {
            actual.resultKey = *outcome.key;
            actual.value = outcome.value;
        }
        return false;
    };
    switch (call.op) {
        case Op::insert:
        case Op::index: {
            auto outcome =
                target.insert(call.key, call.op == Op::index ? 0 : call.value, call.flag, thenSet);
            if (outcome.flag == call.flag && outcome.value == call.value) return true;
            actual.flag = outcome.flag;
            actual.value = outcome.value;
            return differs();
        }
        case Op::put: {
            auto outcome = target.put(call.key, thenSet != nullptr ? *thenSet : call.value);
            if (outcome.flag == call.flag) return true;
            actual.flag = outcome.flag;
            return differs();
        }
        case Op::set:
            if (target.set(call.key, call.value)) return true;
            got = "no such key: the map has no entry to set";
            return false;
        case Op::at:
        case Op::find: {
            auto outcome = target.find(call.key, thenSet);
            if (outcome.flag == call.flag && (!call.flag || outcome.value == call.value))
                return true;
            actual.flag = outcome.flag;
            actual.value = outcome.value;
            return differs();
        }
        case Op::count:
        case Op::erase: {
            bool hit =
                call.op == Op::count ? target.count(call.key) : target.erase(call.key, call.flag);
            if (hit == call.flag) return true;
            actual.flag = hit;
            return differs();
        }
        case Op::lower:
        case Op::upper:
            if (entryMatches(target.bound(call.key, call.op == Op::upper))) return true;
            return differs();
        case Op::walk: {
            auto outcome = target.walk(call.start, call.key, call.number);
            if (outcome.fault != nullptr) {
                got = outcome.fault;
                return false;
            }
            if (entryMatches(outcome)) return true;
            return differs();
        }
        case Op::clear:
        case Op::size:
            actual.number = call.op == Op::clear ? target.clear() : target.size();
            if (actual.number == call.number) return true;
            return differs();
        case Op::empty:
            actual.flag = target.empty();
            if (actual.flag == call.flag) return true;
            return differs();
    }
    return true;
}

// What a pass found.
struct PassResult {
    bool matched = true;
    std::uint64_t line = 0;     // of the first call whose result differs
    std::string recorded, got;  // that call's line, and what the map gave
    std::uint64_t calls = 0;
    std::uint64_t timedCalls = 0;  // after the set-up, if the trace marks one
    double seconds = 0;            // in the timed calls alone
    long long heapBytes = 0;  // what the map holds at the end, on the heap
    long long entries = 0;    // at the end
    unsigned long long comparisons = 0, rotations = 0, linkWrites = 0;
};

// Replays the trace at `path` on the target that `make` makes; stops at the first result that
// differs. The first `untimed` calls (the set-up before the trace's `timed` line) are made and
// checked but neither timed nor counted. Throws TraceError for a fault of the trace.
template <typename Target, typename Make>
PassResult runPass(const std::string& path, Make make, std::uint64_t untimed) {
    using Plain = typename Target::Plain;
    using Clock = std::chrono::steady_clock;
    PassResult result;
    long long heapBefore = heapCounter::liveBytes();
    std::unique_ptr<Target> target = make();
    bool timing = false;
    {
        TraceReader reader(path);
        std::vector<Call<Plain>> chunk;
        std::string got;
        while (reader.next(chunk)) {
            // A chunk holds calls of one phase only (the reader ends one at the mark).
            const bool timed = reader.calls() - chunk.size() >= untimed;
            if (timed && !timing) {
                timing = true;
                ComparisonCounter::start();
                twinscan::detail::restructureCounts = {};
            }
            auto started = Clock::now();
            auto clockIn = [&] {
                if (timed)
                    result.seconds +=
                        std::chrono::duration<double>(Clock::now() - started).count();
            };
            for (std::size_t i = 0; i < chunk.size(); ++i) {
                const Call<Plain>& call = chunk[i];
                const Call<Plain>* next = i + 1 < chunk.size() ? &chunk[i + 1] : nullptr;
                bool fused = setsWhatItFinds(call, next);
                if (replayCall(*target, call, got, fused ? &next->value : nullptr)) {
                    i += fused ? 1 : 0;
                    continue;
                }
                clockIn();
                result.matched = false;
                result.line = call.line;
                result.recorded = formatCall(call);
                result.got = got;
                result.calls = reader.calls();
                return result;
            }
            clockIn();
        }
        result.calls = reader.calls();
    }
    result.timedCalls = result.calls - untimed;
    result.comparisons = static_cast<unsigned long long>(ComparisonCounter::count());
    result.rotations = twinscan::detail::restructureCounts.rotations;
    result.linkWrites = twinscan::detail::restructureCounts.linkWrites;
    result.entries = target->size();
    result.heapBytes = heapCounter::liveBytes() - heapBefore;
    return result;
}

// The key types the maps are built with: plain, or in the counting build keys that count.
#ifdef TWINSCAN_COUNT_RESTRUCTURING
using IntegerKey = CountedWide;
using TextKey = CountedText;
#else
using IntegerKey = std::int64_t;
using TextKey = std::string;
#endif

struct ReplayKind {
    std::string name;
    bool library;
    // Replays the trace, its first `untimed` calls untimed (runPass).
    std::function<PassResult(const std::string& path, KeyKind keys, std::uint64_t untimed)> run;
};

// A kind whose target, for either key type, `Target<MapKey>`, is made with `arguments`.
template <template <typename> class Target, typename... Arguments>
ReplayKind replayKind(std::string name, bool library, Arguments... arguments) {
    return {std::move(name), library,
            [=](const std::string& path, KeyKind keys, std::uint64_t untimed) {
                if (keys == KeyKind::integer)
                    return runPass<Target<IntegerKey>>(
                        path, [=] { return std::make_unique<Target<IntegerKey>>(arguments...); },
                        untimed);
                return runPass<Target<TextKey>>(
                    path, [=] { return std::make_unique<Target<TextKey>>(arguments...); },
                    untimed);
            }};
}

template <template <typename, typename, typename> class Tree>
struct Library {
    template <typename MapKey>
    using Target = LibraryTarget<Tree<MapKey, std::int64_t, std::less<MapKey>>, MapKey>;
};
template <typename MapKey>
using StdMapTarget = StandardTarget<std::map<MapKey, std::int64_t>, MapKey>;
template <typename MapKey>
using PooledStdMapTarget =
    StandardTarget<std::map<MapKey, std::int64_t, std::less<MapKey>,
                            PoolAllocator<std::pair<const MapKey, std::int64_t>>>,
                   MapKey>;
// A drop-in map of this library (map.h) through the standard interface.
template <template <typename...> class DropIn>
struct Standard {
    template <typename MapKey>
    using Target = StandardTarget<DropIn<MapKey, std::int64_t>, MapKey>;
};
#ifdef TWINSCAN_HAVE_ABSL
template <typename MapKey>
using AbslBtreeTarget = StandardTarget<absl::btree_map<MapKey, std::int64_t>, MapKey>;
template <typename MapKey>
using PooledAbslBtreeTarget =
    StandardTarget<absl::btree_map<MapKey, std::int64_t, std::less<MapKey>,
                                   PoolAllocator<std::pair<const MapKey, std::int64_t>>>,
                   MapKey>;
#endif
#ifdef TWINSCAN_HAVE_BOOST
template <typename MapKey>
using BoostContainerAvlTarget = StandardTarget<BoostAvlMap<MapKey, std::int64_t>, MapKey>;
template <typename MapKey>
using BoostContainerSplayTarget = StandardTarget<BoostSplayMap<MapKey, std::int64_t>, MapKey>;
template <typename MapKey>
using BoostAvlTarget = IntrusiveTarget<MapKey, boost::intrusive::avl_set_base_hook<>,
                                       boost::intrusive::avl_set, false>;
template <typename MapKey>
using PooledBoostAvlTarget =
    IntrusiveTarget<MapKey, boost::intrusive::avl_set_base_hook<>, boost::intrusive::avl_set, true>;
template <typename MapKey>
using BoostSplayTarget = IntrusiveTarget<MapKey, boost::intrusive::bs_set_base_hook<>,
                                         boost::intrusive::splay_set, false>;
template <typename MapKey>
using PooledBoostSplayTarget = IntrusiveTarget<MapKey, boost::intrusive::bs_set_base_hook<>,
                                               boost::intrusive::splay_set, true>;
#endif

// Every map a trace is replayed on: std::map first, as the reference a recording of a std::map
// must match call by call (a difference there is the trace's), then this library's maps, its
// drop-in maps (map.h) through the standard interface, and the other peers, named and set up as
// the workload study's list has them (study/studyKinds.h). The study's own list offers only its
// BST<K, int> interface, which has no bounds or iterators, so this one makes the same maps behind
// the trace's calls.
inline std::vector<ReplayKind> replayKinds() {
    return {
        replayKind<StdMapTarget>("std::map", false),
        replayKind<Library<twinscan::AVLTree>::Target>("AVLTree", true),
        replayKind<Library<twinscan::SplayTree>::Target>("SplayTree", true),
        replayKind<Library<twinscan::SPLAVL>::Target>("SPLAVL(1,1)", true, 1, 1),
        replayKind<Library<twinscan::SPLAVL>::Target>("SPLAVL(101,40)", true, 101, 40),
        replayKind<Library<twinscan::BottomUpSplayTree>::Target>("BottomUpSplayTree", true),
        replayKind<Library<twinscan::TopDownSplayTree>::Target>("TopDownSplayTree", true),
        replayKind<Library<twinscan::SemiSplayTree>::Target>("SemiSplayTree", true),
        replayKind<Library<twinscan::IntermittentSplayTree>::Target>("IntermittentSplayTree(2)",
                                                                     true),
        replayKind<Library<twinscan::ConditionalSplayTree>::Target>("ConditionalSplayTree(16)",
                                                                    true),
        replayKind<Library<twinscan::RandomizedSplayTree>::Target>("RandomizedSplayTree(0.5)",
                                                                   true),
        replayKind<Standard<twinscan::avl_map>::Target>("avl_map", true),
        replayKind<Standard<twinscan::move_to_root_map>::Target>("move_to_root_map", true),
        replayKind<Standard<twinscan::splavl_map>::Target>("splavl_map(1,1)", true),
        replayKind<Standard<twinscan::splavl_map>::Target>("splavl_map(101,40)", true,
                                                           twinscan::splavl_tuning{101, 40}),
        replayKind<Standard<twinscan::bottom_up_splay_map>::Target>("bottom_up_splay_map", true),
        replayKind<Standard<twinscan::top_down_splay_map>::Target>("top_down_splay_map", true),
        replayKind<Standard<twinscan::semi_splay_map>::Target>("semi_splay_map", true),
        replayKind<Standard<twinscan::intermittent_splay_map>::Target>("intermittent_splay_map(2)",
                                                                       true),
        replayKind<Standard<twinscan::conditional_splay_map>::Target>("conditional_splay_map(16)",
                                                                      true),
        replayKind<Standard<twinscan::randomized_splay_map>::Target>("randomized_splay_map(0.5)",
                                                                     true),
        replayKind<PooledStdMapTarget>("std::map+pool", false),
#ifdef TWINSCAN_HAVE_BOOST
        replayKind<BoostContainerAvlTarget>("boost::container::map<avl>", false),
        replayKind<BoostContainerSplayTarget>("boost::container::map<splay>", false),
        replayKind<BoostAvlTarget>("boost::avl_set", false),
        replayKind<PooledBoostAvlTarget>("boost::avl_set+pool", false),
        replayKind<BoostSplayTarget>("boost::splay_set", false),
        replayKind<PooledBoostSplayTarget>("boost::splay_set+pool", false),
#endif
#ifdef TWINSCAN_HAVE_ABSL
        replayKind<AbslBtreeTarget>("absl::btree_map", false),
        replayKind<PooledAbslBtreeTarget>("absl::btree_map+pool", false),
#endif
    };
}

}  // namespace replay

#endif
