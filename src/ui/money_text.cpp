#include "ui/money_text.h"

#include "foundation/player_data.h"

namespace GameUI {

void MoneyText::Describe(engine::Fields& f) { f.Add("text", text); }

// The balance outlives screens, so the handler checks that its text is still there.
void MoneyText::Start() {
    AppData::PlayerData::Instance().ListenMoney([shown = text](int balance) {
        if (shown) shown->text = std::to_string(balance);
    });
}

}  // namespace GameUI
