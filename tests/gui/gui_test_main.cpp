// Test main of the GUI tests: a wx application without an event loop of its
// own that sends idle events as the tool's does, wx asserts turned into test
// failures, and every modal dialog answered by the test (an unexpected one
// fails the test instead of hanging it).
#include "gui_test_main.h"

#include <wx/app.h>
#include <wx/init.h>

#include <gtest/gtest.h>

#include "app/TelvanorFrmApp.h"

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assert in " << func.utf8_str() << ": " << cond.utf8_str() << " " << msg.utf8_str();
}

// Catches a modal dialog shown outside any wxTEST_DIALOG block. wx calls the
// hook registered last first, so a wxTEST_DIALOG block, whose hook answers
// every dialog, is asked before this one (harness_test checks it).
class UnexpectedDialogGuard : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dlg) override {
        wxString text = dlg->GetTitle();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dlg)) text += wxT(": ") + box->GetMessage();
        ADD_FAILURE() << "unexpected dialog " << text.utf8_str();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "cannot start wx (is there a display?)\n");
        return 2;
    }
    UseDesktopLocale();
    LimitIdleEvents();
    wxSetAssertHandler(FailOnAssert);
    UnexpectedDialogGuard guard;
    guard.Register();
    int result = RUN_ALL_TESTS();
    guard.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
