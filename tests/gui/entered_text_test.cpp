// Texts the record cannot hold as they come, against a connected pager: what
// a field shows after real input on a German keyboard is what the file and
// the pager get, and a text with control bytes from a file leaves in whole
// lines and whole frames.
#include <algorithm>
#include <filesystem>

#include <unistd.h>

#include "config/pag_reader.h"
#include "file_content.h"
#include "real_input.h"
#include "transfer_fixture.h"
#include "window/controls/text_convert.h"

namespace fs = std::filesystem;
using namespace real_input;

namespace {

// The record text of a table-transmitter or group-call write: between its
// STX and the first ETX; empty when the frame is not whole.
std::string framedText(const std::string& command) {
    const std::size_t stx = command.find('\x02');
    const std::size_t etx = command.find('\x03');
    if (stx == std::string::npos || etx == std::string::npos || etx < stx) return {};
    return command.substr(stx + 1, etx - stx - 1);
}

bool holdsControlByte(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

class EnteredTextTest : public TransferTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(germanKeyboard()) << "setxkbmap de failed";
        TransferTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "entered-text-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        connect(sim::baseline());
        ASSERT_TRUE(showOnScreen(*frame));
    }

    void TearDown() override {
        clearClipboards();
        fs::remove_all(folder);
        TransferTest::TearDown();
    }

    void save(const fs::path& file) {
        wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonSpeichern->GetId());
        wxTEST_DIALOG(frame->WxButtonSpeichernClick(click),
                      wxExpectModal<wxFileDialog>(wxString::FromUTF8(file.string())).Describe("Speichern unter..."));
    }
    void load(const fs::path& file) {
        wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonOeffnen->GetId());
        wxTEST_DIALOG(frame->WxButtonOeffnenClick(click),
                      wxExpectModal<wxFileDialog>(wxString::FromUTF8(file.string())).Describe("Datei \xC3\xB6" "ffnen"));
    }
    void sendToPager() {
        sim::clearLog();
        wxTEST_DIALOG(pcToPager(), SuccessBox());
    }

    // The file read back under the window's profile holds every entry and
    // group call of the record, in order.
    void expectFileReadsBackAsTheRecord(const fs::path& file) {
        ConfigRecord back;
        applyConstructionDefaults(back);
        back.FirmwareIndex = frame->Config.FirmwareIndex;
        back.RecordCount = frame->Config.RecordCount;
        back.TextLength = kMaxRecordTextLength;
        readPag(contentOf(file.string()), back);
        const ConfigRecord& shown = frame->Config;
        for (std::size_t i = 0; i < shown.RecordCount; ++i) {
            EXPECT_EQ(recordTextOf(back.TableTransmitterRecords[i].messageText),
                      recordTextOf(shown.TableTransmitterRecords[i].messageText))
                << "entry " << i;
            EXPECT_EQ(back.TableTransmitterRecords[i].idBytes, shown.TableTransmitterRecords[i].idBytes) << i;
        }
        for (std::size_t k = 0; k < kGroupCallCount; ++k) {
            EXPECT_EQ(recordTextOf(back.GroupCallRecords[k].messageText),
                      recordTextOf(shown.GroupCallRecords[k].messageText))
                << "group call " << k;
            EXPECT_EQ(back.GroupCallRecords[k].keyNumber, shown.GroupCallRecords[k].keyNumber) << k;
        }
        EXPECT_EQ(back.PagerName, shown.PagerName);
    }

    fs::path folder;
};

}  // namespace

