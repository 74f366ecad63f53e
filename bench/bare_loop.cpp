/*
 * Opens the simulated pager, runs timed batches of exchanges and returns the median microseconds
 * per exchange. Each exchange writes a ">Lese:" request and polls for any reply.
 */
#include "bare_loop.h"

#include <array>
#include <cstdio>
#include <cstring>

#include <hidapi.h>

#include "stats.h"

namespace bench {
namespace {

constexpr unsigned short kVendorId = 0x20A0;
constexpr unsigned short kProductId = 0x4102;
constexpr int kReportLength = 65;
// As the tool's exchange: a 2 ms wait per read, 1500 reads at most.
constexpr int kPollMs = 2;
constexpr int kPolls = 1500;

// One record read, as the "Pager -> PC" transfer sends them.
bool exchange(hid_device* device, unsigned index) {
    std::array<unsigned char, kReportLength> output{};
    // Byte 0 stays zero as hid_write's report number. snprintf cuts the text to the remaining 64
    // bytes.
    std::snprintf(reinterpret_cast<char*>(output.data() + 1), output.size() - 1, ">Lese:%u", index);
    if (hid_write(device, output.data(), output.size()) < 0) return false;
    std::array<unsigned char, kReportLength> input{};
    // Waits at most 1500 × 2 ms = 3 s. Any reply ends the wait; its content is not checked.
    for (int poll = 0; poll < kPolls; ++poll) {
        const int count = hid_read_timeout(device, input.data(), input.size(), kPollMs);
        if (count > 0) return true;
        if (count < 0) return false;
    }
    return false;
}

}  // namespace

double bareExchangeMicroseconds(int batches, int exchangesPerBatch) {
    hid_device* device = hid_open(kVendorId, kProductId, nullptr);
    if (device == nullptr) return -1.0;
    hid_set_nonblocking(device, 1);
    Samples perExchange;
    bool answered = true;
    for (int batch = -1; batch < batches && answered; ++batch) {  // batch -1 warms up
        const Clock::time_point start = Clock::now();
        // Indices cycle 0..63, and the first failed exchange ends every batch.
        for (int i = 0; i < exchangesPerBatch && answered; ++i) answered = exchange(device, unsigned(i % 64));
        // For example, 200 exchanges in 300 ms give 1500 µs.
        if (batch >= 0) perExchange.add(1000.0 * millisecondsSince(start) / exchangesPerBatch);
    }
    hid_close(device);
    // One failed exchange yields -1 rather than a median of the batches so far.
    return answered ? perExchange.median() : -1.0;
}

}  // namespace bench
