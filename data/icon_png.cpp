// Build tool: writes the program's window icon as a PNG file for the desktop
// (argument: the output path). Needs no display.
#include <wx/image.h>

#include "mainwindow/telvanor_icon.xpm"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    wxImage::AddHandler(new wxPNGHandler);
    const wxImage icon(telvanor_icon_xpm);
    const bool saved = icon.IsOk() && icon.SaveFile(wxString::FromUTF8(argv[1]), wxBITMAP_TYPE_PNG);
    wxImage::CleanUpHandlers();
    return saved ? 0 : 1;
}
