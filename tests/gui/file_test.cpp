// Saving and loading ".pag" files through the window.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtk/gtk.h>
#include <hidapi.h>
#include <unistd.h>

#include "expect_box.h"
#include "file_content.h"
#include "tests/big_pag_file.h"
#include "tests/file_size_limit.h"
#include "window/controls/log_view.h"
#include "window/controls/text_convert.h"
#include "window/controls/typing_limit.h"
#include "window/transfer/transfer_session.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

// The question before replacing a file whose name the save dialog did not
// ask about, answered with `answer`.
class ExpectReplaceQuestion : public wxExpectModalBase<wxMessageDialog, ExpectReplaceQuestion> {
public:
    ExpectReplaceQuestion(const char* fileName, int answer) : fileName_(fileName), answer_(answer) {
        m_description = wxT("replace ") + fileName_;
    }

protected:
    int OnInvoked(wxMessageDialog* box) const override {
        EXPECT_EQ(box->GetTitle(), wxT("Speichern unter..."));
        EXPECT_EQ(box->GetMessage(), wxString::FromUTF8("Die Datei „") + fileName_ +
                                         wxString::FromUTF8("“ ist bereits vorhanden.\nSoll sie ersetzt werden?"));
        EXPECT_EQ(box->GetMessageDialogStyle() & (wxOK | wxCANCEL | wxYES_NO | wxNO_DEFAULT),
                  long(wxYES_NO | wxNO_DEFAULT));
        EXPECT_EQ(box->GetYesLabel(), wxT("Ja"));
        EXPECT_EQ(box->GetNoLabel(), wxT("Nein"));
        return answer_;
    }

private:
    wxString fileName_;
    int answer_;
};

class FileTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "file-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // A three-channel model as detection would leave it.
        frame->Config.FirmwareIndex = 23;
        frame->Config.RecordCount = 64;
        frame->Config.TextLength = 26;
    }
    void TearDown() override {
        if (frame->Link.PagerDevice) {
            hid_close(frame->Link.PagerDevice);
            frame->Link.PagerDevice = nullptr;
        }
        fs::remove_all(folder);
        WindowFixture::TearDown();
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    void save(const std::string& file) {
        wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonSpeichern->GetId());
        wxTEST_DIALOG(frame->WxButtonSpeichernClick(click),
                      wxExpectModal<wxFileDialog>(wxString::FromUTF8(file)).Describe("Speichern unter..."));
    }
    void load(const std::string& file) {
        wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonOeffnen->GetId());
        wxTEST_DIALOG(frame->WxButtonOeffnenClick(click),
                      wxExpectModal<wxFileDialog>(wxString::FromUTF8(file)).Describe("Datei \xC3\xB6" "ffnen"));
    }

    // A pager that sees every command the window might send.
    void connectPager() {
        sim::plug();
        frame->Link.PagerDevice = hid_open(0x20A0, 0x4102, nullptr);
        ASSERT_NE(frame->Link.PagerDevice, nullptr);
    }

    fs::path folder;
};

}  // namespace

TEST_F(FileTest, SaveWritesWhatTheWindowShows) {
    frame->Config.TableTransmitterRecords[0].idBytes = {2, 1, 0, 0, 7};
    frame->Config.SignalBits = 12;
    frame->RowTexts[0]->ChangeValue(ToWx("Theke \x84"));
    frame->GroupTexts[2]->ChangeValue(wxT("Bar"));
    frame->GroupKeys[2]->SetSelection(9);
    frame->WxEditPagername->ChangeValue(wxT("Bar:Nord"));
    frame->WxCheckBoxDK->SetValue(true);
    frame->WxCheckBoxFernloeschung->SetValue(true);
    frame->WxCheckBoxFLSenden->SetValue(false);
    frame->WxCheckBoxFLEmpfangen->SetValue(true);
    frame->WxCheckBoxBatteriespannung->SetValue(true);
    frame->WxCheckBoxLadeEmpfang->SetValue(true);
    frame->WxCheckBoxGruppenmodus->SetValue(true);

    save(path("window.pag"));

    const std::string file = contentOf(path("window.pag"));
    EXPECT_EQ(file.rfind("Pagername:Bar:Nord\r\nFernloeschung:  Fernl\xF6schung  \r\nPrefix1:links\r\n"
                         "Prefix2:rechts\r\nDreikanal:1\r\nFModus:2\r\nSummer:12\r\nBatterie:1\r\nLEmpfang:1\r\n"
                         "Konfig:4\r\nEintrag:000 Theke \x84\t002 001 000 000 007\r\nEintrag:001 \t",
                         0),
              0u)
        << file.substr(0, 300);
    EXPECT_NE(file.find("\r\nSonder:002 Bar\t010 001 \r\n"), std::string::npos);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 90);
}

