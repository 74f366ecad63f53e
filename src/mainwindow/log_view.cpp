#include "mainwindow/log_view.h"

void AppendToLog(wxRichTextCtrl& view, const wxString& text) {
    view.AppendText(text);
    const wxRichTextObjectList& lines = view.GetBuffer().GetChildren();
    if (lines.GetCount() <= kLogMaxLines) return;

    auto first = lines.GetFirst();
    for (std::size_t dropped = lines.GetCount() - kLogKeptLines; dropped > 0 && first; --dropped)
        first = first->GetNext();
    if (!first) return;
    view.Remove(0, first->GetData()->GetRange().GetStart());
    view.SetInsertionPointEnd();
}
