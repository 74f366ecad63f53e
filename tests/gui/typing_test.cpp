// Real input into the text fields, on a German keyboard as the tool's users
// have: whatever way the user puts text in, a field takes no more than its
// limit; what the program shows stays whole.
#include <functional>
#include <string>
#include <vector>

#include "config/config_record.h"
#include "real_input.h"
#include "window/controls/text_convert.h"
#include "window_fixture.h"

using namespace real_input;

namespace {

// Longer than every limit.
const wxString kLongText = wxT("0123456789abcdefghijklmnopqrst");

struct Field {
    const char* name;
    std::function<wxTextCtrl*(TelvanorFrm&)> of;
    uint8_t firmwareIndex;  // sets the limits of the record texts
    long limit;
};

const Field kFields[] = {
    {"pager name", [](TelvanorFrm& f) { return f.WxEditPagername; }, 20, 14},
    {"remote-erase text", [](TelvanorFrm& f) { return f.WxEditFernloeschtext; }, 20, 14},
    {"left key text", [](TelvanorFrm& f) { return f.WxEditPre1; }, 20, 16},
    {"row text, model firmware", [](TelvanorFrm& f) { return f.RowTexts[0]; }, 20, 26},
    {"row text, unknown firmware", [](TelvanorFrm& f) { return f.RowTexts[15]; }, 0, 14},
    {"group-call text, version-only firmware", [](TelvanorFrm& f) { return f.GroupTexts[0]; }, 1, 14},
};

// One way of entering text: the field holds `before`, the user clicks
// behind its text and enters `keys`; the field must then hold `after`,
// exactly its limit, with the caret at `caret`.
struct Way {
    std::function<wxString(long limit)> before;
    std::string keys;  // xdotool's arguments
    std::function<wxString(long limit)> after;
    std::function<long(long limit)> caret;
};

class TypingTest : public WindowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(germanKeyboard()) << "setxkbmap de failed";
        WindowFixture::SetUp();
        // The key texts lie below the window's visible area (the window's
        // fixed height cuts them off): a taller window brings them on screen.
        frame->WxPanelDK->Show();
        frame->WxEditPre1->Show();
        frame->SetSize(frame->GetSize().x, 700);
        frame->Show();
        ASSERT_GE(frame->GetClientSize().y, 608 + 41) << "the key texts are still off the screen";
    }

    // Clicks into the field behind its text.
    void clickInto(wxTextCtrl* field) {
        field->Enable();  // the direct settings wait for a pager, which a connect enables
        ASSERT_TRUE(real_input::clickInto(*field)) << field->GetName();
    }

    // Sends the input to the field that has the keyboard and waits until the
    // window has taken all of it.
    void input(wxTextCtrl* field, const std::string& xdotoolArgs) {
        ASSERT_TRUE(inputTo(*field, xdotoolArgs)) << xdotoolArgs;
    }

    void enterEverywhere(const Way& way) {
        for (const Field& f : kFields) {
            SCOPED_TRACE(f.name);
            wxTextCtrl* field = f.of(*frame);
            frame->Config.FirmwareIndex = f.firmwareIndex;
            frame->ApplyTextLimits();
            field->ChangeValue(way.before(f.limit));
            clickInto(field);
            input(field, "key End " + way.keys);
            const wxString expected = way.after(f.limit);
            ASSERT_EQ(expected.length(), std::size_t(f.limit)) << "the case must fill the field";
            EXPECT_EQ(field->GetValue(), expected);
            EXPECT_EQ(field->GetInsertionPoint(), way.caret(f.limit));
        }
    }

    void TearDown() override {
        clearClipboards();
        WindowFixture::TearDown();
    }

};

long atLimit(long limit) { return limit; }

// The field's limit less one character, then `last`.
Way oneCharacterLeft(const char* keys, const char* lastUtf8) {
    const wxString last = wxString::FromUTF8(lastUtf8);
    return {[](long limit) { return wxString(std::size_t(limit - 1), 'x'); }, keys,
            [last](long limit) { return wxString(std::size_t(limit - 1), 'x') + last; }, atLimit};
}

}  // namespace

TEST_F(TypingTest, TypingStopsAtTheLimit) {
    enterEverywhere({[](long) { return wxString(); }, "type --delay 20 " + std::string(kLongText.utf8_str()),
                     [](long limit) { return kLongText.Left(std::size_t(limit)); }, atLimit});
}

