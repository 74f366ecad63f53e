// The test main itself: modal boxes are answered or fail the test, never
// hang it, and wx asserts fail the test.
#include "gui_test_main.h"

#include <gtest/gtest-spi.h>
#include <wx/filedlg.h>

namespace {

// Shows a real modal box with only an OK button; what ShowModal returns is whatever the active
// hook answers.
int ShowBox(const char* text) {
    wxMessageDialog box(nullptr, text, wxT("Hinweis"), wxOK);
    return box.ShowModal();
}

}  // namespace

TEST(Harness, ExpectedBoxIsAnswered) {
    int result = 0;
    wxTEST_DIALOG(result = ShowBox("expected"),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe(wxT("the expected box")));
    EXPECT_EQ(result, wxID_OK);
}

TEST(Harness, BoxesAreAnsweredInOrder) {
    int first = 0;
    int second = 0;
    // Expectations are used up in the order the boxes appear, so the second box gets cancel even
    // though it has only OK.
    wxTEST_DIALOG((first = ShowBox("one"), second = ShowBox("two")),
                  wxExpectModal<wxMessageDialog>(wxID_OK), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_EQ(first, wxID_OK);
    EXPECT_EQ(second, wxID_CANCEL);
}

TEST(Harness, UnexpectedBoxFailsWithoutHanging) {
    // Outside any wxTEST_DIALOG block, the guard registered in main cancels the box and reports a
    // failure carrying its message.
    EXPECT_NONFATAL_FAILURE(ShowBox("nobody expects me"), "nobody expects me");
}

TEST(Harness, BoxOfTheWrongKindFails) {
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG(ShowBox("not a file dialog"),
                                          wxExpectModal<wxFileDialog>(wxT("/tmp/x.pag"))),
                            "not a file dialog");
}

TEST(Harness, MissingBoxFails) {
    // An expectation never used fails the test once the block ends.
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG((void)0, wxExpectModal<wxMessageDialog>(wxID_OK)), "was not shown");
}

TEST(Harness, AssertFails) {
    // wxFAIL_MSG goes to FailOnAssert, which records a nonfatal failure instead of stopping the
    // run.
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("broken invariant"), "broken invariant");
}
