/*
 * Reads the card tooltip delay from karvel.ini in the program folder, and hides the current info
 * tip when its timer fires.
 */
#include "controls/MInfoTip.h"

#include "common/Numbers.h"
#include "controls/CInfoTip.h"
#include "platform/Files.h"
#include "state/Helpers.h"

namespace controls {

std::shared_ptr<CInfoTip> CurrentInfoTip;

std::int16_t CardTooltipDelay() {
    const std::string value =
        GetIni("INTERFACE", "card_tooltip_delay", platform::ProgramFolder() + "\\karvel.ini");
    // A missing or empty entry gives 1500.
    if (value.empty()) return 1500;
    return RoundToInt16(LeadingNumber(value));
}

void InfoTipTimerProc() {
    if (CurrentInfoTip) CurrentInfoTip->Hide();
}

} // namespace controls
