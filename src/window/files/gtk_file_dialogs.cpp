#include "window/files/file_dialogs.h"

#include <cstring>

#include <gtk/gtk.h>
#include <wx/filedlg.h>

namespace {

GtkFileChooser* chooserOf(const wxFileDialog& dialog) { return GTK_FILE_CHOOSER(dialog.GetHandle()); }

// GTK matches patterns case-sensitively and against the shown name, which
// for a name that is not UTF-8 carries a note behind the extension; the
// file's own bytes decide instead.
gboolean hasPagExtension(const GtkFileFilterInfo* info, gpointer) {
    const char* name = info->filename ? info->filename : info->display_name;
    if (!name) return FALSE;
    const std::size_t length = std::strlen(name);
    return length >= 4 && g_ascii_strcasecmp(name + length - 4, ".pag") == 0;
}

constexpr const char* kLastFolder = "telvanor-last-folder";
constexpr const char* kOfferedName = "telvanor-offered-name";

std::string uriOf(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string result = uri ? uri : "";
    g_free(uri);
    return result;
}

// The chooser records the name it returned once it has looked up the file's
// type, after the save; that entry goes as soon as it comes. The watch ends
// with it or with the next save.
struct TypedEntry {
    std::string uri;
    gulong handler = 0;
};
TypedEntry typedEntry;

void stopWatching(GtkRecentManager* manager) {
    if (typedEntry.handler) g_signal_handler_disconnect(manager, typedEntry.handler);
    typedEntry = {};
}

void dropTypedEntry(GtkRecentManager* manager, gpointer) {
    if (!gtk_recent_manager_has_item(manager, typedEntry.uri.c_str())) return;
    gtk_recent_manager_remove_item(manager, typedEntry.uri.c_str(), nullptr);
    stopWatching(manager);
}

}  // namespace

// A wildcard that spelled out the cases would show as the filter's label, so
// the native filter gets a test of its own instead.
void MatchPagExtensionInAnyCase(wxFileDialog& dialog) {
    GSList* filters = gtk_file_chooser_list_filters(chooserOf(dialog));
    for (GSList* item = filters; item; item = item->next)
        gtk_file_filter_add_custom(GTK_FILE_FILTER(item->data),
                                   GtkFileFilterFlags(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME),
                                   hasPagExtension, nullptr, nullptr);
    g_slist_free(filters);
}

// GTK's chooser forgets its folder whenever it is hidden and opens in its
// start-up place (the recent files) again.
int ShowInLastFolder(wxFileDialog& dialog) {
    GtkFileChooser* chooser = chooserOf(dialog);
    if (const auto* folder = static_cast<const char*>(g_object_get_data(G_OBJECT(chooser), kLastFolder)))
        gtk_file_chooser_set_current_folder(chooser, folder);
    if (const auto* name = static_cast<const char*>(g_object_get_data(G_OBJECT(chooser), kOfferedName)))
        gtk_file_chooser_set_current_name(chooser, name);
    g_object_set_data(G_OBJECT(chooser), kOfferedName, nullptr);
    const int result = dialog.ShowModal();
    gchar* file = result == wxID_OK ? gtk_file_chooser_get_filename(chooser) : nullptr;
    if (file) g_object_set_data_full(G_OBJECT(chooser), kLastFolder, g_path_get_dirname(file), g_free);
    g_free(file);
    return result;
}

void OfferAgain(wxFileDialog& dialog, const std::string& path) {
    GObject* chooser = G_OBJECT(chooserOf(dialog));
    g_object_set_data_full(chooser, kLastFolder, g_path_get_dirname(path.c_str()), g_free);
    g_object_set_data_full(chooser, kOfferedName, g_filename_display_basename(path.c_str()), g_free);
}

void RecordSavedFile(const std::string& typed, const std::string& written) {
    GtkRecentManager* manager = gtk_recent_manager_get_default();
    stopWatching(manager);
    if (typed == written) return;
    const std::string writtenUri = uriOf(written);
    if (writtenUri.empty()) return;
    GtkRecentData data{};
    gchar* application = g_strdup(g_get_application_name() ? g_get_application_name() : g_get_prgname());
    gchar* exec = g_strjoin(" ", g_get_prgname() ? g_get_prgname() : "telvanor", "%u", nullptr);
    data.mime_type = const_cast<gchar*>("application/octet-stream");
    data.app_name = application;
    data.app_exec = exec;
    gtk_recent_manager_add_full(manager, writtenUri.c_str(), &data);
    g_free(application);
    g_free(exec);
    // A file under the typed name is a file of its own and keeps its entry.
    if (g_file_test(typed.c_str(), G_FILE_TEST_EXISTS)) return;
    typedEntry.uri = uriOf(typed);
    if (typedEntry.uri.empty()) return;
    typedEntry.handler = g_signal_connect(manager, "changed", G_CALLBACK(dropTypedEntry), nullptr);
    dropTypedEntry(manager, nullptr);
}

std::string NativeChosenPath(const wxFileDialog& dialog) {
    gchar* file = gtk_file_chooser_get_filename(chooserOf(dialog));
    if (!file) return {};
    std::string path(file);
    g_free(file);
    return path;
}

wxString DisplayPath(const std::string& path) {
    gchar* name = g_filename_display_name(path.c_str());
    const wxString shown = wxString::FromUTF8(name);
    g_free(name);
    return shown;
}

wxString DisplayName(const std::string& path) {
    gchar* name = g_filename_display_basename(path.c_str());
    const wxString shown = wxString::FromUTF8(name);
    g_free(name);
    return shown;
}
