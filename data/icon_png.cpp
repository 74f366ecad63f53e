// Build tool: writes the program's window icon as PNG files for the desktop's
// icon theme, one per size, as <folder>/<size>x<size>/telvanor.png. The icon
// is pixel art: it is scaled without smoothing. Needs no display.
// Arguments: the folder, then the sizes.
#include <cstdlib>
#include <string>

#include <wx/filename.h>
#include <wx/image.h>

#include "mainwindow/telvanor_icon.xpm"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    wxImage::AddHandler(new wxPNGHandler);
    const wxImage icon(telvanor_icon_xpm);
    bool saved = icon.IsOk();
    for (int i = 2; saved && i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) return 2;
        const wxString folder = wxString::FromUTF8(argv[1]) + wxString::Format(wxT("/%dx%d"), size, size);
        saved = wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) &&
                icon.Scale(size, size, wxIMAGE_QUALITY_NEAREST)
                    .SaveFile(folder + wxT("/telvanor.png"), wxBITMAP_TYPE_PNG);
    }
    wxImage::CleanUpHandlers();
    return saved ? 0 : 1;
}
