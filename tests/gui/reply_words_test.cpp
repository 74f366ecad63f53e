// Texts that hold the words of a learn report ("empfangen", "Adresse:") travel
// in the pager's replies and echoes. Every exchange must take its own reply,
// with learn mode off and while it waits, and no such text may be taught as a
// call-button id.
#include <string>
#include <vector>

#include "transfer_fixture.h"
#include "window/controls/text_convert.h"
#include "window/controls/typing_limit.h"

namespace {

using Id = std::array<uint8_t, 5>;

enum class Place { Row, GroupCall, PagerName, RemoteEraseText };

const char* nameOf(Place place) {
    switch (place) {
    case Place::Row: return "row 1";
    case Place::GroupCall: return "group call 1";
    case Place::PagerName: return "pager name";
    case Place::RemoteEraseText: return "remote-erase text";
    }
    return "";
}

// The words at the start, in the middle and at the end; each fits a row.
const char* const kTexts[] = {"Adresse: empfangen 7 8 9", "Nr empfangen Adresse: 5 x", "Ware empfangen Adresse:"};

class ReplyWords : public TransferTest, public ::testing::WithParamInterface<bool> {
protected:
    bool learnModeWaits() const { return GetParam(); }

    wxTextCtrl& field(Place place) const {
        switch (place) {
        case Place::Row: return *frame->RowTexts[0];
        case Place::GroupCall: return *frame->GroupTexts[0];
        case Place::PagerName: return *frame->WxEditPagername;
        case Place::RemoteEraseText: break;
        }
        return *frame->WxEditFernloeschtext;
    }
    std::string pagerText(Place place) const {
        const sim::PagerState& pager = sim::state();
        switch (place) {
        case Place::Row: return pager.records[0].text;
        case Place::GroupCall: return pager.groupCalls[0].text;
        case Place::PagerName: return pager.pagerName;
        case Place::RemoteEraseText: break;
        }
        return pager.remoteEraseText;
    }
    std::string recordText(Place place) const {
        const ConfigRecord& config = frame->Config;
        switch (place) {
        case Place::Row: return recordTextOf(config.TableTransmitterRecords[0].messageText);
        case Place::GroupCall: return recordTextOf(config.GroupCallRecords[0].messageText);
        case Place::PagerName: return config.PagerName;
        case Place::RemoteEraseText: break;
        }
        return config.RemoteEraseText;
    }

    void pressLearn(int row) {
        wxButton* button = frame->RowLearnButtons[row - 1];
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void learnTick() {
        wxTimerEvent event(*frame->WxTimerLernen);
        frame->WxTimerLernenTimer(event);
    }
    void linkCheckTick() {
        wxTimerEvent event(*frame->WxTimerPruefen);
        frame->WxTimerPruefenTimer(event);
    }
    void queryTick() {
        wxTimerEvent event(*frame->WxTimerAbfrage);
        frame->WxTimerAbfrageTimer(event);
    }
    // Unplugged, noticed by the link check, plugged in again and connected
    // with its read-back, as the timers would do it.
    void replug() {
        sim::unplug();
        linkCheckTick();
        ASSERT_EQ(frame->Link.PagerDevice, nullptr);
        sim::replug();
        tickConnectTimer();
        queryTick();
        stopTimers();
    }

    std::vector<Id> ids() const {
        std::vector<Id> all;
        for (const TableTransmitterRecord& entry : frame->Config.TableTransmitterRecords) all.push_back(entry.idBytes);
        return all;
    }

    void expectLinkKept() {
        EXPECT_NE(frame->Link.PagerDevice, nullptr);
        EXPECT_TRUE(frame->WxRadioButtonVerbindung->GetValue());
    }
};

TEST_P(ReplyWords, EveryExchangeTakesItsOwnReplyAndNothingIsTaught) {
    connect(sim::baseline());
    const std::vector<Id> idsBefore = ids();
    if (learnModeWaits()) {
        pressLearn(2);
        ASSERT_TRUE(frame->Learn.LearnRunning);
    }
    for (Place place : {Place::Row, Place::GroupCall, Place::PagerName, Place::RemoteEraseText}) {
        for (const char* text : kTexts) {
            SCOPED_TRACE(std::string(nameOf(place)) + ": " + text);
            // The other places hold plain texts again. The longer texts
            // come from a file or a pager, past the typing limits.
            frame->RowTexts[0]->ChangeValue(wxT("Tisch 1"));
            frame->GroupTexts[0]->ChangeValue(wxT("Gruppe 1"));
            frame->WxEditPagername->ChangeValue(wxT("Pager:A"));
            frame->WxEditFernloeschtext->ChangeValue(wxT("Fernloeschung"));
            ShowProgramText(field(place), ToWx(text));
            sim::clearLog();

            wxTEST_DIALOG(pcToPager(), SuccessBox());
            EXPECT_EQ(pagerText(place), text);
            expectLinkKept();

            field(place).ChangeValue(wxT("alt"));
            pagerToPc();  // an error box would fail the test
            EXPECT_EQ(recordText(place), text);
            EXPECT_EQ(FromWx(field(place).GetValue()), text);
            expectLinkKept();

            // The read-back after a connect reads the pager name and the
            // remote-erase text.
            ASSERT_NO_FATAL_FAILURE(replug());
            EXPECT_EQ(FromWx(field(place).GetValue()), text);
            expectLinkKept();

            EXPECT_FALSE(frame->Link.PendingLearnReport.has_value());
            EXPECT_EQ(ids(), idsBefore);
        }
    }
    // Learn mode still waits for its press: nothing was kept for it.
    learnTick();
    EXPECT_EQ(frame->Learn.LearnRunning, learnModeWaits());
    EXPECT_EQ(ids(), idsBefore);
    for (const std::string& command : sim::commandLog()) EXPECT_NE(command, ">Setze Lernmodus:0");
}

INSTANTIATE_TEST_SUITE_P(LearnMode, ReplyWords, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Waits" : "Off"); });

}  // namespace
