// The one place where texts change encoding: Windows-1252 bytes inside the
// program, wx strings at the controls and log views.
#pragma once

#include <string>
#include <string_view>

#include <wx/string.h>

// Every byte becomes one character; the bytes 0x01-0xFF come back unchanged
// through FromWx.
wxString ToWx(std::string_view cp1252Bytes);

// One byte per character; a character the code page cannot hold becomes '?'.
std::string FromWx(const wxString& text);
