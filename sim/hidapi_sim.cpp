// The hidapi C API, answered by the simulated bus instead of USB devices.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>

#include <hidapi.h>

#include "sim/bus.h"

using namespace sim::detail;

namespace {

const wchar_t* const kManufacturer = L"Telvanor simulation";
const wchar_t* const kProduct = L"Simulated pager";
constexpr std::chrono::milliseconds kPlugFilePoll{10};

// The path and serial are derived from the pager's index, and hid_open_path and hid_open match
// against exactly these strings.
std::string pathOf(std::size_t index) { return "sim:pager:" + std::to_string(index); }
std::wstring serialOf(std::size_t index) { return L"SIM" + std::to_wstring(index); }

bool matchesIds(unsigned short vendorId, unsigned short productId) {
    // A zero id matches anything, so hid_enumerate(0, 0) lists every plugged pager.
    return (vendorId == 0 || vendorId == kVendorId) && (productId == 0 || productId == kProductId);
}

// Allocated with malloc, as hid_free_enumeration frees it.
hid_device_info* makeInfo(std::size_t index) {
    // calloc zeroes the struct, so fields not set below are zero or null. Each string is a
    // separate malloc allocation that freeInfo releases.
    auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
    if (info == nullptr) return nullptr;
    info->path = strdup(pathOf(index).c_str());
    info->vendor_id = kVendorId;
    info->product_id = kProductId;
    info->serial_number = wcsdup(serialOf(index).c_str());
    info->release_number = 0x0100;
    info->manufacturer_string = wcsdup(kManufacturer);
    info->product_string = wcsdup(kProduct);
    info->usage_page = 0xFF00;
    info->usage = 0x0001;
    info->interface_number = 0;
    info->next = nullptr;
    info->bus_type = HID_API_BUS_USB;
    return info;
}

void freeInfo(hid_device_info* info) {
    // Walks and frees the whole list; a null list does nothing.
    while (info != nullptr) {
        hid_device_info* next = info->next;
        std::free(info->path);
        std::free(info->serial_number);
        std::free(info->manufacturer_string);
        std::free(info->product_string);
        std::free(info);
        info = next;
    }
}

hid_device* openPager(std::size_t index) {
    Bus& b = bus();
    // A spare handle is reused when present, so a test can get the same pointer back as a closed
    // handle. It is reset to a fresh state first.
    hid_device* device = b.spareHandle ? b.spareHandle : new hid_device_{};
    b.spareHandle = nullptr;
    *device = hid_device_{};
    device->epoch = b.epoch;
    device->pager = int(index);
    // The generation is recorded so that a later replug makes this handle report a disconnect.
    device->generation = b.pagers[index].generation;
    b.handles.insert(device);
    ++b.pagers[index].counters.opens;
    b.globalError.clear();
    return device;
}

// hidapi's own words for a hidraw node the user may not open.
hid_device* permissionDenied(std::size_t index) {
    // Copying char by char into the wide string works here because the path text is ASCII.
    const std::string text = "Failed to open a device with path '" + pathOf(index) + "': Permission denied";
    bus().globalError.assign(text.begin(), text.end());
    return nullptr;
}

hid_device* failOpen() {
    bus().globalError = L"No simulated pager with these ids is plugged in";
    return nullptr;
}

// A handle that was never opened, or is already closed, is counted and refused.
bool knownHandle(hid_device* device) {
    // Each refused call is counted in invalidHandleCalls and sets the global error, which
    // hid_error(nullptr) reports.
    if (isOpenHandle(device)) return true;
    ++bus().invalidHandleCalls;
    bus().globalError = L"Invalid device handle";
    return false;
}

int fail(hid_device* device, const wchar_t* reason) {
    // The error belongs to the handle, and hid_error(device) returns it until a later success
    // clears it.
    device->error = reason;
    return -1;
}

// A sleep overshoots its end by a tenth of a millisecond or more; a pager
// answering "after 1 ms" would then answer late by that much in every
// exchange. The last stretch before a reply is due is waited out awake.
void sleepUntilReply(Clock::time_point due) {
    // Example: for a reply due in 1 ms, the thread sleeps until 0.7 ms and then yields through the
    // last 0.3 ms. If the reply is due within 300 µs, it only yields.
    constexpr Clock::duration kAwake = std::chrono::microseconds(300);
    if (Clock::now() + kAwake < due) std::this_thread::sleep_until(due - kAwake);
    while (Clock::now() < due) std::this_thread::yield();
}

int readReport(hid_device* device, unsigned char* data, std::size_t length, int milliseconds) {
    if (!knownHandle(device)) return -1;
    // Reads are counted before the buffer and connection checks, so failed reads are counted too,
    // as long as the handle is from the current epoch.
    if (Pager* owner = handlePager(device)) ++owner->counters.reads;
    if (data == nullptr) return fail(device, L"No buffer to read into");

    // A negative timeout means block, but only up to kBlockingReadCap. A zero timeout checks once
    // and returns.
    const Clock::duration wait = milliseconds < 0 ? Clock::duration(sim::kBlockingReadCap)
                                                  : Clock::duration(std::chrono::milliseconds(milliseconds));
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        // The plug file is checked on every pass, so removing it during a wait makes the read fail
        // with "Device disconnected".
        syncPlugFile();
        Pager* pager = connectedPager(device);
        if (pager == nullptr) return fail(device, L"Device disconnected");
        const Clock::time_point now = Clock::now();
        // Only the earliest report is delivered, and only once it is due.
        if (!pager->reports.empty() && pager->reports.front().due <= now) {
            device->error.clear();
            // A zero-length buffer returns 0 and leaves the report queued.
            if (length == 0) return 0;
            // At most 64 bytes are copied. A shorter buffer drops the rest of the report: with
            // length 8, the call returns 8 and the report is gone.
            const std::size_t count = std::min(length, kReportDataLength);
            std::memcpy(data, pager->reports.front().data.data(), count);
            pager->reports.pop_front();
            return int(count);
        }
        // A timeout returns 0 and clears the error, meaning no data.
        if (now >= deadline) {
            device->error.clear();
            return 0;
        }
        Clock::time_point until = deadline;
        // With a plug file configured, each wait lasts at most 10 ms so that a plug change is
        // noticed.
        if (!bus().plugFile.empty()) until = std::min(until, now + kPlugFilePoll);
        // If the next report falls due within this wait, the thread wakes at its due time;
        // otherwise it sleeps to the wait's end and loops again.
        if (!pager->reports.empty() && pager->reports.front().due <= until)
            sleepUntilReply(pager->reports.front().due);
        else
            std::this_thread::sleep_until(until);
    }
}

