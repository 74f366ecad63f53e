// Shared by the transfer tests: a connected window against a simulated pager
// whose timers only tick when the test says so, a watcher that runs at every
// yield of a transfer, and the boxes a transfer shows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "config/config_record.h"
#include "expect_box.h"
#include "gui_test_main.h"
#include "sim/sim_pager.h"
#include "window/TelvanorFrm.h"
#include "window/transfer/transfer_session.h"

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }

    void TearDown() override {
        if (frame) frame->Close(true);
        wxTheApp->ProcessIdle();
        frame = nullptr;
    }

    // A pager with this state plugged in, the window built and connected as
    // after its post-connect query; then the pager's log is cleared.
    TelvanorFrm& connect(const sim::PagerState& state) {
        sim::plug(state);
        frame = new TelvanorFrm(nullptr);
        stopTimers();
        wxTimerEvent query(*frame->WxTimerAbfrage);
        frame->WxTimerAbfrageTimer(query);
        stopTimers();
        EXPECT_TRUE(frame->WxButtonPagerPc->IsEnabled());
        sim::clearLog();
        commandBase = sim::commandCount();
        return *frame;
    }

    void stopTimers() {
        for (wxTimer* timer : {frame->WxTimerVerbinden, frame->WxTimerPruefen, frame->WxTimerLernen,
                               frame->WxTimerAbfrage})
            timer->Stop();
    }

    void tickConnectTimer() {
        wxTimerEvent tick(*frame->WxTimerVerbinden);
        frame->WxTimerVerbindenTimer(tick);
    }

    void pagerToPc() {
        wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonPagerPc->GetId());
        frame->WxButtonPagerPcClick(click);
    }
    void pcToPager() {
        wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonPcPager->GetId());
        frame->WxButtonPcPagerClick(click);
    }

    // Runs `watch` at every yield the window makes until the watcher goes;
    // its argument counts the yields from 0. A yield ends with an idle event
    // to the application, which gets one whatever the windows ask for.
    class YieldWatcher {
    public:
        YieldWatcher(TelvanorFrm&, std::function<void(int)> watch) : watch_(std::move(watch)) {
            wxTheApp->Bind(wxEVT_IDLE, &YieldWatcher::onIdle, this);
        }
        ~YieldWatcher() { wxTheApp->Unbind(wxEVT_IDLE, &YieldWatcher::onIdle, this); }
        int yields() const { return count_; }

    private:
        void onIdle(wxIdleEvent& event) {
            watch_(count_++);
            event.Skip();
        }
        std::function<void(int)> watch_;
        int count_ = 0;
    };

    // Inside a yield: the transfer greys its panels before its next command,
    // as one that has run long enough does.
    static void outlastLockDelay(TelvanorFrm& window) { window.PanelLockDelay = std::chrono::milliseconds(0); }

    // The number the pager gives the n-th command from now (see sim::commandCount).
    std::size_t command(std::size_t n) const { return commandBase + n; }

    TelvanorFrm* frame = nullptr;
    std::size_t commandBase = 0;
};

// The baseline pager answering ">@" with this firmware text.
inline sim::PagerState baselinePager(const char* version) {
    sim::PagerState pager = sim::baseline();
    pager.versionReply = version;
    return pager;
}

// The baseline pager with one value of each kind that the transfer must carry.
inline sim::PagerState pagerWith(const char* version) {
    sim::PagerState pager = baselinePager(version);
    pager.records[4].id = {3, 1, 0, 0, 7};  // id 259, digit 7
    pager.records[9].text = "K\xFC" "che";
    pager.records[10].text.clear();
    pager.groupCalls[1].station = 2;
    pager.groupCalls[1].key = 17;
    pager.remoteEraseMode = 5;  // flag 4 and "empfangen"
    pager.configBits = 3;
    pager.signalBits = 9;  // quiet buzzer and vibration
    pager.batteryDisplay = 1;
    pager.remoteEraseText = "Alarm";
    pager.pagerName = "Pager:B";
    pager.prefixLeft = "Links 1";
    pager.prefixRight = "Rechts 2";
    pager.threeChannel = 1;
    return pager;
}

// Whether the pager holds what a transfer carries: records, group calls,
// settings and texts.
inline ::testing::AssertionResult samePager(const sim::PagerState& actual, const sim::PagerState& expected) {
    for (std::size_t n = 0; n < actual.records.size(); ++n)
        if (actual.records[n].text != expected.records[n].text || actual.records[n].id != expected.records[n].id)
            return ::testing::AssertionFailure() << "pager record " << n << " holds \"" << actual.records[n].text
                                                 << "\", expected \"" << expected.records[n].text << "\"";
    for (std::size_t k = 0; k < actual.groupCalls.size(); ++k)
        if (actual.groupCalls[k].text != expected.groupCalls[k].text ||
            actual.groupCalls[k].key != expected.groupCalls[k].key ||
            actual.groupCalls[k].station != expected.groupCalls[k].station)
            return ::testing::AssertionFailure() << "pager group call " << k << " holds \""
                                                 << actual.groupCalls[k].text << "\", expected \""
                                                 << expected.groupCalls[k].text << "\"";
    if (actual.batteryDisplay != expected.batteryDisplay) return ::testing::AssertionFailure() << "batteryDisplay";
    if (actual.signalBits != expected.signalBits) return ::testing::AssertionFailure() << "signalBits";
    if (actual.remoteEraseMode != expected.remoteEraseMode) return ::testing::AssertionFailure() << "remoteEraseMode";
    if (actual.configBits != expected.configBits) return ::testing::AssertionFailure() << "configBits";
    if (actual.remoteEraseText != expected.remoteEraseText) return ::testing::AssertionFailure() << "remoteEraseText";
    if (actual.threeChannel != expected.threeChannel) return ::testing::AssertionFailure() << "threeChannel";
    if (actual.prefixLeft != expected.prefixLeft) return ::testing::AssertionFailure() << "prefixLeft";
    if (actual.prefixRight != expected.prefixRight) return ::testing::AssertionFailure() << "prefixRight";
    if (actual.pagerName != expected.pagerName) return ::testing::AssertionFailure() << "pagerName";
    return ::testing::AssertionSuccess();
}

