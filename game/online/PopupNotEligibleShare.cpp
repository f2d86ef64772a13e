/*
 * Lets one ok press per opening close the popup; showing it again re-arms the button.
 */
#include "game/online/PopupNotEligibleShare.h"

namespace game {

void PopupNotEligibleShare::OnShowPopup() {
    PopupBase::OnShowPopup();
    closing = false;
}

void PopupNotEligibleShare::OnBtnClicked_ok() {
    if (closing) return;
    closing = true;
    ClosePopup();
}

}  // namespace game
