// Appending to the two log views. They keep only the newest lines: a rich-text
// control grows slower with every line it holds, and a long session must not
// make each exchange slower or the tool larger without end.
#pragma once

#include <cstddef>

#include <wx/richtext/richtextctrl.h>
#include <wx/string.h>

// Lines (paragraphs) a log view holds at most; the oldest go first.
constexpr std::size_t kLogMaxLines = 500;
// Lines left after the oldest have gone, so trimming happens only now and then.
constexpr std::size_t kLogKeptLines = 400;

void AppendToLog(wxRichTextCtrl& view, const wxString& text);