// Each dialog is made on first use and kept, so it still shows the folder
// of the last file.
TEST_F(FileTest, FileDialogsAreKeptBetweenUses) {
    save(path("a.pag"));
    load(path("a.pag"));
    wxFileDialog* const saveDialog = frame->WxSaveFileDialog;
    wxFileDialog* const openDialog = frame->WxOpenFileDialog;
    ASSERT_NE(saveDialog, nullptr);
    ASSERT_NE(openDialog, nullptr);
    EXPECT_EQ(saveDialog->GetMessage(), wxT("Speichern unter..."));
    EXPECT_EQ(openDialog->GetMessage(), wxString::FromUTF8("Datei \xC3\xB6" "ffnen"));
    for (wxFileDialog* dialog : {saveDialog, openDialog}) EXPECT_EQ(dialog->GetWildcard(), wxT("*.pag"));
    // The tool asks about replacing, for the name it writes.
    EXPECT_FALSE(saveDialog->HasFlag(wxFD_OVERWRITE_PROMPT));

    save(path("b.pag"));
    load(path("b.pag"));
    EXPECT_EQ(frame->WxSaveFileDialog, saveDialog);
    EXPECT_EQ(frame->WxOpenFileDialog, openDialog);
    EXPECT_EQ(saveDialog->GetDirectory(), wxString(folder.string()));
}

TEST_F(FileTest, CancelledSaveStillTakesTheRowsIntoTheRecord) {
    frame->RowTexts[3]->ChangeValue(wxT("Fenster"));
    wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonSpeichern->GetId());
    wxTEST_DIALOG(frame->WxButtonSpeichernClick(click), wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL));
    EXPECT_EQ(recordTextOf(frame->Config.TableTransmitterRecords[3].messageText), "Fenster");
    EXPECT_TRUE(fs::is_empty(folder));
}

// What a failed save says: the file and the reason, in the box and as the
// same line on standard error.
ExpectBox cannotSave(const std::string& path, const char* reason) {
    return ExpectBox("Fehler", ("Die Datei „" + path + "“ konnte nicht gespeichert werden: " + reason + ".").c_str());
}

// Standard error, caught while one lives.
class CaughtStandardError {
public:
    CaughtStandardError() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = ::dup(2);
        ::dup2(::fileno(file_), 2);
    }
    ~CaughtStandardError() {
        restore();
        std::fclose(file_);
    }
    std::string text() {
        restore();
        std::rewind(file_);
        std::string result;
        for (int c; (c = std::fgetc(file_)) != EOF;) result += char(c);
        return result;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_;
};