// Ctrl+V into a row text, a group-call text and the pager name: each field
// shows what it can store, and the file and "PC -> Pager" carry exactly that.
TEST_F(EnteredTextTest, PastedTextIsWhatTheFileAndThePagerGet) {
    struct Case {
        const char* name;
        const char* pasted;  // UTF-8
        const char* shown;   // UTF-8
    };
    const Case cases[] = {
        {"line end and more", "Kasse\nBar\n", "Kasse"},
        {"CR LF", "Kasse\r\nBar", "Kasse"},
        {"tab", "a\tb", "ab"},
        {"ETX", "x\x03y", "xy"},
        {"STX, ESC and DEL", "\x02K\x1B\x7F", "K"},
        {"characters without a byte", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC3\xB3" "d"},  // Łódź
        {"e and a combining accent", "Cafe\xCC\x81", "Caf\xC3\xA9"},
        {"emoji", "\xF0\x9F\x98\x80 ok", " ok"},
    };
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(putOnClipboard(wxString::FromUTF8(c.pasted)));
        for (wxTextCtrl* field : {frame->RowTexts[0], frame->GroupTexts[0], frame->WxEditPagername}) {
            SCOPED_TRACE(field->GetName());
            ASSERT_TRUE(clickInto(*field));
            ASSERT_TRUE(inputTo(*field, "key ctrl+a ctrl+v"));
            EXPECT_EQ(field->GetValue(), wxString::FromUTF8(c.shown));
        }
        const std::string bytes = FromWx(wxString::FromUTF8(c.shown));
        ASSERT_EQ(ToWx(bytes), wxString::FromUTF8(c.shown)) << "the expectation has a byte for every character";

        const fs::path file = folder / ("pasted-" + std::to_string(++saves) + ".pag");  // a new file: no question
        save(file);
        const std::string content = contentOf(file.string());
        EXPECT_EQ(content.rfind("Pagername:" + bytes + "\r\n", 0), 0u);
        EXPECT_NE(content.find("\r\nEintrag:000 " + bytes + "\t"), std::string::npos);
        EXPECT_NE(content.find("\r\nSonder:000 " + bytes + "\t"), std::string::npos);
        expectFileReadsBackAsTheRecord(file);

        sendToPager();
        const std::vector<std::string>& sent = sim::commandLog();
        EXPECT_NE(std::find(sent.begin(), sent.end(), ">Setze:0 \x02" + bytes + "\x03 000 000 000 000 000 Ende"),
                  sent.end());
        EXPECT_NE(std::find(sent.begin(), sent.end(), ">Se-Kueche:0 \x02" + bytes + "\x03 001 001 Ende"),
                  sent.end());
        EXPECT_NE(std::find(sent.begin(), sent.end(), ">Setze Adresstext:" + bytes), sent.end());
        EXPECT_EQ(sim::state().records[0].text, bytes);
        EXPECT_EQ(sim::state().groupCalls[0].text, bytes);
    }
}

// The input method's own ways in: Unicode entry (Ctrl+Shift+U) of control
// characters and of a character without a byte, and a dead key before a
// letter, which composes a character the code page holds.
TEST_F(EnteredTextTest, InputMethodTakesNoControlCharacters) {
    wxTextCtrl* field = frame->RowTexts[1];
    // Ctrl+Shift+U, the code, then Space commits the character.
    auto unicodeEntry = [&](const std::string& code) {
        return xdotool("key ctrl+shift+u") && xdotool("type " + code) && inputTo(*field, "key space");
    };
    ASSERT_TRUE(clickInto(*field));
    ASSERT_TRUE(inputTo(*field, "type x"));
    for (const char* code : {"3", "2", "1b", "7f", "9", "141"}) {
        ASSERT_TRUE(unicodeEntry(code));
        EXPECT_EQ(field->GetValue(), wxT("x")) << "after U+" << code;
    }
    // Without hex entry at all the keys would arrive as they are.
    ASSERT_TRUE(unicodeEntry("e9"));
    ASSERT_TRUE(inputTo(*field, "key dead_circumflex o y"));
    EXPECT_EQ(field->GetValue(), wxString::FromUTF8("x\xC3\xA9\xC3\xB4y"));
    frame->ControlsToRecords();
    EXPECT_EQ(recordTextOf(frame->Config.TableTransmitterRecords[1].messageText), "x\xE9\xF4y");
}

