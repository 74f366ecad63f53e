// The floor of one exchange: a plain loop of hid_write and hid_read_timeout
// against the simulated pager, with nothing of the tool around it.
#pragma once

namespace bench {

// Microseconds per exchange (median of several batches) with the pager that is
// plugged into the simulation; negative when no pager answers.
double bareExchangeMicroseconds(int batches, int exchangesPerBatch);

}  // namespace bench
