#ifndef STUDYSTATS_H
#define STUDYSTATS_H

// The study's statistics: medians of ratios measured within one round of one process, and their
// bootstrap 95% confidence intervals. A cell's samples come from several processes of several
// rounds each; the bootstrap draws processes with replacement and then, within each drawn process,
// its rounds with replacement, so that what differs from one process to the next (where its memory
// landed, what else ran beside it) widens the interval as it should, and a round is never paired
// with a round of another process.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "corpusGenerator.h"

namespace stats {

inline double median(std::vector<double> values) {
    values.erase(
        std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }),
        values.end());
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The q-quantile (0..1) of sorted values, linearly interpolated.
inline double quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return NAN;
    double position = q * static_cast<double>(sorted.size() - 1);
    size_t below = static_cast<size_t>(std::floor(position));
    size_t above = std::min(below + 1, sorted.size() - 1);
    double fraction = position - static_cast<double>(below);
    return sorted[below] + fraction * (sorted[above] - sorted[below]);
}

// Samples grouped by process: samples[p] are the values of process p's rounds.
using Grouped = std::vector<std::vector<double>>;

inline std::vector<double> flatten(const Grouped& grouped) {
    std::vector<double> all;
    for (const auto& group : grouped) all.insert(all.end(), group.begin(), group.end());
    return all;
}

// One resample of grouped samples: processes drawn with replacement, then rounds within each.
inline std::vector<double> resample(const Grouped& grouped, corpus::Random& random) {
    std::vector<double> drawn;
    for (size_t p = 0; p < grouped.size(); ++p) {
        const auto& group = grouped[random.below(grouped.size())];
        for (size_t r = 0; r < group.size(); ++r)
            drawn.push_back(group[random.below(group.size())]);
    }
    return drawn;
}

struct Estimate {
    double value = NAN, low = NAN, high = NAN;
    bool containsOne() const { return low <= 1 && 1 <= high; }
};

// The median of `samples` with its percentile bootstrap interval over `resamples` draws.
inline Estimate medianWithInterval(const Grouped& samples, std::uint64_t seed,
                                   int resamples = 2000) {
    Estimate estimate;
    estimate.value = median(flatten(samples));
    if (std::isnan(estimate.value)) return estimate;
    corpus::Random random(seed);
    std::vector<double> medians;
    for (int i = 0; i < resamples; ++i) {
        double m = median(resample(samples, random));
        if (!std::isnan(m)) medians.push_back(m);
    }
    std::sort(medians.begin(), medians.end());
    estimate.low = quantile(medians, 0.025);
    estimate.high = quantile(medians, 0.975);
    return estimate;
}

// The ratio of two medians (numerator's over denominator's, each from samples of its own, as
// two builds of the study are), with the interval of that ratio, each side resampled on its own.
inline Estimate ratioOfMedians(const Grouped& numerator, const Grouped& denominator,
                               std::uint64_t seed, int resamples = 2000) {
    Estimate estimate;
    estimate.value = median(flatten(numerator)) / median(flatten(denominator));
    if (std::isnan(estimate.value)) return estimate;
    corpus::Random random(seed);
    std::vector<double> ratios;
    for (int i = 0; i < resamples; ++i) {
        double r = median(resample(numerator, random)) / median(resample(denominator, random));
        if (!std::isnan(r)) ratios.push_back(r);
    }
    std::sort(ratios.begin(), ratios.end());
    estimate.low = quantile(ratios, 0.025);
    estimate.high = quantile(ratios, 0.975);
    return estimate;
}

}  // namespace stats

#endif
