// Every label and text fits inside its control's fixed size, with the font and
// control styling the window uses on this platform.
#include <wx/richtext/richtextctrl.h>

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

}  // namespace

using LayoutTest = WindowFixture;

TEST_F(LayoutTest, LabelledControlsFitTheirSize) {
    frame->Show();
    std::vector<wxWindow*> all;
    collect(frame, all);
    int checked = 0;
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
        ++checked;
    }
    EXPECT_EQ(checked, 38 + 13 + 5 + 33 + 52 + 2);  // none slipped through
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