TEST_F(FileTest, CannotSaveShowsErrorAndKeepsTheOldFile) {
    put(path("old.pag"), "old content\r\n");
    fs::create_directory(path("taken.pag"));

    // A file-size limit makes the real write fail part-way, as a full disk would.
    CaughtStandardError standardError;
    FileSizeLimit limit(200);
    ASSERT_TRUE(limit.active());
    wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonSpeichern->GetId());
    wxTEST_DIALOG(frame->WxButtonSpeichernClick(click), wxExpectModal<wxFileDialog>(wxString(path("old.pag"))),
                  ExpectReplaceQuestion("old.pag", wxID_YES), cannotSave(path("old.pag"), "die Datei ist zu groß"));
    limit.restore();
    EXPECT_EQ(contentOf(path("old.pag")), "old content\r\n");
    EXPECT_EQ(standardError.text(),
              "Die Datei „" + path("old.pag") + "“ konnte nicht gespeichert werden: die Datei ist zu groß.\n");

    // A folder of that name gets the box without a question.
    const std::pair<std::string, std::string> targets[] = {
        {path("taken.pag"), path("taken.pag")}, {path("taken"), path("taken.pag")}, {path("missing/x.pag"), ""}};
    for (const auto& [target, written] : targets) {
        SCOPED_TRACE(target);
        wxTEST_DIALOG(frame->WxButtonSpeichernClick(click), wxExpectModal<wxFileDialog>(wxString(target)),
                      written.empty() ? cannotSave(target, "der Ordner ist nicht vorhanden")
                                      : cannotSave(written, "unter diesem Namen steht ein Ordner"));
    }
    EXPECT_TRUE(fs::is_directory(path("taken.pag")));
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"old.pag", "taken.pag"}));  // no temporary file left
}

// A name typed without an extension is saved with ".pag", as the home
// platform's dialog does; replacing a file is asked first, once, for the name
// that is written.
TEST_F(FileTest, NameWithoutExtensionGetsPag) {
    frame->WxEditPagername->ChangeValue(wxT("erster"));
    save(path("konfig"));
    EXPECT_FALSE(fs::exists(path("konfig")));
    EXPECT_EQ(contentOf(path("konfig.pag")).rfind("Pagername:erster\r\n", 0), 0u);

    frame->WxEditPagername->ChangeValue(wxT("zweiter"));
    wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonSpeichern->GetId());
    // "Nein" goes back to the dialog; cancelling it there ends the save.
    wxTEST_DIALOG(frame->WxButtonSpeichernClick(click), wxExpectModal<wxFileDialog>(wxString(path("konfig"))),
                  ExpectReplaceQuestion("konfig.pag", wxID_NO), wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL));
    EXPECT_EQ(contentOf(path("konfig.pag")).rfind("Pagername:erster\r\n", 0), 0u);
    wxTEST_DIALOG(frame->WxButtonSpeichernClick(click), wxExpectModal<wxFileDialog>(wxString(path("konfig"))),
                  ExpectReplaceQuestion("konfig.pag", wxID_YES));
    EXPECT_EQ(contentOf(path("konfig.pag")).rfind("Pagername:zweiter\r\n", 0), 0u);

    // Any extension is kept as typed.
    for (const char* name : {"konfig.txt", "KONFIG.PAG"}) {
        SCOPED_TRACE(name);
        save(path(name));
        EXPECT_EQ(contentOf(path(name)).rfind("Pagername:zweiter\r\n", 0), 0u);
    }
    EXPECT_FALSE(fs::exists(path("konfig.txt.pag")));
    frame->WxEditPagername->ChangeValue(wxT("dritter"));
    wxTEST_DIALOG(frame->WxButtonSpeichernClick(click), wxExpectModal<wxFileDialog>(wxString(path("konfig.pag"))),
                  ExpectReplaceQuestion("konfig.pag", wxID_YES));
    EXPECT_EQ(contentOf(path("konfig.pag")).rfind("Pagername:dritter\r\n", 0), 0u);
}

