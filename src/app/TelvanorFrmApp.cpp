#include "app/TelvanorFrmApp.h"

#include "mainwindow/TelvanorFrm.h"

bool TelvanorFrmApp::OnInit() {
    // Only argument 1 counts, compared as a whole; the base OnInit would run
    // wx's own command-line parser, which the tool does not use.
    if (argc > 1 && argv[1] == wxString(wxT("-b"))) BootloaderFlag = 1;
    auto* frame = new TelvanorFrm(nullptr);
    SetTopWindow(frame);
    frame->Show(true);
    return true;
}

int TelvanorFrmApp::OnExit() { return 0; }
