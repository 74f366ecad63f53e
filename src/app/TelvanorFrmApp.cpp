#include "app/TelvanorFrmApp.h"

#include "mainwindow/TelvanorFrm.h"

bool TelvanorFrmApp::OnInit() {
    // Only argument 1 counts, compared as a whole; the base OnInit would run
    // wx's own command-line parser, which the tool does not use.
    if (argc > 1 && argv[1] == wxString(wxT("-b"))) BootloaderFlag = 1;
    // Idle and update-UI events go only to the windows that ask for them (the
    // log views); sent to every control after each timer tick they were most
    // of the tool's CPU time while it waits.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    auto* frame = new TelvanorFrm(nullptr);
    SetTopWindow(frame);
    frame->Show(true);
    return true;
}

int TelvanorFrmApp::OnExit() { return 0; }
