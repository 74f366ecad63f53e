// Shared by the fault sweep, the closing tests and the soak: a connected
// window whose timers tick only when the test says so, a reconnect through the
// connect and query timers, and for every round a configuration in the pager
// and in the window that differs from every other round in every item, so that
// what a transfer moved can be told from what it left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/event.h>

#include "config/config_record.h"
#include "transfer_fixture.h"
#include "window/controls/text_convert.h"

// 64 records, a three-channel model, a repeater: every part of both transfers.
inline const char* const kSweepModel = "Telvanor KR-A7 V2.3";
constexpr std::size_t kSweepRecords = 64;
constexpr std::size_t kSweepSettings = 9;
constexpr std::size_t kSweepExchanges = kSweepRecords + 16 + kSweepSettings;

// The exchanges of a complete "Pager -> PC" of the sweep model, in order.
inline std::vector<std::string> sweepReadCommands() {
    std::vector<std::string> commands;
    for (std::size_t n = 0; n < kSweepRecords; ++n) commands.push_back(">Lese:" + std::to_string(n));
    for (std::size_t k = 0; k < 16; ++k) commands.push_back(">Le-Kueche:" + std::to_string(k));
    for (const char* setting : {">List Modus_Fernloeschung", ">List Konfiguration", ">List Text_Fernloeschung",
                                ">List Modus_Dreikanal", ">List Text_Prefix1", ">List Text_Prefix2",
                                ">List Adresstext", ">List Debug", ">List E_Vibration"})
        commands.push_back(setting);
    return commands;
}

// The pager of one round.
inline sim::PagerState roundPager(unsigned round) {
    sim::PagerState pager = sim::baseline();
    pager.versionReply = kSweepModel;
    pager.repeaterPresent = true;
    const std::string tag = std::to_string(round);
    for (unsigned n = 0; n < kSweepRecords; ++n) {
        pager.records[n].text = "r" + tag + "\xE4" + std::to_string(n);
        pager.records[n].id = {uint8_t(n), uint8_t(round), uint8_t(round >> 8), 4, uint8_t(n % 10)};
    }
    for (unsigned k = 0; k < 16; ++k) {
        pager.groupCalls[k].text = "g" + tag + "." + std::to_string(k);
        pager.groupCalls[k].key = uint8_t((round + k) % 64 + 1);
        pager.groupCalls[k].station = uint8_t((round + k) % 16 + 1);
    }
    pager.remoteEraseMode = int(round % 8);
    pager.configBits = int(round % 8);
    pager.signalBits = int(round * 5 % 16);
    pager.batteryDisplay = int(round % 2);
    pager.threeChannel = int(round / 2 % 2);
    pager.remoteEraseText = "Fl\xF6" + tag;
    pager.pagerName = "Pager " + tag;
    pager.prefixLeft = "L" + tag;
    pager.prefixRight = "R" + tag;
    return pager;
}

// What the record holds after a "Pager -> PC" whose first `done` exchanges
// brought their replies, starting from `before`.
inline ConfigRecord expectedAfterRead(ConfigRecord record, const sim::PagerState& pager, std::size_t done) {
    for (std::size_t item = 0; item < done && item < kSweepExchanges; ++item) {
        if (item < kSweepRecords) {
            setRecordText(record.TableTransmitterRecords[item].messageText, pager.records[item].text,
                          record.TextLength);
            record.TableTransmitterRecords[item].idBytes = pager.records[item].id;
            continue;
        }
        if (item < kSweepRecords + 16) {
            GroupCallRecord& group = record.GroupCallRecords[item - kSweepRecords];
            const sim::GroupCall& source = pager.groupCalls[item - kSweepRecords];
            setRecordText(group.messageText, source.text, record.TextLength);
            group.keyNumber = source.key;
            group.stationNumber = source.station;
            continue;
        }
        switch (item - kSweepRecords - 16) {
        case 0: record.RemoteEraseFlag4 = (pager.remoteEraseMode & 4) ? 1 : 0; break;
        case 1: record.ConfigBits = uint8_t((record.ConfigBits & ~7) | (pager.configBits & 7)); break;
        case 2: record.RemoteEraseText = pager.remoteEraseText; break;
        case 3: record.ThreeChannel = uint8_t(pager.threeChannel & 1); break;
        case 4: record.PrefixLeft = pager.prefixLeft; break;
        case 5: record.PrefixRight = pager.prefixRight; break;
        case 6: record.PagerName = pager.pagerName; break;
        case 7: break;  // the battery display has no field in the record
        case 8: record.SignalBits = uint8_t(pager.signalBits); break;
        }
    }
    return record;
}

