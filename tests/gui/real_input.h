// Real input for the window tests: xdotool drives the pointer and keyboard of
// the test's own display (tests/with-xvfb), as a user would.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/event.h>
#include <wx/process.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <unistd.h>

namespace real_input {

// Lets the window take what arrived, until `done` holds or about `ms`
// milliseconds have passed; true when it holds.
template <typename Done>
bool waitFor(Done done, int ms = 10000) {
    for (int i = 0; i < ms / 10; ++i) {
        if (done()) return true;
        wxYield();
        wxMilliSleep(10);
    }
    return done();
}

// Gives the test's display a German keyboard, as the tool's users have; true
// when it has one.
inline bool germanKeyboard() {
    static const bool set = std::system("setxkbmap de") == 0;
    return set;
}

// Runs one xdotool command line while the window goes on taking its events;
// true when it succeeded. `timeout` ends xdotool before the wait gives up.
inline bool xdotool(const std::string& args) {
    struct Done : wxProcess {
        void OnTerminate(int, int status) override { Status = status; Ended = true; }
        bool Ended = false;
        int Status = -1;
    };
    Done watched;
    const long pid = wxExecute("timeout 30 xdotool " + wxString::FromUTF8(args), wxEXEC_ASYNC, &watched);
    if (pid <= 0) return false;
    waitFor([&] { return watched.Ended; }, 40000);
    return watched.Ended && watched.Status == 0;
}

// xdotool's arguments to move the pointer to a point of the window, given in
// the window's own coordinates.
inline std::string pointerTo(const wxWindow& window, int x, int y) {
    const wxPoint at = window.ClientToScreen(wxPoint(x, y));
    return "mousemove " + std::to_string(at.x) + " " + std::to_string(at.y);
}

// Counts the events of one kind that reach a window, before its own handlers
// and the window's event table see them.
template <typename Event>
class EventCounter {
public:
    using Match = std::function<bool(const Event&)>;

    EventCounter(wxWindow& window, const wxEventTypeTag<Event>& type, Match match = {})
        : Window(window), Type(type), Matches(std::move(match)) {
        Window.Bind(Type, &EventCounter::count, this);
    }
    ~EventCounter() { Window.Unbind(Type, &EventCounter::count, this); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int seen() const { return Seen; }

private:
    void count(Event& event) {
        if (!Matches || Matches(event)) ++Seen;
        event.Skip();
    }

    wxWindow& Window;
    wxEventTypeTag<Event> Type;
    Match Matches;
    int Seen = 0;
};

// F12, which nothing in the window uses: pressed after an input, its press
// shows that the window has taken everything before it.
constexpr const char* kEndMark = "key F12";

class EndMark : public EventCounter<wxKeyEvent> {
public:
    explicit EndMark(wxWindow& window)
        : EventCounter(window, wxEVT_KEY_DOWN, [](const wxKeyEvent& key) { return key.GetKeyCode() == WXK_F12; }) {}
};

// Shows the window and waits until the X server has it on the screen. The
// pointer waits in the screen's corner, outside the centred window: a button
// that appears under a resting pointer takes no click from it afterwards.
inline bool showOnScreen(wxTopLevelWindow& window) {
    if (!xdotool("mousemove 0 0")) return false;
    window.Show();
    window.Raise();
    const std::string search = "search --onlyvisible --pid " + std::to_string(::getpid());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!xdotool(search)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        waitFor([] { return false; }, 50);
    }
    return true;
}

// Moves the pointer from the screen's corner (outside the centred main
// window) onto the point x,y of `window` and waits until the window has seen
// it come in. The window takes a pointer
// that came in only from its first motion inside on; a click before that is
// lost.
inline bool pointInto(wxWindow& window, int x, int y) {
    EventCounter<wxMouseEvent> entered(window, wxEVT_ENTER_WINDOW);
    if (!xdotool("mousemove 0 0")) return false;
    for (int step = 0; step < 20 && !entered.seen(); ++step) {
        if (!xdotool(pointerTo(window, x - step % 3, y))) return false;
        waitFor([&] { return entered.seen() > 0; }, 500);
    }
    return entered.seen() > 0;
}

// Clicks into a text field behind its text; true once the field has the
// keyboard. Without a window manager the first click into a new window that
// stands where a closed one had the keyboard can leave it without; a user
// clicks again.
inline bool clickInto(wxTextCtrl& field) {
    const wxSize size = field.GetSize();
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (pointInto(field, size.x - 4 - attempt, size.y / 2) && xdotool("click 1") &&
            waitFor([&] { return field.HasFocus(); }, 3000))
            return true;
    }
    return false;
}

// Sends xdotool's input to the window that has the keyboard and waits until
// `window` has taken all of it; true when it has.
inline bool inputTo(wxWindow& window, const std::string& xdotoolArgs) {
    EndMark mark(window);
    return xdotool(xdotoolArgs) && xdotool(kEndMark) && waitFor([&] { return mark.seen() > 0; });
}

// Puts a text on the clipboard, or on the primary selection that a middle
// click pastes; true when it is there.
inline bool putOnClipboard(const wxString& text, bool primary = false) {
    wxTheClipboard->UsePrimarySelection(primary);
    const bool opened = wxTheClipboard->Open();
    if (opened) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
    wxTheClipboard->UsePrimarySelection(false);
    return opened;
}

// Empties the clipboard and the primary selection, which keep what a test
// put there until they are cleared.
inline void clearClipboards() {
    for (const bool primary : {true, false}) {
        wxTheClipboard->UsePrimarySelection(primary);
        wxTheClipboard->Clear();
    }
    wxTheClipboard->UsePrimarySelection(false);
}

}  // namespace real_input