// wxGTK reports AltGr as Ctrl+Alt; dead keys compose in the input method.
TEST_F(TypingTest, AltGrAndDeadKeysStopAtTheLimit) {
    {
        SCOPED_TRACE("AltGr+e, AltGr+q, AltGr+8");
        enterEverywhere(oneCharacterLeft(
            "key --delay 30 ISO_Level3_Shift+e ISO_Level3_Shift+q ISO_Level3_Shift+8", "\xE2\x82\xAC"));  // €
    }
    {
        SCOPED_TRACE("dead keys");
        enterEverywhere(oneCharacterLeft("key --delay 30 dead_acute e dead_acute a", "\xC3\xA9"));  // é
    }
}

// Ctrl+V in the middle of the text, over a selected "b": what fits goes in,
// the caret lands after it.
TEST_F(TypingTest, PasteIsCutToTheRoomLeft) {
    ASSERT_TRUE(putOnClipboard(kLongText, false));
    enterEverywhere({[](long) { return wxT("AbCd"); }, "key Home Right shift+Right ctrl+v",
                     [](long limit) { return wxT("A") + kLongText.Left(std::size_t(limit - 3)) + wxT("Cd"); },
                     [](long limit) { return limit - 2; }});
}

// The primary selection comes in through neither a key nor a paste event.
TEST_F(TypingTest, MiddleClickPasteIsCutToTheRoomLeft) {
    ASSERT_TRUE(putOnClipboard(kLongText, true));
    enterEverywhere({[](long) { return wxT("Ab"); }, "click 2",
                     [](long limit) { return wxT("Ab") + kLongText.Left(std::size_t(limit - 2)); }, atLimit});
}

// Texts from a record, a file or the pager are shown and read back whole;
// typing adds nothing to them.
TEST_F(TypingTest, ProgramTextLongerThanTheLimitStaysWhole) {
    ConfigRecord& config = frame->Config;
    setRecordText(config.TableTransmitterRecords[0].messageText, std::string(18, 'a'));
    config.FirmwareIndex = 0;
    frame->ApplyTextLimits();
    frame->RecordsToControls();
    for (wxTextCtrl* field : {frame->RowTexts[0], frame->WxEditFernloeschtext}) {
        SCOPED_TRACE(field->GetName());
        const wxString shown = field->GetValue();
        ASSERT_GT(shown.length(), 14u);
        clickInto(field);
        input(field, "key End type xy");
        EXPECT_EQ(field->GetValue(), shown);
    }
    frame->ControlsToRecords();
    EXPECT_EQ(recordTextOf(config.TableTransmitterRecords[0].messageText), std::string(18, 'a'));
    EXPECT_EQ(config.RemoteEraseText, FromWx(wxString::FromUTF8("  Fernl\xC3\xB6schung  ")));
}

// A field over its limit (the remote-erase text's 16-character default under
// its limit of 14): typing over a selection, pasting over it and overwrite
// mode put the new characters in place of the old ones, up to the length the
// text had, instead of deleting and inserting nothing.
TEST_F(TypingTest, ReplacingInAFieldOverItsLimitTakesTheNewCharacters) {
    struct Case {
        const char* name;
        std::string keys;
        const char* after;  // UTF-8
    };
    const Case cases[] = {
        {"typing over a selection", "key Home shift+Right shift+Right type Z", "ZFernl\xC3\xB6schung  "},
        {"pasting over a selection", "key Home shift+Right shift+Right ctrl+v", "abFernl\xC3\xB6schung  "},
        {"overwrite mode", "key Home Insert type XYZ", "XYZernl\xC3\xB6schung  "},
    };
    ASSERT_TRUE(putOnClipboard(wxT("abc")));
    wxTextCtrl* field = frame->WxEditFernloeschtext;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->RecordsToControls();
        ASSERT_EQ(field->GetValue().length(), 16u);
        clickInto(field);
        input(field, c.keys);
        EXPECT_EQ(field->GetValue(), wxString::FromUTF8(c.after));
    }
    input(field, "key Insert");  // overwrite mode off again
}

