// The smallest wxWidgets program that shows a window like the tool's: the
// baseline of the start-up figure. Same toolkit, same window size and style,
// no controls. With "--timers" it also runs two timers that do nothing, at
// the periods of the tool's connect timer and link check: the floor of the
// idle figures.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

class MinimalFrame : public wxFrame {
public:
    explicit MinimalFrame(bool timers)
        : wxFrame(nullptr, wxID_ANY, wxT("minimal frame"), wxDefaultPosition, wxSize(976, 616),
                  wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX),
          Connect(this), Check(this) {
        Centre();
        if (timers) {
            Connect.Start(100);
            Check.Start(500);
        }
    }

private:
    void OnTimer(wxTimerEvent&) {}

    wxTimer Connect, Check;
    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(MinimalFrame, wxFrame)
    EVT_TIMER(wxID_ANY, MinimalFrame::OnTimer)
wxEND_EVENT_TABLE()

class MinimalFrameApp : public wxApp {
public:
    bool OnInit() override {
        const bool timers = argc > 1 && argv[1] == wxString(wxT("--timers"));
        (new MinimalFrame(timers))->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(MinimalFrameApp);
