#ifndef FAILUREINJECTION_H
#define FAILUREINJECTION_H

// Failures on demand, for the tests that a call which fails leaves things as they were and leaks
// nothing. Every comparison, copy or assignment of a Fragile number, and every allocation of the
// program (failingAllocator.cpp replaces operator new), takes one step of a countdown while its
// kind is armed; the step that reaches zero fails. The harness places the failure at the first
// step of a call, then the second, and so on, until the call gets through all its steps.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace failureInjection {

// What can fail. Constructing by a move never fails, as for most types; assigning, even by a move,
// may.
enum Hazard : unsigned { comparison = 1, copy = 2, assignment = 4, allocation = 8, anything = 15 };

inline unsigned armedHazards = 0;
inline long stepsLeft = 0;
inline long liveAllocations = 0;  // allocations not yet freed, by every operator new of the program

// While a RefusingHeap is alive, every allocation of the program fails (and is counted), so a
// test can show what a call does when there is no memory at all, or that it allocates nothing.
inline bool heapRefuses = false;
inline long refusedAllocations = 0;

class RefusingHeap {
public:
    RefusingHeap() {
        refusedAllocations = 0;
        heapRefuses = true;
    }
    ~RefusingHeap() { heapRefuses = false; }
    RefusingHeap(const RefusingHeap&) = delete;
    RefusingHeap& operator=(const RefusingHeap&) = delete;
};

struct Fault : std::exception {};

inline bool stepFails(Hazard hazard) {
    if ((armedHazards & hazard) == 0 || stepsLeft == 0) return false;
    if (--stepsLeft > 0) return false;
    armedHazards = 0;  // one failure per call: what runs while it unwinds must not fail again
    return true;
}

inline void step(Hazard hazard) {
    if (stepFails(hazard)) throw Fault();
}

// A number whose comparisons, copies and assignments may fail. A number moved from is left as
// `movedAway`, as a type holding memory is left empty: whoever reads it after a move sees it.
struct Fragile {
    static constexpr int movedAway = -1;
    int n = 0;

    Fragile() = default;
    Fragile(int number) : n(number) {}
    Fragile(const Fragile& other) : n(other.n) { step(copy); }
    Fragile(Fragile&& other) noexcept : n(other.n) { other.n = movedAway; }
    Fragile& operator=(const Fragile& other) {
        step(assignment);
        n = other.n;
        return *this;
    }
    Fragile& operator=(Fragile&& other) {
        step(assignment);
        n = other.n;
        other.n = movedAway;
        return *this;
    }
};

inline bool operator<(const Fragile& a, const Fragile& b) {
    step(comparison);
    return a.n < b.n;
}
inline bool operator>(const Fragile& a, const Fragile& b) {
    step(comparison);
    return a.n > b.n;
}
// For the tests' own snapshots only; the maps and containers never use it.
inline bool operator==(const Fragile& a, const Fragile& b) {
    return a.n == b.n;
}

// How a call ended: with its result, with the subject's own error, or with an injected failure.
struct Outcome {
    bool failed = false;
    std::string error;
    std::optional<int> result;
    bool operator==(const Outcome& other) const {
        return failed == other.failed && error == other.error && result == other.result;
    }
};

// A call on a map or a container, and what it returns as a number.
template <typename Subject>
struct Operation {
    const char* name;
    std::function<int(Subject&)> call;
};

// For the calls that return nothing.
template <typename Subject, typename Call>
std::function<int(Subject&)> noResult(Call call) {
    return [call](Subject& subject) {
        call(subject);
        return 0;
    };
}

// Arms the hazards for one call; on the way out, whether normally or by an exception, records
// whether the failing step was reached and disarms, before anything else can allocate.
class Armed {
public:
    Armed(unsigned hazards, long failingStep, bool& stepReached) : reached(stepReached) {
        armedHazards = hazards;
        stepsLeft = failingStep;
    }
    ~Armed() {
        reached = stepsLeft == 0;
        armedHazards = 0;
        stepsLeft = 0;
    }

private:
    bool& reached;
};

// Runs the operation with `hazards` failing at `failingStep` (none by default).
template <typename Subject>
Outcome run(const Operation<Subject>& operation, Subject& subject, unsigned hazards = 0,
            long failingStep = 0, bool* stepReached = nullptr) {
    Outcome outcome;
    bool reached = false;
    try {
        Armed armed(hazards, failingStep, reached);
        outcome.result = operation.call(subject);
    } catch (const Fault&) {
        outcome.failed = true;
    } catch (const std::bad_alloc&) {
        outcome.failed = true;
    } catch (const std::runtime_error& error) {
        outcome.error = error.what();
    }
    if (stepReached != nullptr) *stepReached = reached && failingStep > 0;
    return outcome;
}

struct HazardCase {
    const char* name;
    unsigned hazards;
};

inline const HazardCase hazardCases[] = {
    {"Comparisons", comparison}, {"Copies", copy},       {"Assignments", assignment},
    {"Allocations", allocation}, {"Anything", anything},
};

inline void PrintTo(const HazardCase& hazard, std::ostream* out) {
    *out << hazard.name;
}

// Places the failure of `hazards` at each step of `operation` in turn, on a subject fresh from
// `make` (a pointer to it), until the call gets through all its steps. A failed call must leave
// the subject showing (by `show`) exactly what it showed before; a call that got through must leave
// it as the same call does on a twin that nothing disturbs. Either way, once the subject is gone,
// every allocation is freed.
template <typename Subject, typename Make, typename Show>
void expectFailuresChangeNothing(const Operation<Subject>& operation, unsigned hazards, Make make,
                                 Show show) {
    for (long failingStep = 1;; ++failingStep) {
        ASSERT_LT(failingStep, 100000) << "the call never gets through";
        long allocationsBefore = liveAllocations;
        bool stepReached;
        {
            auto subject = make();
            auto twin = make();
            auto before = show(*subject);
            Outcome undisturbed = run(operation, *twin);

            Outcome outcome = run(operation, *subject, hazards, failingStep, &stepReached);

            if (outcome.failed) {
                EXPECT_TRUE(show(*subject) == before)
                    << "failing at step " << failingStep << " changed it";
            } else {
                EXPECT_TRUE(outcome == undisturbed) << "at step " << failingStep;
                EXPECT_TRUE(show(*subject) == show(*twin))
                    << "at step " << failingStep << " the call did not do all its work";
            }
            if (stepReached) {
                ASSERT_TRUE(outcome.failed) << "a failure went unreported";
            }
        }
        EXPECT_EQ(liveAllocations, allocationsBefore) << "failing at step " << failingStep;
        if (!stepReached) break;
    }
}

}  // namespace failureInjection

#endif
