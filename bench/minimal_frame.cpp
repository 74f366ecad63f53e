// The smallest wxWidgets program that shows a window like the tool's: the
// baseline of the start-up figure. Same toolkit, same window size and style,
// no controls. With "--timers" it also runs two timers that do nothing, at
// the periods of the tool's connect timer and link check: the floor of the
// idle figures. With "--choices" it holds only the tool's 32 group-call
// choices (16 of 64 items, 16 of 16): what they alone add to the start-up.
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/timer.h>

class MinimalFrame : public wxFrame {
public:
    MinimalFrame(bool timers, bool choices)
        : wxFrame(nullptr, wxID_ANY, wxT("minimal frame"), wxDefaultPosition, wxSize(976, 616),
                  wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX),
          Connect(this), Check(this) {
        Centre();
        if (choices) addChoices();
        if (timers) {
            Connect.Start(100);
            Check.Start(500);
        }
    }

private:
    void addChoices() {
        wxArrayString keys, stations;
        for (int n = 1; n <= 64; ++n) keys.Add(wxString::Format("%d", n));
        for (int n = 1; n <= 16; ++n) stations.Add(wxString::Format("%d", n));
        for (int row = 0; row < 16; ++row) {
            new wxChoice(this, wxID_ANY, wxPoint(176, 40 + 32 * row), wxSize(41, 21), keys);
            new wxChoice(this, wxID_ANY, wxPoint(224, 40 + 32 * row), wxSize(41, 21), stations);
        }
    }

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
        const bool choices = argc > 1 && argv[1] == wxString(wxT("--choices"));
        (new MinimalFrame(timers, choices))->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(MinimalFrameApp);