// Both dialogs' filters still read "*.pag" and list such files in any case
// of the letters, as the home platform's dialogs do.
TEST_F(FileTest, DialogsListPagFilesInAnyCase) {
    const char* language = std::getenv("LANG");
    const bool germanDesktop = language && std::string(language).rfind("de_DE", 0) == 0;
    put(path("a.pag"), "Pagername:x\r\n");
    load(path("a.pag"));
    save(path("b.pag"));
    for (wxFileDialog* dialog : {frame->WxOpenFileDialog, frame->WxSaveFileDialog}) {
        SCOPED_TRACE(dialog->GetMessage().utf8_str());
        GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog->GetHandle()));
        ASSERT_NE(filter, nullptr);
        // As wx labels "*.pag", in the desktop's language.
        EXPECT_STREQ(gtk_file_filter_get_name(filter), germanDesktop ? "Dateien (*.pag)" : "Files (*.pag)");
        const std::pair<const char*, bool> names[] = {{"konfig.pag", true},  {"KONFIG.PAG", true},
                                                      {"x.Pag", true},       {"konfig.txt", false},
                                                      {"konfig.pag.bak", false}, {"konfig", false}};
        for (const auto& [name, listed] : names) {
            GtkFileFilterInfo info{};
            info.contains = GtkFileFilterFlags(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
            const std::string file = path(name);
            info.filename = file.c_str();
            info.display_name = name;
            EXPECT_EQ(gtk_file_filter_filter(filter, &info) != FALSE, listed) << name;
        }
    }
}

// While one lives, this process acts as the unprivileged user "nobody" where
// it runs as root, so that the system's permission checks apply to it.
class ActAsUnprivilegedUser {
public:
    ActAsUnprivilegedUser() {
        if (::geteuid() != 0) return;
        switched_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~ActAsUnprivilegedUser() {
        if (!switched_) return;
        [[maybe_unused]] const int user = ::seteuid(0), group = ::setegid(0);
    }
    ActAsUnprivilegedUser(const ActAsUnprivilegedUser&) = delete;
    ActAsUnprivilegedUser& operator=(const ActAsUnprivilegedUser&) = delete;
    bool unprivileged() const { return ::geteuid() != 0; }

private:
    bool switched_ = false;
};

// A read-only file is refused with the box and stays as it was, though its
// folder would take a new file in its place.
TEST_F(FileTest, FileTheUserMayNotWriteIsRefused) {
    put(path("locked.pag"), "old content\r\n");
    ASSERT_EQ(::chmod(path("locked.pag").c_str(), 0444), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(path("locked.pag").c_str(), 65534, 65534), 0);
    }
    // The dialog is made on first use, before the switch, as the window's
    // user made it; made by another user it misses the first one's settings.
    wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonSpeichern->GetId());
    wxTEST_DIALOG(frame->WxButtonSpeichernClick(click), wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL));
    {
        const ActAsUnprivilegedUser user;
        if (!user.unprivileged()) GTEST_SKIP() << "cannot act as an unprivileged user here";
        wxTEST_DIALOG(frame->WxButtonSpeichernClick(click), wxExpectModal<wxFileDialog>(wxString(path("locked.pag"))),
                      ExpectReplaceQuestion("locked.pag", wxID_YES),
                      cannotSave(path("locked.pag"), "keine Berechtigung"));
    }
    EXPECT_EQ(contentOf(path("locked.pag")), "old content\r\n");
    EXPECT_EQ(fs::status(path("locked.pag")).permissions(), fs::perms(0444));
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"locked.pag"});
}