int copyString(hid_device* device, const wchar_t* text, wchar_t* target, std::size_t maxLength) {
    if (!knownHandle(device)) return -1;
    if (connectedPager(device) == nullptr) return fail(device, L"Device disconnected");
    if (target == nullptr || maxLength == 0) return fail(device, L"No buffer for the string");
    // wcsncpy may leave the string unterminated, so the last slot is forced to null, keeping at
    // most maxLength - 1 characters.
    std::wcsncpy(target, text, maxLength);
    target[maxLength - 1] = L'\0';
    return 0;
}

int unsupported(hid_device* device, const wchar_t* reason) {
    if (!knownHandle(device)) return -1;
    return fail(device, reason);
}

}  // namespace

int HID_API_EXPORT HID_API_CALL hid_init(void) {
    // Calling bus() forces the environment setup to happen now rather than on a later call.
    bus();
    return 0;
}

// The simulation outlives hid_exit: tests inspect it after the program has
// shut its hidapi down.
int HID_API_EXPORT HID_API_CALL hid_exit(void) { return 0; }

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                                 unsigned short product_id) {
    syncPlugFile();
    Bus& b = bus();
    hid_device_info* head = nullptr;
    hid_device_info** tail = &head;
    std::size_t listed = 0;
    if (matchesIds(vendor_id, product_id)) {
        for (std::size_t i = 0; i < b.pagers.size(); ++i) {
            // When the ids match, the enumeration count rises for every pager, plugged or not.
            ++b.pagers[i].counters.enumerations;
            if (!b.pagers[i].plugged) continue;
            *tail = makeInfo(i);
            // If allocation fails, the list ends early with the pagers already listed.
            if (*tail == nullptr) break;
            tail = &(*tail)->next;
            ++listed;
        }
    }
    noteEnumeration(listed);
    // An empty list leaves hidapi's "not found" message in the global error; a non-empty list
    // clears it.
    b.globalError = head == nullptr ? L"No HID devices with requested VID/PID found" : L"";
    return head;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs) { freeInfo(devs); }

