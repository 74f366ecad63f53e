// Every reader that takes a report off the device, the learn poll included,
// tells a call-button press from the reports the commands bring by the same
// rule; the readers other than the learn poll keep a press for it while learn
// mode waits, so that no press is lost to them.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "protocol/protocol.h"
#include "protocol/report_text.h"
#include "window/link_state.h"

// A press reads as a learn report and is none of the reports that the last
// commands bring: a reply or an echo can hold the user's texts, and with them
// the words of a learn report.
inline bool isCallButtonPress(const LinkState& link, std::string_view report) {
    return protocol::isLearnReport(report) &&
           std::none_of(link.RecentCommands.begin(), link.RecentCommands.end(),
                        [&](const std::string& command) { return protocol::answersCommand(command, report); });
}

// `count` is the result of the read into Link.InputReport. True when the
// report is a press and learn mode waits: it is then kept for the learn poll.
// Outside learn mode no report is a press.
inline bool keepLearnReport(LinkState& link, const LearnState& learn, int count) {
    if (count <= 0 || !learn.LearnRunning) return false;
    std::string text = protocol::reportText(link.InputReport.data(), count);
    if (!isCallButtonPress(link, text)) return false;
    link.PendingLearnReport = std::move(text);
    return true;
}
