#include "config/id_text.h"
#include "window/TelvanorFrm.h"
#include "window/controls/text_convert.h"
#include "window/controls/typing_limit.h"

namespace {

// Number k of a choice with items "1".."count" selects item k - 1; anything
// else leaves the choice without a selection.
int selectionFor(uint8_t number, unsigned itemCount) {
    return (number >= 1 && number <= itemCount) ? int(number) - 1 : wxNOT_FOUND;
}

uint8_t numberOf(const wxChoice& choice) { return uint8_t(choice.GetCurrentSelection() + 1); }

// A field can only hold more than its limit if the program put it there; the
// record keeps no more than its own bound.
std::string boundedText(const wxTextCtrl& field, std::size_t maxLength) {
    std::string text = FromWx(field.GetValue());
    if (text.size() > maxLength) text.resize(maxLength);
    return text;
}

}  // namespace

void TelvanorFrm::RecordsToControls() {
    const unsigned base = PageBase(Config.PageFlags);
    for (std::size_t row = 0; row < 16; ++row) {
        const TableTransmitterRecord& entry = Config.TableTransmitterRecords[base + row];
        const GroupCallRecord& group = Config.GroupCallRecords[row];
        ShowProgramText(*RowTexts[row], ToWx(recordTextOf(entry.messageText)));
        RowIds[row]->ChangeValue(ToWx(callButtonIdText(entry)));
        ShowProgramText(*GroupTexts[row], ToWx(recordTextOf(group.messageText)));
        GroupKeys[row]->SetSelection(selectionFor(group.keyNumber, GroupKeys[row]->GetCount()));
        GroupStations[row]->SetSelection(selectionFor(group.stationNumber, GroupStations[row]->GetCount()));
    }
    // These texts go to the pager with their control bytes blanked: the
    // fields show them so, and the record and the file take them back so.
    ShowProgramText(*WxEditFernloeschtext, ToWx(blankControlBytes(Config.RemoteEraseText)));
    ShowProgramText(*WxEditPagername, ToWx(blankControlBytes(Config.PagerName)));
    ShowProgramText(*WxEditPre1, ToWx(blankControlBytes(Config.PrefixLeft)));
    ShowProgramText(*WxEditPre2, ToWx(blankControlBytes(Config.PrefixRight)));
}

void TelvanorFrm::ControlsToRecords() {
    const unsigned base = PageBase(Config.PageFlags);
    for (std::size_t row = 0; row < 16; ++row) {
        setRecordText(Config.TableTransmitterRecords[base + row].messageText, FromWx(RowTexts[row]->GetValue()));
    }
    for (std::size_t row = 0; row < 16; ++row) {
        GroupCallRecord& group = Config.GroupCallRecords[row];
        setRecordText(group.messageText, FromWx(GroupTexts[row]->GetValue()));
        group.keyNumber = numberOf(*GroupKeys[row]);
        group.stationNumber = numberOf(*GroupStations[row]);
    }
    Config.PagerName = boundedText(*WxEditPagername, kMaxPagerNameLength);
    Config.RemoteEraseText = boundedText(*WxEditFernloeschtext, kMaxRemoteEraseTextLength);
    Config.PrefixLeft = boundedText(*WxEditPre1, kMaxPrefixLength);
    Config.PrefixRight = boundedText(*WxEditPre2, kMaxPrefixLength);
}

void TelvanorFrm::ApplyTextLimits() {
    const uint8_t index = Config.FirmwareIndex;
    const unsigned long recordLimit = index == 0 ? 14 : 26;
    const unsigned long groupLimit = index >= 20 ? 26 : 14;
    for (wxTextCtrl* field : RowTexts) SetTypingLimit(*field, recordLimit);
    for (wxTextCtrl* field : GroupTexts) SetTypingLimit(*field, groupLimit);
}
