/*
 * Adds ".pag" unless the part after the last slash is empty or has a dot past its start, so
 * "a.b/c" becomes "a.b/c.pag".
 */
#include "config/pag_name.h"

std::string withPagExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart == path.size()) return path;
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > nameStart) return path;
    return path + ".pag";
}
