// The name a save writes to.
#pragma once

#include <string>

// A file name typed without an extension gets ".pag", as the save dialog of
// the tool's home platform adds its filter's extension; a name with any
// extension is kept. A leading dot marks a hidden file, not an extension.
std::string withPagExtension(const std::string& path);
