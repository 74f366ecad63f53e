// GTK: the limit and the filter sit on the entry's own text insertion
// ("insert-text"), which every way of entering text passes through: the
// input method's committed text (any layout, AltGr, dead keys, compose,
// Unicode entry), the clipboard and the primary selection, drag and drop.
// Filtering key events instead misses all but plain typing. GTK's own maximum
// length would also cut the program's texts, so the program's value changes
// are let through here.
#include <gtk/gtk.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "config/cp1252.h"
#include "window/controls/typing_limit.h"

namespace {

const char kLimitKey[] = "telvanor-typing-limit";

struct Limit {
    explicit Limit(GtkEntry* owner) : entry(owner) {}
    GtkEntry* entry;
    unsigned long maxLength = 0;  // 0: no limit
    bool programChange = false;
    std::function<bool()> locked;  // while it holds, the user changes nothing
    // The text's length before the deletion that begins the edit under way
    // (typing over a selection, overwrite mode, a paste or drop over a
    // selection); -1 when no edit is under way. GTK makes such an edit's
    // deletion and insertion in one go, so the edit is over once the main
    // loop turns to anything else.
    glong lengthBeforeEdit = -1;
    guint editEnd = 0;  // the source that marks that
    // How the field stood before that edit, so that an edit that brings
    // nothing in can be undone whole: the text it deleted and where, and the
    // caret and the other end of the selection.
    std::string deleted;
    gint deletedAt = 0;
    gint caretBefore = 0;
    gint boundBefore = 0;
    // The edit brought nothing in: once GTK has placed the caret after it,
    // caret and selection go back.
    bool putBackSelection = false;
    // A drag within this field that moves its text: the field deletes the
    // dragged text once the drop is in.
    bool movingWithin = false;
};

GtkEntry* entryOf(wxTextCtrl& field) {
    GtkWidget* widget = field.GetHandle();
    return widget && GTK_IS_ENTRY(widget) ? GTK_ENTRY(widget) : nullptr;
}

Limit* limitOf(GtkEntry* entry) {
    return entry ? static_cast<Limit*>(g_object_get_data(G_OBJECT(entry), kLimitKey)) : nullptr;
}

bool lockedNow(const Limit& limit) { return limit.locked && limit.locked(); }

// What the field takes of an offered text at this moment, as UTF-8; `whole`
// when that is all of it.
struct Accepted {
    std::string text;
    bool whole = false;
    bool refused = false;  // a character the field cannot hold was left out
};

// Composed form first, so that e and a combining accent become the é that
// the code page holds; then what the field can store; then what fits.
Accepted acceptedOf(GtkEditable* editable, const Limit& limit, const gchar* text, gint length) {
    Accepted accepted;
    if (lockedNow(limit)) {
        accepted.refused = true;
        return accepted;
    }
    gchar* composed = g_utf8_normalize(text, length, G_NORMALIZE_NFC);
    if (!composed) {
        accepted.refused = true;  // not UTF-8
        return accepted;
    }
    glong count = 0;
    gunichar* offered = g_utf8_to_ucs4_fast(composed, -1, &count);
    g_free(composed);
    cp1252::EnteredText entered =
        cp1252::enteredText(std::u32string_view(reinterpret_cast<const char32_t*>(offered), std::size_t(count)));
    g_free(offered);
    accepted.refused = entered.refused;

    if (limit.maxLength) {
        // A replacement may use the room of what it replaces, up to the
        // text's length before it, even where that is over the limit.
        const glong present = gtk_entry_get_text_length(GTK_ENTRY(editable));
        const glong ceiling = std::max(glong(limit.maxLength), limit.lengthBeforeEdit);
        const glong room = std::max(ceiling - present, glong(0));
        if (glong(entered.text.size()) > room) entered.text.resize(std::size_t(room));
    }
    for (char32_t c : entered.text) {
        gchar utf8[6];
        accepted.text.append(utf8, std::size_t(g_unichar_to_utf8(gunichar(c), utf8)));
    }
    accepted.whole = length < 0 ? accepted.text == text : accepted.text == std::string(text, std::size_t(length));
    return accepted;
}

// Puts back what the edit under way deleted (a selection typed, pasted or
// dropped over, the character overwritten) and, once the edit is over, the
// caret and the selection: the edit brought nothing in.
void undoEdit(GtkEditable* editable, Limit& limit) {
    if (!limit.editEnd) return;  // nothing deleted, nothing moved
    if (!limit.deleted.empty()) {
        gint at = limit.deletedAt;
        limit.programChange = true;
        gtk_editable_insert_text(editable, limit.deleted.data(), gint(limit.deleted.size()), &at);
        limit.programChange = false;
        limit.deleted.clear();
    }
    limit.putBackSelection = true;
}

void onInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer data) {
    auto* limit = static_cast<Limit*>(data);
    if (limit->programChange) return;
    if (limit->movingWithin && !lockedNow(*limit)) {
        // The field's own text, moved: nothing new comes in, and the text
        // grows no longer than it was once the drag has deleted the original.
        limit->movingWithin = false;
        return;
    }
    const Accepted accepted = acceptedOf(editable, *limit, text, length);
    if (accepted.whole) return;
    g_signal_stop_emission_by_name(editable, "insert-text");
    // As at a full field: the user hears that not all of it went in.
    gtk_widget_error_bell(GTK_WIDGET(editable));
    if (accepted.text.empty()) {
        undoEdit(editable, *limit);
        return;
    }
    // GTK has already removed the selection the text replaces; the caller
    // places the caret after what went in through `position`.
    limit->programChange = true;  // the accepted text passes this handler
    gtk_editable_insert_text(editable, accepted.text.data(), gint(accepted.text.size()), position);
    limit->programChange = false;
}

