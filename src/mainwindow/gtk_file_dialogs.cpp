#include "mainwindow/file_dialogs.h"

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
    const int result = dialog.ShowModal();
    gchar* file = result == wxID_OK ? gtk_file_chooser_get_filename(chooser) : nullptr;
    if (file) g_object_set_data_full(G_OBJECT(chooser), kLastFolder, g_path_get_dirname(file), g_free);
    g_free(file);
    return result;
}

std::string NativeChosenPath(const wxFileDialog& dialog) {
    gchar* file = gtk_file_chooser_get_filename(chooserOf(dialog));
    if (!file) return {};
    std::string path(file);
    g_free(file);
    return path;
}

wxString DisplayName(const std::string& path) {
    gchar* name = g_filename_display_basename(path.c_str());
    const wxString shown = wxString::FromUTF8(name);
    g_free(name);
    return shown;
}
