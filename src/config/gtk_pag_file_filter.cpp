// GTK matches file filter patterns case-sensitively. A wildcard that spells
// out the cases would show as the filter's label, so the native filter gets
// one more pattern instead.
#include "config/pag_file_filter.h"

#include <gtk/gtk.h>
#include <wx/filedlg.h>

void MatchPagExtensionInAnyCase(wxFileDialog& dialog) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.GetHandle());
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    for (GSList* item = filters; item; item = item->next)
        gtk_file_filter_add_pattern(GTK_FILE_FILTER(item->data), "*.[pP][aA][gG]");
    g_slist_free(filters);
}
