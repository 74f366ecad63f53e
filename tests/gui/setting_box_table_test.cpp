// Every row of the setting-box table is wired everywhere the table says: its
// control exists, losing the pager disables it, the read-back and "Pager -> PC"
// take what the pager holds, "PC -> Pager" and its own click send it, and a
// saved file brings it back. A row added to the table is checked by all of
// these at once.
#include <filesystem>
#include <string>

#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/testing.h>

#include "config/setting_boxes.h"
#include "transfer_fixture.h"

namespace {

// Version-only firmware with the buzzer box, and a three-channel model with
// the buzzer choice: between them every row speaks for one.
constexpr const char* kModels[] = {"Telvanor V1.3", "Telvanor KR-A7 V2.3"};

// The bits of a value that the table's check boxes stand for; the buzzer
// choice's "Summer laut" is the buzzer box's bit.
uint8_t checkBoxBits(PagerValue value) {
    uint8_t bits = 0;
    for (const SettingBoxRow& row : kSettingBoxes)
        if (row.value == value && !isChoice(row)) bits |= row.bit;
    return bits;
}

// Every setting the pager holds with all the table's bits on, or all off.
sim::PagerState pagerWithAll(const char* model, bool on) {
    sim::PagerState pager = baselinePager(model);
    pager.signalBits = on ? checkBoxBits(PagerValue::SignalBits) : 0;
    pager.configBits = on ? checkBoxBits(PagerValue::ConfigBits) : 0;
    pager.remoteEraseMode = on ? checkBoxBits(PagerValue::RemoteEraseMode) : 0;
    pager.batteryDisplay = on ? checkBoxBits(PagerValue::BatteryDisplay) : 0;
    pager.threeChannel = on ? checkBoxBits(PagerValue::ThreeChannel) : 0;
    pager.grts = on ? checkBoxBits(PagerValue::GroupCallsAsTableCalls) : 0;
    return pager;
}

// What a box holds for all bits on or off: a tick, or "Summer laut" / "Summer aus".
int valueFor(const SettingBoxRow& row, bool on) {
    if (isChoice(row)) return on ? 0 : 2;
    return on ? 1 : 0;
}

// Whether the pager holds the box's value for this model: the boxes read back,
// sent by "PC -> Pager" and saved.
bool pagerKeeps(const SettingBoxRow& row, uint8_t firmwareIndex) {
    if (!speaksFor(row, firmwareIndex)) return false;
    switch (row.value) {
    case PagerValue::GroupCallsAsTableCalls:
    case PagerValue::AutoUpdate: return false;
    case PagerValue::ThreeChannel: return isThreeChannelModel(firmwareIndex);
    default: return true;
    }
}

// Whether the pager's setting has the box on.
bool pagerHasBoxOn(const SettingBoxRow& row, const sim::PagerState& pager) {
    switch (row.value) {
    case PagerValue::SignalBits:
        return isChoice(row) ? (pager.signalBits & 0x0A) == 0x02 : (pager.signalBits & row.bit) != 0;
    case PagerValue::ConfigBits: return (pager.configBits & row.bit) != 0;
    case PagerValue::ThreeChannel: return pager.threeChannel == 1;
    // The main box has no bit of its own: remote erase is on with either.
    case PagerValue::RemoteEraseMode: return (pager.remoteEraseMode & (row.bit ? row.bit : 3)) != 0;
    case PagerValue::BatteryDisplay: return pager.batteryDisplay == 1;
    case PagerValue::GroupCallsAsTableCalls: return pager.grts == 1;
    case PagerValue::AutoUpdate: break;
    }
    ADD_FAILURE() << row.control << " is not kept by the pager";
    return false;
}

bool isRemoteEraseSubBox(const SettingBoxRow& row) {
    return row.value == PagerValue::RemoteEraseMode && row.bit != 0;
}

class SettingBoxTable : public TransferTest {
protected:
    TelvanorFrm& connectAnew(const sim::PagerState& pager) {
        if (frame) {
            frame->Close(true);
            wxTheApp->ProcessIdle();
            frame = nullptr;
        }
        sim::reset();
        return connect(pager);
    }

    wxWindow& control(std::size_t box) { return *frame->SettingBoxControls[box]; }

    // Every box the pager keeps holds all on or all off; sub-boxes of remote
    // erase switched off are hidden instead.
    void expectAll(bool on, const char* way) {
        const uint8_t firmwareIndex = frame->Config.FirmwareIndex;
        for (std::size_t box = 0; box < kSettingBoxCount; ++box) {
            const SettingBoxRow& row = kSettingBoxes[box];
            if (!pagerKeeps(row, firmwareIndex)) continue;
            SCOPED_TRACE(std::string(way) + ", " + row.control + ", FirmwareIndex " + std::to_string(firmwareIndex));
            if (isRemoteEraseSubBox(row) && !on)
                EXPECT_FALSE(control(box).IsShown());
            else
                EXPECT_EQ(frame->SettingBoxValue(box), valueFor(row, on));
        }
    }

    void setAll(bool on) {
        for (std::size_t box = 0; box < kSettingBoxCount; ++box)
            frame->SetSettingBoxValue(box, valueFor(kSettingBoxes[box], on));
    }