gboolean endEdit(gpointer data) {
    auto* limit = static_cast<Limit*>(data);
    limit->lengthBeforeEdit = -1;
    limit->editEnd = 0;
    limit->deleted.clear();
    if (limit->putBackSelection) {
        limit->putBackSelection = false;
        gtk_editable_select_region(GTK_EDITABLE(limit->entry), limit->boundBefore, limit->caretBefore);
    }
    return G_SOURCE_REMOVE;
}

void onDeleteText(GtkEditable* editable, gint start, gint end, gpointer data) {
    auto* limit = static_cast<Limit*>(data);
    if (limit->programChange || start == end) return;
    const bool locked = lockedNow(*limit);
    if (limit->lengthBeforeEdit < 0) {
        limit->lengthBeforeEdit = gtk_entry_get_text_length(GTK_ENTRY(editable));
        if (end < 0) end = gint(limit->lengthBeforeEdit);
        if (end < start) std::swap(start, end);
        if (!locked) {
            gchar* deleted = gtk_editable_get_chars(editable, start, end);
            limit->deleted = deleted ? deleted : "";
            g_free(deleted);
        }
        limit->deletedAt = start;
        limit->caretBefore = gtk_editable_get_position(editable);
        g_object_get(editable, "selection-bound", &limit->boundBefore, nullptr);
        // Ahead of the next input event: a plain deletion (Backspace, Delete,
        // a cut) frees no room for what is typed after it.
        limit->editEnd = g_idle_add_full(G_PRIORITY_HIGH, endEdit, limit, nullptr);
    }
    if (locked) {
        g_signal_stop_emission_by_name(editable, "delete-text");
        gtk_widget_error_bell(GTK_WIDGET(editable));
    }
}

// A drag within the field that moves a word moves it whole. A text dropped
// from elsewhere that the field does not take whole is cut like a paste; were
// its drop a move, the source would then delete the whole text of which only
// a part arrived, so such a drop copies instead.
void onDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
                        guint time, gpointer user) {
    auto* limit = static_cast<Limit*>(user);
    if (gdk_drag_context_get_selected_action(context) != GDK_ACTION_MOVE) return;
    if (gtk_drag_get_source_widget(context) == widget) {
        limit->movingWithin = true;
        return;
    }
    gchar* text = reinterpret_cast<gchar*>(gtk_selection_data_get_text(data));
    if (!text) return;
    const bool whole = acceptedOf(GTK_EDITABLE(widget), *limit, text, -1).whole;
    g_free(text);
    if (!whole) gdk_drag_status(context, GDK_ACTION_COPY, time);
}