HID_API_EXPORT hid_device* HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                 const wchar_t* serial_number) {
    syncPlugFile();
    if (!matchesIds(vendor_id, product_id)) return failOpen();
    Bus& b = bus();
    for (std::size_t i = 0; i < b.pagers.size(); ++i) {
        if (!b.pagers[i].plugged) continue;
        // A null serial matches any pager. The first plugged match decides the result, and a
        // refusal does not fall through to later pagers.
        if (serial_number != nullptr && serialOf(i) != serial_number) continue;
        return openRefused(i) ? permissionDenied(i) : openPager(i);
    }
    return failOpen();
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path) {
    syncPlugFile();
    Bus& b = bus();
    for (std::size_t i = 0; path != nullptr && i < b.pagers.size(); ++i)
        if (b.pagers[i].plugged && pathOf(i) == path) return openRefused(i) ? permissionDenied(i) : openPager(i);
    return failOpen();
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length) {
    if (!knownHandle(dev)) return -1;
    // Writes are counted before the connection check, so writes to an unplugged pager are counted
    // too.
    if (Pager* owner = handlePager(dev)) ++owner->counters.writes;
    syncPlugFile();
    Pager* pager = connectedPager(dev);
    if (pager == nullptr) return fail(dev, L"Device disconnected");
    // Byte 0 is the report id, so 1 to 64 command bytes may follow it.
    if (data == nullptr || length == 0 || length > 1 + kReportDataLength)
        return fail(dev, L"An output report is 1 to 65 bytes");
    if (data[0] != 0) return fail(dev, L"The pager has no report ids");

    const unsigned char* text = data + 1;
    const std::size_t available = length - 1;
    std::size_t end = 0;
    while (end < available && text[end] != 0) ++end;
    if (!receiveCommand(*pager, std::string(reinterpret_cast<const char*>(text), end)))
        return fail(dev, L"Write failed");
    dev->error.clear();
    return int(length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data, size_t length,
                                                 int milliseconds) {
    return readReport(dev, data, length, milliseconds);
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length) {
    if (!knownHandle(dev)) return -1;
    // knownHandle must pass before dev->nonblocking is read. Without nonblocking mode, hid_read
    // waits up to the blocking cap.
    return readReport(dev, data, length, dev->nonblocking ? 0 : -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int nonblock) {
    if (!knownHandle(dev)) return -1;
    dev->nonblocking = nonblock != 0;
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device* dev, const unsigned char*, size_t) {
    return unsupported(dev, L"The pager has no feature reports");
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device* dev, unsigned char*, size_t) {
    return unsupported(dev, L"The pager has no feature reports");
}

int HID_API_EXPORT HID_API_CALL hid_get_input_report(hid_device* dev, unsigned char*, size_t) {
    return unsupported(dev, L"The pager answers no input report requests");
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev) {
    if (dev == nullptr) return;
    // A null handle is ignored without being counted; any other unknown handle is counted.
    if (!knownHandle(dev)) return;
    if (Pager* owner = handlePager(dev)) ++owner->counters.closes;
    Bus& b = bus();
    b.handles.erase(dev);
    // The info from hid_get_device_info is freed here, so it cannot be used after close.
    freeInfo(dev->info);
    dev->info = nullptr;
    // Only the most recently closed handle is kept as the spare; the one before it is deleted.
    if (b.reuseHandles) {
        delete b.spareHandle;
        b.spareHandle = dev;
    } else {
        delete dev;
    }
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    return copyString(dev, kManufacturer, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    return copyString(dev, kProduct, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    if (!knownHandle(dev)) return -1;
    // The handle is validated before dev->pager is read.
    return copyString(dev, serialOf(std::size_t(dev->pager)).c_str(), string, maxlen);
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_get_device_info(hid_device* dev) {
    if (!knownHandle(dev)) return nullptr;
    if (connectedPager(dev) == nullptr) {
        fail(dev, L"Device disconnected");
        return nullptr;
    }
    // The info is built once per handle and kept until close.
    if (dev->info == nullptr) dev->info = makeInfo(std::size_t(dev->pager));
    return dev->info;
}

int HID_API_EXPORT_CALL hid_get_indexed_string(hid_device* dev, int, wchar_t*, size_t) {
    return unsupported(dev, L"The pager has no indexed strings");
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev) {
    Bus& b = bus();
    // For an unknown non-null handle, knownHandle counts the call and sets "Invalid device handle"
    // as the global error, which is then returned.
    if (dev != nullptr && knownHandle(dev)) return dev->error.empty() ? L"Success" : dev->error.c_str();
    return b.globalError.empty() ? L"Success" : b.globalError.c_str();
}

HID_API_EXPORT const struct hid_api_version* HID_API_CALL hid_version(void) {
    static const hid_api_version version{HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR, HID_API_VERSION_PATCH};
    return &version;
}

HID_API_EXPORT const char* HID_API_CALL hid_version_str(void) { return HID_API_VERSION_STR; }
