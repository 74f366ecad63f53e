// The real GTK file dialogs, shown and accepted as a user would, in a folder
// whose name is not UTF-8 and in the desktop's language.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <gtk/gtk.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "file_content.h"
#include "real_input.h"
#include "window_fixture.h"

// Last: X11's headers define names such as Status.
#include <gdk/gdkx.h>

namespace fs = std::filesystem;

namespace {

// Shows each file dialog for real in the given folder (file system bytes),
// with `name` typed into the save dialog or selected in the open dialog, and
// accepts it with the dialog's default button once it is on screen, as Enter
// in the name field does. Answers the tool's own boxes with `answer` and
// counts them, and counts GTK's own question about replacing. A showing after
// the first `AcceptShows` is left as the tool set it up, noted, and closed
// with the Escape key.
class RealFileDialog : public wxModalDialogHook {
public:
    RealFileDialog(std::string folder, std::string name) : Folder(std::move(folder)), Name(std::move(name)) {
        Register();
    }
    ~RealFileDialog() override { Unregister(); }

    int Answer = wxID_YES;
    int ToolBoxes = 0;
    wxString LastBoxMessage;
    int GtkQuestions = 0;
    std::string CancelLabel;
    std::string FolderShown;  // when the dialog came up, before anything was set
    std::string NameShown;    // likewise
    bool Accepted = false;
    int AcceptShows = 1000;
    int Shows = 0;
    int TimedOut = 0;  // showings the deadline ended

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            ++ToolBoxes;
            LastBoxMessage = box->GetMessage();
            return Answer;
        }
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files) return wxID_CANCEL;
        ++Shows;
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(files->GetHandle());
        GtkDialog* gtkDialog = GTK_DIALOG(files->GetHandle());
        g_signal_connect(chooser, "confirm-overwrite", G_CALLBACK(+[](GtkFileChooser*, gpointer counter) {
                             ++*static_cast<int*>(counter);
                             return GTK_FILE_CHOOSER_CONFIRMATION_ACCEPT_FILENAME;
                         }),
                         &GtkQuestions);
        if (GtkWidget* cancel = gtk_dialog_get_widget_for_response(gtkDialog, GTK_RESPONSE_CANCEL))
            CancelLabel = shownText(cancel);
        gchar* shown = gtk_file_chooser_get_current_folder(chooser);
        FolderShown = shown ? shown : "";
        g_free(shown);
        if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
            gchar* name = gtk_file_chooser_get_current_name(chooser);
            NameShown = name ? name : "";
            g_free(name);
        }
        const bool accept = Shows <= AcceptShows;
        if (accept && !Folder.empty()) {
            if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
                gtk_file_chooser_set_current_folder(chooser, Folder.c_str());
                gtk_file_chooser_set_current_name(chooser, Name.c_str());
            } else {
                gtk_file_chooser_set_filename(chooser, (Folder + "/" + Name).c_str());
            }
        }
        // Accepted from inside the dialog's own loop once it is on screen
        // and has taken the name; a deadline ends it if that never happens.
        const guint press = g_timeout_add(50, accept ? &RealFileDialog::pressDefault : &RealFileDialog::pressEscape,
                                          gtkDialog);
        const guint deadline = g_timeout_add_seconds(60, +[](gpointer d) {
            gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_NONE);
            return G_SOURCE_REMOVE;
        }, gtkDialog);
        const int response = gtk_dialog_run(gtkDialog);
        if (response == GTK_RESPONSE_NONE) ++TimedOut;
        g_source_remove(deadline);
        if (g_main_context_find_source_by_id(nullptr, press)) g_source_remove(press);
        gtk_widget_hide(GTK_WIDGET(gtkDialog));
        Accepted = response == GTK_RESPONSE_ACCEPT;
        return Accepted ? wxID_OK : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    // The text a button shows: that of the first label inside it.
    static std::string shownText(GtkWidget* widget) {
        if (GTK_IS_LABEL(widget)) return gtk_label_get_text(GTK_LABEL(widget));
        if (!GTK_IS_CONTAINER(widget)) return {};
        std::string found;
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child && found.empty(); child = child->next)
            found = shownText(GTK_WIDGET(child->data));
        g_list_free(children);
        return found;
    }

    static gboolean pressDefault(gpointer d) {
        GtkWidget* widget = GTK_WIDGET(d);
        if (!gtk_widget_get_mapped(widget)) return G_SOURCE_CONTINUE;
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
        gchar* file = gtk_file_chooser_get_filename(chooser);
        const bool ready = file != nullptr;
        g_free(file);
        if (!ready) return G_SOURCE_CONTINUE;
        gtk_window_activate_default(GTK_WINDOW(widget));
        return G_SOURCE_REMOVE;
    }

    // The Escape key from the keyboard, with the pointer in the dialog so
    // that the key goes there without a window manager.
    static gboolean pressEscape(gpointer d) {
        GtkWidget* widget = GTK_WIDGET(d);
        if (!gtk_widget_get_mapped(widget)) return G_SOURCE_CONTINUE;
        const unsigned long window = gdk_x11_window_get_xid(gtk_widget_get_window(widget));
        const std::string command =
            "timeout 30 xdotool mousemove --sync --window " + std::to_string(window) + " 5 5 key Escape";
        g_spawn_command_line_async(command.c_str(), nullptr);
        return G_SOURCE_REMOVE;
    }

    std::string Folder;
    std::string Name;
};

