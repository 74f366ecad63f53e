/*
 * Checks OpenRefusalNotice. refused returns the message line the first time a node is refused, and
 * nothing while that same node keeps being refused. A different node, or a call to forget, makes
 * the next refusal reported again.
 */
#include "protocol/open_refusal.h"

#include <gtest/gtest.h>

TEST(OpenRefusalNotice, OnceForEachPagerPluggedIn) {
    OpenRefusalNotice notice;
    const std::string denied = "Failed to open a device with path '/dev/hidraw3': Permission denied";

    const auto first = notice.refused("/dev/hidraw3", denied);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, openRefusalLine("/dev/hidraw3", denied));
    EXPECT_EQ(first->find('\n'), std::string::npos);
    // Fifty further refusals of the same node produce no line.
    for (int tick = 0; tick < 50; ++tick) EXPECT_FALSE(notice.refused("/dev/hidraw3", denied));

    // Plugged in elsewhere without being missed in between: another node.
    EXPECT_TRUE(notice.refused("/dev/hidraw4", denied));
    // Gone from the list and back on the same node.
    notice.forget();
    EXPECT_TRUE(notice.refused("/dev/hidraw4", denied));
    EXPECT_FALSE(notice.refused("/dev/hidraw4", denied));
}

TEST(OpenRefusalNotice, LineNamesTheNodeTheReasonAndTheRemedy) {
    // The line must carry the node, the reason in parentheses, the udev rule file, the manual page
    // and the README section.
    const std::string line = openRefusalLine("/dev/hidraw3", "Permission denied");
    for (const char* part : {"/dev/hidraw3", "(Permission denied)", "udev rule 70-telvanor.rules",
                             "\"man telvanor\"", "\"Install\" in the README"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    EXPECT_NE(openRefusalLine("/dev/hidraw3", "").find("(no reason given)"), std::string::npos);
}