// A hand-made file, as a hostile one would be, with control bytes in its
// texts: the record keeps them, "PC -> Pager" sends whole frames with a
// blank for each, and saving writes lines that read back to the same entries.
// The pager name and the remote-erase text have no frame: their fields show
// each control byte as the blank it is sent, saved and read back as.
TEST_F(EnteredTextTest, ControlBytesFromAFileLeaveInWholeFramesAndLines) {
    const fs::path hostile = folder / "hostile.pag";
    put(hostile.string(),
        "Pagername:Bar\x03Nord\r\tSued\r\n"
        "Fernloeschung:\tFern\rloeschen\x01\r\n"
        "Eintrag:000 Kas\x03se\x02\t001 002 003 004 005\r\n"
        "Eintrag:001 \x1F\x7F\r\x01\t006 007 008 009 010\r\n"
        "Eintrag:002 Bar\t011 012 013 014 015\r\n"
        "Sonder:000 Alle\x03\x0B\t005 002 \r\n"
        "Sonder:001 K\xFC\x04" "che\t006 003 \r\n");
    load(hostile);
    const ConfigRecord& config = frame->Config;
    EXPECT_EQ(recordTextOf(config.TableTransmitterRecords[0].messageText), "Kas\x03se\x02");
    EXPECT_EQ(recordTextOf(config.TableTransmitterRecords[1].messageText), "\x1F\x7F\r\x01");
    EXPECT_EQ(recordTextOf(config.GroupCallRecords[0].messageText), "Alle\x03\x0B");
    // The texts without a frame: their fields show the blanks they go as.
    const std::string name = "Bar Nord  Sued", erase = " Fern loeschen ";
    EXPECT_EQ(FromWx(frame->WxEditPagername->GetValue()), name);
    EXPECT_EQ(FromWx(frame->WxEditFernloeschtext->GetValue()), erase);

    sendToPager();
    for (const std::string& command : sim::commandLog()) {
        if (command.rfind(">Setze:", 0) != 0 && command.rfind(">Se-Kueche:", 0) != 0) continue;
        EXPECT_EQ(std::count(command.begin(), command.end(), '\x02'), 1) << command;
        EXPECT_EQ(std::count(command.begin(), command.end(), '\x03'), 1) << command;
        EXPECT_FALSE(holdsControlByte(framedText(command))) << command;
        EXPECT_EQ(command.substr(command.size() - 5), " Ende") << command;
    }
    // The pager took every frame whole: texts and numbers in their places.
    const sim::PagerState& pager = sim::state();
    EXPECT_EQ(pager.records[0].text, "Kas se ");
    EXPECT_EQ(pager.records[0].id, (std::array<uint8_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(pager.records[1].text, " \x7F  ");
    EXPECT_EQ(pager.records[1].id, (std::array<uint8_t, 5>{6, 7, 8, 9, 10}));
    EXPECT_EQ(pager.records[2].id, (std::array<uint8_t, 5>{11, 12, 13, 14, 15}));
    EXPECT_EQ(pager.groupCalls[0].text, "Alle  ");
    EXPECT_EQ(pager.groupCalls[0].key, 5);
    EXPECT_EQ(pager.groupCalls[1].text, "K\xFC che");
    EXPECT_EQ(pager.groupCalls[1].station, 3);
    EXPECT_EQ(pager.pagerName, name);
    EXPECT_EQ(pager.remoteEraseText, erase);
    const std::vector<std::string>& sent = sim::commandLog();
    EXPECT_NE(std::find(sent.begin(), sent.end(), ">Setze Adresstext:" + name), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), ">Setze Text_Fernloeschung:" + erase), sent.end());

    const fs::path saved = folder / "saved.pag";
    save(saved);
    const std::string content = contentOf(saved.string());
    EXPECT_EQ(content.rfind("Pagername:" + name + "\r\nFernloeschung:" + erase + "\r\n", 0), 0u);
    EXPECT_NE(content.find("\r\nEintrag:001 \x1F\x7F \x01\t006 007 008 009 010\r\n"), std::string::npos);
    // Only the lone CR became a blank; the entries read back in their places.
    frame->Config.TableTransmitterRecords[1].messageText[2] = ' ';
    expectFileReadsBackAsTheRecord(saved);

    // And "Pager -> PC" brings the same texts back.
    frame->WxEditPagername->ChangeValue(wxT("alt"));
    frame->WxEditFernloeschtext->ChangeValue(wxT("alt"));
    pagerToPc();  // an error box would fail the test
    EXPECT_EQ(FromWx(frame->WxEditPagername->GetValue()), name);
    EXPECT_EQ(FromWx(frame->WxEditFernloeschtext->GetValue()), erase);
}
