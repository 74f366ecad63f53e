// Finding and opening the pager, the connect timer and the link check.
#include <cstdio>
#include <string>

#include <hidapi.h>

#include "window/TelvanorFrm.h"
#include "window/link/learn_report_keeper.h"

namespace {

constexpr unsigned short kPagerVendorId = 0x20A0;
constexpr unsigned short kPagerProductId = 0x4102;

// The window shows only "nicht verbunden"; standard error says why, once.
void reportOpenRefusal(OpenRefusalNotice& notice, const std::string& path) {
    const wchar_t* reason = hid_error(nullptr);
    if (auto line = notice.refused(path, reason ? std::string(wxString(reason).utf8_str()) : std::string()))
        std::fprintf(stderr, "%s\n", line->c_str());
}

}  // namespace

bool TelvanorFrm::OpenPager() {
    // Only whether a pager is present counts, so the list goes at once.
    hid_device_info* devices = hid_enumerate(kPagerVendorId, kPagerProductId);
    if (!devices) {
        Link.OpenRefusal.forget();
        return false;
    }
    // hid_open takes the first pager listed, so this is the node it tries.
    const std::string listedPath = devices->path ? devices->path : "";
    hid_free_enumeration(devices);

    hid_device* device = hid_open(kPagerVendorId, kPagerProductId, nullptr);
    Link.PagerDevice = device;
    if (!device) {
        reportOpenRefusal(Link.OpenRefusal, listedPath);
        return false;
    }
    Link.OpenRefusal.forget();
    ++Link.ConnectionSerial;
    hid_set_nonblocking(device, 1);
    ShowConnectionState(1);
    return true;
}

void TelvanorFrm::StartupAttempt() {
    if (!OpenPager()) {
        ApplyLinkActs(&LinkActs::startWithout);
        WxTimerVerbinden->Start(100, wxTIMER_CONTINUOUS);
        return;
    }
    Link.QueryPending = true;
    DetectFirmware();
    ApplyTextLimits();
    WxTimerAbfrage->Start(100, wxTIMER_ONE_SHOT);
}

void TelvanorFrm::WxTimerVerbindenTimer(wxTimerEvent& /*event*/) {
    // A closing window looks for no pager; one already open (a nested tick
    // after a reconnect) is not opened twice.
    if (ClosePending() || Link.PagerDevice) {
        WxTimerVerbinden->Stop();
        return;
    }
    // Until a transfer has shown what it read, the record holds more than the
    // window: the read-back's copy of the window would undo it. The timer
    // goes on and connects once the transfer has ended.
    if (TransferOwnsLink()) return;
    if (!OpenPager()) return;

    WxTimerVerbinden->Stop();
    ApplyLinkActs(&LinkActs::connect);

    Link.QueryPending = true;
    DetectFirmware();
    ApplyTextLimits();
    ReadDirectSettings();
    WxTimerAbfrage->Start(100, wxTIMER_ONE_SHOT);
}

void TelvanorFrm::WxTimerPruefenTimer(wxTimerEvent& /*event*/) {
    hid_device* device = Link.PagerDevice;
    if (!device || Link.ExchangeBusy) return;
    hid_set_nonblocking(device, 1);
    const int count = hid_read(device, Link.InputReport.data(), Link.InputReport.size());
    if (count < 0) {
        DisconnectPager();
        return;
    }
    keepLearnReport(Link, Learn, count);
}