    // The change a user makes: the control changes, then its event goes up
    // through the event table.
    void userSets(std::size_t box, bool on) {
        const SettingBoxRow& row = kSettingBoxes[box];
        frame->SetSettingBoxValue(box, valueFor(row, on));
        wxCommandEvent event(isChoice(row) ? wxEVT_CHOICE : wxEVT_CHECKBOX, control(box).GetId());
        event.SetEventObject(&control(box));
        event.SetInt(frame->SettingBoxValue(box));
        control(box).ProcessWindowEvent(event);
    }
};

}  // namespace

TEST_F(SettingBoxTable, EveryRowIsAControlOfItsKind) {
    connectAnew(pagerWithAll(kModels[1], true));
    for (std::size_t box = 0; box < kSettingBoxCount; ++box) {
        const SettingBoxRow& row = kSettingBoxes[box];
        wxWindow* created = wxWindow::FindWindowByName(row.control, frame);
        ASSERT_NE(created, nullptr) << row.control;
        EXPECT_EQ(frame->SettingBoxControls[box], created) << row.control;
        if (isChoice(row))
            EXPECT_NE(dynamic_cast<wxChoice*>(created), nullptr) << row.control;
        else
            EXPECT_NE(dynamic_cast<wxCheckBox*>(created), nullptr) << row.control;
    }
}

// The two models show "nach dem Laden an bleiben" again on a connect; the
// oldest two leave it shown and disabled, as the disconnect left it.
TEST_F(SettingBoxTable, LosingThePagerDisablesEveryBoxItKeepsAndAConnectEnablesWhatShows) {
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        connectAnew(pagerWithAll(model, true));
        const uint8_t firmwareIndex = frame->Config.FirmwareIndex;
        sim::unplug();
        wxTimerEvent check(*frame->WxTimerPruefen);
        frame->WxTimerPruefenTimer(check);
        ASSERT_EQ(frame->Link.PagerDevice, nullptr);
        for (std::size_t box = 0; box < kSettingBoxCount; ++box) {
            if (!pagerKeeps(kSettingBoxes[box], firmwareIndex)) continue;
            EXPECT_FALSE(control(box).IsEnabled() && control(box).IsShown()) << kSettingBoxes[box].control;
        }

        sim::replug();
        tickConnectTimer();
        stopTimers();
        ASSERT_NE(frame->Link.PagerDevice, nullptr);
        for (std::size_t box = 0; box < kSettingBoxCount; ++box) {
            if (!control(box).IsShown()) continue;
            EXPECT_TRUE(control(box).IsEnabled()) << kSettingBoxes[box].control;
        }
    }
}

TEST_F(SettingBoxTable, ReadBackAndPagerToPcTakeWhatThePagerHolds) {
    for (const char* model : kModels) {
        for (bool on : {true, false}) {
            connectAnew(pagerWithAll(model, on));
            setAll(!on);
            frame->ReadDirectSettings();
            expectAll(on, "read-back");

            setAll(!on);
            pagerToPc();
            expectAll(on, "Pager -> PC");
        }
    }
}

TEST_F(SettingBoxTable, PcToPagerAndEachClickSendEveryBox) {
    for (const char* model : kModels) {
        for (bool on : {true, false}) {
            connectAnew(pagerWithAll(model, !on));
            const uint8_t firmwareIndex = frame->Config.FirmwareIndex;
            setAll(on);
            wxTEST_DIALOG(pcToPager(), SuccessBox());
            for (const SettingBoxRow& row : kSettingBoxes) {
                if (!pagerKeeps(row, firmwareIndex)) continue;
                EXPECT_EQ(pagerHasBoxOn(row, sim::state()), on) << "PC -> Pager, " << row.control << ", " << model;
            }
        }

        // Each box the user can reach, switched on by its own click.
        connectAnew(pagerWithAll(model, false));
        for (std::size_t box = 0; box < kSettingBoxCount; ++box) {
            const SettingBoxRow& row = kSettingBoxes[box];
            if (!control(box).IsShown() || !control(box).IsEnabled()) continue;
            userSets(box, true);
            EXPECT_TRUE(pagerHasBoxOn(row, sim::state())) << "click, " << row.control << ", " << model;
        }
    }
}

TEST_F(SettingBoxTable, ASavedFileBringsEveryBoxBack) {
    std::string folder = (std::filesystem::temp_directory_path() / "setting-boxes-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        // A new file each time: an existing one would bring the question
        // whether to replace it.
        const std::string file = folder + "/boxes-" + std::string(model).substr(9) + ".pag";
        // The read-back after the connect ticks every box and fills the mirrors.
        connectAnew(pagerWithAll(model, true));
        wxCommandEvent save(wxEVT_BUTTON, frame->WxButtonSpeichern->GetId());
        wxTEST_DIALOG(frame->WxButtonSpeichernClick(save), wxExpectModal<wxFileDialog>(wxString::FromUTF8(file)));

        sim::state() = pagerWithAll(model, false);
        frame->ReadDirectSettings();
        expectAll(false, "before loading");

        wxCommandEvent load(wxEVT_BUTTON, frame->WxButtonOeffnen->GetId());
        wxTEST_DIALOG(frame->WxButtonOeffnenClick(load), wxExpectModal<wxFileDialog>(wxString::FromUTF8(file)));
        const uint8_t firmwareIndex = frame->Config.FirmwareIndex;
        for (std::size_t box = 0; box < kSettingBoxCount; ++box) {
            const SettingBoxRow& row = kSettingBoxes[box];
            if (!pagerKeeps(row, firmwareIndex)) continue;
            EXPECT_EQ(frame->SettingBoxValue(box), valueFor(row, true)) << "loaded, " << row.control;
        }
    }
    std::filesystem::remove_all(folder);
}
