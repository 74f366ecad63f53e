// Texts typed with real input on a German keyboard survive what is meant to
// change other things: the read-back of the direct settings after a pager is
// plugged in, and after it is unplugged and plugged in again; a page change.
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
    // One folder for the whole suite: the next window's save dialog opens in
    // the folder used last, and reports a folder gone with a box of its own.
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "kept-edits-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
    }
    static void TearDownTestSuite() {
        if (!folder.empty()) fs::remove_all(folder);
    }

    void SetUp() override {
        ASSERT_TRUE(germanKeyboard()) << "setxkbmap de failed";
        ASSERT_FALSE(folder.empty()) << "no folder for the saves";
        WindowFixture::SetUp();
        ASSERT_TRUE(showOnScreen(*frame));
    }

    void TearDown() override {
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

    // A click on a page button, as a user makes it.
    void clickPage(wxRadioButton& button) {
        EventCounter<wxCommandEvent> chosen(button, wxEVT_RADIOBUTTON);
        ASSERT_TRUE(pointInto(button, button.GetSize().x / 2, button.GetSize().y / 2)) << button.GetName();
        ASSERT_TRUE(xdotool("click 1"));
        ASSERT_TRUE(waitFor([&] { return chosen.seen() > 0; })) << button.GetName() << " reported no choice";
    }

    // Each time a new file, so that no question about replacing one comes.
    std::string saved() {
        const fs::path file = folder / ("kept-" + std::to_string(++saves) + ".pag");
        wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonSpeichern->GetId());
        wxTEST_DIALOG(frame->WxButtonSpeichernClick(click),
                      wxExpectModal<wxFileDialog>(wxString::FromUTF8(file.string())).Describe("Speichern unter..."));
        return contentOf(file.string());
    }

    static inline fs::path folder;
    static inline int saves = 0;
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

TEST_F(KeptEditsTest, APageChangeKeepsEveryTypedText) {
    sim::plug();
    ASSERT_TRUE(connectedAndQueried());
    typeInto(*frame->RowTexts[2], "type Fenster");
    typeInto(*frame->GroupTexts[0], "key ctrl+a type Küche");
    typeInto(*frame->WxEditPagername, "key ctrl+a type Kantine");
    typeInto(*frame->WxEditFernloeschtext, "key ctrl+a type Weg");

    clickPage(*frame->WxRadioButton17B32);
    ASSERT_EQ(frame->RowLabels[0]->GetLabel(), wxT("17"));
    EXPECT_EQ(frame->GroupTexts[0]->GetValue(), wxString::FromUTF8("Küche"));
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Kantine"));
    typeInto(*frame->GroupTexts[1], "key ctrl+a type Bar");
    clickPage(*frame->WxRadioButton1B16);
    ASSERT_EQ(frame->RowLabels[0]->GetLabel(), wxT("1"));

    EXPECT_EQ(frame->RowTexts[2]->GetValue(), wxT("Fenster"));
    EXPECT_EQ(frame->GroupTexts[0]->GetValue(), wxString::FromUTF8("Küche"));
    EXPECT_EQ(frame->GroupTexts[1]->GetValue(), wxT("Bar"));
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Kantine"));
    EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), wxT("Weg"));
    const std::string file = saved();
    EXPECT_EQ(file.rfind("Pagername:Kantine\r\nFernloeschung:Weg\r\n", 0), 0u) << file.substr(0, 80);
    EXPECT_NE(file.find("\r\nEintrag:002 Fenster\t"), std::string::npos);
    EXPECT_NE(file.find("\r\nSonder:000 K\xFC" "che\t"), std::string::npos);
    EXPECT_NE(file.find("\r\nSonder:001 Bar\t"), std::string::npos);
}
