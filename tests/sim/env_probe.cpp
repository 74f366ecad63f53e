// Talks to the first pager like the tool does and prints what it sees:
// "preload <LD_PRELOAD as a program it starts would get it>", "devices N", "open ok" or "open failed", then "reply <text>" per command given
// as an argument (bytes outside printable ASCII as \xHH, "-" for no reply).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <hidapi.h>

namespace {

std::string escaped(const unsigned char* data, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length && data[i] != 0; ++i) {
        char buffer[5];
        if (data[i] < 0x20 || data[i] >= 0x7F || data[i] == '\\') std::snprintf(buffer, sizeof buffer, "\\x%02X", data[i]);
        else std::snprintf(buffer, sizeof buffer, "%c", data[i]);
        text += buffer;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const char* preload = std::getenv("LD_PRELOAD");
    std::printf("preload %s\n", preload != nullptr ? preload : "");
    hid_device_info* list = hid_enumerate(0x20A0, 0x4102);
    int count = 0;
    for (hid_device_info* info = list; info != nullptr; info = info->next) ++count;
    hid_free_enumeration(list);
    std::printf("devices %d\n", count);

    hid_device* device = hid_open(0x20A0, 0x4102, nullptr);
    std::printf(device != nullptr ? "open ok\n" : "open failed\n");
    if (device == nullptr) return 0;
    hid_set_nonblocking(device, 1);

    for (int i = 1; i < argc; ++i) {
        unsigned char report[65] = {0};
        std::strncpy(reinterpret_cast<char*>(report + 1), argv[i], 63);
        unsigned char reply[65] = {0};
        int read = -1;
        if (hid_write(device, report, sizeof report) == int(sizeof report))
            read = hid_read_timeout(device, reply, sizeof reply, 2000);
        std::printf("reply %s\n", read > 0 ? escaped(reply, std::size_t(read)).c_str() : "-");
    }
    hid_close(device);
    hid_exit();
    return 0;
}