// The setting controls of one round, as "PC -> Pager" reads them.
struct RoundWindow {
    bool battery, vibration, leds, remoteErase, receive, send, charging, stayOn, groupMode, threeChannel;
    int buzzer;  // 0 loud, 1 quiet, 2 off
};

inline RoundWindow roundWindow(unsigned round) {
    const auto bit = [round](unsigned n) { return ((round * 7 + 3) >> n & 1) != 0; };
    return {bit(0), bit(1), bit(2), bit(3), bit(4), bit(5), bit(6), bit(7), bit(8), bit(9), int(round % 3)};
}

// The values the pager must get for the window of a round, worked out here
// independently of the tool.
inline int signalBitsFor(const RoundWindow& w) {
    return (w.buzzer == 0 ? 2 : w.buzzer == 1 ? 8 : 0) | (w.vibration ? 1 : 0) | (w.leds ? 4 : 0);
}
inline int remoteEraseModeFor(const RoundWindow& w, int flag4) {
    return (flag4 ? 4 : 0) + (w.remoteErase ? (w.receive ? 1 : 0) + (w.send ? 2 : 0) : 0);
}
inline int configBitsFor(const RoundWindow& w) {
    return (w.charging ? 1 : 0) | (w.stayOn ? 2 : 0) | (w.groupMode ? 4 : 0);
}

// What the pager holds after a "PC -> Pager" whose first `done` commands it
// executed, starting from `pager`; `record` is what the window sent.
inline sim::PagerState expectedAfterWrite(sim::PagerState pager, const ConfigRecord& record, const RoundWindow& w,
                                          std::size_t done) {
    for (std::size_t item = 0; item < done && item < kSweepExchanges; ++item) {
        if (item < kSweepRecords) {
            pager.records[item].text = recordTextOf(record.TableTransmitterRecords[item].messageText);
            pager.records[item].id = record.TableTransmitterRecords[item].idBytes;
            continue;
        }
        if (item < kSweepRecords + 16) {
            const GroupCallRecord& group = record.GroupCallRecords[item - kSweepRecords];
            sim::GroupCall& target = pager.groupCalls[item - kSweepRecords];
            target.text = recordTextOf(group.messageText);
            target.key = group.keyNumber;
            target.station = group.stationNumber;
            continue;
        }
        switch (item - kSweepRecords - 16) {
        case 0: pager.batteryDisplay = w.battery ? 1 : 0; break;
        case 1: pager.signalBits = signalBitsFor(w); break;
        case 2: pager.remoteEraseMode = remoteEraseModeFor(w, record.RemoteEraseFlag4); break;
        case 3: pager.configBits = configBitsFor(w); break;
        case 4: pager.remoteEraseText = record.RemoteEraseText; break;
        case 5: pager.threeChannel = w.threeChannel ? 1 : 0; break;
        case 6: pager.prefixLeft = record.PrefixLeft; break;
        case 7: pager.prefixRight = record.PrefixRight; break;
        case 8: pager.pagerName = record.PagerName; break;
        }
    }
    return pager;
}

// Takes the ticks of the window's timers, so that none runs unless the test
// calls its handler: a connect timer restarted by a lost link must not
// reconnect in the middle of a transfer's yields at a moment the clock picks.
class TimerSink : public wxEvtHandler {
public:
    bool ProcessEvent(wxEvent& event) override { return event.GetEventType() == wxEVT_TIMER; }
};

class SweepTest : public TransferTest {
protected:
    // The sweep model plugged in (round 0) and the window connected.
    TelvanorFrm& connectSweepPager() {
        TelvanorFrm& window = connect(roundPager(0));
        for (wxTimer* timer : {window.WxTimerVerbinden, window.WxTimerPruefen, window.WxTimerLernen,
                               window.WxTimerAbfrage})
            timer->SetOwner(&sink, timer->GetId());
        return window;
    }

    void queryTick() {
        wxTimerEvent tick(*frame->WxTimerAbfrage);
        frame->WxTimerAbfrageTimer(tick);
    }
    void linkCheckTick() {
        wxTimerEvent tick(*frame->WxTimerPruefen);
        frame->WxTimerPruefenTimer(tick);
    }

