// The application object: reads the "-b" switch and shows the main window.
#pragma once

#include <wx/app.h>

class TelvanorFrmApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};