// An edit of which the field takes nothing leaves text, selection and caret
// as they were; one of which it takes a part puts that part in.
TEST_F(TypingTest, RefusedEditChangesNothing) {
    struct Case {
        const char* name;
        const char* clipboard;          // UTF-8
        std::vector<std::string> keys;  // xdotool's arguments, one call each
        const char* after;              // UTF-8
        long selectedFrom, selectedTo, caret;
    };
    const char* const refused = "type \xC5\x81";  // Ł
    const Case cases[] = {
        {"control characters pasted over all", "\x01\x02", {"key ctrl+a ctrl+v"}, "Kasse", 0, 5, 5},
        {"refused character typed over a selection", "", {"key Home shift+Right shift+Right", refused}, "Kasse", 0, 2,
         2},
        {"refused character in overwrite mode", "", {"key Home Right Insert", refused, "key Insert"}, "Kasse", 1, 1, 1},
        {"partly accepted paste over all", "\x01" "Bar\x02", {"key ctrl+a ctrl+v"}, "Bar", 3, 3, 3},
        {"refused, then accepted in overwrite mode", "", {"key Home Right Insert", refused, "type X", "key Insert"},
         "KXsse", 2, 2, 2},
    };
    wxTextCtrl* field = frame->RowTexts[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(putOnClipboard(wxString::FromUTF8(c.clipboard)));
        field->ChangeValue(wxT("Kasse"));
        clickInto(field);
        for (const std::string& keys : c.keys) input(field, keys);
        EXPECT_EQ(field->GetValue(), wxString::FromUTF8(c.after));
        long from = -1, to = -1;
        field->GetSelection(&from, &to);
        EXPECT_EQ(from, c.selectedFrom);
        EXPECT_EQ(to, c.selectedTo);
        EXPECT_EQ(field->GetInsertionPoint(), c.caret);
    }
}

// Presses the left button on the field's first characters (selected by the
// caller) and drags them to the point x of `target`.
void dragSelection(wxTextCtrl& source, wxTextCtrl& target, int x) {
    const int y = source.GetSize().y / 2;
    EventCounter<wxMouseEvent> pressed(source, wxEVT_LEFT_DOWN);
    ASSERT_TRUE(xdotool(pointerTo(source, 8, y) + " mousedown 1"));
    ASSERT_TRUE(waitFor([&] { return pressed.seen() > 0; }));
    // GTK starts the drag once the pointer has moved far enough.
    for (int step = 14; step <= 30; step += 4) ASSERT_TRUE(xdotool(pointerTo(source, step, y)));
    // Then on to the target in steps, as a hand moves.
    const wxPoint from = source.ClientToScreen(wxPoint(30, y));
    const wxPoint to = target.ClientToScreen(wxPoint(x, y));
    for (int step = 1; step <= 16; ++step) {
        const wxPoint at = from + (to - from) * step / 16;
        ASSERT_TRUE(xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y)));
    }
    ASSERT_TRUE(xdotool("mouseup 1"));
}

// A word dragged within a full field moves: nothing is lost, nothing doubled.
TEST_F(TypingTest, DragWithinAFieldMovesTheText) {
    wxTextCtrl* field = frame->WxEditPagername;
    const wxString before = wxT("abcdefghijklmn");  // the limit of 14
    field->ChangeValue(before);
    clickInto(field);
    input(field, "key Home shift+Right shift+Right shift+Right shift+Right");  // "abcd"
    dragSelection(*field, *field, 80);
    ASSERT_TRUE(waitFor([&] { return field->GetValue() != before && field->GetValue().length() == 14; }))
        << field->GetValue();
    input(field, "key End");
    const wxString value = field->GetValue();
    const wxString rest = before.Mid(4);
    bool moved = false;
    for (std::size_t at = 1; at <= rest.length(); ++at) moved |= value == rest.Left(at) + wxT("abcd") + rest.Mid(at);
    EXPECT_TRUE(moved) << value;
}

// A word dragged from another field into one that has no room for all of it:
// the part that fits goes in at the drop point, and the drop copies, so that
// nothing of the text is lost.
TEST_F(TypingTest, DroppedTextThatDoesNotFitIsCutAndCopied) {
    wxTextCtrl* source = frame->WxEditFernloeschtext;
    wxTextCtrl* target = frame->WxEditPagername;
    target->Enable();
    source->ChangeValue(wxT("abcd wxyz"));
    const wxString before = wxT("ABCDEFGHIJKL");
    target->ChangeValue(before);
    clickInto(source);
    input(source, "key Home shift+Right shift+Right shift+Right shift+Right");  // "abcd"
    dragSelection(*source, *target, 60);
    ASSERT_TRUE(waitFor([&] { return target->GetValue().length() >= 14; })) << target->GetValue();
    input(source, "key End");  // the keyboard stays with the source
    const wxString value = target->GetValue();
    bool abInserted = false;
    for (std::size_t at = 0; at <= before.length(); ++at) abInserted |= value == before.Left(at) + wxT("ab") + before.Mid(at);
    EXPECT_TRUE(abInserted) << value;
    EXPECT_EQ(source->GetValue(), wxT("abcd wxyz"));
}
