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
// Once the window is active and painted in that state, and the X server has
// the picture, it prints "painted STATE" on standard output: the moment to
// photograph it. A slow build on a busy machine can take seconds to get there.
//
// Run it with TELVANOR_SIM_PLUGGED=0: the simulated pager it is linked with
// then stays unplugged, whatever is plugged into the machine.
#include <X11/Xlib.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <cstdio>

#include "window/TelvanorFrm.h"

// Outside an unnamed namespace: wxIMPLEMENT_APP defines wxGetApp() for it,
// which would otherwise be an unused internal function.
class ReferenceApp : public wxApp {
public:
    bool OnInit() override {
        state_ = argc > 1 ? argv[1] : wxString();
        if (state_ != wxT("plain") && state_ != wxT("connected") && state_ != wxT("bootloader")) return false;
        if (state_ == wxT("bootloader")) BootloaderFlag = 1;
        frame_ = new TelvanorFrm(nullptr);
        if (state_ == wxT("connected")) {
            frame_->WxRadioButtonVerbindung->SetLabel(wxT("Verbindung hergestellt"));
            frame_->WxRadioButtonVerbindung->SetValue(true);
            frame_->WxRadioButtonVerbindung->Enable(true);
        }
        SetTopWindow(frame_);
        frame_->Show(true);
        return true;
    }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_PAINT && repaintAsked_) painted_ = true;
        // The idle handler decides on these; make sure one follows.
        if (type == wxEVT_PAINT || type == wxEVT_ACTIVATE) wxWakeUpIdle();
        return Event_Skip;
    }

private:
    // An inactive window may be drawn in other colours, and the program is
    // photographed active; so the picture that counts is one painted after
    // the activation. A paint pass draws the whole window, and idle time
    // comes only after it has ended.
    void OnIdle(wxIdleEvent& event) {
        event.Skip();
        if (reported_ || !frame_ || !frame_->IsActive()) return;
        if (!repaintAsked_) {
            repaintAsked_ = true;
            frame_->Refresh();
            return;
        }
        if (!painted_) return;
        // A round trip: the server has handled every drawing request before it.
        if (Display* display = wxGetX11Display()) XSync(display, False);
        std::printf("painted %s\n", static_cast<const char*>(state_.utf8_str()));
        std::fflush(stdout);
        reported_ = true;
    }

    wxString state_;
    TelvanorFrm* frame_ = nullptr;
    bool repaintAsked_ = false;
    bool painted_ = false;
    bool reported_ = false;

    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(ReferenceApp, wxApp)
    EVT_IDLE(ReferenceApp::OnIdle)
wxEND_EVENT_TABLE()

wxIMPLEMENT_APP(ReferenceApp);
