// The application object: reads the "-b" switch and shows the main window.
#pragma once

#include <wx/app.h>

// Idle and update-UI events only for the windows that ask for them (the log
// views). The application sets this up before it creates the main window.
void LimitIdleEvents();

// The desktop's language for the GUI library's own texts (GTK's dialogs and
// their buttons); the tool's texts stay as they are. Numbers keep the C form.
// The application sets this up before it creates the main window.
void UseDesktopLocale();

class TelvanorFrmApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};