TEST_F(FileTest, LoadSetsRecordAndControlsAndSendsNothing) {
    connectPager();
    put(path("in.pag"),
        "Pagername:Bar:Nord\r\nFernloeschung:L\xF6schen\r\nPrefix1:vorn\r\nPrefix2:hinten\r\nDreikanal:1\r\n"
        "FModus:6\r\nSummer:12\r\nBatterie:1\r\nLEmpfang:2\r\nKonfig:4\r\n"
        "Eintrag:000 Theke \x84\t002 001 000 000 007\r\nSonder:000 Alle\t064 016 \r\n");
    frame->RowTexts[1]->ChangeValue(wxT("typed, not taken"));
    EventSpy spy(*frame);

    load(path("in.pag"));

    const ConfigRecord& config = frame->Config;
    EXPECT_EQ(config.PagerName, "Bar:Nord");
    EXPECT_EQ(config.ThreeChannel, 1);
    EXPECT_EQ(config.RemoteEraseFlag4, 1);
    EXPECT_EQ(config.SignalBits, 12);
    EXPECT_EQ(config.ConfigBits, 6);
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Bar:Nord"));
    EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), ToWx("L\xF6schen"));
    EXPECT_EQ(frame->WxEditPre1->GetValue(), wxT("vorn"));
    EXPECT_EQ(frame->WxEditPre2->GetValue(), wxT("hinten"));
    EXPECT_EQ(frame->RowTexts[0]->GetValue(), ToWx("Theke \x84"));
    EXPECT_EQ(frame->RowIds[0]->GetValue(), wxT("     2587"));
    EXPECT_EQ(frame->RowTexts[1]->GetValue(), wxT(""));  // the record replaces what was typed
    EXPECT_EQ(frame->GroupTexts[0]->GetValue(), wxT("Alle"));
    EXPECT_EQ(frame->GroupKeys[0]->GetSelection(), 63);
    EXPECT_EQ(frame->GroupStations[0]->GetSelection(), 15);

    EXPECT_TRUE(frame->WxCheckBoxDK->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFernloeschung->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLSenden->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->IsShown());
    EXPECT_EQ(frame->WxChoiceSummer->GetSelection(), 1);
    EXPECT_FALSE(frame->WxCheckBoxVibrationsmotor->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxLEDS->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxBatteriespannung->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxLadeEmpfang->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxAnbleiben->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxGruppenmodus->GetValue());

    const wxString log = frame->WxRichTextRX->GetValue();
    EXPECT_NE(log.Find(ToWx("Eintrag: 0 :Theke \x84")), wxNOT_FOUND) << log.utf8_str();
    EXPECT_NE(log.Find(wxT("Sonder: 0 :Alle")), wxNOT_FOUND);

    EXPECT_TRUE(spy.handledKinds().empty()) << spy.handledKinds().size() << " events a handler would take";
    EXPECT_TRUE(sim::commandLog().empty());
    EXPECT_EQ(sim::counters().writes, 0);
}

// Tens of megabytes behind a valid file load as the valid file alone, in
// little memory, and the receive view keeps only its usual number of lines.
TEST_F(FileTest, HugeFileLoadsAsItsValidLinesInBoundedMemory) {
    const std::string valid = contentOf(std::string(TELVANOR_FIXTURES) + "/pag/profile23.pag");
    const std::string junk = junkPagLines(2000);
    ASSERT_TRUE(writeBigPagFile(path("big.pag"), valid, junk, 40u << 20));

    const PeakMemoryGrowth growth;
    load(path("big.pag"));
    const long growthKb = growth.kb();
    ASSERT_GE(growthKb, 0) << "no memory figures in /proc/self/status";
    EXPECT_LT(growthKb, 16 * 1024) << "peak memory growth of the load in KB";

    EXPECT_EQ(frame->RowTexts[1]->GetValue(), wxT("Terrasse links"));
    EXPECT_TRUE(frame->WxCheckBoxDK->GetValue());
    save(path("saved.pag"));
    EXPECT_EQ(contentOf(path("saved.pag")), valid);  // the same record and check boxes

    // The paragraphs of the view: its lines and the empty one after the last.
    EXPECT_LE(frame->WxRichTextRX->GetBuffer().GetChildCount(), 2 * kLogLinesKept + 1);
    // It ends with the file's last line and what the reader made of it.
    const std::size_t lastLine = junk.rfind('\n', junk.size() - 2) + 1;
    const wxString view = frame->WxRichTextRX->GetValue();
    const wxString tail = ToWx(junk.substr(lastLine, junk.size() - 2 - lastLine)) + wxT("\n--- dp:");
    const std::size_t at = view.rfind(tail);
    ASSERT_NE(at, wxString::npos) << view.Right(400).utf8_str();
    EXPECT_LT(view.size() - at, 400u) << view.Right(400).utf8_str();
}