    // The state a lost link leaves: no device, the indicator, the connect
    // timer looking for the pager.
    ::testing::AssertionResult linkDown() {
        if (frame->Link.PagerDevice) return ::testing::AssertionFailure() << "a device is still open";
        if (frame->WxRadioButtonVerbindung->GetLabel() != "nicht verbunden")
            return ::testing::AssertionFailure() << "indicator reads " << frame->WxRadioButtonVerbindung->GetLabel();
        if (!frame->WxTimerVerbinden->IsRunning()) return ::testing::AssertionFailure() << "connect timer stopped";
        if (frame->WxButtonPagerPc->IsEnabled() || frame->WxButtonPcPager->IsEnabled())
            return ::testing::AssertionFailure() << "transfer buttons enabled";
        return ::testing::AssertionSuccess();
    }

    // The pager, still out, is looked for in vain; plugged in again, it is
    // found at the next connect tick, and the post-connect query runs both
    // of its runs.
    ::testing::AssertionResult replugAndReconnect() {
        tickConnectTimer();
        if (frame->Link.PagerDevice) return ::testing::AssertionFailure() << "connected while unplugged";
        sim::replug();
        tickConnectTimer();
        if (!frame->Link.PagerDevice) return ::testing::AssertionFailure() << "not found again";
        if (frame->WxTimerVerbinden->IsRunning()) return ::testing::AssertionFailure() << "still looking";
        if (frame->WxRadioButtonVerbindung->GetLabel() != "Verbindung hergestellt")
            return ::testing::AssertionFailure() << "indicator reads " << frame->WxRadioButtonVerbindung->GetLabel();
        queryTick();
        queryTick();
        if (!frame->WxButtonPagerPc->IsEnabled() || !frame->WxButtonPcPager->IsEnabled() ||
            !frame->WxButtonPcPager->IsShown())
            return ::testing::AssertionFailure() << "transfer buttons not back";
        if (!frame->Link.PagerDevice) return ::testing::AssertionFailure() << "lost again during the query";
        return ::testing::AssertionSuccess();
    }

    // The window of a round: records, group calls and texts in the record and
    // on screen, the setting controls set, and the record's setting bytes as
    // the write will work them out.
    void showRound(unsigned round, const RoundWindow& w) {
        ConfigRecord& config = frame->Config;
        const std::string tag = std::to_string(round);
        for (unsigned n = 0; n < kSweepRecords; ++n) {
            setRecordText(config.TableTransmitterRecords[n].messageText, "w" + tag + "\xFC" + std::to_string(n));
            config.TableTransmitterRecords[n].idBytes = {uint8_t(round), uint8_t(n), 7, uint8_t(round >> 8),
                                                         uint8_t(n % 10)};
        }
        for (unsigned k = 0; k < 16; ++k) {
            GroupCallRecord& group = config.GroupCallRecords[k];
            setRecordText(group.messageText, "s" + tag + "." + std::to_string(k));
            group.keyNumber = uint8_t((round * 3 + k) % 64 + 1);
            group.stationNumber = uint8_t((round * 3 + k) % 16 + 1);
        }
        config.RemoteEraseText = "Weg " + tag;
        config.PagerName = "Name " + tag;
        config.PrefixLeft = "links " + tag;
        config.PrefixRight = "rechts " + tag;
        config.SignalBits = uint8_t(signalBitsFor(w));
        config.ConfigBits = uint8_t(configBitsFor(w));
        config.ThreeChannel = w.threeChannel ? 1 : 0;
        frame->RecordsToControls();

        frame->WxCheckBoxBatteriespannung->SetValue(w.battery);
        frame->WxChoiceSummer->SetSelection(w.buzzer);
        frame->WxCheckBoxVibrationsmotor->SetValue(w.vibration);
        frame->WxCheckBoxLEDS->SetValue(w.leds);
        frame->WxCheckBoxFernloeschung->SetValue(w.remoteErase);
        frame->WxCheckBoxFLSenden->SetValue(w.receive);
        frame->WxCheckBoxFLEmpfangen->SetValue(w.send);
        frame->WxCheckBoxLadeEmpfang->SetValue(w.charging);
        frame->WxCheckBoxAnbleiben->SetValue(w.stayOn);
        frame->WxCheckBoxGruppenmodus->SetValue(w.groupMode);
        frame->WxCheckBoxDK->SetValue(w.threeChannel);
    }

