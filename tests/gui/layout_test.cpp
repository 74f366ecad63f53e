// Every label and text fits inside its control's fixed size, with the font and
// control styling the window uses on this platform. CTest runs these also
// under the desktop's text scaling (GDK_DPI_SCALE, a text resolution of 120
// dpi), which must not grow the window's text.
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtk/gtk.h>
#include <wx/richtext/richtextctrl.h>

#include "event_table.h"
#include "window_fixture.h"

namespace {

// What the control needs for its label and decoration, without the floor that
// its fixed size sets (and, for buttons, without the platform's default button
// size).
wxSize neededSize(wxWindow* control) {
    const wxSize minSize = control->GetMinSize();
    const long style = control->GetWindowStyleFlag();
    control->SetMinSize(wxDefaultSize);
    if (dynamic_cast<wxButton*>(control)) control->SetWindowStyleFlag(style | wxBU_EXACTFIT);
    control->InvalidateBestSize();
    const wxSize needed = control->GetBestSize();
    control->SetWindowStyleFlag(style);
    control->SetMinSize(minSize);
    control->InvalidateBestSize();
    return needed;
}

void collect(wxWindow* window, std::vector<wxWindow*>& all) {
    for (wxWindow* child : window->GetChildren()) {
        all.push_back(child);
        collect(child, all);
    }
}

// GTK tells of a label too big for its widget only by a critical
// ("gtk_box_gadget_distribute: assertion 'size >= 0' failed"), which it logs
// structured, past any g_log_set_handler: a log writer of this program's own
// collects them while a test runs and passes every message on as usual.
std::vector<std::string>* gtkCriticals = nullptr;

GLogWriterOutput keepCriticals(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
    if (gtkCriticals && (level & G_LOG_LEVEL_CRITICAL)) {
        std::string message;
        for (gsize i = 0; i < count; ++i)
            if (std::string(fields[i].key) == "MESSAGE" && fields[i].length < 0)
                message = static_cast<const char*>(fields[i].value);
        gtkCriticals->push_back(message);
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

class LayoutTest : public WindowFixture {
protected:
    LayoutTest() {
        static const bool installed = (g_log_set_writer_func(keepCriticals, nullptr, nullptr), true);
        (void)installed;
        gtkCriticals = &criticals;  // before the window is built
    }
    ~LayoutTest() override { gtkCriticals = nullptr; }

    void TearDown() override {
        EXPECT_THAT(criticals, testing::IsEmpty()) << "GTK criticals while the window was built, shown or measured";
        WindowFixture::TearDown();
    }

    std::vector<std::string> criticals;
};

TEST_F(LayoutTest, ShownAndDrawnWithoutGtkCriticals) {
    frame->Show();
    frame->Update();
    for (int i = 0; i < 100 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
}

TEST_F(LayoutTest, LabelledControlsFitTheirSize) {
    frame->Show();
    std::vector<wxWindow*> all;
    collect(frame, all);
    std::set<wxWindow*> checked;
    for (wxWindow* control : all) {
        const bool labelled = dynamic_cast<wxButton*>(control) || dynamic_cast<wxCheckBox*>(control) ||
                              dynamic_cast<wxRadioButton*>(control) || dynamic_cast<wxChoice*>(control);
        // Text fields and gauges take any width; their height must fit.
        const bool heightOnly = (dynamic_cast<wxTextCtrl*>(control) && !dynamic_cast<wxRichTextCtrl*>(control)) ||
                                dynamic_cast<wxGauge*>(control);
        if (!labelled && !heightOnly) continue;
        if (dynamic_cast<wxRadioButton*>(control) && control->GetLabel().empty()) continue;  // the indicator's stand-in
        const wxSize size = control->GetSize();
        const wxSize needed = neededSize(control);
        SCOPED_TRACE(testing::Message() << control->GetName() << " \"" << control->GetLabel().utf8_str() << "\" needs "
                                        << needed.x << "x" << needed.y << " in " << size.x << "x" << size.y);
        EXPECT_LE(needed.y, size.y);
        if (labelled) {
            EXPECT_LE(needed.x, size.x);
        }
        checked.insert(control);
    }
    // None slipped through: every control the user clicks, by the event
    // table, and every field and choice of the rows and groups.
    std::set<wxWindow*> expected;
    for (wxWindow* clicked : event_table::clickedControls(*frame)) expected.insert(clicked);
    for (const auto* rows : {&frame->RowTexts, &frame->RowIds, &frame->GroupTexts})
        expected.insert(rows->begin(), rows->end());
    for (const auto* choices : {&frame->GroupKeys, &frame->GroupStations})
        expected.insert(choices->begin(), choices->end());
    for (wxWindow* other : std::initializer_list<wxWindow*>{
             frame->WxEditPagername, frame->WxEditFernloeschtext, frame->WxEditPre1, frame->WxEditPre2,
             frame->WxGaugeDaten, frame->WxGaugeLernen, frame->WxRadioButtonVerbindung})
        expected.insert(other);
    auto names = [](const std::set<wxWindow*>& controls) {
        std::set<std::string> named;
        for (wxWindow* control : controls) named.insert(control ? control->GetName().utf8_string() : "(none)");
        return named;
    };
    EXPECT_THAT(names(checked), testing::ContainerEq(names(expected)));
}

// A static text sizes itself to its label; it must stay inside its panel.
TEST_F(LayoutTest, StaticTextsLieInsideTheirParent) {
    std::vector<wxWindow*> all;
    collect(frame, all);
    for (wxWindow* window : all) {
        auto* text = dynamic_cast<wxStaticText*>(window);
        if (!text || text->GetParent() == frame) continue;
        const wxSize extent = text->GetTextExtent(text->GetLabel());
        const wxPoint at = text->GetPosition();
        const wxSize room = text->GetParent()->GetClientSize();
        EXPECT_LE(at.x + extent.x, room.x) << text->GetName() << " \"" << text->GetLabel().utf8_str() << "\"";
        EXPECT_LE(at.y + extent.y, room.y) << text->GetName();
    }
}
