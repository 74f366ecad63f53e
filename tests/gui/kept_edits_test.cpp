// Texts typed with real input on a German keyboard survive what is meant to
// change other things: the read-back of the direct settings after a pager is
// plugged in, and after it is unplugged and plugged in again.
#include <filesystem>

#include <unistd.h>

#include "file_content.h"
#include "real_input.h"
#include "window_fixture.h"

namespace fs = std::filesystem;
using namespace real_input;

namespace {

class KeptEditsTest : public WindowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(germanKeyboard()) << "setxkbmap de failed";
        WindowFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "kept-edits-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ASSERT_TRUE(showOnScreen(*frame));
    }

    void TearDown() override {
        fs::remove_all(folder);
        frame->Close(true);  // closes the pager the window opened
        WindowFixture::TearDown();
    }

    // `keys` are xdotool's arguments.
    void typeInto(wxTextCtrl& field, const std::string& keys) {
        ASSERT_TRUE(clickInto(field)) << field.GetName();
        ASSERT_TRUE(inputTo(field, keys));
    }

    // The window's own timers connect and run the post-connect query.
    bool connectedAndQueried() {
        return waitFor([&] { return frame->Link.PagerDevice && frame->Link.QueryPending == 0; });
    }

    // Each time a new file, so that no question about replacing one comes.
    std::string saved() {
        const fs::path file = folder / ("kept-" + std::to_string(++saves) + ".pag");
        wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonSpeichern->GetId());
        wxTEST_DIALOG(frame->WxButtonSpeichernClick(click),
                      wxExpectModal<wxFileDialog>(wxString::FromUTF8(file.string())).Describe("Speichern unter..."));
        return contentOf(file.string());
    }

    fs::path folder;
    int saves = 0;
};

}  // namespace

TEST_F(KeptEditsTest, TypedRowsAndGroupCallsSurviveTheReadBackOfAConnect) {
    sim::PagerState pager = sim::baseline();
    pager.pagerName = "Pager:B";
    pager.remoteEraseText = "Alarm";
    pager.configBits = 4;

    ASSERT_EQ(frame->Link.PagerDevice, nullptr);
    typeInto(*frame->RowTexts[0], "type Kasse");
    typeInto(*frame->GroupTexts[0], "key ctrl+a type Kueche");
    sim::plug(pager);
    ASSERT_TRUE(connectedAndQueried());

    EXPECT_EQ(frame->RowTexts[0]->GetValue(), wxT("Kasse"));
    EXPECT_EQ(frame->GroupTexts[0]->GetValue(), wxT("Kueche"));
    // What the read-back is for: the four texts and the setting boxes.
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Pager:B"));
    EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), wxT("Alarm"));
    EXPECT_TRUE(frame->WxCheckBoxGruppenmodus->GetValue());
    std::string file = saved();
    EXPECT_EQ(file.rfind("Pagername:Pager:B\r\nFernloeschung:Alarm\r\n", 0), 0u) << file.substr(0, 80);
    EXPECT_NE(file.find("\r\nEintrag:000 Kasse\t"), std::string::npos);
    EXPECT_NE(file.find("\r\nSonder:000 Kueche\t"), std::string::npos);

    // Unplugged, typed on, plugged in again: the same.
    sim::unplug();
    ASSERT_TRUE(waitFor([&] { return frame->Link.PagerDevice == nullptr; }));
    typeInto(*frame->RowTexts[1], "type Bar");
    typeInto(*frame->GroupTexts[0], "key End type Nord");
    sim::replug();
    ASSERT_TRUE(connectedAndQueried());
    EXPECT_EQ(frame->RowTexts[0]->GetValue(), wxT("Kasse"));
    EXPECT_EQ(frame->RowTexts[1]->GetValue(), wxT("Bar"));
    EXPECT_EQ(frame->GroupTexts[0]->GetValue(), wxT("KuecheNord"));
    file = saved();
    EXPECT_NE(file.find("\r\nEintrag:001 Bar\t"), std::string::npos);
    EXPECT_NE(file.find("\r\nSonder:000 KuecheNord\t"), std::string::npos);
}
