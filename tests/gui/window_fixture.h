// A fixture that builds the real main window for one test, with no pager
// plugged in, and takes it down again afterwards; and an event spy for the
// window's handler chain.
#pragma once

#include <utility>
#include <vector>

#include <wx/app.h>

#include "gui_test_main.h"
#include "sim/sim_pager.h"
#include "window/TelvanorFrm.h"

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        BootloaderFlag = 0;
        frame = new TelvanorFrm(nullptr);
    }

    void TearDown() override {
        if (frame && !frame->IsBeingDeleted()) frame->Destroy();
        // Top-level windows are deleted when the application is next idle.
        wxTheApp->ProcessIdle();
    }

    // A control by its window id, of the expected kind.
    template <typename T>
    T* control(int id) {
        T* found = dynamic_cast<T*>(frame->FindWindow(id));
        EXPECT_NE(found, nullptr) << "no control of the expected kind with id " << id;
        return found;
    }

    TelvanorFrm* frame = nullptr;
};

// Pushed in front of a window's own handlers: records every event that
// reaches the window and stops it there, so that no handler of the window runs.
class EventSpy : public wxEvtHandler {
public:
    explicit EventSpy(wxWindow& window) : Window(window) { Window.PushEventHandler(this); }
    ~EventSpy() override { Window.PopEventHandler(); }
    EventSpy(const EventSpy&) = delete;
    EventSpy& operator=(const EventSpy&) = delete;

    bool ProcessEvent(wxEvent& event) override {
        Seen.emplace_back(event.GetEventType(), event.GetId());
        return true;
    }

    // Events of the kinds the window's event table handles.
    std::vector<std::pair<wxEventType, int>> handledKinds() const {
        std::vector<std::pair<wxEventType, int>> result;
        for (const auto& seen : Seen) {
            const wxEventType type = seen.first;
            if (type == wxEVT_BUTTON || type == wxEVT_CHECKBOX || type == wxEVT_CHOICE ||
                type == wxEVT_RADIOBUTTON || type == wxEVT_TIMER || type == wxEVT_CLOSE_WINDOW) {
                result.push_back(seen);
            }
        }
        return result;
    }

    std::vector<std::pair<wxEventType, int>> Seen;

private:
    wxWindow& Window;
};
