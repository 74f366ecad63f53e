// "Pager -> PC" and the read-back cut short by a lost link, and the pager
// found again: what the pager gave stays, and so does what the user typed for
// the rest, in the window, in the saved file and in the next "PC -> Pager".
#include <filesystem>

#include <unistd.h>

#include "file_content.h"
#include "transfer_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kRecords = 32;  // the "V1.3" model
constexpr unsigned kGroupReads = kRecords;
constexpr unsigned kSettingReads = kRecords + 16;

enum class Loss {
    ReplyLost,        // the pager stays, but one reply never comes
    UnpluggedAtCommand,
    UnpluggedInAYield,  // and plugged in again in the same yield
};

struct Case {
    const char* name;
    Loss loss;
    unsigned at;           // the exchange (or, for a yield, the command after it)
    unsigned recordsRead;  // records that the pager gave before the loss
    unsigned groupsRead;
};

const Case kCases[] = {
    {"FirstCommandUnplugged", Loss::UnpluggedAtCommand, 0, 0, 0},
    {"RecordReplyLost", Loss::ReplyLost, 5, 5, 0},
    {"GroupCallReplyLost", Loss::ReplyLost, kGroupReads + 3, kRecords, 3},
    {"SettingReplyLost", Loss::ReplyLost, kSettingReads + 2, kRecords, 16},  // ">List Text_Fernloeschung"
    {"GroupCallUnplugged", Loss::UnpluggedAtCommand, kGroupReads + 7, kRecords, 7},
    {"UnpluggedAndBackInAYield", Loss::UnpluggedInAYield, 10, 10, 0},
};

class LostRead : public TransferTest, public ::testing::WithParamInterface<Case> {
protected:
    // One folder for the whole suite: the next window's save dialog opens in
    // the folder used last, and reports a folder gone with a box of its own.
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "reconnect-record-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
    }
    static void TearDownTestSuite() {
        if (!folder.empty()) fs::remove_all(folder);
    }

    // The record as a file left it, and the user's typing over part of it:
    // every row of the page shown, two group calls and two of the texts.
    void fileAndTyping(TelvanorFrm& window) {
        ConfigRecord& config = window.Config;
        for (unsigned n = 0; n < kTableTransmitterCount; ++n) {
            setRecordText(config.TableTransmitterRecords[n].messageText, "Datei " + std::to_string(n));
            config.TableTransmitterRecords[n].idBytes = {uint8_t(n), 9, 9, 9, 1};
        }
        for (unsigned k = 0; k < kGroupCallCount; ++k) {
            setRecordText(config.GroupCallRecords[k].messageText, "Alt " + std::to_string(k));
            config.GroupCallRecords[k].keyNumber = uint8_t(40 + k);
            config.GroupCallRecords[k].stationNumber = uint8_t(16 - k);
        }
        window.RecordsToControls();
        window.RowTexts[0]->ChangeValue(wxT("Kasse"));
        for (unsigned row = 1; row < 16; ++row) window.RowTexts[row]->ChangeValue(wxString::Format("Typ %u", row));
        window.GroupTexts[0]->ChangeValue(wxT("Kueche"));
        window.GroupTexts[15]->ChangeValue(wxT("Terrasse"));
        window.GroupKeys[15]->SetSelection(2);
        window.WxEditPagername->ChangeValue(wxT("Kantine"));
        window.WxEditFernloeschtext->ChangeValue(wxT("Weg"));
    }

    // What the pager holds after the next "PC -> Pager": its own entries for
    // what was read, the typing and the file for the rest. The reconnect's
    // read-back gave the four texts and the settings anew.
    static sim::PagerState expectedPager(const sim::PagerState& pager, const Case& c) {
        sim::PagerState expected = pager;
        for (unsigned n = c.recordsRead; n < kRecords; ++n) {
            sim::Record& record = expected.records[n];
            record.text = n == 0 ? "Kasse" : n < 16 ? "Typ " + std::to_string(n) : "Datei " + std::to_string(n);
            record.id = {uint8_t(n), 9, 9, 9, 1};
        }
        for (unsigned k = c.groupsRead; k < kGroupCallCount; ++k) {
            sim::GroupCall& group = expected.groupCalls[k];
            group.text = k == 0 ? "Kueche" : k == 15 ? "Terrasse" : "Alt " + std::to_string(k);
            group.key = uint8_t(k == 15 ? 3 : 40 + k);
            group.station = uint8_t(16 - k);
        }
        return expected;
    }

    std::string saved(TelvanorFrm& window) {
        const fs::path file = folder / (std::string(GetParam().name) + ".pag");
        wxCommandEvent click(wxEVT_BUTTON, window.WxButtonSpeichern->GetId());
        wxTEST_DIALOG(window.WxButtonSpeichernClick(click),
                      wxExpectModal<wxFileDialog>(wxString::FromUTF8(file.string())).Describe("Speichern unter..."));
        return contentOf(file.string());
    }

    static inline fs::path folder;
};

}  // namespace