// The first difference between two records in what transfers and files carry,
// or success.
inline ::testing::AssertionResult sameRecord(const ConfigRecord& actual, const ConfigRecord& expected) {
    const auto idsOf = [](const std::array<uint8_t, 5>& id) {
        std::string text;
        for (uint8_t byte : id) text += " " + std::to_string(byte);
        return text;
    };
    for (std::size_t n = 0; n < kTableTransmitterCount; ++n) {
        const auto& a = actual.TableTransmitterRecords[n];
        const auto& e = expected.TableTransmitterRecords[n];
        if (a.messageText != e.messageText || a.idBytes != e.idBytes)
            return ::testing::AssertionFailure() << "record " << n << " holds \"" << recordTextOf(a.messageText)
                                                 << "\"" << idsOf(a.idBytes) << ", expected \""
                                                 << recordTextOf(e.messageText) << "\"" << idsOf(e.idBytes);
    }
    for (std::size_t k = 0; k < kGroupCallCount; ++k) {
        const auto& a = actual.GroupCallRecords[k];
        const auto& e = expected.GroupCallRecords[k];
        if (a.messageText != e.messageText || a.keyNumber != e.keyNumber || a.stationNumber != e.stationNumber)
            return ::testing::AssertionFailure() << "group call " << k << " holds \"" << recordTextOf(a.messageText)
                                                 << "\", expected \"" << recordTextOf(e.messageText) << "\"";
    }
    if (actual.PagerName != expected.PagerName) return ::testing::AssertionFailure() << "PagerName";
    if (actual.RemoteEraseText != expected.RemoteEraseText) return ::testing::AssertionFailure() << "RemoteEraseText";
    if (actual.PrefixLeft != expected.PrefixLeft) return ::testing::AssertionFailure() << "PrefixLeft";
    if (actual.PrefixRight != expected.PrefixRight) return ::testing::AssertionFailure() << "PrefixRight";
    if (actual.SignalBits != expected.SignalBits) return ::testing::AssertionFailure() << "SignalBits";
    if (actual.ConfigBits != expected.ConfigBits) return ::testing::AssertionFailure() << "ConfigBits";
    if (actual.ThreeChannel != expected.ThreeChannel) return ::testing::AssertionFailure() << "ThreeChannel";
    if (actual.RemoteEraseFlag4 != expected.RemoteEraseFlag4) return ::testing::AssertionFailure() << "RemoteEraseFlag4";
    return ::testing::AssertionSuccess();
}

// The same, and also the model profile, the page shown, automatic update and
// the learn target: every field of the record.
inline ::testing::AssertionResult sameWholeRecord(const ConfigRecord& actual, const ConfigRecord& expected) {
    if (::testing::AssertionResult same = sameRecord(actual, expected); !same) return same;
    if (actual.RecordCount != expected.RecordCount) return ::testing::AssertionFailure() << "RecordCount";
    if (actual.TextLength != expected.TextLength) return ::testing::AssertionFailure() << "TextLength";
    if (actual.FirmwareIndex != expected.FirmwareIndex) return ::testing::AssertionFailure() << "FirmwareIndex";
    if (actual.AutoUpdate != expected.AutoUpdate) return ::testing::AssertionFailure() << "AutoUpdate";
    if (actual.PageFlags != expected.PageFlags) return ::testing::AssertionFailure() << "PageFlags";
    if (actual.LearnTarget != expected.LearnTarget) return ::testing::AssertionFailure() << "LearnTarget";
    return ::testing::AssertionSuccess();
}

// The commands the pager receives, formatted independently of the tool's code.
inline std::string recordWrite(unsigned index, const sim::Record& record) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, ">Setze:%u %c%s%c %03u %03u %03u %03u %03u Ende", index, 2,
                  record.text.c_str(), 3, record.id[0], record.id[1], record.id[2], record.id[3],
                  record.id[4]);
    return buffer;
}
inline std::string groupCallWrite(unsigned index, const sim::GroupCall& group) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, ">Se-Kueche:%u %c%s%c %03u %03u Ende", index, 2,
                  group.text.c_str(), 3, group.station, group.key);
    return buffer;
}
