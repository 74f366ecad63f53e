// The newest lines of a log that grows at its end, for a log view that keeps
// only its newest lines anyway: holding more would cost memory in proportion
// to everything ever logged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A line ends at LF, CR or CR LF, as the log views break lines.
class LogTail {
public:
    // At least the last linesKept line ends and what follows them are kept;
    // older text goes once twice as many lines are held.
    explicit LogTail(std::size_t linesKept);

    void append(std::string_view text);

    // The kept text cut to the last linesKept line ends.
    std::string take();

private:
    void dropAllButLast(std::size_t lineEnds);

    std::size_t linesKept_;
    std::string text_;
    std::size_t lineEnds_ = 0;
};
