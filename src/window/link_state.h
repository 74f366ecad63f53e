// State of the USB HID link to the one pager.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/open_refusal.h"
#include "protocol/protocol.h"

// hidapi's handle type, declared as hidapi does; only the files that talk to
// the device include <hidapi.h>, not every file that sees the frame.
struct hid_device_;
typedef struct hid_device_ hid_device;

struct LinkState {
    hid_device* PagerDevice = nullptr;  // connected exactly while set
    // A new number for every successful connect. A pager opened again may get
    // the handle of the one that went, so a connection is told by this alone.
    unsigned ConnectionSerial = 0;
    bool ExchangeBusy = false;  // while SendCommand runs an exchange
    bool QueryPending = false;  // the query timer's first run is due
    std::array<unsigned char, protocol::kReportLength> InputReport{};
    std::string ReplyText;  // text of the last reply, up to its first NUL
    // The last two commands written, newest first: a report that one of them
    // brings (a reply, the echo of a text setting) is never a call-button press.
    std::array<std::string, 2> RecentCommands;
    // A learn report that another reader took while learn mode waited; the
    // learn poll takes it from here so that no pressed call button is lost.
    std::optional<std::string> PendingLearnReport;
    OpenRefusalNotice OpenRefusal;  // a pager that is listed but cannot be opened, told once
};

struct LearnState {
    uint32_t LearnTicks = 10;
    uint32_t LearnSeconds = 10;
    // From a successful start until the pager has answered the off command:
    // the pager may report a press until then.
    bool LearnRunning = false;
};
