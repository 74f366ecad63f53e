// GTK 3 widgets are drawn with theme paddings and minimum heights meant for
// 34-pixel buttons; this style sheet shrinks them for the main window only.
//
// wxGTK has already loaded GTK, so its functions are looked up at run time:
// the build needs no GTK development headers.
#include "mainwindow/compact_style.h"

#include <dlfcn.h>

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
)css";

constexpr unsigned kApplicationPriority = 600;  // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION

template <typename Function>
Function lookUp(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

// Installs the style sheet for the whole screen once; it only matches inside
// a window that carries the class.
bool installStyleSheet() {
    using CssProviderNew = void* (*)();
    using CssProviderLoad = int (*)(void*, const char*, long, void**);
    using ScreenGetDefault = void* (*)();
    using AddProviderForScreen = void (*)(void*, void*, unsigned);
    using ObjectUnref = void (*)(void*);
    auto providerNew = lookUp<CssProviderNew>("gtk_css_provider_new");
    auto providerLoad = lookUp<CssProviderLoad>("gtk_css_provider_load_from_data");
    auto screenGetDefault = lookUp<ScreenGetDefault>("gdk_screen_get_default");
    auto addProvider = lookUp<AddProviderForScreen>("gtk_style_context_add_provider_for_screen");
    auto unref = lookUp<ObjectUnref>("g_object_unref");
    if (!providerNew || !providerLoad || !screenGetDefault || !addProvider || !unref) return false;
    void* screen = screenGetDefault();
    if (!screen) return false;
    void* provider = providerNew();
    if (!provider) return false;
    providerLoad(provider, kCompactCss, -1, nullptr);
    addProvider(screen, provider, kApplicationPriority);
    unref(provider);  // the screen holds it from here on
    return true;
}

}  // namespace

void ApplyCompactStyle(wxWindow& frame) {
    // 10 pixels: the widest labels ("Vibrationsmotor" beside its check box in
    // 97 pixels) fit.
    frame.SetFont(wxFont(wxFontInfo(7.5).FaceName(wxT("DejaVu Sans"))));
    static const bool installed = installStyleSheet();
    if (!installed) return;
    using WidgetGetStyleContext = void* (*)(void*);
    using StyleContextAddClass = void (*)(void*, const char*);
    auto getContext = lookUp<WidgetGetStyleContext>("gtk_widget_get_style_context");
    auto addClass = lookUp<StyleContextAddClass>("gtk_style_context_add_class");
    void* widget = frame.GetHandle();
    if (!getContext || !addClass || !widget) return;
    addClass(getContext(widget), "telvanor-compact");
}
