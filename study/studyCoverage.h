#ifndef STUDYCOVERAGE_H
#define STUDYCOVERAGE_H

// How often the study's intervals hold the value they estimate: runs drawn from a known
// distribution with the structure of the study's (P processes of R rounds, each process with an
// effect of its own that all its rounds share, each round with noise of its own), each run given
// both interval methods of studyStats.h, and the share of runs whose interval holds the true
// value counted. A method that says 95% should hold it in about 95% of the runs.

#include <cmath>
#include <cstdint>

#include "studyStats.h"

namespace coverage {

// The spread of the simulated runs, as standard deviations of the log of a ratio.
struct Spread {
    double process = 0.08;  // what one process's placement and neighbours make of it
    double round = 0.04;    // from one round to the next within a process
};

struct Coverage {
    int processes = 0, rounds = 0, trials = 0;
    double bootstrap = NAN;  // the percentile bootstrap over processes, then rounds
    double overProcesses = NAN;  // the t interval over the processes' medians (the tables')
};

// A standard normal deviate (Box-Muller).
inline double normal(corpus::Random& random) {
    double u = random.unit(), v = random.unit();
    if (u <= 0) u = 1e-300;
    return std::sqrt(-2 * std::log(u)) * std::cos(6.283185307179586 * v);
}

inline Coverage coverageOf(int processes, int rounds, int trials, std::uint64_t seed,
                           Spread spread = {}, int resamples = 2000) {
    const double truth = 0.8;  // the true ratio; its log is the centre of every process's draws
    corpus::Random random(seed);
    int bootstrapHeld = 0, processesHeld = 0;
    for (int t = 0; t < trials; ++t) {
        stats::Grouped run(static_cast<size_t>(processes));
        for (auto& group : run) {
            double effect = spread.process * normal(random);
            for (int r = 0; r < rounds; ++r)
                group.push_back(truth * std::exp(effect + spread.round * normal(random)));
        }
        stats::Estimate b = stats::medianWithInterval(run, random.next(), resamples);
        stats::Estimate p = stats::processInterval(run);
        bootstrapHeld += b.low <= truth && truth <= b.high;
        processesHeld += p.low <= truth && truth <= p.high;
    }
    Coverage c;
    c.processes = processes;
    c.rounds = rounds;
    c.trials = trials;
    c.bootstrap = static_cast<double>(bootstrapHeld) / trials;
    c.overProcesses = static_cast<double>(processesHeld) / trials;
    return c;
}

}  // namespace coverage

#endif
