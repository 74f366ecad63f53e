// The main window put into a state that the e2e tests expect the real program
// to reach, for the tests to photograph and compare the program's screen with.
// The states are built here from the tests' own expectation, not by the
// program's handlers, so a handler that shows the wrong thing does not also
// make the reference wrong.
//
//   e2e_reference plain        as constructed without a pager
//   e2e_reference connected    the connection indicator at "Verbindung hergestellt"
//   e2e_reference bootloader   as constructed with the "Bootloader" button shown
//
// Run it with TELVANOR_SIM_PLUGGED=0: the simulated pager it is linked with
// then stays unplugged, whatever is plugged into the machine.
#include <wx/app.h>

#include "mainwindow/TelvanorFrm.h"

// Outside an unnamed namespace: wxIMPLEMENT_APP defines wxGetApp() for it,
// which would otherwise be an unused internal function.
class ReferenceApp : public wxApp {
public:
    bool OnInit() override {
        const wxString state = argc > 1 ? argv[1] : wxString();
        if (state != wxT("plain") && state != wxT("connected") && state != wxT("bootloader")) return false;
        if (state == wxT("bootloader")) BootloaderFlag = 1;
        auto* frame = new TelvanorFrm(nullptr);
        if (state == wxT("connected")) {
            frame->WxRadioButtonVerbindung->SetLabel(wxT("Verbindung hergestellt"));
            frame->WxRadioButtonVerbindung->SetValue(true);
            frame->WxRadioButtonVerbindung->Enable(true);
        }
        SetTopWindow(frame);
        frame->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(ReferenceApp);
