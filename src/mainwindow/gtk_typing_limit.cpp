// GTK: the limit sits on the entry's own text insertion ("insert-text"),
// which every way of entering text passes through: the input method's
// committed text (any layout, AltGr, dead keys, compose), the clipboard and
// the primary selection, drag and drop. Filtering key events instead misses
// all but plain typing. GTK's own maximum length would also cut the
// program's texts, so the program's value changes are let through here.
#include <gtk/gtk.h>

#include "mainwindow/typing_limit.h"

namespace {

const char kLimitKey[] = "telvanor-typing-limit";

struct Limit {
    unsigned long maxLength = 0;  // 0: no limit
    bool programChange = false;
};

GtkEntry* entryOf(wxTextCtrl& field) {
    GtkWidget* widget = field.GetHandle();
    return widget && GTK_IS_ENTRY(widget) ? GTK_ENTRY(widget) : nullptr;
}

Limit* limitOf(GtkEntry* entry) {
    return entry ? static_cast<Limit*>(g_object_get_data(G_OBJECT(entry), kLimitKey)) : nullptr;
}

// GTK has already removed the selection the text replaces; what fits goes
// in, and the caller places the caret after it through `position`.
void onInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer data) {
    auto* limit = static_cast<Limit*>(data);
    if (!limit->maxLength || limit->programChange) return;
    const glong present = gtk_entry_get_text_length(GTK_ENTRY(editable));
    const glong room = glong(limit->maxLength) - present;
    if (g_utf8_strlen(text, length) <= room) return;
    g_signal_stop_emission_by_name(editable, "insert-text");
    if (room <= 0) return;
    const gchar* end = g_utf8_offset_to_pointer(text, room);
    limit->programChange = true;  // the cut text passes this handler
    gtk_editable_insert_text(editable, text, gint(end - text), position);
    limit->programChange = false;
}

// A dropped text that does not fit is cut like a paste. Were the drop a move,
// the source would then delete the whole text of which only a part arrived
// (within one field: the part that went nowhere); such a drop copies instead.
void onDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
                        guint time, gpointer user) {
    const auto* limit = static_cast<const Limit*>(user);
    if (!limit->maxLength || gdk_drag_context_get_selected_action(context) != GDK_ACTION_MOVE) return;
    gchar* text = reinterpret_cast<gchar*>(gtk_selection_data_get_text(data));
    if (!text) return;
    const glong dropped = g_utf8_strlen(text, -1);
    g_free(text);
    const glong present = gtk_entry_get_text_length(GTK_ENTRY(widget));
    if (present + dropped > glong(limit->maxLength)) gdk_drag_status(context, GDK_ACTION_COPY, time);
}

}  // namespace

void SetTypingLimit(wxTextCtrl& field, unsigned long maxLength) {
    GtkEntry* entry = entryOf(field);
    if (!entry) return;
    Limit* limit = limitOf(entry);
    if (!limit) {
        limit = new Limit;
        g_object_set_data_full(G_OBJECT(entry), kLimitKey, limit, [](gpointer p) { delete static_cast<Limit*>(p); });
        g_signal_connect(entry, "insert-text", G_CALLBACK(onInsertText), limit);
        g_signal_connect(entry, "drag-data-received", G_CALLBACK(onDragDataReceived), limit);
    }
    limit->maxLength = maxLength;
}

unsigned long TypingLimitOf(wxTextCtrl& field) {
    const Limit* limit = limitOf(entryOf(field));
    return limit ? limit->maxLength : 0;
}

void ShowProgramText(wxTextCtrl& field, const wxString& text) {
    Limit* limit = limitOf(entryOf(field));
    if (!limit) {
        field.ChangeValue(text);
        return;
    }
    limit->programChange = true;
    field.ChangeValue(text);
    limit->programChange = false;
}