    // The settings the window shows now, as the write will take them.
    RoundWindow shownWindow() const {
        RoundWindow w{};
        w.battery = frame->WxCheckBoxBatteriespannung->GetValue();
        w.buzzer = frame->WxChoiceSummer->GetSelection();
        w.vibration = frame->WxCheckBoxVibrationsmotor->GetValue();
        w.leds = frame->WxCheckBoxLEDS->GetValue();
        w.remoteErase = frame->WxCheckBoxFernloeschung->GetValue();
        w.receive = frame->WxCheckBoxFLSenden->GetValue();
        w.send = frame->WxCheckBoxFLEmpfangen->GetValue();
        w.charging = frame->WxCheckBoxLadeEmpfang->GetValue();
        w.stayOn = frame->WxCheckBoxAnbleiben->GetValue();
        w.groupMode = frame->WxCheckBoxGruppenmodus->GetValue();
        w.threeChannel = frame->WxCheckBoxDK->GetValue();
        return w;
    }

    TimerSink sink;
};

// The pager lost at one exchange of a transfer after another, each time in a
// round of its own: the failed transfer, the pager found again, a complete
// transfer. Every round starts where the one before left the window.
class FaultSweepTest : public SweepTest {
protected:
    enum class Fault {
        WriteFails,            // the command never reaches the pager; pulled out afterwards
        VanishesAfterCommand,  // the pager takes the command and is gone before it answers
        FallsSilent,           // the pager takes the command and never answers; pulled out afterwards
    };

    // One round: the transfer that loses the pager at `position`, then a
    // complete one.
    virtual void faultyThenComplete(unsigned round, std::size_t position, Fault fault) = 0;

    void everyExchangeLostByAFailingWrite() {
        connectSweepPager();
        for (std::size_t position = 0; position < kSweepExchanges && !HasFailure(); ++position)
            traced(unsigned(position) + 1, position, Fault::WriteFails);
    }

    // A pager that is gone or silent after the command costs the exchange all
    // its polls, about 3 s, so only these positions are taken: the first and
    // last record, a group call and two settings.
    void sampledExchangesLostAfterTheCommand() {
        connectSweepPager();
        unsigned round = 200;
        for (std::size_t position : {std::size_t(0), kSweepRecords - 1, kSweepRecords + 6, kSweepRecords + 16 + 4}) {
            if (HasFailure()) break;
            traced(round++, position, Fault::VanishesAfterCommand);
        }
        if (!HasFailure()) traced(round++, kSweepRecords + 16 + 2, Fault::FallsSilent);
    }

    // The log cleared, and the fault set for the exchange `position` commands
    // from now.
    static void loseAt(std::size_t position, Fault fault) {
        sim::clearLog();
        const std::size_t lost = sim::commandCount() + position;
        if (fault == Fault::WriteFails) {
            sim::failWriteAt(lost);
        } else if (fault == Fault::VanishesAfterCommand) {
            sim::unplugAt(lost);
        } else {
            sim::silenceFrom(lost);
        }
    }

    // For the first error box: the link must be down by then, and a pager
    // that has not vanished by itself is pulled out while the box shows.
    std::function<void()> atFirstBox(Fault fault) {
        downAtBox = ::testing::AssertionFailure() << "no box";
        return [this, fault] {
            downAtBox = linkDown();
            if (fault != Fault::VanishesAfterCommand) sim::unplug();
        };
    }

    // After the failed transfer: the pager got the commands of `all` up to
    // the lost one, the window shows the lost link, and the pager is found
    // again.
    void expectLostThenReconnect(const std::vector<std::string>& all, std::size_t position, Fault fault) {
        EXPECT_TRUE(downAtBox);
        const std::size_t received = position + (fault == Fault::WriteFails ? 0 : 1);
        EXPECT_EQ(sim::commandLog(), std::vector<std::string>(all.begin(), all.begin() + received));
        EXPECT_EQ(frame->WxGaugeDaten->GetValue(), 0);
        EXPECT_TRUE(linkDown());
        if (fault == Fault::FallsSilent) sim::silenceFrom(std::size_t(-1));  // it answers again once back
        ASSERT_TRUE(replugAndReconnect());
    }

    ::testing::AssertionResult downAtBox = ::testing::AssertionFailure() << "no box";

private:
    void traced(unsigned round, std::size_t position, Fault fault) {
        SCOPED_TRACE("round " + std::to_string(round) + ", pager lost at exchange " + std::to_string(position));
        faultyThenComplete(round, position, fault);
    }
};
