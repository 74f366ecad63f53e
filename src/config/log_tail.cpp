/*
 * Counts line ends as text arrives and trims the front lazily: append drops old lines only past
 * twice linesKept, and take cuts to exactly linesKept before handing over the text.
 */
#include "config/log_tail.h"

#include <algorithm>

LogTail::LogTail(std::size_t linesKept) : linesKept_(std::max<std::size_t>(linesKept, 1)) {}

void LogTail::append(std::string_view text) {
    // An LF right behind a CR ends the same line.
    bool afterCr = !text_.empty() && text_.back() == '\r';
    for (char c : text) {
        if (c == '\r' || (c == '\n' && !afterCr)) ++lineEnds_;
        afterCr = c == '\r';
    }
    text_.append(text);
    // With linesKept 100, trimming waits until 201 line ends are held, then cuts back to 100.
    if (lineEnds_ > linesKept_ && lineEnds_ - linesKept_ > linesKept_) dropAllButLast(linesKept_);
}

std::string LogTail::take() {
    if (lineEnds_ > linesKept_) dropAllButLast(linesKept_);
    lineEnds_ = 0;
    return std::move(text_);
}

void LogTail::dropAllButLast(std::size_t lineEnds) {
    std::size_t toDrop = lineEnds_ - lineEnds;
    std::size_t pos = 0;
    while (toDrop > 0 && pos < text_.size()) {
        const char c = text_[pos++];
        // A CR LF pair is dropped as one line end.
        if (c == '\r' && pos < text_.size() && text_[pos] == '\n') ++pos;
        if (c == '\r' || c == '\n') --toDrop;
    }
    text_.erase(0, pos);
    lineEnds_ = lineEnds;
}