// Runs after the entry has taken the drop: a move that brought no text in
// leaves nothing behind for the next insertion.
void afterDragDataReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData*, guint, guint, gpointer user) {
    static_cast<Limit*>(user)->movingWithin = false;
}

// Locked, the field refuses input already where it is asked for: a text
// that comes later (from the clipboard, an input method or a drop) would
// otherwise arrive once the lock has ended.
bool refusedAtRequest(GtkWidget* widget, const Limit& limit) {
    if (!lockedNow(limit)) return false;
    gtk_widget_error_bell(widget);
    return true;
}

// Keys that carry text or delete it; shortcuts (Ctrl, Alt) and the keys that
// only move the caret or the selection go on.
gboolean onKeyPress(GtkWidget* widget, GdkEventKey* key, gpointer data) {
    const bool shortcut = key->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK);
    const gunichar c = gdk_keyval_to_unicode(key->keyval);  // Tab, Return, Escape: control characters
    const bool edits = (!shortcut && c >= 0x20 && c != 0x7F) || key->keyval == GDK_KEY_BackSpace ||
                       key->keyval == GDK_KEY_Delete || key->keyval == GDK_KEY_KP_Delete;
    return edits && refusedAtRequest(widget, *static_cast<Limit*>(data));
}

void onPasteClipboard(GtkEntry* entry, gpointer data) {
    if (refusedAtRequest(GTK_WIDGET(entry), *static_cast<Limit*>(data)))
        g_signal_stop_emission_by_name(entry, "paste-clipboard");
}

gboolean onButtonPress(GtkWidget* widget, GdkEventButton* button, gpointer data) {
    return button->button == GDK_BUTTON_MIDDLE && refusedAtRequest(widget, *static_cast<Limit*>(data));
}

gboolean onDragDrop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer data) {
    if (!refusedAtRequest(widget, *static_cast<Limit*>(data))) return FALSE;
    gtk_drag_finish(context, FALSE, FALSE, time);
    return TRUE;
}

// The field's filter, set up on first use.
Limit* filterOf(wxTextCtrl& field) {
    GtkEntry* entry = entryOf(field);
    if (!entry) return nullptr;
    Limit* limit = limitOf(entry);
    if (!limit) {
        limit = new Limit(entry);
        g_object_set_data_full(G_OBJECT(entry), kLimitKey, limit, [](gpointer p) {
            auto* gone = static_cast<Limit*>(p);
            if (gone->editEnd) g_source_remove(gone->editEnd);
            delete gone;
        });
        g_signal_connect(entry, "insert-text", G_CALLBACK(onInsertText), limit);
        g_signal_connect(entry, "delete-text", G_CALLBACK(onDeleteText), limit);
        g_signal_connect(entry, "drag-data-received", G_CALLBACK(onDragDataReceived), limit);
        g_signal_connect_after(entry, "drag-data-received", G_CALLBACK(afterDragDataReceived), limit);
        g_signal_connect(entry, "key-press-event", G_CALLBACK(onKeyPress), limit);
        g_signal_connect(entry, "paste-clipboard", G_CALLBACK(onPasteClipboard), limit);
        g_signal_connect(entry, "button-press-event", G_CALLBACK(onButtonPress), limit);
        g_signal_connect(entry, "drag-drop", G_CALLBACK(onDragDrop), limit);
        // No emoji picker (Ctrl+. and the context menu's "Insert Emoji"):
        // the code page holds no emoji.
        gtk_entry_set_input_hints(entry, GtkInputHints(gtk_entry_get_input_hints(entry) | GTK_INPUT_HINT_NO_EMOJI));
    }
    return limit;
}

}  // namespace

void SetTypingLimit(wxTextCtrl& field, unsigned long maxLength) {
    if (Limit* limit = filterOf(field)) limit->maxLength = maxLength;
}

void SetInputLock(wxTextCtrl& field, std::function<bool()> locked) {
    if (Limit* limit = filterOf(field)) limit->locked = std::move(locked);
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

void TakeWaitingInput() {
    // Bounded: a pointer kept moving brings new events without end.
    for (int taken = 0; taken < 1000; ++taken) {
        GdkEvent* event = gdk_event_get();
        if (!event) break;
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
}
