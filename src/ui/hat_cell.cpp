/*
 * Switches one shop cell between its four looks by recolouring its images and toggling its parts.
 */
#include "ui/hat_cell.h"

namespace GameUI {

void HatCell::Describe(engine::Fields& f) {
    f.Add("button", button).Add("face", face).Add("model", model).Add("priceRow", priceRow);
    f.Add("priceText", priceText).Add("label", label).Add("lock", lock);
    f.Add("wornColor", wornColor).Add("ownedColor", ownedColor).Add("lockedColor", lockedColor);
    f.Add("lockedTint", lockedTint);
}

void HatCell::SetLook(HatLook look, int price) {
    // The price row and the label are opposites: this flag shows one and hides the other. Both
    // texts are written regardless, the hidden one without effect.
    const bool forSale = look == HatLook::ForSale || look == HatLook::TooDear;
    face->color = look == HatLook::Worn ? wornColor : look == HatLook::TooDear ? lockedColor : ownedColor;
    model->color = look == HatLook::TooDear ? lockedTint : engine::Color::White();
    // The parts are dereferenced unchecked, so they must be wired before this call.
    priceRow->SetActive(forSale);
    priceText->text = std::to_string(price);
    label->gameObject().SetActive(!forSale);
    label->text = look == HatLook::Worn ? "WORN" : "WEAR";
    lock->SetActive(look == HatLook::TooDear);
}

}  // namespace GameUI
