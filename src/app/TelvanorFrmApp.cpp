#include "app/TelvanorFrmApp.h"

#include <clocale>

#include "config/file_save.h"
#include "window/TelvanorFrm.h"

#include <wx/translation.h>

void LimitIdleEvents() {
    // Sent to every control after each timer tick and each yield of a
    // transfer, they cost more than the tool's own work while it waits.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
}

void UseDesktopLocale() {
    // wx keeps GTK from taking the locale itself at start.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    // wx's own words in GTK's dialogs (the filter's "Files (*.pag)") follow
    // the desktop as GTK's do. The tool's texts are German and no catalog
    // has them, so they stay as they are.
    auto* translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_DEFAULT);
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
}

bool TelvanorFrmApp::OnInit() {
    // Only argument 1 counts, compared as a whole; the base OnInit would run
    // wx's own command-line parser, which the tool does not use.
    if (argc > 1 && argv[1] == wxString(wxT("-b"))) BootloaderFlag = 1;
    ignoreWriteSignals();
    UseDesktopLocale();
    LimitIdleEvents();
    auto* frame = new TelvanorFrm(nullptr);
    SetTopWindow(frame);
    frame->Show(true);
    return true;
}

int TelvanorFrmApp::OnExit() { return 0; }
