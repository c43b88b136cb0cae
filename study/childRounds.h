#ifndef CHILDROUNDS_H
#define CHILDROUNDS_H

// Rounds timed in child processes. At the study's largest sizes, building a map takes about ten
// times as long as its timed calls, so building every map anew for every round would spend most
// of the study's time on builds. There, a process builds each map once and forks a child process
// for each round: the child starts with an exact copy of every built map (same shapes, same
// addresses), times the round's phases and reports them through a pipe, and its changes vanish
// with it, so every round starts from the same built maps, as when they are built anew.
//
// A forked child shares its pages with its parent until one of them writes a page, and the first
// write to a shared page copies it. So that no timed phase pays for those copies (a splaying map
// writes as it reads; a balanced one does not), the child writes to every page it can write
// before it times anything.

#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// One timed phase of a round, as the child reports it.
struct TimedPhase {
    size_t kind;  // which of the round's phases (the caller's numbering)
    double seconds;
    long checksum;
};

// Writes to every page of the process's private writable mappings (heap, stack, data) that is in
// memory, so that each is this process's own before anything is timed. A page not in memory has
// nothing to copy, and is skipped. Reads /proc/self/maps; where there is none, pages are copied
// as they are first written, which is still correct, only slower. So under AddressSanitizer,
// whose instrumented reads cannot reach its own shadow memory (and whose times say nothing).
inline void ownEveryWritablePage() {
#if defined(__SANITIZE_ADDRESS__)
    return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return;
#endif
#endif
    std::ifstream maps("/proc/self/maps");
    const unsigned long page = static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
    std::vector<std::pair<unsigned long, unsigned long>> regions;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions;
        fields >> range >> permissions;
        if (permissions != "rw-p") continue;
        size_t dash = range.find('-');
        if (dash == std::string::npos) continue;
        regions.emplace_back(std::stoul(range.substr(0, dash), nullptr, 16),
                             std::stoul(range.substr(dash + 1), nullptr, 16));
    }
    const unsigned long chunk = 1UL << 18;  // pages asked about at once
    std::vector<unsigned char> inMemory(chunk);
    for (const auto& region : regions)
        for (unsigned long start = region.first; start < region.second; start += chunk * page) {
            unsigned long pages = std::min(chunk, (region.second - start) / page);
            if (mincore(reinterpret_cast<void*>(start), pages * page, inMemory.data()) != 0)
                continue;
            for (unsigned long i = 0; i < pages; ++i) {
                if ((inMemory[i] & 1) == 0) continue;
                volatile char* byte = reinterpret_cast<volatile char*>(start + i * page);
                *byte = *byte;
            }
        }
}

// Runs `round` in a child process and returns the phases it reported, in its order; `round`
// reports each phase through the function it is given. Returns false, with `error` set, when the
// child could not be started or did not end normally (its message went to standard error).
inline bool roundInChild(
    const std::function<void(const std::function<void(const TimedPhase&)>&)>& round,
    std::vector<TimedPhase>& phases, std::string& error) {
    int ends[2];
    if (pipe(ends) != 0) {
        error = "cannot make a pipe for a round's child process";
        return false;
    }
    std::fflush(nullptr);  // else the child's copies of unwritten output could be written twice
    pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        error = "cannot fork a round's child process";
        return false;
    }
    if (child == 0) {
        close(ends[0]);
        int status = 0;
        try {
            ownEveryWritablePage();
            round([&](const TimedPhase& phase) {
                if (write(ends[1], &phase, sizeof phase) != static_cast<ssize_t>(sizeof phase))
                    status = 1;
            });
        } catch (const std::exception& e) {
            std::fprintf(stderr, "treelab: a round's child process failed: %s\n", e.what());
            status = 1;
        }
        close(ends[1]);
        _exit(status);  // not exit: the parent's buffers and destructors are the parent's
    }
    close(ends[1]);
    phases.clear();
    TimedPhase phase;
    for (;;) {
        ssize_t got = read(ends[0], &phase, sizeof phase);
        if (got == static_cast<ssize_t>(sizeof phase)) {
            phases.push_back(phase);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        break;  // the end, or a short record: the status below tells which
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) {
            error = "lost a round's child process";
            return false;
        }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = WIFSIGNALED(status)
                    ? "a round's child process ended by signal " + std::to_string(WTERMSIG(status))
                    : "a round's child process failed";
        return false;
    }
    return true;
}

#endif