TEST_F(FileTest, RemoteEraseOffHidesTheSubBoxesAndKeepsTheirStates) {
    put(path("on.pag"), "FModus:3\r\n");
    put(path("off.pag"), "FModus:4\r\n");
    load(path("on.pag"));
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->GetValue());
    load(path("off.pag"));
    EXPECT_FALSE(frame->WxCheckBoxFernloeschung->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLSenden->IsShown());
    EXPECT_FALSE(frame->WxCheckBoxFLEmpfangen->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->GetValue());
    EXPECT_EQ(frame->Config.RemoteEraseFlag4, 1);
}

TEST_F(FileTest, FileThatCannotBeOpenedIsSilent) {
    frame->RowTexts[0]->ChangeValue(wxT("typed"));
    load(path("missing.pag"));
    load(folder.string());
    EXPECT_EQ(frame->RowTexts[0]->GetValue(), wxT("typed"));  // the record was not shown again
    EXPECT_EQ(recordTextOf(frame->Config.TableTransmitterRecords[0].messageText), "");
    EXPECT_TRUE(frame->WxRichTextRX->IsEmpty());
}

TEST_F(FileTest, NothingHappensWhileATransferRuns) {
    put(path("in.pag"), "Pagername:other\r\n");
    frame->RowTexts[0]->ChangeValue(wxT("typed"));
    {
        TransferSession transfer(*frame, 0);
        wxCommandEvent click(wxEVT_BUTTON);
        // Any dialog would fail the test.
        frame->WxButtonSpeichernClick(click);
        frame->WxButtonOeffnenClick(click);
    }
    EXPECT_EQ(recordTextOf(frame->Config.TableTransmitterRecords[0].messageText), "");
    EXPECT_EQ(frame->Config.PagerName, "Pager:A");
}

TEST_F(FileTest, SaveLoadSaveGivesTheSameBytes) {
    std::string bytes;
    for (int b = 1; b <= 255; ++b)
        if (b != '\t' && b != '\n' && b != '\r') bytes += char(b);
    // Control bytes can only come from a file or a pager: shown by the program.
    for (int row = 0; row < 10; ++row) {
        ShowProgramText(*frame->RowTexts[row], ToWx(bytes.substr(row * 26, 26)));
        ShowProgramText(*frame->GroupTexts[15 - row], ToWx(bytes.substr(row * 26 + 3, 26)));
        frame->Config.TableTransmitterRecords[row].idBytes = {uint8_t(row), 255, 0, 128, uint8_t(200 + row)};
    }
    // The pager name shows a control byte as the blank it is sent as.
    ShowProgramText(*frame->WxEditPagername, ToWx(bytes.substr(28, kMaxPagerNameLength)));
    ShowProgramText(*frame->WxEditPre2, ToWx(bytes.substr(200, kMaxPrefixLength)));
    frame->WxCheckBoxFernloeschung->SetValue(true);
    frame->WxCheckBoxFLSenden->SetValue(true);
    frame->WxCheckBoxAnbleiben->SetValue(true);
    frame->Config.SignalBits = 5;
    save(path("first.pag"));

    // Change what the file holds, then load it back.
    frame->RowTexts[0]->ChangeValue(wxT("changed"));
    frame->WxCheckBoxFernloeschung->SetValue(false);
    frame->WxCheckBoxAnbleiben->SetValue(false);
    frame->Config.SignalBits = 0;
    load(path("first.pag"));
    save(path("second.pag"));

    const std::string first = contentOf(path("first.pag"));
    EXPECT_NE(first.find("Eintrag:000 " + bytes.substr(0, 26) + "\t000 255 000 128 200\r\n"), std::string::npos);
    EXPECT_EQ(contentOf(path("second.pag")), first);
}
