/*
 * Checks LogTail, which keeps the last lines of appended text and hands them out through take. A
 * line ends at LF, at CR or at CR LF, even when CR and LF arrive in separate appends. An
 * unfinished last line is kept beside the full ones.
 */
#include "config/log_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LogTail, KeepsTheLastLinesOnceTwiceAsManyAreHeld) {
    struct Case { const char* name; std::vector<std::string> appends; std::string kept; };
    const Case cases[] = {
        {"fewer lines than kept", {"a\n", "b\r"}, "a\nb\r"},
        {"LF, CR and CR LF each end one line", {"a\nb\rc\r\nd\n"}, "c\r\nd\n"},
        {"CR LF split over two appends is one line end", {"a\n", "b\r", "\nc\r"}, "b\r\nc\r"},
        {"a line without its end yet", {"a\nb\nc\nd"}, "b\nc\nd"},
        {"many lines in one append", {"1\n2\n3\n4\n5\n6\n7\n"}, "6\n7\n"},
        {"empty lines count", {"x\n\n\r\r\n"}, "\r\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogTail tail(2);
        for (const std::string& text : c.appends) tail.append(text);
        EXPECT_EQ(tail.take(), c.kept);
    }
}

// A long log, a line at a time, ends with its newest lines whole.
TEST(LogTail, KeepsTheNewestLinesOfALongLog) {
    LogTail tail(3);
    for (int n = 0; n < 10000; ++n) {
        // Every third line, starting with 0, ends in CR. So 9999 ends in CR, and 9997 and 9998 end
        // in LF.
        const std::string line = std::to_string(n) + (n % 3 ? "\n" : "\r");
        tail.append(line);
    }
    EXPECT_EQ(tail.take(), "9997\n9998\n9999\r");
}