std::string uriOf(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string result = uri ? uri : "";
    g_free(uri);
    return result;
}

class FileDialogTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "file-dialog-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        top = pattern;
        frame->Config.FirmwareIndex = 23;
        frame->Config.RecordCount = 64;
        frame->Config.TextLength = 26;
        frame->Show();
    }
    void TearDown() override {
        fs::remove_all(top);
        WindowFixture::TearDown();
    }
    void clickSave() {
        wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonSpeichern->GetId());
        frame->WxButtonSpeichernClick(click);
    }
    void clickOpen() {
        wxCommandEvent click(wxEVT_BUTTON, frame->WxButtonOeffnen->GetId());
        frame->WxButtonOeffnenClick(click);
    }
    std::string top;
};

}  // namespace

// A Latin-1 byte in the folder's name and in a file's name: GTK hands them
// over as they are, and so does the window, to the save and the reader.
TEST_F(FileDialogTest, FolderAndFileNamesThatAreNotUtf8) {
    const std::string folder = top + "/\xE4" "dir";
    ASSERT_TRUE(fs::create_directory(folder));
    frame->WxEditPagername->ChangeValue(wxT("gespeichert"));
    {
        RealFileDialog dialog(folder, "konfig");
        clickSave();
        EXPECT_TRUE(dialog.Accepted);
        EXPECT_EQ(dialog.ToolBoxes, 0) << dialog.LastBoxMessage.utf8_str();
    }
    EXPECT_EQ(contentOf(folder + "/konfig.pag").rfind("Pagername:gespeichert\r\n", 0), 0u);

    put(folder + "/lat\xE4.pag", "Pagername:geladen\r\n");
    {
        RealFileDialog dialog(folder, "lat\xE4.pag");
        clickOpen();
        EXPECT_TRUE(dialog.Accepted);
    }
    EXPECT_EQ(frame->Config.PagerName, "geladen");
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("geladen"));

    // Listed by the filter under the name GTK shows for it.
    GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(frame->WxOpenFileDialog->GetHandle()));
    ASSERT_NE(filter, nullptr);
    const std::string file = folder + "/lat\xE4.pag";
    gchar* shown = g_filename_display_basename(file.c_str());
    GtkFileFilterInfo info{};
    info.contains = GtkFileFilterFlags(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
    info.filename = file.c_str();
    info.display_name = shown;
    EXPECT_TRUE(gtk_file_filter_filter(filter, &info)) << shown;
    g_free(shown);

    // Both dialogs come back in the folder of their last file.
    for (bool save : {true, false}) {
        RealFileDialog dialog("", "");
        save ? clickSave() : clickOpen();
        EXPECT_EQ(dialog.FolderShown, folder) << (save ? "save" : "open");
    }
}

