// The log views keep the newest lines only, whole, and in order, and hold
// nothing else of what was appended.
#include "mainwindow/log_view.h"
#include "window_fixture.h"

TEST_F(WindowFixture, LogViewDropsTheOldestWholeLinesAndKeepsTheNewest) {
    wxRichTextCtrl& log = *frame->WxRichTextTX;
    const std::size_t appended = kLogMaxLines * 3 + 7;
    for (std::size_t line = 0; line < appended; ++line) {
        AppendToLog(log, wxString::Format(">Lese:%zu", line));
        AppendToLog(log, wxT("\n"));
    }
    wxArrayString lines = wxSplit(log.GetValue(), '\n', 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.Last(), "");  // the last entry's line break
    lines.RemoveAt(lines.size() - 1);
    EXPECT_LE(lines.size(), kLogMaxLines);
    EXPECT_GE(lines.size(), kLogKeptLines - 1);
    const std::size_t first = appended - lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], wxString::Format(">Lese:%zu", first + i)) << "line " << i;
    EXPECT_EQ(log.GetLastPosition(), long(log.GetValue().length()));
    // Nothing is kept for an undo: every entry would stay in memory for it.
    EXPECT_EQ(log.GetCommandProcessor()->GetCommands().GetCount(), 0u);
}
