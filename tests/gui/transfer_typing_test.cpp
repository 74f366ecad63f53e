// Real input into a text field while a transfer runs against a slow pager:
// from its first command until it has shown its result the field takes
// nothing, so what the pager holds is what the window shows; right after the
// transfer the field takes typing again.
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gdk/gdk.h>

#include "config/config_record.h"
#include "real_input.h"
#include "transfer_fixture.h"
#include "window/controls/text_convert.h"

using namespace real_input;

namespace {

enum class Transfer { Write, Read, FailingRead };

struct Case {
    const char* name;
    Transfer transfer;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TypingDuringTransfer : public TransferTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        connect(pagerWith("V1.3"));
        ASSERT_TRUE(showOnScreen(*frame));
    }
    void TearDown() override {
        clearClipboards();
        TransferTest::TearDown();
    }
};

// Gives the input to the X server and waits until what it made of it waits in
// the window's queue: the window takes it at its next chance to run events.
// `inputs` are xdotool's arguments, one call each.
void queueInput(const std::vector<std::string>& inputs) {
    for (const std::string& args : inputs)
        ASSERT_EQ(std::system(("timeout 30 xdotool " + args).c_str()), 0) << args;
    gdk_display_sync(gdk_display_get_default());
}

// Everything that changes a field's text: typing, Backspace, Delete, a cut, a
// paste and a middle-click paste.
const std::vector<std::string> kEdits = {"type Nord", "key BackSpace Home Delete", "key ctrl+a ctrl+x",
                                         "key ctrl+v", "click 2"};

}  // namespace

TEST_P(TypingDuringTransfer, FieldTakesNothingUntilTheResultIsShown) {
    const Case c = GetParam();
    TelvanorFrm& window = *frame;
    wxTextCtrl* const field = window.RowTexts[2];
    ASSERT_TRUE(clickInto(*field));
    ASSERT_TRUE(inputTo(*field, "key ctrl+a type Bar"));
    ASSERT_EQ(field->GetValue(), wxT("Bar"));
    ASSERT_TRUE(putOnClipboard(wxT("Zusatz")));
    ASSERT_TRUE(putOnClipboard(wxT("Mitte"), true));

    // As slow as a real pager, and still well inside the second after which
    // the panels grey: only the field's own refusal stands between the input
    // and the text.
    sim::setLatency(std::chrono::milliseconds(2));
    const std::size_t lastCommand = c.transfer == Transfer::FailingRead ? 20 : 32 + 16 + 6 - 1;
    if (c.transfer == Transfer::FailingRead) sim::unplugAt(command(lastCommand));

    // Given before the first command, and again just before the last one,
    // after which the transfer lets no events run until it has ended.
    queueInput(kEdits);
    EventCounter<wxKeyEvent> keys(*field, wxEVT_KEY_DOWN);
    int keysInFirstYield = 0;
    int keysBeforeLastCommand = -1;
    bool greyedBeforeLastCommand = false;
    wxString shownBeforeLastCommand;
    {
        YieldWatcher watcher(window, [&](int yield) {
            if (yield == 0) keysInFirstYield = keys.seen();
            if (sim::commandCount() != command(lastCommand) || keysBeforeLastCommand >= 0) return;
            shownBeforeLastCommand = field->GetValue();
            greyedBeforeLastCommand = !field->IsEnabled();
            queueInput({"type Ost", "key BackSpace"});
            keysBeforeLastCommand = keys.seen();
        });
        switch (c.transfer) {
            case Transfer::Write: wxTEST_DIALOG(pcToPager(), SuccessBox()); break;
            case Transfer::Read: pagerToPc(); break;
            case Transfer::FailingRead: wxTEST_DIALOG(pagerToPc(), ErrorBox()); break;
        }
    }
    EXPECT_GT(keysInFirstYield, 0) << "the input did not reach the field in the transfer's first yield";
    // On a loaded machine the transfer may outlast the delay after which the
    // panels grey; the toolkit then gives a greyed field no keys at all.
    if (!greyedBeforeLastCommand) {
        EXPECT_GT(keys.seen(), keysBeforeLastCommand) << "the last input did not reach the field in the transfer";
    }
    EXPECT_EQ(shownBeforeLastCommand, wxT("Bar"));

    const std::string pagerHolds = sim::state().records[2].text;
    EXPECT_EQ(pagerHolds, c.transfer == Transfer::Write ? "Bar" : "Tisch 3");
    EXPECT_EQ(FromWx(field->GetValue()), pagerHolds);
    EXPECT_EQ(recordTextOf(window.Config.TableTransmitterRecords[2].messageText), pagerHolds);
    EXPECT_FALSE(window.TransferOwnsLink());

    // Right after the transfer the field takes typing again.
    ASSERT_TRUE(clickInto(*field));
    ASSERT_TRUE(inputTo(*field, "key End BackSpace"));
    ASSERT_TRUE(inputTo(*field, "type Y"));
    EXPECT_EQ(FromWx(field->GetValue()), pagerHolds.substr(0, pagerHolds.size() - 1) + "Y");
}

INSTANTIATE_TEST_SUITE_P(Transfers, TypingDuringTransfer,
                         ::testing::Values(Case{"PcToPager", Transfer::Write}, Case{"PagerToPc", Transfer::Read},
                                           Case{"PagerToPcFailing", Transfer::FailingRead}),
                         [](const auto& info) { return std::string(info.param.name); });