TEST_P(LostRead, PagerTextsForWhatWasReadTypingForTheRest) {
    const Case& c = GetParam();
    ASSERT_FALSE(folder.empty()) << "no folder for the saves";
    const sim::PagerState pager = baselinePager("V1.3");
    TelvanorFrm& window = connect(pager);
    ASSERT_EQ(window.Config.RecordCount, kRecords);
    fileAndTyping(window);

    const std::size_t lost = command(c.at);
    if (c.loss == Loss::ReplyLost) sim::silenceFrom(lost);
    if (c.loss == Loss::UnpluggedAtCommand) sim::unplugAt(lost);
    bool connectedInside = false;
    wxString rowShownAtBox, groupShownAtBox;
    {
        // Back inside a yield, and again while the box shows: the connect
        // timer finds it each time.
        TransferTest::YieldWatcher watcher(window, [&](int) {
            if (c.loss == Loss::UnpluggedInAYield && sim::commandCount() == lost && window.Link.PagerDevice) {
                sim::unplug();
                wxTimerEvent check(*window.WxTimerPruefen);
                window.WxTimerPruefenTimer(check);
                sim::replug();
            }
            if (!window.Link.PagerDevice) {
                tickConnectTimer();
                connectedInside |= window.Link.PagerDevice != nullptr;
            }
        });
        wxTEST_DIALOG(pagerToPc(), ErrorBox([&] {
                          sim::silenceFrom(std::size_t(-1));
                          if (c.loss == Loss::UnpluggedAtCommand) sim::replug();
                          tickConnectTimer();
                          connectedInside |= window.Link.PagerDevice != nullptr;
                          rowShownAtBox = window.RowTexts[0]->GetValue();
                          groupShownAtBox = window.GroupTexts[0]->GetValue();
                      }));
    }
    EXPECT_FALSE(connectedInside) << "connected while the transfer owned the link";
    // The box already shows what was read.
    EXPECT_EQ(rowShownAtBox, c.recordsRead > 0 ? wxT("Tisch 1") : wxT("Kasse"));
    EXPECT_EQ(groupShownAtBox, c.groupsRead > 0 ? wxT("Gruppe 1") : wxT("Kueche"));

    ASSERT_EQ(window.Link.PagerDevice, nullptr);
    tickConnectTimer();
    ASSERT_NE(window.Link.PagerDevice, nullptr);
    stopTimers();
    wxTimerEvent query(*window.WxTimerAbfrage);
    window.WxTimerAbfrageTimer(query);
    stopTimers();

    const std::string file = saved(window);
    const auto holds = [&](const std::string& line) { return file.find("\r\n" + line + "\t") != std::string::npos; };
    EXPECT_TRUE(holds(c.recordsRead > 0 ? "Eintrag:000 Tisch 1" : "Eintrag:000 Kasse")) << file.substr(0, 400);
    EXPECT_TRUE(holds(c.recordsRead > 15 ? "Eintrag:015 Tisch 16" : "Eintrag:015 Typ 15"));
    EXPECT_TRUE(holds(c.recordsRead == kRecords ? "Eintrag:031 Tisch 32" : "Eintrag:031 Datei 31"));
    EXPECT_TRUE(holds(c.groupsRead > 0 ? "Sonder:000 Gruppe 1" : "Sonder:000 Kueche"));
    EXPECT_TRUE(holds(c.groupsRead == 16 ? "Sonder:015 Gruppe 16" : "Sonder:015 Terrasse"));
    EXPECT_EQ(file.rfind("Pagername:Pager:A\r\n", 0), 0u) << file.substr(0, 80);

    sim::clearLog();
    wxTEST_DIALOG(pcToPager(), SuccessBox());
    EXPECT_TRUE(samePager(sim::state(), expectedPager(pager, c)));
}

INSTANTIATE_TEST_SUITE_P(Losses, LostRead, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The read-back of a connect loses the pager after it has read the remote-erase
// text; the pager is back while the error box shows, and the read-back of that
// connect cannot read the text: the text read first stays.
TEST_F(TransferTest, ReadBackShowsWhatItReadBeforeItsBox) {
    sim::PagerState pager = baselinePager("V1.3");
    pager.remoteEraseText = "Alarm";
    TelvanorFrm& window = connect(baselinePager("V1.3"));
    sim::state() = pager;
    window.WxEditFernloeschtext->ChangeValue(wxT("alt"));
    // ">List Modus_Fernloeschung", ">List Text_Fernloeschung", then ">List Adresstext"
    sim::unplugAt(command(2));
    wxString shownAtBox;
    wxTEST_DIALOG(window.ReadDirectSettings(), ErrorBox([&] {
                      shownAtBox = window.WxEditFernloeschtext->GetValue();
                      sim::replug();
                      // ">@", ">List Modus_Fernloeschung", then the text
                      sim::replaceReply(sim::commandCount() + 2, "Fehler");
                      tickConnectTimer();
                  }),
                  ErrorBox());
    stopTimers();
    EXPECT_EQ(shownAtBox, wxT("Alarm"));
    ASSERT_NE(window.Link.PagerDevice, nullptr);
    EXPECT_EQ(window.Config.RemoteEraseText, "Alarm");
    EXPECT_EQ(window.WxEditFernloeschtext->GetValue(), wxT("Alarm"));
}
