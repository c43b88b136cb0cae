#ifndef TWINSCANFILES_H
#define TWINSCANFILES_H

// A fresh temporary folder per test, with helpers to write documents and file lists into it, and
// the other kinds of input a program may be given: a pipe, as a process substitution gives one,
// and a named pipe.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

class TempFolder : public testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "twinscan-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes `text` byte for byte to a file in the folder and returns its path.
    std::string file(const std::string& name, const std::string& text) {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

// A pipe holding `text` and no writer: reading its end gives the text, then the end of input, once.
// Its reading end is open in this process, as /dev/fd/N, which any program this process starts
// inherits (the way a shell hands over a process substitution, <(...)). The text must fit in the
// pipe (64 KiB on Linux), as nobody reads while it is written.
class FilledPipe {
public:
    explicit FilledPipe(const std::string& text) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        readingEnd = ends[0];
        EXPECT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(ends[1]);
    }
    ~FilledPipe() { close(readingEnd); }
    FilledPipe(const FilledPipe&) = delete;
    FilledPipe& operator=(const FilledPipe&) = delete;
    int fd() const { return readingEnd; }
    std::string path() const { return "/dev/fd/" + std::to_string(readingEnd); }

private:
    int readingEnd;
};

// A named pipe at `path` whose writer gives `text` to the first reader that opens it, and nothing
// (at once the end of input) to every reader that opens it after that, so that a program that
// opens it again neither waits for ever nor reads the text twice. It counts the readers that
// closed it (the system reports each), so that readers() tells how often it was opened to be read.
class FedFifo {
public:
    FedFifo(std::string path, std::string text) : path(std::move(path)), text(std::move(text)) {
        std::signal(SIGPIPE, SIG_IGN);  // a reader gone early fails the write, not the test
        EXPECT_EQ(mkfifo(this->path.c_str(), 0600), 0);
        closings = inotify_init1(IN_NONBLOCK);
        EXPECT_GE(closings, 0);
        // The writer's closings come between the readers', which keeps the system from folding
        // the readers' into one, as it does with the same event repeated unread.
        EXPECT_GE(
            inotify_add_watch(closings, this->path.c_str(), IN_CLOSE_NOWRITE | IN_CLOSE_WRITE), 0);
        writer = std::thread([this] { feed(); });
    }
    ~FedFifo() {
        stop();
        close(closings);
    }
    FedFifo(const FedFifo&) = delete;
    FedFifo& operator=(const FedFifo&) = delete;

    // Counts the readers that have closed the pipe so far, then ends the writer. Call it once every
    // reader is done.
    void stop() {
        if (!writer.joinable()) return;
        struct inotify_event events[64];
        for (ssize_t got; (got = read(closings, events, sizeof events)) > 0;)
            for (size_t i = 0; i < static_cast<size_t>(got) / sizeof(inotify_event); ++i)
                if (events[i].mask & IN_CLOSE_NOWRITE) ++counted;
        stopping = true;
        // The writer may wait in open for a reader: one that this process holds lets it go.
        int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (reader >= 0) close(reader);
    }
    int readers() const { return counted; }

private:
    std::string path, text;
    int closings = -1;
    int counted = 0;
    std::thread writer;
    std::atomic<bool> stopping{false};

    void feed() {
        for (bool first = true; !stopping; first = false) {
            int opened = open(path.c_str(), O_WRONLY);  // waits for a reader
            if (opened < 0) continue;
            if (first && !stopping && write(opened, text.data(), text.size()) < 0) ADD_FAILURE();
            close(opened);
            // A reader still reading what it was given would let the next open through at once.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
};

#endif