// Under a German desktop GTK's own buttons are German, and saving "notes"
// where "notes" and "notes.pag" both exist asks once, in the tool's words,
// about the file it then writes.
TEST_F(FileDialogTest, GermanDesktopAndOneQuestion) {
    // The desktop's choice, not the process's locale, which the program
    // itself must take from it.
    const char* language = std::getenv("LANG");
    if (!language || std::string(language).rfind("de_DE", 0) != 0)
        GTEST_SKIP() << "runs under LANG=de_DE.UTF-8 (ctest gui_file_dialog_test_de), here: "
                     << (language ? language : "no LANG");
    put(top + "/notes", "notes, no extension\n");
    put(top + "/notes.pag", "old\r\n");
    frame->WxEditPagername->ChangeValue(wxT("neu"));
    RealFileDialog dialog(top, "notes");
    clickSave();
    EXPECT_EQ(dialog.CancelLabel, "Abbrechen");
    EXPECT_EQ(dialog.GtkQuestions, 0);
    EXPECT_EQ(dialog.ToolBoxes, 1);
    EXPECT_EQ(dialog.LastBoxMessage,
              wxString::FromUTF8("Die Datei „notes.pag“ ist bereits vorhanden.\nSoll sie ersetzt werden?"));
    EXPECT_EQ(contentOf(top + "/notes"), "notes, no extension\n");
    EXPECT_EQ(contentOf(top + "/notes.pag").rfind("Pagername:neu\r\n", 0), 0u);
}

// "Nein" to replacing brings the dialog back with the name as typed, in its
// folder; Escape there ends the save and writes nothing.
TEST_F(FileDialogTest, NoToReplacingGoesBackToTheDialog) {
    put(top + "/meine.pag", "old\r\n");
    RealFileDialog dialog(top, "meine");
    dialog.Answer = wxID_NO;
    dialog.AcceptShows = 1;
    clickSave();
    EXPECT_EQ(dialog.Shows, 2);
    EXPECT_EQ(dialog.TimedOut, 0);
    EXPECT_EQ(dialog.ToolBoxes, 1) << dialog.LastBoxMessage.utf8_str();
    EXPECT_EQ(dialog.NameShown, "meine");
    EXPECT_EQ(dialog.FolderShown, top);
    EXPECT_FALSE(dialog.Accepted);
    EXPECT_EQ(contentOf(top + "/meine.pag"), "old\r\n");
}

// A FIFO whose reader never reads: the save does not wait for it, the error
// box comes, and the window goes on.
TEST_F(FileDialogTest, FifoThatIsNotReadGetsTheErrorBox) {
    const std::string fifo = top + "/pipe.pag";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    RealFileDialog dialog(top, "pipe.pag");
    // A save that waited would wait for good; this ends the test instead.
    ::alarm(300);
    clickSave();
    ::alarm(0);
    ::close(filler);
    ::close(reader);
    EXPECT_EQ(dialog.ToolBoxes, 2);  // the question about replacing, then the error
    EXPECT_EQ(dialog.LastBoxMessage,
              wxString::FromUTF8(("Die Datei „" + fifo + "“ konnte nicht gespeichert werden: das Ziel nimmt die "
                                  "Daten nicht an.").c_str()));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// The desktop's list of recently used files, in the test's own home folder,
// names the file written: "meine.pag", not "meine" as typed.
TEST_F(FileDialogTest, RecentFilesNameTheFileWritten) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_TRUE(user && std::string(g_get_home_dir()) != user->pw_dir)
        << "runs with a home folder of its own (tests/with-xvfb), not " << g_get_home_dir();
    RealFileDialog dialog(top, "meine");
    clickSave();
    ASSERT_TRUE(dialog.Accepted);
    ASSERT_TRUE(fs::exists(top + "/meine.pag"));
    const std::string list = std::string(g_get_user_data_dir()) + "/recently-used.xbel";
    const std::string written = "\"" + uriOf(top + "/meine.pag") + "\"";
    const std::string typed = "\"" + uriOf(top + "/meine") + "\"";
    // GTK writes the list in its own time.
    const bool listed = real_input::waitFor(
        [&] {
            const std::string text = fs::exists(list) ? contentOf(list) : "";
            return text.find(written) != std::string::npos && text.find(typed) == std::string::npos;
        },
        60000);
    const std::string text = fs::exists(list) ? contentOf(list) : "";
    EXPECT_TRUE(listed) << text;
    EXPECT_NE(text.find(written), std::string::npos) << text;
    EXPECT_EQ(text.find(typed), std::string::npos) << text;
}
