#include "window/controls/text_convert.h"

#include "config/cp1252.h"

// Byte by byte on purpose: wxCSConv drops the whole text when it meets one of
// the undefined bytes or a character outside the code page.

wxString ToWx(std::string_view cp1252Bytes) {
    wxString text;
    text.reserve(cp1252Bytes.size());
    for (char byte : cp1252Bytes) {
        text.Append(wxUniChar(static_cast<wxUint32>(cp1252::toCodePoint(static_cast<uint8_t>(byte)))));
    }
    return text;
}

std::string FromWx(const wxString& text) {
    std::string bytes;
    bytes.reserve(text.length());
    for (wxUniChar c : text) {
        bytes.push_back(static_cast<char>(
            cp1252::fromCodePoint(static_cast<char32_t>(c.GetValue())).value_or(cp1252::kReplacement)));
    }
    return bytes;
}
