// Model and firmware detection: the version query and the model profile.
#include "protocol/firmware.h"
#include "protocol/protocol.h"
#include "window/TelvanorFrm.h"

// Asks the pager for its version and sets the model index from the reply; a failed exchange leaves
// index 0, whose profile then applies. The profile sets the record count, text length and data
// gauge range, and picks the controls shown; the prefix fields are only ever enabled here, never
// disabled.
void TelvanorFrm::DetectFirmware() {
    Config.FirmwareIndex = 0;
    if (SendCommand(protocol::kVersionQuery)) Config.FirmwareIndex = firmware::detectFirmwareIndex(Link.ReplyText);

    const firmware::ModelProfile profile = firmware::profileFor(Config.FirmwareIndex);
    Config.RecordCount = profile.recordCount;
    Config.TextLength = profile.textLength;
    WxGaugeDaten->SetRange(profile.gaugeRange);

    if (profile.threeChannelGroupShown) ApplyLinkActs(&LinkActs::threeChannel);
    ShowForProfile(Config.FirmwareIndex);
    WxRadioButton33B48->Show(profile.upperPagesShown);
    WxRadioButton49B64->Show(profile.upperPagesShown);
    if (profile.prefixesEnabled) {
        WxEditPre1->Enable();
        WxEditPre2->Enable();
    }
}
