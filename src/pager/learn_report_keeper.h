// Readers other than the learn poll that take a report off the device keep a
// learn report for it while learn mode waits, so a pressed call button is not
// lost to them; an exchange that meets one goes on waiting for its reply.
#pragma once

#include <utility>

#include "pager/link_state.h"
#include "pager/protocol.h"
#include "pager/report_text.h"

// `count` is the result of the read into Link.InputReport. True when the
// report read is a learn report, which is then kept if learn mode waits.
inline bool keepLearnReport(LinkState& link, const LearnState& learn, int count) {
    if (count <= 0) return false;
    std::string text = protocol::reportText(link.InputReport.data(), count);
    if (!protocol::isLearnReport(text)) return false;
    if (learn.LearnRunning) link.PendingLearnReport = std::move(text);
    return true;
}
