// GTK 3 widgets are drawn with theme paddings and minimum heights meant for
// 34-pixel buttons; this style sheet shrinks them for the main window only.
#include "mainwindow/compact_style.h"

#include <gtk/gtk.h>

#include <wx/font.h>

namespace {

const char kCompactCss[] = R"css(
.telvanor-compact button {
    min-height: 0;
    min-width: 0;
    padding: 0 2px;
}
.telvanor-compact entry {
    min-height: 0;
    padding: 0 3px;
}
.telvanor-compact checkbutton,
.telvanor-compact radiobutton {
    min-height: 0;
    padding: 0;
}
.telvanor-compact check,
.telvanor-compact radio {
    min-width: 12px;
    min-height: 12px;
    margin: 0 3px 0 0;
}
.telvanor-compact checkbutton label,
.telvanor-compact radiobutton label {
    margin: 0;
}
.telvanor-compact combobox button {
    padding: 0 2px;
}
.telvanor-compact combobox arrow {
    min-width: 8px;
    min-height: 8px;
}
.telvanor-compact progressbar trough,
.telvanor-compact progressbar progress {
    min-width: 0;
    min-height: 11px;
}
.telvanor-compact progressbar {
    -GtkProgressBar-min-horizontal-bar-width: 1;
}
/* No animated state changes: while a transfer disables whole panels, each
   animation frame repainted them between the transfer's exchanges. */
.telvanor-compact * {
    transition: none;
}
)css";

// Installs the style sheet for the whole screen once; it only matches inside
// a window that carries the class.
bool installStyleSheet() {
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen) return false;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kCompactCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);  // the screen holds it from here on
    return true;
}

}  // namespace

void ApplyCompactStyle(wxWindow& frame) {
    // 10 pixels: the widest labels ("Vibrationsmotor" beside its check box in
    // 97 pixels) fit.
    frame.SetFont(wxFont(wxFontInfo(7.5).FaceName(wxT("DejaVu Sans"))));
    static const bool installed = installStyleSheet();
    if (!installed) return;
    GtkWidget* widget = frame.GetHandle();
    if (!widget) return;
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), "telvanor-compact");
}
