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

// The interval the study's tables give: over processes, not rounds. Each process is one draw of
// what a process's placement and neighbours make of the ratio, and its rounds are not independent
// of each other, so a process counts once: the log of its median round, and a Student t interval
// over those logs (P - 1 degrees of freedom), taken back by exp. Its value is the geometric mean
// of the processes' medians. With one process there is no interval (low and high are NaN).
// A percentile bootstrap over so few processes (medianWithInterval) covers less than it says:
// `treelab --coverage-check` measures both on runs drawn with process-level effects.

// The 0.975 quantile of Student's t with `degrees` degrees of freedom.
inline double studentT975(int degrees) {
    static const double table[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306,
                                   2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131, 2.120,
                                   2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
                                   2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
    if (degrees < 1) return NAN;
    if (degrees <= 30) return table[degrees - 1];
    // The expansion of t's quantile in 1 / degrees around the normal one.
    const double z = 1.959964, d = degrees;
    return z + (z * z * z + z) / (4 * d) + (5 * std::pow(z, 5) + 16 * z * z * z + 3 * z) / (96 * d * d);
}

// The logs of each process's median (processes whose median is not a positive number left out).
inline std::vector<double> logProcessMedians(const Grouped& grouped) {
    std::vector<double> logs;
    for (const auto& group : grouped) {
        double m = median(group);
        if (m > 0) logs.push_back(std::log(m));
    }
    return logs;
}

inline void meanAndVariance(const std::vector<double>& values, double& mean, double& variance) {
    mean = 0;
    for (double v : values) mean += v;
    mean /= static_cast<double>(values.size());
    variance = 0;
    for (double v : values) variance += (v - mean) * (v - mean);
    variance = values.size() > 1 ? variance / static_cast<double>(values.size() - 1) : NAN;
}

inline Estimate processInterval(const Grouped& samples) {
    Estimate estimate;
    std::vector<double> logs = logProcessMedians(samples);
    if (logs.empty()) return estimate;
    double mean, variance;
    meanAndVariance(logs, mean, variance);
    estimate.value = std::exp(mean);
    if (logs.size() < 2) return estimate;
    double half = studentT975(static_cast<int>(logs.size()) - 1) *
                  std::sqrt(variance / static_cast<double>(logs.size()));
    estimate.low = std::exp(mean - half);
    estimate.high = std::exp(mean + half);
    return estimate;
}

// The ratio of two such values measured in processes of their own (two builds of the study):
// the difference of the mean logs with Welch's interval, taken back by exp.
inline Estimate processRatioInterval(const Grouped& numerator, const Grouped& denominator) {
    Estimate estimate;
    std::vector<double> a = logProcessMedians(numerator), b = logProcessMedians(denominator);
    if (a.empty() || b.empty()) return estimate;
    double meanA, varianceA, meanB, varianceB;
    meanAndVariance(a, meanA, varianceA);
    meanAndVariance(b, meanB, varianceB);
    estimate.value = std::exp(meanA - meanB);
    if (a.size() < 2 || b.size() < 2) return estimate;
    double sa = varianceA / static_cast<double>(a.size()),
           sb = varianceB / static_cast<double>(b.size());
    double degrees = (sa + sb) * (sa + sb) /
                     (sa * sa / static_cast<double>(a.size() - 1) +
                      sb * sb / static_cast<double>(b.size() - 1));
    if (!(degrees >= 1)) degrees = 1;
    double half = studentT975(static_cast<int>(std::floor(degrees))) * std::sqrt(sa + sb);
    estimate.low = std::exp(meanA - meanB - half);
    estimate.high = std::exp(meanA - meanB + half);
    return estimate;
}

// Whether an interval has an end within 2% of 1: a verdict that rests on it is narrow.
inline bool narrow(const Estimate& e) {
    return std::fabs(e.low - 1) <= 0.02 || std::fabs(e.high - 1) <= 0.02;
}

}  // namespace stats

#endif
