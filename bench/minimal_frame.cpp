// The smallest wxWidgets program that shows a window like the tool's: the
// baseline of the start-up figure. Same toolkit, same window size and style,
// no controls.
#include <wx/app.h>
#include <wx/frame.h>

class MinimalFrameApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("minimal frame"), wxDefaultPosition, wxSize(976, 616),
                                  wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX);
        frame->Centre();
        frame->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(MinimalFrameApp);
