// Build tool: writes the program's window icon as PNG files for the desktop's
// icon theme, one per size, as <folder>/<size>x<size>/telvanor.png. The icon
// is pixel art, drawn for 32 and for 48 pixels: each size is the largest
// drawing that divides it, scaled by whole pixels without smoothing (other
// sizes take the 32-pixel drawing). Needs no display.
// Arguments: the folder, then the sizes.
#include <cstdlib>
#include <string>

#include <wx/filename.h>
#include <wx/image.h>

#include "data/telvanor_icon_48.xpm"
#include "window/telvanor_icon.xpm"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    wxImage::AddHandler(new wxPNGHandler);
    const wxImage icon32(telvanor_icon_xpm);
    const wxImage icon48(telvanor_icon_48_xpm);
    bool saved = icon32.IsOk() && icon48.IsOk();
    for (int i = 2; saved && i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) return 2;
        const wxImage& drawing = size % 48 == 0 ? icon48 : icon32;
        const wxString folder = wxString::FromUTF8(argv[1]) + wxString::Format(wxT("/%dx%d"), size, size);
        saved = wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) &&
                drawing.Scale(size, size, wxIMAGE_QUALITY_NEAREST)
                    .SaveFile(folder + wxT("/telvanor.png"), wxBITMAP_TYPE_PNG);
    }
    wxImage::CleanUpHandlers();
    return saved ? 0 : 1;
}
