// Readers other than the learn poll that take a report off the device keep a
// learn report for it while learn mode waits, so a pressed call button is not
// lost to them.
#pragma once

#include <utility>

#include "pager/link_state.h"
#include "pager/protocol.h"
#include "pager/report_text.h"

// `count` is the result of the read into Link.InputReport.
inline void keepLearnReport(LinkState& link, const LearnState& learn, int count) {
    if (count <= 0 || !learn.LearnRunning) return;
    std::string text = protocol::reportText(link.InputReport.data(), count);
    if (protocol::isLearnReport(text)) link.PendingLearnReport = std::move(text);
}
