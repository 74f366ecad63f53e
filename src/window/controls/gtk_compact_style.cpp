// GTK 3 widgets are drawn with theme paddings and minimum heights meant for
// 34-pixel buttons, and with the desktop's text size; these style sheets
// shrink them and fix the text's size for the main window only.
#include "window/controls/compact_style.h"

#include <utility>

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

// The window's text in pixels, so that the desktop's text scaling (Xft.dpi,
// GDK_DPI_SCALE) does not grow it past its controls' fixed sizes. Above the
// application priority, at which wx applies a window's font in points.
const char kFontCss[] = R"css(
.telvanor-compact,
.telvanor-compact * {
    font-family: "DejaVu Sans";
    font-size: 10px;
}
)css";

// The same for every widget, while the window's controls are created: wx
// sizes a static text as GTK measures it right after creation, with a style
// that GTK has not yet worked out again for the text's place in the window.
const char kBuildingCss[] = R"css(
* {
    font-family: "DejaVu Sans";
    font-size: 10px;
}
)css";

constexpr guint kFontPriority = GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1;

GtkStyleProvider* makeProvider(const char* css) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    return GTK_STYLE_PROVIDER(provider);
}

// Installs the style sheets for the whole screen once; they only match inside
// a window that carries the class.
bool installStyleSheets(GdkScreen* screen) {
    if (!screen) return false;
    for (auto [css, priority] : {std::pair<const char*, guint>{kCompactCss, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION},
                                 std::pair<const char*, guint>{kFontCss, kFontPriority}}) {
        GtkStyleProvider* provider = makeProvider(css);
        gtk_style_context_add_provider_for_screen(screen, provider, priority);
        g_object_unref(provider);  // the screen holds it from here on
    }
    return true;
}

// GTK turns a font's points into pixels at the screen's text resolution,
// which the desktop's text scaling raises (Xft.dpi, GDK_DPI_SCALE). The layout
// is fixed in pixels, so its font is too: the points are taken back by the
// same factor.
double pointsForPixels(double pixels) {
    GdkScreen* screen = gdk_screen_get_default();
    double dpi = -1;
    if (screen) {
        gtk_settings_get_for_screen(screen);  // settles the resolution
        dpi = gdk_screen_get_resolution(screen);
    }
    if (dpi <= 0) dpi = 96;  // what Pango assumes when none is set
    return pixels * 72 / dpi;
}

}  // namespace

CompactStyle::CompactStyle(wxWindow& frame) {
    // 10 pixels, as in the style sheets, for wx's own measuring of texts: the
    // widest labels ("Vibrationsmotor" beside its check box in 97 pixels) fit.
    frame.SetFont(wxFont(wxFontInfo(pointsForPixels(10)).FaceName(wxT("DejaVu Sans"))));
    GdkScreen* screen = gdk_screen_get_default();
    static const bool installed = installStyleSheets(screen);
    GtkWidget* widget = frame.GetHandle();
    if (!installed || !widget) return;
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), "telvanor-compact");
    building_ = makeProvider(kBuildingCss);
    gtk_style_context_add_provider_for_screen(screen, building_, kFontPriority);
}

CompactStyle::~CompactStyle() {
    if (!building_) return;
    gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), building_);
    g_object_unref(building_);
}
