// Appending to the two log views: a line at the end of a view, which keeps
// only the newest lines so that appending costs the same however long the
// tool has run.
#pragma once

#include <wx/richtext/richtextctrl.h>
#include <wx/string.h>

// A view that holds twice this many lines drops the older half at once: about
// the last two transfers stay. Each append walks every line of the view, so
// with a thousand lines a transfer took 40 % longer.
constexpr std::size_t kLogLinesKept = 100;

// Appends the text and a line break at the end of the view.
void AppendLogLine(wxRichTextCtrl& view, const wxString& text);

// Appends text that holds its own line breaks (LF, CR or CR LF) at the end of
// the view, under the same limit of lines.
void AppendLogText(wxRichTextCtrl& view, const wxString& text);
